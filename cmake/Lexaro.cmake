# Helpers shared by every folder of the build.

set(LEXARO_WARNINGS -Wall -Wextra)
if(LEXARO_WERROR)
    list(APPEND LEXARO_WARNINGS -Werror)
endif()

# lexaro_library(<name> [QT] SOURCES ... [DEPS ...])
# A static library of one subsystem folder. Core libraries stay free of Qt;
# pass QT only for the user-interface parts.
function(lexaro_library name)
    cmake_parse_arguments(ARG "QT;SHARED" "" "SOURCES;DEPS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_compile_options(${name} PRIVATE ${LEXARO_WARNINGS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
        # Plain C++ headers may use the words signals, slots and emit.
        target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
    endif()
endfunction()

# lexaro_program(<name> [QT] SOURCES ... [DEPS ...])
function(lexaro_program name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${LEXARO_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
        target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    endif()
endfunction()

# lexaro_test(<name> SOURCES ... [DEPS ...] [LABELS ...])
# One GoogleTest program; every test case runs as its own CTest test, in its
# own process and its own temporary device root (see tests/support).
function(lexaro_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${LEXARO_WARNINGS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE lexaro_test_support ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # The test main sets the environment (offscreen Qt, the staged programs).
    set(props TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# lexaro_stage(<target> DESTINATION <subdir or .> FILES ...)
# Copies data files beside the programs in build/bin whenever they change.
function(lexaro_stage target)
    cmake_parse_arguments(ARG "" "DESTINATION" "FILES" ${ARGN})
    if(NOT ARG_DESTINATION)
        set(ARG_DESTINATION .)
    endif()
    set(outputs)
    foreach(file ${ARG_FILES})
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(fname ${file} NAME)
        set(out ${LEXARO_BIN_DIR}/${ARG_DESTINATION}/${fname})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${abs} ${out}
            DEPENDS ${abs} VERBATIM)
        list(APPEND outputs ${out})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

include(GoogleTest)

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so
# new tools, tests and data sets plug in without editing a shared list.
# LEXARO_EXCLUDE_DIRS (paths relative to the source root) leaves folders out
# of a build, for a developer whose checkout holds unfinished work.
set(LEXARO_EXCLUDE_DIRS "" CACHE STRING "Folders to leave out of the build")
function(lexaro_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(child ${children})
        if(here)
            set(path ${here}/${child})
        else()
            set(path ${child})
        endif()
        if(path IN_LIST LEXARO_EXCLUDE_DIRS)
            continue()
        endif()
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
