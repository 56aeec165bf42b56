// The book that Bookmill writes, read by the game: a small joseki.txt is
// converted, and the scripted game, started in the same folder with the
// computer playing white, answers each first move of black with the book's
// reply seen through the game's symmetry.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

#include "kit_script.h"
#include "opponent_test_support.h"
#include "program_run_support.h"

namespace {

// Black a person, white the computer, then Enter; black's first click once the board shows.
const char *const PERSON_AGAINST_COMPUTER =
    "600 key_down 11\n700 key_up 11\n"
    "1800 key_down 2\n1900 key_up 2\n"
    "2600 key_down 28\n2700 key_up 28\n";

// After f5 the book answers f4; the other lines answer other histories or are rejected.
const char *const JOSEKI =
    "c3 f5d6\r\n"
    "f4 f5\r\n"
    "F6 f5\r\n"
    "d6 f5d6c3d3 c4\r\n"
    "e6 f5f4\r\n";

struct FirstMove {
    const char *name;
    int column, row;             // black's first move
    int replyColumn, replyRow;   // the book's f4 on the game's board
};

const FirstMove FIRST_MOVES[] = {
    { "f5", 5, 4, 5, 3 },   // kept: f4
    { "e6", 4, 5, 3, 5 },   // mirrored in a1-h8: d6
    { "d3", 3, 2, 4, 2 },   // mirrored in a8-h1: e3
    { "c4", 2, 3, 2, 4 },   // half turn: c5
};

void PrintTo(const FirstMove &m, std::ostream *os) { *os << m.name; }

// Each first move and seed a test of its own, so that ctest spreads them over the cores.
class BookmillGame : public ::testing::TestWithParam<std::tuple<FirstMove, const char *>> {};

TEST_P(BookmillGame, TheGameAnswersFromTheBookThatBookmillWrote)
{
    const FirstMove &c = std::get<0>(GetParam());
    const char *seed = std::get<1>(GetParam());
    // The game's images, sounds and data beside the converted book.
    const std::string dir = std::string(BOOKMILL_RUNS) + "/game_" + c.name + "_" + seed;
    ASSERT_NO_FATAL_FAILURE(MakeGameRunFolder(dir, nullptr, ""));
    std::ofstream(dir + "/joseki.txt", std::ios::binary) << JOSEKI;
    ASSERT_EQ(RunScripted(BOOKMILL_SCRIPTED, dir, dir, "500 key_down 57\n600 key_up 57\n", seed, 120).status, 0);
    ASSERT_NE(ReadWholeFile(dir + "/josekiconvert.dat").find("64 65 0 0 0 0 0\r\n"), std::string::npos);

    std::string script = PERSON_AGAINST_COMPUTER;
    const int x = SquareCentreX(c.column), y = SquareCentreY(c.row);
    script += "4000 mouse_move " + std::to_string(x) + " " + std::to_string(y) +
              "\n4000 mouse_down 1\n4005 mouse_up 1\n30000 close\n";
    const ScriptedRun run = RunScripted(TORVANE_SCRIPTED, dir, dir, script, seed, 120);
    EXPECT_EQ(run.status, 0);

    ASSERT_TRUE(run.recorded);
    const FollowedGame game = FollowGame(Pictures(run.record, LoadedHandleRoles(run.record)));
    ASSERT_TRUE(game.ok) << game.error;
    ASSERT_EQ(game.allMoves.size(), 2u) << "black's move and white's answer";
    EXPECT_EQ(game.allMoves[0], c.column * 8 + c.row);
    EXPECT_EQ(game.allMoves[1], c.replyColumn * 8 + c.replyRow)
        << "white played " << char('a' + game.allMoves[1] / 8) << game.allMoves[1] % 8 + 1;
}

INSTANTIATE_TEST_SUITE_P(FirstMoves, BookmillGame,
                         ::testing::Combine(::testing::ValuesIn(FIRST_MOVES), ::testing::Values("1", "2")),
                         [](const ::testing::TestParamInfo<std::tuple<FirstMove, const char *>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_seed_" + std::get<1>(info.param);
                         });

}   // namespace
