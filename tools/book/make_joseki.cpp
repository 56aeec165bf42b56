// Writes joseki.txt, the hand-written form of the opening book, from source
// files of lines of play (tools/book/joseki_lines.txt, and tools/book/joseki_analysis.txt
// that deep_book makes from it). Every move is checked against the rules.
//   make_joseki OUTPUT SOURCE...
#include <fstream>
#include <iostream>

#include "joseki_lines.h"

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: make_joseki OUTPUT SOURCE...\n";
        return 2;
    }
    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string error;
    if (!joseki::ReadAndExpandSources({ argv + 2, argv + argc }, lines, entries, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (const joseki::Entry &entry : entries) out << joseki::FormatEntry(entry) << "\n";
    out.close();
    if (!out) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    std::cerr << entries.size() << " lines from " << lines.size() << " lines of play\n";
    return 0;
}
