// The pattern lookups and sums over board 8, and the weight file: records,
// the weight transform, the file's faults, and its two error screens
// through the scripted program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "board.h"
#include "computer_turn.h"
#include "evaluation.h"
#include "game_test_support.h"
#include "kit.h"
#include "kit_script.h"
#include "kit_test_files.h"
#include "pattern_weights.h"
#include "program_run_support.h"
#include "search_board_support.h"
#include "search_stack.h"
#include "square_names.h"

namespace {

// One row of the table below: the table a lookup belongs to, and its cells as square names that
// CellsOf reads.
struct LookupRow {
    int table;
    const char *cells;   // most significant first
};

// The lookups as they are written down for the weight file's makers.
const LookupRow LOOKUP_ROWS[PATTERN_LOOKUP_COUNT] = {
    /*  1 */ { 0, "h5 g4 f3 e2 d1" },
    /*  2 */ { 0, "e8 d7 c6 b5 a4" },
    /*  3 */ { 0, "e1 d2 c3 b4 a5" },
    /*  4 */ { 0, "h4 g5 f6 e7 d8" },
    /*  5 */ { 1, "a3 b4 c5 d6 e7 f8" },
    /*  6 */ { 1, "a6 b5 c4 d3 e2 f1" },
    /*  7 */ { 1, "h3 g4 f5 e6 d7 c8" },
    /*  8 */ { 1, "h6 g5 f4 e3 d2 c1" },
    /*  9 */ { 2, "a2 b3 c4 d5 e6 f7 g8" },
    /* 10 */ { 2, "h7 g6 f5 e4 d3 c2 b1" },
    /* 11 */ { 2, "h2 g3 f4 e5 d6 c7 b8" },
    /* 12 */ { 2, "a7 b6 c5 d4 e3 f2 g1" },
    /* 13 */ { 3, "a8 b7 c6 d5 e4 f3 g2 h1" },
    /* 14 */ { 3, "h8 b2 c3 d4 e5 f6 g7 h8" },
    /* 15 */ { 4, "a5 b5 c5 d5 e5 f5 g5 h5" },
    /* 16 */ { 4, "h4 g4 f4 e4 d4 c4 b4 a4" },
    /* 17 */ { 4, "d8 d7 d6 d5 d4 d3 d2 d1" },
    /* 18 */ { 4, "e1 e2 e3 e4 e5 e6 e7 e8" },
    /* 19 */ { 5, "h3 g3 f3 e3 d3 c3 b3 a3" },
    /* 20 */ { 5, "h6 g6 f6 e6 d6 c6 b6 a6" },
    /* 21 */ { 5, "c8 c7 c6 c5 c4 c3 c2 c1" },
    /* 22 */ { 5, "f1 f2 f3 f4 f5 f6 f7 f8" },
    /* 23 */ { 6, "h2 g2 f2 e2 d2 c2 b2 a2" },
    /* 24 */ { 6, "a7 b7 c7 d7 e7 f7 g7 h7" },
    /* 25 */ { 6, "g1 g2 g3 g4 g5 g6 g7 g8" },
    /* 26 */ { 6, "b8 b7 b6 b5 b4 b3 b2 b1" },
    /* 27 */ { 7, "b2 g1 f1 e1 d1 c1 b1 a1" },
    /* 28 */ { 7, "b2 a7 a6 a5 a4 a3 a2 a1" },
    /* 29 */ { 7, "g2 b1 c1 d1 e1 f1 g1 h1" },
    /* 30 */ { 7, "g2 h7 h6 h5 h4 h3 h2 h1" },
    /* 31 */ { 7, "b7 g8 f8 e8 d8 c8 b8 a8" },
    /* 32 */ { 7, "b7 a2 a3 a4 a5 a6 a7 a8" },
    /* 33 */ { 7, "g7 b8 c8 d8 e8 f8 g8 h8" },
    /* 34 */ { 7, "g7 h2 h3 h4 h5 h6 h7 h8" },
    /* 35 */ { 8, "b3 a3 c2 b2 a2 c1 b1 a1" },
    /* 36 */ { 8, "d2 d1 b3 b2 b1 a3 a2 a1" },
    /* 37 */ { 8, "g3 h3 f2 g2 h2 f1 g1 h1" },
    /* 38 */ { 8, "f2 f1 g3 g2 g1 h3 h2 h1" },
    /* 39 */ { 8, "b6 a6 c7 b7 a7 c8 b8 a8" },
    /* 40 */ { 8, "c7 c8 b6 b7 b8 a6 a7 a8" },
    /* 41 */ { 8, "g6 h6 f7 g7 h7 f8 g8 h8" },
    /* 42 */ { 8, "f7 f8 g6 g7 g8 h6 h7 h8" },
};

// Turns names such as "f5" into column*8 + row, so f5 is 5*8 + 4 = 44. Only the first two
// characters of each name count, and the letter must be lower case.
std::vector<int> CellsOf(const char *names)
{
    std::vector<int> cells;
    std::istringstream in(names);
    std::string name;
    while (in >> name) cells.push_back((name[0] - 'a') * 8 + (name[1] - '1'));
    return cells;
}

// For each square and colour, a lone disc must give each lookup the colour times 3 to the power of
// the cell's distance from the list's end. On lookup 1, a disc on d1 gives colour*1 and one on h5
// gives colour*81. Each lookup's table and cell count are also checked against its row.
TEST_F(EvaluationTest, EachLookupReadsItsCellsWithTheirPowersOfThree)
{
    std::vector<int> readers(64, 0);
    for (int square = 0; square < 64; square++) {
        for (int colour : { CELL_BLACK, CELL_WHITE }) {
            SetSingleDisc(8, square, colour);
            for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) {
                std::vector<int> cells = CellsOf(LOOKUP_ROWS[i].cells);
                ASSERT_EQ(PATTERN_LOOKUPS[i].table, LOOKUP_ROWS[i].table) << "lookup " << i + 1;
                ASSERT_EQ(PATTERN_LOOKUPS[i].cellCount, int(cells.size())) << "lookup " << i + 1;
                int expected = 0, power = 1;
                // Walks the cells from the last one, whose power is 1, multiplying by 3 at each
                // step. A square listed twice adds both of its powers.
                for (size_t c = cells.size(); c-- > 0; power *= 3) {
                    if (cells[c] == square) expected += colour * power;
                }
                ASSERT_EQ(PatternValue(i), expected) << "lookup " << i + 1 << " square " << square;
                // Counting only the black pass keeps one count per lookup and square.
                if (colour == CELL_BLACK && expected != 0) readers[size_t(square)]++;
            }
        }
    }
    // Every square must be read by at least four lookups.
    for (int square = 0; square < 64; square++) EXPECT_GE(readers[size_t(square)], 4) << "square " << square;
}

