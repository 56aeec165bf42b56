// Writes joseki.txt, the hand-written form of the opening book, from source
// files of lines of play (tools/book/joseki_lines.txt, and tools/book/joseki_analysis.txt
// that deep_book makes from it). Every move is checked against the rules.
#include <cstdlib>
#include <iostream>

#include "command_line.h"
#include "joseki_lines.h"
#include "output_file.h"

namespace {

const char USAGE[] =
    "usage: make_joseki OUTPUT SOURCE...\n"
    "\n"
    "Writes OUTPUT, the opening book as joseki.txt holds it, from the SOURCE files of\n"
    "lines of play, every move checked against the rules:\n"
    "  build/make_joseki data/joseki.txt tools/book/joseki_lines.txt tools/book/joseki_analysis.txt\n"
    "OUTPUT is replaced only by a whole book; a source that cannot be read or holds\n"
    "no line of play leaves it as it was.\n";

int Fail(const std::string &error)
{
    std::cerr << "make_joseki: " << error << "\n";
    return EXIT_FAILURE;
}

}   // namespace

int main(int argc, char **argv)
{
    std::string output;
    std::vector<std::string> sources;
    CommandLine line("make_joseki", USAGE);
    line.Argument("OUTPUT", output);
    line.RemainingArguments("SOURCE", sources, 1);
    line.Parse(argc, argv);

    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string error;
    if (!joseki::ReadAndExpandSources(sources, lines, entries, error)) return Fail(error);
    if (entries.empty()) return Fail("the sources hold no position with a reply (each line is one move)");
    std::string book;
    for (const joseki::Entry &entry : entries) book += joseki::FormatEntry(entry) + "\n";
    if (!ReplaceFile(output, book, error)) return Fail(error);
    std::cerr << entries.size() << " lines from " << lines.size() << " lines of play\n";
    return 0;
}
