// The scripted program run whole with the computer opponent: a book file
// that cannot be read, or a folder or a FIFO in place of a data file, ends the
// program on its error screen, a game of the
// computer against itself runs from the start screen to the result, and so
// does a game of a person against it with take-backs in the middle.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <set>

#include "kit.h"
#include "kit_script.h"
#include "opponent_test_support.h"
#include "program_run_support.h"

namespace {

// A run folder of its own with the game's images and sounds, an empty
// weight file, and the book file as given (none when book is null).
std::string MakeRunFolder(const std::string &name, const char *book)
{
    std::string dir = std::string(OPPONENT_PROGRAM_RUNS) + "/" + name;
    MakeGameRunFolder(dir, book, "");
    return dir;
}

// The program in that folder; a run that hangs is cut off after the seconds given.
ScriptedRun RunIn(const std::string &dir, const std::string &script, int seconds, const std::string &seed = "")
{
    ScriptedRun run = RunScripted(TORVANE_SCRIPTED, dir, dir, script, seed, seconds);
    EXPECT_TRUE(run.recorded) << dir;
    return run;
}

// Neither side can move.
bool GameOver(const ReferenceBoard &board)
{
    for (int square = 0; square < 64; square++) {
        if (ReferenceFlips(board, square / 8, square % 8, 1) > 0 ||
            ReferenceFlips(board, square / 8, square % 8, -1) > 0) {
            return false;
        }
    }
    return true;
}

// The result screen's line for the final board.
std::string ResultText(const ReferenceBoard &board)
{
    int black = 0, white = 0;
    for (auto &column : board.cell) {
        for (int v : column) {
            black += v > 0;
            white += v < 0;
        }
    }
    return black > white ? " Black winner!" : white > black ? " White winner!" : " Drawn game";
}

struct BadBook {
    const char *name;
    const char *book;   // null: no file
    const char *message;
};

TEST(OpponentProgram, ABookThatCannotBeReadEndsOnItsErrorScreenWithStatus1)
{
    const char *const missing = " Error 0001 : Can not open 'josekiconvert.dat'";
    const char *const invalid = " Error 0002 : 'josekiconvert.dat' is invalid.";
    const BadBook cases[] = {
        { "book_missing", nullptr, missing },
        { "book_word", "46 65 0 0 0 0 0\r\nf5 65 0 0 0 0 0\r\n", invalid },
        { "book_word_inside_a_record", "46 65 0 0 x 0 0\r\n", invalid },
        { "book_decimal_point", "4.6 65 0 0 0 0 0\r\n", invalid },
        { "book_text_after_the_records", "46 65 0 0 0 0 0\r\n#\r\n", invalid },
        { "book_lone_sign", "46 65 0 0 0 0 -\r\n", invalid },
    };
    for (const BadBook &c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = MakeRunFolder(c.name, c.book);
        ScriptedRun run = RunIn(dir, "1000 key_down 57\n1100 key_up 57\n", 20);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // Window set-up, then the cleared screen with the one line, a key, and nothing more.
        ASSERT_EQ(run.record.size(), 6u);
        EXPECT_EQ(run.record[2].kind, RecordKind::ColourKey);
        EXPECT_EQ(run.record[3].kind, RecordKind::Clear);
        EXPECT_EQ(run.record[4].kind, RecordKind::Text);
        EXPECT_EQ(run.record[4].text, c.message);
        EXPECT_EQ(run.record[4].x, 20);
        EXPECT_EQ(run.record[4].y, 20);
        EXPECT_EQ(run.record[4].colour, MakeColour(25, 255, 255));
        EXPECT_EQ(run.record[5].kind, RecordKind::WaitForKey);
        EXPECT_EQ(run.record[5].value, KEY_CODE_SPACE) << "it waited for the key";
    }
}

// What stands in a data file's place: a folder opens for reading and then
// fails every read; a FIFO with no writer would hold the open for good.
enum class NotAFile { Folder, Fifo };

struct NotAFileCase {
    const char *name;
    const char *file;
    NotAFile kind;
    const char *script;   // to the file's error screen and a key there
};

// A row is named by its name in the test list and in a failure.
void PrintTo(const NotAFileCase &c, std::ostream *out) { *out << c.name; }

const char *const BOOK_ERROR_KEY = "1000 key_down 57\n1100 key_up 57\n";
const char *const WEIGHTS_ERROR_KEY =
    "600 key_down 11\n700 key_up 11\n1800 key_down 11\n1900 key_up 11\n"
    "2600 key_down 28\n2700 key_up 28\n4000 key_down 57\n4100 key_up 57\n";

class DataFileNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(DataFileNotAFile, IsAFileThatCannotBeOpened)
{
    const NotAFileCase &c = GetParam();
    const std::string file = c.file;
    const std::string dir = std::string(OPPONENT_PROGRAM_RUNS) + "/" + c.name;
    MakeGameRunFolder(dir, file == "josekiconvert.dat" ? nullptr : "", file == "hyoka.dat" ? nullptr : "");
    const std::string path = dir + "/" + file;
    const int made = c.kind == NotAFile::Folder ? mkdir(path.c_str(), 0755) : mkfifo(path.c_str(), 0644);
    ASSERT_EQ(made, 0) << path;
    // The time limit turns a hang into a failed run.
    ScriptedRun run = RunIn(dir, c.script, 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The cleared screen with the one line, a key, and nothing more.
    ASSERT_GE(run.record.size(), 3u);
    const RecordEntry *last = &run.record.back();
    EXPECT_EQ(last[-2].kind, RecordKind::Clear);
    EXPECT_EQ(last[-1].kind, RecordKind::Text);
    EXPECT_EQ(last[-1].text, " Error 0001 : Can not open '" + file + "'");
    EXPECT_EQ(last[-1].x, 20);
    EXPECT_EQ(last[-1].y, 20);
    EXPECT_EQ(last[-1].colour, MakeColour(25, 255, 255));
    EXPECT_EQ(last[0].kind, RecordKind::WaitForKey);
    EXPECT_EQ(last[0].value, KEY_CODE_SPACE) << "it waited for the key";
}

INSTANTIATE_TEST_SUITE_P(
    OpponentProgram, DataFileNotAFile,
    ::testing::Values(NotAFileCase{ "folder_book", "josekiconvert.dat", NotAFile::Folder, BOOK_ERROR_KEY },
                      NotAFileCase{ "folder_weights", "hyoka.dat", NotAFile::Folder, WEIGHTS_ERROR_KEY },
                      NotAFileCase{ "fifo_book", "josekiconvert.dat", NotAFile::Fifo, BOOK_ERROR_KEY },
                      NotAFileCase{ "fifo_weights", "hyoka.dat", NotAFile::Fifo, WEIGHTS_ERROR_KEY }),
    [](const ::testing::TestParamInfo<NotAFileCase> &info) { return info.param.name; });

// Answers 1 for black and for white, then Enter.
const char *const BOTH_COMPUTER =
    "600 key_down 2\n700 key_up 2\n"
    "1800 key_down 2\n1900 key_up 2\n"
    "2600 key_down 28\n2700 key_up 28\n";

TEST(OpponentProgram, TheComputerPlaysBothSidesFromTheStartScreenToTheResult)
{
    // With a book, white answers black's first move from it, whatever that was.
    const char *book =
        "46 65 0 0 0 0 0\r\n"
        "33 6546 0 0 0 0 0\r\n";
    std::string dir = MakeRunFolder("computer_pair", book);
    std::string script = BOTH_COMPUTER;
    script += "1000000 key_down 57\n1000100 key_up 57\n";
    ScriptedRun run = RunIn(dir, script, 240, "2");

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "game end\n");
    std::vector<Picture> pictures = Pictures(run.record, LoadedHandleRoles(run.record));
    FollowedGame game = FollowGame(pictures);
    ASSERT_TRUE(game.ok) << game.error;
    EXPECT_EQ(game.jumps, 0) << "no take-back";
    ASSERT_GE(game.allMoves.size(), 3u);
    // The book's d6 and c3, seen through the game's symmetry.
    std::array<int, 6> history = ReferenceHistory(game.allMoves);
    EXPECT_EQ(history[0] / 100, 654633) << "white's first move and black's second are the book's";