// Returns the 1-based numbers, as in the rows' labels, of the lookups whose value a lone black
// disc on the square makes non-zero.
std::set<int> LookupsReading(int square)
{
    SetSingleDisc(8, square, CELL_BLACK);
    std::set<int> lookups;
    for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) {
        if (PatternValue(i) != 0) lookups.insert(i + 1);
    }
    return lookups;
}

TEST_F(EvaluationTest, CornerAndEdgeSquaresAreReadByTheirLookups)
{
    EXPECT_EQ(LookupsReading(SQUARE_A1), (std::set<int>{ 27, 28, 35, 36 }));
    EXPECT_EQ(LookupsReading(SQUARE_C1), (std::set<int>{ 8, 21, 27, 29, 35 }));
    EXPECT_EQ(LookupsReading(SQUARE_D1), (std::set<int>{ 1, 17, 27, 29, 36 }));
}

// Lookup 14 (index 13) lists h8 first and last, so a disc there gives 3^7 + 1 = 2188. The opening
// block reads it at 25151 and the endgame block at 145151. The endgame sum adds 9 on top of the
// opening's 7, so the sums add into the entry rather than overwrite it.
TEST_F(EvaluationTest, LongDiagonalFromH8CountsItTwice)
{
    SetSingleDisc(8, SQUARE_H8, CELL_BLACK);
    EXPECT_EQ(PatternValue(13), 2188);
    EXPECT_EQ(ReadIndex(0, 13), 25151);
    EXPECT_EQ(ReadIndex(2, 13), 145151);
    evaluationWeights[25151] = 7;
    evaluationWeights[145151] = 9;
    AddPatternScoreOpening();
    EXPECT_EQ(searchScores[0][8], 7);
    AddPatternScoreEndgame();
    EXPECT_EQ(searchScores[0][8], 16);
}

