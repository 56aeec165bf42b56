// The move history and opening book: the recording of moves under the four
// symmetries, the lookup of a reply, and the reader of josekiconvert.dat.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "computer_turn.h"
#include "kit.h"
#include "kit_script.h"
#include "move_history.h"
#include "opening_book.h"
#include "opponent_test_support.h"

namespace {

class OpeningBook : public OpponentTest {};

std::array<int, 6> Words()
{
    std::array<int, 6> words;
    for (int w = 0; w < 6; w++) words[size_t(w)] = moveHistory.words[w];
    return words;
}

struct RecordCase {
    const char *name;
    std::vector<int> codes;
    int symmetry;
    std::array<int, 6> words;
};

// Codes are the column letter as 1..8 followed by the row digit, so f5 is 65. The first move picks
// the symmetry that turns it into f5, and every later move is turned the same way. With C4, a
// point turns 180 degrees, so (c, r) goes to (9-c, 9-r): c4 gives 65, a1 gives 88, h8 gives 11 and
// b2 gives 77, which packs as 65881177. Each word holds four such two-digit codes, and the fifth
// move starts word 1.
TEST_F(OpeningBook, RecordMoveNormalisesEveryGameToAFirstMoveF5)
{
    const RecordCase cases[] = {
        { "f5 d6", { 65, 46 }, SYMMETRY_F5, { 6546, 0, 0, 0, 0, 0 } },
        { "e6 f4", { 56, 64 }, SYMMETRY_E6, { 6546, 0, 0, 0, 0, 0 } },
        { "d3 c5", { 43, 35 }, SYMMETRY_D3, { 6546, 0, 0, 0, 0, 0 } },
        { "c4 e3", { 34, 53 }, SYMMETRY_C4, { 6546, 0, 0, 0, 0, 0 } },
        { "d3 g6", { 43, 76 }, SYMMETRY_D3, { 6532, 0, 0, 0, 0, 0 } },
        { "f5 d6 c3 d3 c4", { 65, 46, 33, 43, 34 }, SYMMETRY_F5, { 65463343, 34, 0, 0, 0, 0 } },
        { "c4 a1 h8 b2", { 34, 11, 88, 22 }, SYMMETRY_C4, { 65881177, 0, 0, 0, 0, 0 } },
    };
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are reset for each case because the first recorded move fixes the symmetry for the
        // rest of the run.
        bookSymmetry = SYMMETRY_UNSET;
        moveHistory = MoveHistory();
        for (int code : c.codes) RecordMove(code);
        EXPECT_EQ(bookSymmetry, c.symmetry);
        EXPECT_EQ(Words(), c.words);
    }
}

TEST_F(OpeningBook, TwentyFourMovesFillTheSixWordsAndLaterOnesAreDropped)
{
    RecordMove(65);
    // The first move f5 is followed by 23 moves cycling 12 to 18 and then 11, so word 0 becomes 65
    // 12 13 14 and all six words are filled.
    for (int i = 1; i < 24; i++) RecordMove(11 + i % 8);
    // Four two-digit codes of at least 11 each make a full word at least 11111111.
    for (int w = 0; w < 6; w++) EXPECT_GE(moveHistory.words[w], 11111111) << w;
    EXPECT_EQ(moveHistory.words[0], 65121314);
    std::array<int, 6> full = Words();
    RecordMove(88);
    EXPECT_EQ(Words(), full);
    EXPECT_EQ(bookSymmetry, SYMMETRY_F5) << "fixed by the first move for the run";
}

// Scores as the computer's turn leaves them before the lookup: 3000 on the legal squares.
void SeedScores(std::initializer_list<int> legalSquares)
{
    ResetCandidateScores();
    for (int square : legalSquares) candidateScores[square] = LEGAL_CANDIDATE_SCORE;
}

// The square index is 0-based, so column 3, row 5 is d6, whose code is 46.
int Square(int column, int row) { return column * 8 + row; }   // both 0..7

