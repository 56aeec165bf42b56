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
    "usage: make_joseki -o OUTPUT SOURCE...\n"
    "\n"
    "Writes OUTPUT, the opening book as joseki.txt holds it, from the SOURCE files of\n"
    "lines of play, every move checked against the rules:\n"
    "  build/make_joseki -o data/joseki.txt tools/book/joseki_lines.txt tools/book/joseki_analysis.txt\n"
    "OUTPUT is replaced only by a whole book; a source that cannot be read or holds\n"
    "no line of play leaves it as it was. An OUTPUT that is one of the SOURCEs is\n"
    "refused.\n";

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
    bool outputGiven = false;
    CommandLine line("make_joseki", USAGE);
    // The output by an option of its own, so that a word left out never
    // makes a source the output.
    line.Text("-o", output, &outputGiven);
    line.RemainingArguments("SOURCE", sources, 1);
    line.Parse(argc, argv);
    if (!outputGiven) line.Refuse("missing -o OUTPUT");
    line.RefuseSharedFiles({ { "-o", { output } } }, { { "SOURCE", sources } });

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