// Every lookup in block b weighs b+1 on the start board, so each sum adds 42*(b+1) to the leaf
// entry. The pairs below pin which block each sum reads; for example, the middle game reads block
// 3 and adds 4*42 = 168.
TEST_F(EvaluationTest, EachSumReadsItsOwnBlockAndAddsToTheLeafEntry)
{
    for (int block = 0; block < 4; block++) {
        std::vector<int> weights(PATTERN_LOOKUP_COUNT, block + 1);
        SetSearchBoard(8, ReferencePicture(ReferenceStart()));
        SetReadWeights(block, weights);
    }
    struct {
        void (*sum)();
        int block;
    } sums[] = {
        { AddPatternScoreOpening, 0 },
        { AddPatternScoreMiddle, 3 },
        { AddPatternScoreLateMiddle, 1 },
        { AddPatternScoreEndgame, 2 },
    };
    // The leaf entry is lastMoveX*8 + lastMoveY, here 5*8 + 2 = 42, which the checks name as
    // SQUARE_F3.
    lastMoveX = 5;
    lastMoveY = 2;
    for (const auto &s : sums) {
        // The entry is reset before each sum so that each sum's addition is seen on its own.
        searchScores[SQUARE_F3][8] = 2000;
        s.sum();
        EXPECT_EQ(searchScores[SQUARE_F3][8], 2000 + 42 * (s.block + 1)) << "block " << s.block;
    }
    // No other entry at any ply may have changed.
    for (int square = 0; square < 64; square++) {
        for (int ply = 0; ply < SEARCH_PLY_COUNT; ply++) {
            if (square != SQUARE_F3 || ply != 8) {
                ASSERT_EQ(searchScores[square][ply], 0);
            }
        }
    }
}

// Nine weights, one for each of tables 0 to 8, and the amount the sum should add.
struct ClampCase {
    const char *name;
    int byTable[9];   // on the empty board each lookup reads its table's centre
    int expected;
};

// The tables hold 4, 4, 4, 2, 4, 4, 4, 8 and 8 lookups, 42 in all. all_20 adds 42*20 = 840
// unclamped, while all_30 makes 1260, clamped to 1000; exactly_1000 is 2*100 + 8*50 + 8*50. In
// largest_cancelled, 20 weights of +M and 20 of -M cancel, leaving 2*250 = 500. That shows the
// total is built without overflow before it is clamped.
TEST_F(EvaluationTest, OnlyTheTotalIsClampedAndItNeverOverflows)
{
    const int M = WEIGHT_MAGNITUDE_LIMIT;
    const ClampCase cases[] = {
        { "all_30", { 30, 30, 30, 30, 30, 30, 30, 30, 30 }, 1000 },
        { "all_minus_25", { -25, -25, -25, -25, -25, -25, -25, -25, -25 }, -1000 },
        { "all_20", { 20, 20, 20, 20, 20, 20, 20, 20, 20 }, 840 },
        { "exactly_1000", { 0, 0, 0, 100, 0, 0, 0, 50, 50 }, 1000 },
        { "exactly_minus_1000", { 0, 0, 0, -100, 0, 0, 0, -50, -50 }, -1000 },
        { "all_largest", { M, M, M, M, M, M, M, M, M }, 1000 },
        { "all_smallest", { -M, -M, -M, -M, -M, -M, -M, -M, -M }, -1000 },
        { "22_largest_past_32_bits", { M, M, M, M, M, M, 0, 0, 0 }, 1000 },
        { "22_smallest_past_32_bits", { -M, -M, -M, -M, -M, -M, 0, 0, 0 }, -1000 },
        { "largest_cancelled", { M, M, M, 250, M, M, -M, -M, -M }, 500 },
        { "smallest_cancelled", { -M, -M, -M, -250, -M, -M, M, M, M }, -500 },
    };
    for (const ClampCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetTableWeights(0, c.byTable);
        searchScores[0][8] = 2000;
        AddPatternScoreOpening();
        EXPECT_EQ(searchScores[0][8], 2000 + c.expected);
    }
}