void ExpectBookHitOn(int square)
{
    // A hit leaves the book score on the chosen square and zero on every other cell, including the
    // legal ones.
    for (int cell = 0; cell < 64; cell++) {
        EXPECT_EQ(candidateScores[cell], cell == square ? BOOK_CANDIDATE_SCORE : 0) << cell;
    }
}

TEST_F(OpeningBook, AReplyMapsBackToTheGameBoardByTheSymmetry)
{
    // The book reply d6 (46) after f5, in the four games that open differently.
    const struct {
        int symmetry;
        int square;
    } cases[] = {
        { SYMMETRY_F5, Square(3, 5) },   // d6
        { SYMMETRY_E6, Square(5, 3) },   // f4
        { SYMMETRY_D3, Square(2, 4) },   // c5
        { SYMMETRY_C4, Square(4, 2) },   // e3
    };
    // The reply is stored in the f5 frame and must be turned back through the game's symmetry;
    // with E6, column and row swap, so d6 becomes f4.
    SetBook({ { 46, { 65, 0, 0, 0, 0, 0 } } });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.symmetry);
        bookSymmetry = c.symmetry;
        moveHistory = MoveHistory();
        moveHistory.words[0] = 65;
        // All four candidates are seeded as legal, so only the symmetry's mapping decides which
        // one is hit.
        SeedScores({ Square(3, 5), Square(5, 3), Square(2, 4), Square(4, 2) });
        EXPECT_EQ(LookUpOpeningBook(), 1);
        ExpectBookHitOn(c.square);
    }
}

TEST_F(OpeningBook, AMatchingReplyThatCannotBePlayedIsPassedOver)
{
    bookSymmetry = SYMMETRY_F5;
    moveHistory.words[0] = 6546;
    // c3 is occupied now; e3 is the next matching reply; the line of f5 alone does not match.
    SetBook({ { 33, { 6546, 0, 0, 0, 0, 0 } }, { 66, { 65, 0, 0, 0, 0, 0 } }, { 53, { 6546, 0, 0, 0, 0, 0 } } });
    for (uint32_t seed = 0; seed < 8; seed++) {
        KitScriptSetSeed(seed);
        SeedScores({ Square(4, 2), Square(5, 5) });
        EXPECT_EQ(LookUpOpeningBook(), 1) << seed;
        ExpectBookHitOn(Square(4, 2));
    }
    // No matching reply playable: nothing changes.
    SeedScores({ Square(5, 5) });
    int before[64];
    std::copy(candidateScores, candidateScores + 64, before);
    EXPECT_EQ(LookUpOpeningBook(), 0);
    EXPECT_TRUE(std::equal(before, before + 64, candidateScores));
}

TEST_F(OpeningBook, TheScanStartsAtARandomSlotAmongAllRecordsAndTheOneAfter)
{
    bookSymmetry = SYMMETRY_F5;
    moveHistory.words[0] = 65;
    // Three replies to f5; the slot after them (zero) is examined too.
    SetBook({ { 46, { 65, 0, 0, 0, 0, 0 } }, { 64, { 65, 0, 0, 0, 0, 0 } }, { 66, { 65, 0, 0, 0, 0, 0 } } });
    const int replySquares[3] = { Square(3, 5), Square(5, 3), Square(5, 5) };
    std::set<int> taken;
    // Reseeding before the lookup makes it draw the same start as the draw made here. A start of 3
    // is the empty slot after the records: its history does not match and its reply names no
    // square, so the scan wraps to slot 0.
    for (uint32_t seed = 0; seed < 40; seed++) {
        KitScriptSetSeed(seed);
        int start = RandomUpTo(3);   // n = 4 slots
        KitScriptSetSeed(seed);
        SeedScores({ replySquares[0], replySquares[1], replySquares[2] });
        ASSERT_EQ(LookUpOpeningBook(), 1);
        int expected = replySquares[start < 3 ? start : 0];
        ExpectBookHitOn(expected);
        taken.insert(expected);
    }
    EXPECT_EQ(taken.size(), 3u) << "every reply can be taken";

    // With one record there are two slots, the start is 0 and no random number is drawn.
    SetBook({ { 46, { 65, 0, 0, 0, 0, 0 } } });
    // If the lookup had drawn a number, the draw after it would no longer match the first draw
    // from seed 5.
    KitScriptSetSeed(5);
    int first = RandomUpTo(1000);
    KitScriptSetSeed(5);
    SeedScores({ replySquares[0] });
    EXPECT_EQ(LookUpOpeningBook(), 1);
    EXPECT_EQ(RandomUpTo(1000), first);
}

