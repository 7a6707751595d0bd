// Turns a translation (UTF-8 string table source) into the interface-
// language file the program reads: UTF-16LE with a byte-order mark, CR LF
// after every line. Fails on a malformed source so a broken translation
// never reaches the program folder.
//
// Usage: make_lang_file <source.txt> <LangName.txt>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/strings/interface_language_file.h"
#include "app/strings/string_table_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_lang_file <source.txt> <LangName.txt>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto source = lexaro::app::parseStringTableSource(utf8);
    for (const auto& problem : source.problems) std::cerr << argv[1] << ": " << problem << "\n";
    if (!source.problems.empty()) return 1;

    auto bytes = lexaro::app::interfaceLanguageFileBytes(source);
    if (bytes.size() > lexaro::app::kInterfaceLanguageMaxBytes) {
        std::cerr << argv[1] << ": the file would exceed " << lexaro::app::kInterfaceLanguageMaxBytes
                  << " bytes; the program would not read its end\n";
        return 1;
    }
    std::filesystem::path target(argv[2]);
    std::filesystem::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << temporary << ": cannot write\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::cerr << target << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
