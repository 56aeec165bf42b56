// The analysis tool run as a program: a line per position in, the chosen
// square and the 64 candidate scores out, the time and nodes on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "search_position.h"
#include "search_reference.h"
#include "shell_quote.h"
#include "tool_test_files.h"

namespace {

struct AnalyseRun {
    int status = -1;
    std::string out, err;
};

// One run of analyse on the input, in a folder of its own with empty weights.
AnalyseRun RunAnalyse(const std::string &name, const std::string &switches, const std::string &input)
{
    const std::string dir = std::string(ANALYSE_RUNS) + "/" + name;
    EXPECT_EQ(SystemWithin("mkdir -p " + ShellQuote(dir)), 0);
    std::ofstream(dir + "/hyoka.dat");
    std::ofstream(dir + "/in.txt") << input;
    const std::string command =
        "cd " + ShellQuote(dir) + " && " + ShellQuote(ANALYSE) + " " + switches + " < in.txt > out.txt 2> err.txt";
    const int status = SystemWithin(command);
    AnalyseRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(dir + "/out.txt");
    run.err = ReadAll(dir + "/err.txt");
    return run;
}

TEST(AnalyseTool, PrintsTheChosenSquareAndEveryScoreByBoardIndex)
{
    std::vector<WrittenPosition> positions;
    std::vector<std::vector<int>> legal;
    std::string input;
    for (unsigned seed : { 3u, 4u }) {
        ReferenceBoard board;
        int colour = 1, counter = 1;
        ASSERT_TRUE(ReferencePositionAt(seed, 20 + seed, board, colour, counter));
        WrittenPosition p;
        p.cells = WrittenCells(board);
        p.side = colour > 0 ? 0 : 1;
        p.moveCounter = counter;
        positions.push_back(p);
        legal.push_back(ReferenceMoves(board, colour));
        input += FormatPositionLine(p) + "\n";
    }
    input += "not a position\n";
    const AnalyseRun run = RunAnalyse("lines", "", input);
    EXPECT_EQ(run.status, 1) << "a malformed line fails the run";

    std::istringstream out(run.out);
    std::istringstream err(run.err);
    for (size_t k = 0; k < positions.size(); k++) {
        const WrittenPosition &p = positions[k];
        std::string line;
        ASSERT_TRUE(std::getline(out, line));
        std::istringstream fields(line);
        std::string chosen;
        fields >> chosen;
        std::vector<int> scores(64);
        for (int &score : scores) ASSERT_TRUE(fields >> score);
        std::string rest;
        EXPECT_FALSE(fields >> rest) << "exactly 64 scores";

        ASSERT_EQ(chosen.size(), 2u);
        int square = (chosen[0] - 'a') * 8 + (chosen[1] - '1');
        ASSERT_TRUE(square >= 0 && square < 64) << chosen;
        EXPECT_EQ(scores[size_t(square)], *std::max_element(scores.begin(), scores.end()));
        // Board-index order: square (X, Y) at X*8 + Y; its cell in the input at Y*8 + X.
        for (int s = 0; s < 64; s++) {
            if (p.cells[size_t(s % 8 * 8 + s / 8)] != '-') {
                EXPECT_EQ(scores[size_t(s)], -1) << s;
            }
        }
        for (int s : legal[k]) EXPECT_GE(scores[size_t(s)], 3000) << s;
        std::string timing;
        ASSERT_TRUE(std::getline(err, timing));
        EXPECT_NE(timing.find(" ms "), std::string::npos) << timing;
        EXPECT_NE(timing.find(" nodes"), std::string::npos) << timing;
    }
    std::string complaint;
    ASSERT_TRUE(std::getline(err, complaint));
    EXPECT_NE(complaint.find("line 3"), std::string::npos);
}

// The result lines of one analyse run that must succeed.
std::vector<std::string> AnalyseLines(const std::string &name, const std::string &switches,
                                      const std::vector<std::string> &lines)
{
    std::string input;
    for (const std::string &line : lines) input += line + "\n";
    const AnalyseRun run = RunAnalyse(name, switches, input);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> results;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) results.push_back(line);
    return results;
}

std::string SeededLine(unsigned seed, int discs)
{
    ReferenceBoard board;
    int colour = 1, counter = 1;
    EXPECT_TRUE(ReferencePositionAt(seed, discs, board, colour, counter)) << seed << " " << discs;
    WrittenPosition p;
    p.cells = WrittenCells(board);
    p.side = colour > 0 ? 0 : 1;
    p.moveCounter = counter;
    return FormatPositionLine(p);
}

// Whether the side to move has a move after which the other side has none.
bool HasMoveThatLeavesNoReply(const std::string &line)
{
    WrittenPosition p;
    if (!ParsePositionLine(line, p)) return false;
    ReferenceBoard board{};
    for (int i = 0; i < 64; i++)
        board.cell[i % 8][i / 8] = p.cells[size_t(i)] == 'X' ? 1 : p.cells[size_t(i)] == 'O' ? -1 : 0;
    const int colour = p.side == 0 ? 1 : -1;
    for (int s : ReferenceMoves(board, colour)) {
        ReferenceBoard after = board;
        ReferencePlay(after, s / 8, s % 8, colour);
        if (ReferenceMoves(after, -colour).empty()) return true;
    }
    return false;
}