TEST_F(OpeningBook, TheSlotAfterTheLastRecordIsExamined)
{
    bookSymmetry = SYMMETRY_F5;
    moveHistory.words[0] = 6546;
    SetBook({ { 46, { 65, 0, 0, 0, 0, 0 } } });
    // What a record cut short by the end of the file leaves there.
    bookRecords[1].reply = 33;
    bookRecords[1].history.words[0] = 6546;
    SeedScores({ Square(2, 2) });
    EXPECT_EQ(LookUpOpeningBook(), 1);
    ExpectBookHitOn(Square(2, 2));
}

TEST_F(OpeningBook, NoBookMoveBeforeTheFirstMoveOfTheRun)
{
    // An empty history matches the zero slot, but the first move never comes from the book.
    SetBook({ { 46, { 0, 0, 0, 0, 0, 0 } } });
    SeedScores({ Square(3, 5) });
    EXPECT_EQ(LookUpOpeningBook(), 0);
    EXPECT_EQ(candidateScores[Square(3, 5)], LEGAL_CANDIDATE_SCORE);
}

TEST_F(OpeningBook, AReplyThatNamesNoSquareIsPassedOver)
{
    bookSymmetry = SYMMETRY_F5;
    moveHistory.words[0] = 65;
    // Each reply has a digit of 0 or 9, or is out of the two-digit range, so in every symmetry
    // none is taken and the scores are untouched.
    for (int reply : { 0, 9, 19, 40, 90, 99, 100, 809, -46, 2147483647 }) {
        SCOPED_TRACE(reply);
        for (int symmetry : { SYMMETRY_F5, SYMMETRY_E6, SYMMETRY_D3, SYMMETRY_C4 }) {
            bookSymmetry = symmetry;
            SetBook({ { reply, { 65, 0, 0, 0, 0, 0 } } });
            for (int &score : candidateScores) score = LEGAL_CANDIDATE_SCORE;
            EXPECT_EQ(LookUpOpeningBook(), 0) << symmetry;
            for (int score : candidateScores) EXPECT_EQ(score, LEGAL_CANDIDATE_SCORE);
        }
    }
    // A good reply after a bad one is still found.
    bookSymmetry = SYMMETRY_F5;
    // The reply 90 is skipped and the scan goes on to d6.
    SetBook({ { 90, { 65, 0, 0, 0, 0, 0 } }, { 46, { 65, 0, 0, 0, 0, 0 } } });
    KitScriptSetSeed(1);
    SeedScores({ Square(3, 5) });
    EXPECT_EQ(LookUpOpeningBook(), 1);
    ExpectBookHitOn(Square(3, 5));
}

// The reader in a folder of its own, with the book file written as given.
class BookReader : public OpponentTest {
protected:
    void SetUp() override
    {
        OpponentTest::SetUp();
        // The folder is unique per test. The process moves into it because the book file is
        // written, and removed, by its relative name.
        char pattern[] = "/tmp/torvane_book_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // The working folder is restored before the file and folder are removed, so later tests
        // run where they started.
        ASSERT_EQ(chdir(previous), 0);
        std::remove((dir + "/josekiconvert.dat").c_str());
        rmdir(dir.c_str());
    }
    static void WriteBook(const std::string &bytes)
    {
        std::ofstream(std::string("josekiconvert.dat"), std::ios::binary) << bytes;
    }
    static void Load(const std::string &bytes)
    {
        WriteBook(bytes);
        // A stale count and filled replies show whether the loader resets both.
        bookRecordCount = 1;
        // Left from an earlier read: the loader clears the whole table first.
        for (BookRecord &record : bookRecords) record.reply = 7;
        LoadOpeningBook();
    }
    std::string dir;
    char previous[4096] = {};
};