TEST_F(EvaluationTest, OneLargeWeightAmongNegativesIsNotClampedAlone)
{
    // A disc on d1: lookup 1 reads an entry of its own, the others theirs.
    SetSingleDisc(8, SQUARE_D1, CELL_BLACK);
    std::vector<int> weights(PATTERN_LOOKUP_COUNT, -100);
    weights[0] = 5000;
    SetReadWeights(0, weights);
    AddPatternScoreOpening();
    // The total is 5000 - 41*100 = 900. The 5000 alone would have been clamped to 1000, but only
    // the total is clamped.
    EXPECT_EQ(searchScores[0][8], 900);
}

// The sums are unrolled from PATTERN_LOOKUPS; on random boards, with every
// entry of every block a different random weight, each must still read the
// entries that the lookups' values name, whether the total is clamped or not.
TEST_F(EvaluationTest, SumsReadTheEntriesOfTheLookupValuesOnRandomBoards)
{
    // A fixed seed gives the same boards and weights on every run; the weights lie between -150
    // and 150.
    std::mt19937 random(2107);
    for (int32_t &weight : evaluationWeights) weight = int32_t(random() % 301) - 150;
    struct {
        void (*sum)();
        int block;
    } sums[] = {
        { AddPatternScoreOpening, 0 },
        { AddPatternScoreMiddle, 3 },
        { AddPatternScoreLateMiddle, 1 },
        { AddPatternScoreEndgame, 2 },
    };
    int clamped = 0, unclamped = 0;
    for (int board = 0; board < 300; board++) {
        // Fills board 8 with random cells of -1, 0 or 1, and picks a random last move, which
        // chooses the leaf entry the sums add to.
        for (int square = 0; square < 64; square++) searchBoards[square][8] = int(random() % 3) - 1;
        lastMoveX = int(random() % 8);
        lastMoveY = int(random() % 8);
        int32_t &entry = searchScores[lastMoveX * 8 + lastMoveY][8];
        for (const auto &s : sums) {
            long long expected = 0;
            // The expected total is summed in long long over the entries ReadIndex names for this
            // block, then clamped to the range -1000 to 1000.
            for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) expected += evaluationWeights[ReadIndex(s.block, i)];
            (expected > 1000 || expected < -1000 ? clamped : unclamped)++;
            expected = std::max(-1000LL, std::min(1000LL, expected));
            entry = 2000;
            s.sum();
            ASSERT_EQ(entry, 2000 + expected) << "board " << board << " block " << s.block << "\n"
                                              << SearchBoardPicture(8);
            // Zeroing the entry again keeps every other entry at zero for later boards, whose last
            // move may differ.
            entry = 0;
        }
    }
    // The two counters prove the random boards reached both clamped and unclamped totals.
    EXPECT_GT(clamped, 0);
    EXPECT_GT(unclamped, 100);
}

// Reads the text as a weight file.
int ReadWeightText(const std::string &text)
{
    // The text goes into a temporary file, which is rewound so the reader starts at its beginning.
    // A result of -1 means no file could be made. Otherwise the reader's own result comes back,
    // which the tests expect to be 1 for an accepted file and 0 for a refused one.
    FILE *file = tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return -1;
    fputs(text.c_str(), file);
    rewind(file);
    int result = ReadEvaluationWeights(file);
    fclose(file);
    return result;
}

// A record's three fields as written to the file, and the weight it must store.
struct RecordCase {
    int index, rawSum, count;
    int weight;
};