    EXPECT_TRUE(GameOver(game.last)) << "the game was played to its end";
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back().board, ReferencePicture(game.last));

    // Every turn the computer's: the overlay, the progress text and running while inactive.
    size_t progress = 0, inactiveOn = 0;
    const RecordEntry *result = nullptr;
    for (const RecordEntry &e : run.record) {
        if (e.kind == RecordKind::Text && e.text == " AI思考中　0％　") progress++;
        if (e.kind == RecordKind::Text) result = &e;
        if (e.kind == RecordKind::RunWhileInactive && e.value == 1) inactiveOn++;
    }
    // The turn's own 0 per cent, and the search's first list position shows 0 again.
    EXPECT_GE(progress, game.allMoves.size());
    // The search shows how far it has got.
    std::set<std::string> shown;
    for (const RecordEntry &e : run.record) {
        if (e.kind == RecordKind::Text && e.x == 440 && e.y == 320) shown.insert(e.text);
    }
    EXPECT_GT(shown.size(), 10u);
    EXPECT_EQ(inactiveOn, game.allMoves.size());
    for (const Picture &p : pictures) {
        if (p.cursorY >= 0 && p.board != pictures.back().board) {
            EXPECT_TRUE(p.thinking);
        }
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text, ResultText(game.last));
    ASSERT_FALSE(run.record.empty());
    EXPECT_EQ(run.record.back().kind, RecordKind::End);
}

// A person plays black by clicking squares in a shuffled order until the
// game is over; three times in the middle the take-back button. The
// computer plays white with the search.
TEST(OpponentProgram, APersonPlaysTheComputerToTheResultWithTakeBacksInTheMiddle)
{
    std::string dir = MakeRunFolder("person_against_computer", "");
    std::string script =
        "600 key_down 11\n700 key_up 11\n"
        "1800 key_down 2\n1900 key_up 2\n"
        "2600 key_down 28\n2700 key_up 28\n";
    std::mt19937 random(5);
    std::vector<int> squares(64);
    for (int i = 0; i < 64; i++) squares[size_t(i)] = i;
    int ms = 4000;
    for (int click = 0; ms < 500000; click++, ms += 200) {
        if (click % 64 == 0) std::shuffle(squares.begin(), squares.end(), random);
        bool button = ms == 60000 || ms == 90000 || ms == 120000;
        int square = squares[size_t(click % 64)];
        int x = button ? 470 : SquareCentreX(square / 8), y = button ? 270 : SquareCentreY(square % 8);
        script += std::to_string(ms) + " mouse_move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
                  std::to_string(ms) + " mouse_down 1\n" + std::to_string(ms + 20) + " mouse_up 1\n";
    }
    ScriptedRun run = RunIn(dir, script, 240);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "game end\n");
    std::vector<Picture> pictures = Pictures(run.record, LoadedHandleRoles(run.record));
    FollowedGame game = FollowGame(pictures);
    ASSERT_TRUE(game.ok) << game.error;
    EXPECT_GT(game.jumps, 0) << "a take-back went back to a position shown before";
    EXPECT_TRUE(GameOver(game.last)) << "the game was played to its end after the take-backs";
    const RecordEntry *result = LastOf(run.record, RecordKind::Text);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text, ResultText(game.last));
}

}   // namespace
