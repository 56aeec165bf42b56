// The opening book that ships in data/joseki.txt: every line played through
// the game's rules to a legal reply, the file made again from its sources,
// converted by Bookmill with no line rejected into the book the build puts
// in the run folder, found by the game's lookup line by line, and followed
// by the scripted game when the computer plays both sides.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "move_history.h"
#include "opening_book.h"
#include "opponent_test_support.h"
#include "program_run_support.h"
#include "shell_quote.h"
#include "start_up.h"

namespace {

// One line of joseki.txt as the fixed columns hold it: codes like 65 for f5.
struct JosekiLine {
    int number = 0;   // in the file, from 1
    std::string text;
    int reply = 0;
    std::vector<int> moves;
};

int SquareOf(int code) { return (code / 10 - 1) * 8 + code % 10 - 1; }
std::string NameOf(int code) { return std::string(1, char('a' + code / 10 - 1)) + char('0' + code % 10); }

int CodeAt(const std::string &text, size_t at)
{
    if (at + 1 >= text.size()) return 0;
    const char c = text[at], r = text[at + 1];
    if (c < 'a' || c > 'h' || r < '1' || r > '8') return -1;
    return (c - 'a' + 1) * 10 + (r - '0');
}

// The shipped lines; a line that breaks the columns fails the test.
std::vector<JosekiLine> ShippedLines()
{
    std::vector<JosekiLine> lines;
    std::istringstream in(ReadWholeFile(JOSEKI_TXT));
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        JosekiLine line;
        line.number = int(lines.size()) + 1;
        line.text = text;
        line.reply = CodeAt(text, 0);
        EXPECT_GT(line.reply, 0) << "line " << line.number << ": " << text;
        // Moves at 3-10, 12-19, ...: four to a group, each group behind a blank.
        for (size_t group = 0; group < 6; group++) {
            const size_t start = 3 + 9 * group;
            if (start - 1 < text.size()) {
                EXPECT_EQ(text[start - 1], ' ') << "line " << line.number << ": " << text;
            }
            for (size_t k = 0; k < 4 && start + 2 * k < text.size(); k++) {
                const int code = CodeAt(text, start + 2 * k);
                EXPECT_GT(code, 0) << "line " << line.number << ": " << text;
                line.moves.push_back(code);
            }
        }
        EXPECT_LE(text.size(), 56u) << "line " << line.number << ": " << text;
        EXPECT_FALSE(line.moves.empty()) << "line " << line.number;
        if (!line.moves.empty()) {
            EXPECT_EQ(line.moves[0], 65) << "line " << line.number << " starts with f5";
        }
        lines.push_back(line);
    }
    return lines;
}

// The six history words of normalised codes, as the game records them.
std::array<int, 6> Words(const std::vector<int> &codes)
{
    std::array<int, 6> words = {};
    for (size_t i = 0; i < codes.size() && i < 24; i++) words[i / 4] = words[i / 4] * 100 + codes[i];
    return words;
}

// The book's replies by history, as the lines hold them.
std::map<std::array<int, 6>, std::set<int>> RepliesByHistory(const std::vector<JosekiLine> &lines)
{
    std::map<std::array<int, 6>, std::set<int>> replies;
    for (const JosekiLine &line : lines) replies[Words(line.moves)].insert(line.reply);
    return replies;
}

// Plays the line's moves on gameBoard through PlayMove and RecordMove, as
// a game would, a side without a move passing; false at an illegal move.
bool PlayLine(const JosekiLine &line)
{
    for (size_t k = 0; k < line.moves.size(); k++) {
        if (GetTurnStatus() == TURN_MUST_PASS) sideToMove = (sideToMove + 1) % 2;
        const int square = SquareOf(line.moves[k]);
        if (PlayMove(square / 8, square % 8, sideToMove) != 1) {
            ADD_FAILURE() << "line " << line.number << " (" << line.text << "): move " << k + 1 << ", "
                          << NameOf(line.moves[k]) << ", is not legal";
            return false;
        }
        RecordMove(line.moves[k]);
        NormaliseStars();
        sideToMove = (sideToMove + 1) % 2;
        moveCounter++;
    }
    if (GetTurnStatus() == TURN_MUST_PASS) sideToMove = (sideToMove + 1) % 2;
    return true;
}

class ShippedBook : public OpponentTest {
protected:
    void SetUp() override
    {
        OpponentTest::SetUp();
        showMoves = 0;
    }
    // A new game, as a new run would start it: the symmetry unset too.
    static void NewGame()
    {
        StartNewGame();
        lastSnapshotMove = 0;
        bookSymmetry = SYMMETRY_UNSET;
    }
};

TEST_F(ShippedBook, EveryLinePlaysLegallyToALegalReplyAndIsRecordedAsWritten)
{
    const std::vector<JosekiLine> lines = ShippedLines();
    ASSERT_GT(lines.size(), 300u);
    std::set<std::string> seen;
    for (const JosekiLine &line : lines) {
        EXPECT_TRUE(seen.insert(line.text).second) << "line " << line.number << " repeats " << line.text;
        NewGame();
        if (!PlayLine(line)) continue;
        const std::array<int, 6> words = Words(line.moves);
        for (int w = 0; w < 6; w++) EXPECT_EQ(moveHistory.words[w], words[size_t(w)]) << "line " << line.number;
        const int reply = SquareOf(line.reply);
        EXPECT_TRUE(gameBoard[reply] == CELL_EMPTY && HasFlippingDirection(reply / 8, reply % 8, sideToMove) == 1)
            << "line " << line.number << " (" << line.text << "): the reply " << NameOf(line.reply)
            << " is not legal there";
    }
}