TEST_F(EvaluationTest, RecordsStoreTheirTransformedWeights)
{
    // The weights are taken as given, not computed here. Indices 0 and 239049 are the lowest and
    // highest accepted. The raw sums 35791394 and -35791394 are the largest accepted and give the
    // weight limit with its sign. The count 2147483637 is the largest accepted. The next value
    // past each of these is refused in the invalid cases.
    const RecordCase cases[] = {
        { 0, 10, 0, 40 },
        { 1, -10, 0, -40 },
        { 2, 7, 11, 20 },
        { 3, 7, 10, 20 },
        { 4, -7, 10, -20 },
        { 5, -1, 1, -5 },
        { 6, -23, 50, -21 },
        { 7, 0, 5, 0 },
        { 8, 11, 20, 21 },
        { 9, -11, 20, -21 },
        { 10, 1, 2, 5 },
        { 11, 20, 50, 20 },
        { 59500, 3, 0, 18 },
        { 239049, 4, 0, 22 },
        { 239048, 35791394, 0, WEIGHT_MAGNITUDE_LIMIT },
        { 120000, -35791394, 0, -WEIGHT_MAGNITUDE_LIMIT },
        { 180000, 35791394, 2147483637, 0 },
    };
    std::ostringstream file;
    for (const RecordCase &c : cases) file << c.index << " " << c.rawSum << " " << c.count << "\n";
    ASSERT_EQ(ReadWeightText(file.str()), 1);
    int stored = 0;
    for (const RecordCase &c : cases) {
        EXPECT_EQ(evaluationWeights[c.index], c.weight) << "index " << c.index;
        EXPECT_EQ(rawWeightSums[c.index], c.rawSum) << "index " << c.index;
    }
    // The expected 15 is the 17 records less the two whose weight is 0, at index 7 and index
    // 180000.
    for (int i = 0; i < EVALUATION_WEIGHT_COUNT; i++) stored += evaluationWeights[i] != 0 ? 1 : 0;
    EXPECT_EQ(stored, 15) << "no other index is touched";
}

TEST_F(EvaluationTest, RecordsAreTriplesWhateverTheLayout)
{
    // The tokens form the triples 5 1 2, 6 3 4, 7 -23 50, +8 +10 +0, 9 10 0 and 9 7 11, whatever
    // the line breaks, tabs or plus signs.
    ASSERT_EQ(ReadWeightText("5 1 2 6 3 4\n7\n\t-23\n  50\n+8 +10 +0\n9 10 0 9 7 11\n"), 1);
    EXPECT_EQ(evaluationWeights[5], 5);
    EXPECT_EQ(evaluationWeights[6], 12);
    EXPECT_EQ(evaluationWeights[7], -21);
    EXPECT_EQ(evaluationWeights[8], 40);
    EXPECT_EQ(evaluationWeights[9], 20) << "the later record wins";
    EXPECT_EQ(rawWeightSums[9], 7);
}

TEST_F(EvaluationTest, AFileFillingBlock3ServesTheMiddleGameOnly)
{
    SetSearchBoard(8, ReferencePicture(ReferenceStart()));
    std::ostringstream file;
    for (int i = 0; i < PATTERN_LOOKUP_COUNT; i++) file << ReadIndex(3, i) << " 10 0\n";
    ASSERT_EQ(ReadWeightText(file.str()), 1);
    // At 30 discs the middle-game sum reads block 3, where 42 weights of 40 make 1680, clamped to
    // 1000. At 35 discs another block is read, which is all zero. Both results show the leaf entry
    // starting from 2000 on each evaluation.
    discCount = 30;
    EvaluateLeafBoard();
    EXPECT_EQ(searchScores[0][8], 3000) << "42 weights of 40, clamped";
    discCount = 35;
    EvaluateLeafBoard();
    EXPECT_EQ(searchScores[0][8], 2000);
}

TEST_F(EvaluationTest, AFileEndingInsideARecordLoadsWhatCameBefore)
{
    // A trailing lone index is dropped and the file is still accepted.
    ASSERT_EQ(ReadWeightText("5 1 2 9"), 1);
    EXPECT_EQ(evaluationWeights[5], 5);
    EXPECT_EQ(evaluationWeights[9], 0);
    EXPECT_EQ(rawWeightSums[9], 0);
    // A record with no count stores its raw sum but no weight.
    ASSERT_EQ(ReadWeightText("9 44\n"), 1);
    EXPECT_EQ(evaluationWeights[9], 0);
    EXPECT_EQ(rawWeightSums[9], 44) << "only the raw sum was read";
    // Empty and blank files are accepted.
    ASSERT_EQ(ReadWeightText(""), 1);
    ASSERT_EQ(ReadWeightText(" \n\t\n"), 1);
}

