// Turns a translation (UTF-8 string table source) into the interface-
// language file the program reads: UTF-16LE with a byte-order mark, CR LF
// after every line. Fails on a malformed source so a broken translation
// never reaches the program folder.
//
// Usage: make_lang_file <source.txt> <LangName.txt>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "app/strings/interface_language_file.h"
#include "app/strings/string_table_source.h"
#include "platform/whole_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_lang_file <source.txt> <LangName.txt>\n";
        return 2;
    }
    std::string why;
    auto utf8 = lexaro::platform::readWholeFile(argv[1], &why);
    if (!utf8) {
        std::cerr << argv[1] << ": cannot read: " << why << "\n";
        return 1;
    }
    auto source = lexaro::app::parseStringTableSource(*utf8);
    for (const auto& problem : source.problems) std::cerr << argv[1] << ": " << problem << "\n";
    if (!source.problems.empty()) return 1;

    auto bytes = lexaro::app::interfaceLanguageFileBytes(source);
    if (bytes.size() > lexaro::app::kInterfaceLanguageMaxBytes) {
        std::cerr << argv[1] << ": the file would exceed " << lexaro::app::kInterfaceLanguageMaxBytes
                  << " bytes; the program would not read its end\n";
        return 1;
    }
    if (!lexaro::platform::writeFileAtomically(argv[2], bytes.data(), bytes.size())) {
        std::cerr << argv[2] << ": cannot write: " << std::strerror(errno) << "\n";
        return 1;
    }
    return 0;
}
