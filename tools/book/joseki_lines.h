// The opening book's source: lines of play written as moves, each line's
// positions turned into the book's entries (the move the line plays next,
// after the moves before it) and written as joseki.txt lines.
#pragma once

#include <string>
#include <vector>

namespace joseki {

// A move of a source line; squares as in othello_bitboard (a1 = 0, h8 = 63).
struct SourceMove {
    int square = -1;
    bool answerOnly = false;   // written "?e3": the book answers it but never plays it
};

struct SourceLine {
    std::string file;     // the file it was read from, if any, for messages
    int lineNumber = 0;   // in its file, for messages
    std::string name;     // the comment behind the moves, if any
    std::vector<SourceMove> moves;
};

// One joseki.txt line: the reply after the moves before it, f5 first.
struct Entry {
    std::vector<int> history;
    int reply = -1;
};

// The longest history the game records, and so the longest a book line holds.
constexpr int MAX_HISTORY = 24;

// Reads source text: one line of play a line, moves like "f5" with or
// without blanks between them, "?" before a move that is only answered,
// "#" to the end of the line a comment (a line's name). False with a
// message on text that is not that.
bool ParseSource(const std::string &text, std::vector<SourceLine> &lines, std::string &error);
// The same for a file, its lines added behind those already read; false
// with "cannot read PATH: reason" for a folder or a failed read, and when the
// file holds no line of play.
bool ReadSourceFile(const std::string &path, std::vector<SourceLine> &lines, std::string &error);

// The lines' entries in the order first met, each (history, reply) once:
// every position of a line up to MAX_HISTORY moves whose next move is not
// marked answer-only. Lines are turned so that they start with f5. False
// with a message when a move is not legal in its position (a side without
// a move passes), or when one line plays a move that another only answers.
bool ExpandLines(const std::vector<SourceLine> &lines, std::vector<Entry> &entries, std::string &error);

// Reads the source files in order and expands their lines; false with the
// first file's or line's message.
bool ReadAndExpandSources(const std::vector<std::string> &paths, std::vector<SourceLine> &lines,
                          std::vector<Entry> &entries, std::string &error);

// The entry in the fixed columns of joseki.txt, without its line end: the
// reply, a blank, then the moves in groups of four, each behind a blank.
std::string FormatEntry(const Entry &entry);

// The square that takes the first move to f5 maps `square` to.
int NormalisedSquare(int firstMove, int square);

}   // namespace joseki
