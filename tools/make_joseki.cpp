// Writes joseki.txt, the hand-written form of the opening book, from source
// files of lines of play (tools/joseki_lines.txt and the lines that the
// book's deviation analysis added). Every move is checked against the rules.
//   make_joseki OUTPUT SOURCE...
#include <fstream>
#include <iostream>
#include <sstream>

#include "joseki_lines.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_joseki OUTPUT SOURCE...\n";
    return 2;
  }
  std::vector<joseki::SourceLine> lines;
  for (int i = 2; i < argc; i++) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ": cannot be read\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<joseki::SourceLine> fileLines;
    std::string error;
    if (!joseki::ParseSource(text.str(), fileLines, error)) {
      std::cerr << argv[i] << ": " << error << "\n";
      return 1;
    }
    lines.insert(lines.end(), fileLines.begin(), fileLines.end());
  }
  std::vector<joseki::Entry> entries;
  std::string error;
  if (!joseki::ExpandLines(lines, entries, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  for (const joseki::Entry& entry : entries) out << joseki::FormatEntry(entry) << "\n";
  out.close();
  if (!out) {
    std::cerr << argv[1] << ": cannot be written\n";
    return 1;
  }
  std::cerr << entries.size() << " lines from " << lines.size() << " lines of play\n";
  return 0;
}