// The book the build put into the run folder, read by the game itself: at
// every line's position the lookup gives one of the book's replies there.
TEST_F(ShippedBook, TheGameAnswersEveryLinesPositionFromTheRunFoldersBook)
{
    const std::vector<JosekiLine> lines = ShippedLines();
    const auto replies = RepliesByHistory(lines);
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(TORVANE_RUN_DIR), 0);
    LoadOpeningBook();
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(bookRecordCount, int(lines.size()) + 1);

    for (const JosekiLine &line : lines) {
        NewGame();
        if (!PlayLine(line)) continue;
        PrepareComputerTurn(sideToMove);
        ASSERT_EQ(LookUpOpeningBook(), 1) << "line " << line.number << " (" << line.text << ")";
        int booked = -1;
        for (int s = 0; s < 64; s++) {
            if (candidateScores[s] == BOOK_CANDIDATE_SCORE) booked = s;
        }
        ASSERT_GE(booked, 0);
        const int code = (booked / 8 + 1) * 10 + booked % 8 + 1;
        EXPECT_EQ(replies.at(Words(line.moves)).count(code), 1u)
            << "line " << line.number << " (" << line.text << "): the game chose " << NameOf(code);
    }
}

// The lines sorted, line ends dropped.
std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(ShippedBookFiles, BookmillConvertsEveryLineIntoTheBookOfTheRunFolder)
{
    const std::string dir = std::string(BOOKMILL_RUNS) + "/shipped_book";
    Shell("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir) + " && cp " + ShellQuote(JOSEKI_TXT) + " " +
          ShellQuote(dir + "/joseki.txt"));
    const ScriptedRun run = RunScripted(BOOKMILL_SCRIPTED, dir, dir, "500 key_down 57\n600 key_up 57\n", "3", 120);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(ReadWholeFile(dir + "/ErrorLog.txt"), ReadWholeFile(BOOKMILL_DATA "/success.txt"));

    // Each line as its seven numbers: the reply and the six history words.
    std::vector<std::string> expected;
    for (const JosekiLine &line : ShippedLines()) {
        std::string numbers = std::to_string(line.reply);
        for (int word : Words(line.moves)) numbers += " " + std::to_string(word);
        expected.push_back(numbers);
    }
    std::sort(expected.begin(), expected.end());
    const std::string converted = ReadWholeFile(dir + "/josekiconvert.dat");
    EXPECT_EQ(SortedLines(converted), expected);
    EXPECT_EQ(SortedLines(ReadWholeFile(TORVANE_RUN_DIR "/josekiconvert.dat")), expected)
        << "the run folder holds the book of data/joseki.txt";
    EXPECT_EQ(ReadWholeFile(TORVANE_RUN_DIR "/hyoka.dat"), ReadWholeFile(HYOKA_DAT));
}

TEST(ShippedBookFiles, DataJosekiTxtIsWhatItsSourcesMake)
{
    const std::string dir = std::string(BOOKMILL_RUNS) + "/joseki_remade";
    Shell("rm -rf " + ShellQuote(dir) + " && mkdir -p " + ShellQuote(dir));
    Shell(ShellQuote(MAKE_JOSEKI) + " -o " + ShellQuote(dir + "/joseki.txt") + " " + ShellQuote(JOSEKI_LINES_TXT) +
          " " + ShellQuote(JOSEKI_ANALYSIS_TXT) + " 2> " + ShellQuote(dir + "/err.txt"));
    EXPECT_EQ(ReadWholeFile(dir + "/joseki.txt"), ReadWholeFile(JOSEKI_TXT))
        << "run make_joseki again to bring data/joseki.txt up to date";
}

// Answers 1 for black and for white, then Enter.
const char *const BOTH_COMPUTER =
    "600 key_down 2\n700 key_up 2\n"
    "1800 key_down 2\n1900 key_up 2\n"
    "2600 key_down 28\n2700 key_up 28\n";

TEST(ShippedBookGame, TheComputerFollowsTheShippedBookAsBlackAndAsWhite)
{
    const auto replies = RepliesByHistory(ShippedLines());
    for (const char *seed : { "1", "2", "3" }) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const std::string dir = std::string(BOOKMILL_RUNS) + "/shipped_book_game_" + seed;
        ASSERT_NO_FATAL_FAILURE(MakeGameRunFolder(dir, nullptr, ""));
        Shell("cp " + ShellQuote(TORVANE_RUN_DIR "/josekiconvert.dat") + " " + ShellQuote(dir + "/"));
        // Closed while the game is still in the book's lines.
        const ScriptedRun run =
            RunScripted(TORVANE_SCRIPTED, dir, dir, std::string(BOTH_COMPUTER) + "16000 close\n", seed, 120);
        EXPECT_EQ(run.status, 0);
        ASSERT_TRUE(run.recorded);
        const FollowedGame game = FollowGame(Pictures(run.record, LoadedHandleRoles(run.record)));
        ASSERT_TRUE(game.ok) << game.error;

        // After the random first move, every position the book knows is answered from it.
        size_t booked = 1;
        while (booked < game.allMoves.size() && booked <= 24) {
            const std::vector<int> before(game.allMoves.begin(), game.allMoves.begin() + long(booked));
            const auto it = replies.find(ReferenceHistory(before));
            if (it == replies.end()) break;
            const std::array<int, 6> after =
                ReferenceHistory(std::vector<int>(game.allMoves.begin(), game.allMoves.begin() + long(booked) + 1));
            EXPECT_EQ(it->second.count(after[booked / 4] % 100), 1u) << "move " << booked + 1;
            booked++;
        }
        EXPECT_GE(booked, 13u) << "both sides played six book moves or more";
    }
}

}   // namespace