// The switches of one run, and its name.
struct SearchSwitches {
    const char *name;
    const char *switches;
};

const SearchSwitches SWITCHES[] = {
    { "all", "" },
    { "no_store", "--no-store" },
    { "no_last_empties", "--no-last-empties" },
    { "neither", "--no-store --no-last-empties" },
};

// Each set of switches a test of its own: the runs are long under the
// sanitizers, and ctest spreads them over the cores.
class AnalyseSequence : public ::testing::TestWithParam<SearchSwitches> {};

void PrintTo(const SearchSwitches &s, std::ostream *os) { *os << "'" << s.switches << "'"; }

// Positions searched one after another in one run give exactly what each
// gives in a run of its own: its move and all 64 scores. Each normal search
// below (44 to 47 discs) ends on a pass of its leaf level; each end-game
// search after it begins with a root move after which the opponent cannot
// move, where a pass the level above did not make would end the game.
TEST_P(AnalyseSequence, ASearchDependsOnNoSearchBeforeIt)
{
    struct Pair {
        std::string normal, endGame;
    };
    const std::vector<Pair> pairs = {
        // A game's: white to move at 47 discs, and at 49 after f1 g2.
        { "OOOOX---OOOOXO--OOOXXOO-OOXXXXOXO--XXXOX---XXXXO---XXXOO---XXOOO O 44",
          "OOOOOO--OOOOXXX-OOOXXXX-OOXXXXXXO--XXXXX---XXXXO---XXXOO---XXOOO O 46" },
        { SeededLine(374, 44), SeededLine(218, 53) },
        { SeededLine(439, 47), SeededLine(76, 56) },
        { SeededLine(681, 46), SeededLine(57, 58) },
        { SeededLine(1310, 47), SeededLine(31, 59) },
    };
    std::vector<std::string> sequence;
    for (const Pair &pair : pairs) {
        ASSERT_TRUE(HasMoveThatLeavesNoReply(pair.endGame)) << pair.endGame;
        sequence.push_back(pair.normal);
        sequence.push_back(pair.endGame);
    }
    const std::string switches = GetParam().switches;
    const std::string run = std::string("sequence_") + GetParam().name;
    const std::vector<std::string> together = AnalyseLines(run, switches, sequence);
    ASSERT_EQ(together.size(), sequence.size());
    for (size_t i = 0; i < sequence.size(); i++) {
        const std::vector<std::string> alone = AnalyseLines(run + "_alone", switches, { sequence[i] });
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(together[i], alone[0]) << "position " << i + 1 << ": " << sequence[i];
    }
}

INSTANTIATE_TEST_SUITE_P(AnalyseTool, AnalyseSequence, ::testing::ValuesIn(SWITCHES),
                         [](const ::testing::TestParamInfo<SearchSwitches> &info) {
                             return std::string(info.param.name);
                         });

TEST(AnalyseTool, RefusesABoardNoGameReachesAndGoesOn)
{
    const std::string start = "---------------------------OX------XO--------------------------- X 1";
    std::string emptyD5 = start;
    emptyD5[35] = '-';
    const AnalyseRun run = RunAnalyse("unreachable", "", emptyD5 + "\n" + start + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 1: d5 is empty"), std::string::npos) << run.err;
    std::istringstream out(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(out, line)) << "the next line is still searched";
    const std::string chosen = line.substr(0, 2);
    EXPECT_TRUE(chosen == "d3" || chosen == "c4" || chosen == "f5" || chosen == "e6") << line;
    EXPECT_FALSE(std::getline(out, line));
}

// A line outside the form is refused by its number and the next is still
// searched; a counter that disagrees with the discs is no fault (a take-back
// over a pass leaves the game's counter behind), and it is searched.
TEST(AnalyseTool, RefusesLinesOutOfFormByTheirNumberAndGoesOn)
{
    const std::string start = "---------------------------OX------XO---------------------------";
    const std::vector<std::string> lines = {
        start + " X 0", start + " X 1", start + " X 1 extra", start + " X 41", start + "- X 1", start + " X 60",
    };
    std::string input;
    for (const std::string &line : lines) input += line + "\n";
    const AnalyseRun run = RunAnalyse("refused", "", input);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> refused;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("line ", 0) == 0) refused.push_back(line.substr(0, line.find(':')));
    }
    EXPECT_EQ(refused, (std::vector<std::string>{ "line 1", "line 3", "line 5" })) << run.err;
    std::vector<std::string> searched;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) searched.push_back(line);
    const std::vector<std::string> alone = AnalyseLines("refused_alone", "", { lines[1], lines[3], lines[5] });
    EXPECT_EQ(searched, alone);
}

}   // namespace