// A file whose faulty record is at index 6, after a valid record 4 1 2, and what index 6 holds
// once the file is refused.
struct InvalidCase {
    const char *name;
    const char *text;
    int rawSum6, weight6;   // what index 6 holds afterwards
};

TEST_F(EvaluationTest, InvalidRecordsRefuseTheFileAndStoreNoFaultyField)
{
    // Fields read before the fault stay stored, so a faulty count still leaves the raw sum 5.
    // a_fraction even stores weight 22 before the file is refused. Numbers that would wrap to a
    // valid value if cut to 32 or 64 bits are refused too.
    const InvalidCase cases[] = {
        { "negative_count", "4 1 2 6 5 -1 7 1 1", 5, 0 },
        { "index_below_0", "4 1 2 -1 5 0", 0, 0 },
        { "index_past_the_table", "4 1 2 239050 5 0", 0, 0 },
        { "index_far_past_the_table", "4 1 2 2147483647 5 0", 0, 0 },
        { "raw_sum_too_large", "4 1 2 6 35791395 0", 0, 0 },
        { "raw_sum_too_small", "4 1 2 6 -35791395 0", 0, 0 },
        { "count_too_large", "4 1 2 6 5 2147483638", 5, 0 },
        { "letters_for_an_index", "4 1 2 abc 5 0", 0, 0 },
        { "letters_for_a_raw_sum", "4 1 2 6 x 0", 0, 0 },
        { "letters_for_a_count", "4 1 2 6 5 y", 5, 0 },
        { "a_fraction", "4 1 2 6 5 2.5 7 1 1", 5, 22 },
        { "a_lone_sign", "4 1 2 6 5 - 7", 5, 0 },
        { "index_past_32_bits", "4 1 2 4294967302 5 0", 0, 0 },     // 6 if cut to 32 bits
        { "raw_sum_past_32_bits", "4 1 2 6 4294967301 0", 0, 0 },   // 5
        { "count_past_32_bits", "4 1 2 6 5 4294967298", 5, 0 },     // 2
        { "index_past_64_bits", "4 1 2 99999999999999999999999 5 0", 0, 0 },
        { "raw_sum_past_64_bits", "4 1 2 6 -99999999999999999999999 0", 0, 0 },
    };
    for (const InvalidCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared for each case so that its fields are seen on their own.
        std::memset(evaluationWeights, 0, sizeof evaluationWeights);
        std::memset(rawWeightSums, 0, sizeof rawWeightSums);
        EXPECT_EQ(ReadWeightText(c.text), 0);
        EXPECT_EQ(evaluationWeights[4], 5) << "the record before it is kept";
        EXPECT_EQ(evaluationWeights[7], 0) << "nothing after it is read";
        EXPECT_EQ(rawWeightSums[6], c.rawSum6);
        EXPECT_EQ(evaluationWeights[6], c.weight6);
    }
}

TEST_F(EvaluationTest, LoadingReadsHyokaDatFromTheWorkingFolder)
{
    ScratchFolder folder;
    char previous[4096];
    // The working folder is saved because the loader opens hyoka.dat by its bare name. It is
    // restored before the check, so a failing check does not leave the test process in the scratch
    // folder. The weight 40 matches the record 10 0 in the record test.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    std::ofstream(folder.File("hyoka.dat")) << "25151 10 0\n";
    ASSERT_EQ(chdir(folder.File("").c_str()), 0);
    LoadEvaluationWeights();
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(evaluationWeights[25151], 40);
}

// ---- The error screens, through the scripted program ----------------------

// Runs the scripted program in a folder of its own, with the game's images
// and sounds, an empty opening book and the weight file given there (none
// when weights is null).
ScriptedRun RunWithWeightFile(const std::string &name, const char *weights, const std::string &script)
{
    // Each case gets its own folder under WEIGHT_FILE_RUNS. The book is written as empty text, and
    // a null weights leaves hyoka.dat out. The program runs from that folder and writes its files
    // there.
    std::string dir = std::string(WEIGHT_FILE_RUNS) + "/" + name;
    MakeGameRunFolder(dir, "", weights);
    ScriptedRun run = RunScripted(TORVANE_SCRIPTED, dir, dir, script);
    EXPECT_TRUE(run.recorded) << name;
    return run;
}