std::array<int, 7> Slot(int i)
{
    const BookRecord &r = bookRecords[i];
    return { r.reply,
             r.history.words[0],
             r.history.words[1],
             r.history.words[2],
             r.history.words[3],
             r.history.words[4],
             r.history.words[5] };
}

struct ReaderCase {
    const char *name;
    std::string bytes;
    int count;
    std::vector<std::array<int, 7>> slots;   // slot 0 on, the slot after the records included
};

TEST_F(BookReader, ReadsTheFileAsAStreamOfIntegers)
{
    const std::array<int, 7> zero = {};
    const ReaderCase cases[] = {
        { "empty", "", 1, { zero } },
        { "only white space", " \r\n\t\r\n", 1, { zero } },
        { "one record", "46 65 0 0 0 0 0\r\n", 2, { { 46, 65, 0, 0, 0, 0, 0 }, zero } },
        { "CR LF lines",
          "46 65 0 0 0 0 0\r\n33 6546 0 0 0 0 0\r\n34 65463343 0 0 0 0 0\r\n",
          4,
          { { 46, 65, 0, 0, 0, 0, 0 }, { 33, 6546, 0, 0, 0, 0, 0 }, { 34, 65463343, 0, 0, 0, 0, 0 }, zero } },
        { "no line end, tabs and empty lines", "\n46\t65 0\n\n0 0 0 0", 2, { { 46, 65, 0, 0, 0, 0, 0 }, zero } },
        { "signs and leading zeros", "+046 0065 -0 00 -12 +0 0\n", 2, { { 46, 65, 0, 0, -12, 0, 0 }, zero } },
        { "cut short",
          "46 65 0 0 0 0 0\n33 6546 0 0\n",
          2,
          { { 46, 65, 0, 0, 0, 0, 0 }, { 33, 6546, 0, 0, 0, 0, 0 } } },
        { "only a reply", "46\n", 1, { { 46, 0, 0, 0, 0, 0, 0 } } },
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        EXPECT_EQ(bookRecordCount, c.count);
        for (size_t i = 0; i < c.slots.size(); i++) EXPECT_EQ(Slot(int(i)), c.slots[i]) << "slot " << i;
        // The slot just past those listed, and the table's last slot, must be zero, showing that
        // the loader cleared the 7s.
        EXPECT_EQ(Slot(int(c.slots.size())), zero);
        EXPECT_EQ(Slot(BOOK_CAPACITY - 1), zero);
    }
}

TEST_F(BookReader, ACutShortRecordCanStillBeFoundAfterTheCountedOnes)
{
    // The second record lacks three fields, so only the first is counted. RecordMove gives history
    // 6546 under F5, which matches the partial record's c3. e3 has no record, so only c3 can be
    // hit.
    Load("46 65 0 0 0 0 0\r\n33 6546 0 0\r\n");
    RecordMove(65);
    RecordMove(46);
    SeedScores({ Square(2, 2), Square(4, 2) });
    EXPECT_EQ(LookUpOpeningBook(), 1);
    ExpectBookHitOn(Square(2, 2));
}

TEST_F(BookReader, MoreThan99999RecordsKeepTheSlotAfterThemZero)
{
    std::string bytes;
    // BOOK_CAPACITY + 1 records are written. Reading stops with BOOK_CAPACITY - 1 of them stored,
    // so the count is capped at BOOK_CAPACITY and the table's last slot stays zero.
    for (int i = 0; i < BOOK_CAPACITY + 1; i++)
        bytes += std::to_string(11 + i % 77) + " " + std::to_string(i) + " 0 0 0 0 1\r\n";
    Load(bytes);
    EXPECT_EQ(bookRecordCount, BOOK_CAPACITY);
    EXPECT_EQ(Slot(0), (std::array<int, 7>{ 11, 0, 0, 0, 0, 0, 1 }));
    const int last = BOOK_CAPACITY - 2;
    EXPECT_EQ(Slot(last), (std::array<int, 7>{ 11 + last % 77, last, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(Slot(BOOK_CAPACITY - 1), (std::array<int, 7>{})) << "the slot after the records";
}

}   // namespace
