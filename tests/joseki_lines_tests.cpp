// The book's source lines into joseki.txt entries: the four first moves
// turned to f5, answer-only moves, shared positions written once, the
// fixed columns, and the source faults that must stop the book's making,
// in text and in files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "joseki_lines.h"

namespace {

// The entries of the source text as joseki.txt lines; empty with the message on failure.
std::vector<std::string> Made(const std::string &source, std::string *error = nullptr)
{
    std::vector<joseki::SourceLine> lines;
    std::vector<joseki::Entry> entries;
    std::string message;
    std::vector<std::string> out;
    if (joseki::ParseSource(source, lines, message) && joseki::ExpandLines(lines, entries, message)) {
        for (const joseki::Entry &entry : entries) out.push_back(joseki::FormatEntry(entry));
    }
    if (error) *error = message;
    return out;
}

TEST(JosekiLines, EachFirstMoveIsTurnedToF5)
{
    const std::vector<std::string> tiger = { "d6 f5", "c3 f5d6", "d3 f5d6c3", "c4 f5d6c3d3", "f4 f5d6c3d3 c4" };
    // The Tiger from each first move: e6 f4 c3 c4 d3, d3 c5 f6 f5 e6, c4 e3 f6 e6 f5.
    for (const char *source : { "f5 d6 c3 d3 c4 f4", "e6 f4 c3 c4 d3 d6", "d3 c5 f6 f5 e6 e3", "c4 e3 f6 e6 f5 c5" }) {
        SCOPED_TRACE(source);
        std::string error;
        EXPECT_EQ(Made(source, &error), tiger) << error;
    }
}

TEST(JosekiLines, AnswerOnlyMovesAreNeverRepliesAndSharedPositionsAreWrittenOnce)
{
    const std::string source =
        "# perpendicular\n"
        "f5d6c3d3 c4   # Tiger\n"
        "f5 d6 c3 d3 c4 f4 c5\n"
        "f5 ?f4 e3\n"
        "\n"
        "f5 d6 c3 ?g5 d7\n";
    const std::vector<std::string> expected = { "d6 f5",          "c3 f5d6",          "d3 f5d6c3", "c4 f5d6c3d3",
                                                "f4 f5d6c3d3 c4", "c5 f5d6c3d3 c4f4", "e3 f5f4",   "d7 f5d6c3g5" };
    std::string error;
    EXPECT_EQ(Made(source, &error), expected) << error;
}

TEST(JosekiLines, EntriesKeepTheFixedColumnsUpToTwentyFourMoves)
{
    // The Rose, played on to 25 moves: the last entry holds 24 moves, 56 characters.
    const std::string rose = "f5d6c3d3c4f4c5b3c2e6c6b4b5d2e3a6c1b1f3f6e7g5g6g4 h6";
    std::string error;
    const std::vector<std::string> made = Made(rose, &error);
    ASSERT_EQ(made.size(), 24u) << error;
    EXPECT_EQ(made.back(), "h6 f5d6c3d3 c4f4c5b3 c2e6c6b4 b5d2e3a6 c1b1f3f6 e7g5g6g4");
    EXPECT_EQ(made.back().size(), 56u);
}

struct Fault {
    const char *name;
    const char *source;
    const char *message;   // a part of the message
};

TEST(JosekiLines, SourceFaultsStopTheBook)
{
    const Fault faults[] = {
        { "illegal move", "f5 d6 c3 d3\nf5 d6 e3\n", "line 2: move 3 (e3) is not legal" },
        { "occupied square", "f5 d6 d6\n", "move 3 (d6) is not legal" },
        { "first move", "f4 d6\n", "the first move must be one of f5, e6, d3, c4" },
        { "first move answer-only", "?f5 d6\n", "the first move is never the book's" },
        { "upper case", "f5 D6\n", "expected a move like f5" },
        { "lone letter", "f5 d\n", "expected a move like f5" },
        { "row 9", "f5 d9\n", "expected a move like f5" },
        { "mark without move", "f5 d6 ?\n", "with no move behind it" },
        { "played and answered", "f5 d6 c3\nf5 d6 ?c3 d3\n", "one line plays c3 and another only answers it" },
        { "too long", "f5d6c3d3c4f4c5b3c2e6c6b4b5d2e3a6c1b1f3f6e7g5g6g4 h6g3\n", "more moves than the book can use" },
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.name);
        std::string error;
        EXPECT_TRUE(Made(f.source, &error).empty());
        EXPECT_NE(error.find(f.message), std::string::npos) << error;
    }
}

TEST(JosekiLines, ASourceFileThatIsNoBookStopsItNamingTheFile)
{
    const std::string dir = JOSEKI_LINES_RUNS;
    std::ofstream(dir + "/good.txt") << "f5 d6 c3\n";
    std::ofstream(dir + "/empty.txt");
    std::ofstream(dir + "/comments.txt") << "# only a name\n\n";
    std::ofstream(dir + "/illegal.txt") << "f5 d6\nf5 d6 e3\n";
    struct FileFault {
        const char *file;     // read after good.txt
        const char *before;   // the message: before, the file's path, after
        const char *after;
    };
    const FileFault faults[] = {
        { "", "cannot read ", ": it is a folder" },
        { "missing.txt", "cannot read ", ": No such file or directory" },
        { "empty.txt", "", " holds no lines of play" },
        { "comments.txt", "", " holds no lines of play" },
        { "illegal.txt", "", ": line 2: move 3 (e3) is not legal" },
    };
    for (const FileFault &f : faults) {
        const std::string path = dir + "/" + f.file;
        SCOPED_TRACE(path);
        std::vector<joseki::SourceLine> lines;
        std::vector<joseki::Entry> entries;
        std::string error;
        EXPECT_FALSE(joseki::ReadAndExpandSources({ dir + "/good.txt", path }, lines, entries, error));
        EXPECT_EQ(error, f.before + path + f.after);
    }
}

}   // namespace