// Answers 0 for black and for white and then Enter; a space at 4000 ms.
const char *const START_AND_SPACE =
    "600 key_down 11\n700 key_up 11\n"
    "1800 key_down 11\n1900 key_up 11\n"
    "2600 key_down 28\n2700 key_up 28\n"
    "4000 key_down 57\n4100 key_up 57\n";

struct ErrorCase {
    const char *name;
    const char *weights;
    const char *text;
};

// Each case must exit with status 1. After the first clear it must show exactly one text, at (20,
// 20), and one wait, for space, no earlier than the space pressed at 4000 ms. No clear or image
// may follow, and the record may hold no End.
TEST(WeightFileProgram, ErrorScreensEndTheProgramWithStatus1)
{
    const ErrorCase cases[] = {
        { "missing", nullptr, " Error 0001 : Can not open 'hyoka.dat'" },
        { "negative_count", "5 1 2\n6 3 -4\n", " Error 0002 : 'hyoka.dat'is invalid." },
        { "not_a_number", "5 1 2\nsix 3 4\n", " Error 0002 : 'hyoka.dat'is invalid." },
        { "index_out_of_range", "239050 1 2\n", " Error 0002 : 'hyoka.dat'is invalid." },
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run = RunWithWeightFile(c.name, c.weights, START_AND_SPACE);
        EXPECT_EQ(run.status, 1);
        // After the start screen: a clear, the message, the wait, and nothing more.
        size_t clear = run.record.size();
        for (size_t i = 0; i < run.record.size(); i++) {
            if (run.record[i].kind == RecordKind::Clear) {
                clear = i;
                break;
            }
        }
        // This also fails when no clear was found, since clear then equals the record's size.
        ASSERT_LT(clear + 2, run.record.size());
        std::vector<RecordEntry> after(run.record.begin() + long(clear) + 1, run.record.end());
        std::vector<RecordEntry> texts = EntriesOf(after, RecordKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].x, 20);
        EXPECT_EQ(texts[0].y, 20);
        EXPECT_EQ(texts[0].colour, MakeColour(25, 255, 255));
        std::vector<RecordEntry> keys = EntriesOf(after, RecordKind::WaitForKey);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].value, KEY_CODE_SPACE);
        EXPECT_GE(keys[0].timeMs, 4000);
        EXPECT_TRUE(EntriesOf(after, RecordKind::Clear).empty());
        EXPECT_TRUE(EntriesOf(after, RecordKind::Image).empty()) << "no board";
        EXPECT_TRUE(EntriesOf(run.record, RecordKind::End).empty()) << "ended without ending the kit";
    }
}

// The close comes at 1800 ms, before the second answer. So no clear or wait shows, and the run
// exits with 0 even though no weight file exists.
TEST(WeightFileProgram, AWindowClosedOnTheStartScreenNeverOpensTheFile)
{
    ScriptedRun run =
        RunWithWeightFile("closed_on_start_screen", nullptr, "600 key_down 11\n700 key_up 11\n1800 close\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(EntriesOf(run.record, RecordKind::Clear).empty());
    EXPECT_TRUE(EntriesOf(run.record, RecordKind::WaitForKey).empty());
}

// The second record lacks its count, yet the file is accepted, so the game reaches its clears and
// ends once, at the close.
TEST(WeightFileProgram, AValidFileLeadsToTheBoard)
{
    ScriptedRun run = RunWithWeightFile("valid", "5 1 2\n6 3", std::string(START_AND_SPACE) + "5000 close\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(EntriesOf(run.record, RecordKind::Clear).size(), 2u) << "the clear before the game and the first board";
    EXPECT_TRUE(EntriesOf(run.record, RecordKind::WaitForKey).empty());
    EXPECT_EQ(EntriesOf(run.record, RecordKind::End).size(), 1u);
}

}   // namespace
