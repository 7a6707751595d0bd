# Writes the string table source into a C++ file as one raw string literal,
# so the program carries exactly the text translators edit.
# Usage: cmake -DINPUT=<strings_en.txt> -DOUTPUT=<file.cpp> -P embed_string_table.cmake
file(READ "${INPUT}" content)
string(FIND "${content}" ")lexaro_strings\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} contains the literal's closing delimiter")
endif()
set(text "// Generated from ${INPUT}; edit that file instead.\n")
string(APPEND text "namespace lexaro::app {\n")
string(APPEND text "extern const char kBuiltInStringTableSource[];\n")
string(APPEND text "const char kBuiltInStringTableSource[] = R\"lexaro_strings(")
string(APPEND text "${content}")
string(APPEND text ")lexaro_strings\";\n}  // namespace lexaro::app\n")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
