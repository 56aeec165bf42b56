// The scripted game program run whole from its run folder: start-up, whole
// two-person games by clicks to the result, and the window closed at each
// stage, with the exit status and standard output of each run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "game_test_support.h"
#include "kit.h"
#include "kit_script.h"
#include "program_run_support.h"

namespace {

// Runs the scripted program in the run folder with the script, and reads back its record.
ScriptedRun RunProgram(const std::string &name, const std::string &script)
{
    // Each case gets its own folder under GAME_PROGRAM_RUNS, named after the case; mkdir's result
    // is ignored, so the folder may already exist from an earlier run.
    std::string dir = std::string(GAME_PROGRAM_RUNS) + "/" + name;
    mkdir(dir.c_str(), 0755);
    // A missing record is reported under the case name here, but the run is still returned so the
    // caller can make its own checks.
    ScriptedRun run = RunScripted(TORVANE_SCRIPTED, TORVANE_RUN_DIR, dir, script);
    EXPECT_TRUE(run.recorded) << name;
    return run;
}

// Answers 0 for black and for white, then Enter; the board appears at 3100 ms.
const char *const START_ANSWERS =
    "600 key_down 11\n700 key_up 11\n"
    "1800 key_down 11\n1900 key_up 11\n"
    "2600 key_down 28\n2700 key_up 28\n";
// The board appears at 3100 ms, so the first click comes 900 ms after it.
constexpr int FIRST_CLICK_MS = 4000;

// Builds three script lines: a move to the point and a left press at ms, then the release 5 ms
// later. For example, Click(4000, 270, 230) gives "4000 mouse_move 270 230", "4000 mouse_down 1"
// and "4005 mouse_up 1".
std::string Click(int ms, int x, int y)
{
    std::ostringstream line;
    line << ms << " mouse_move " << x << " " << y << "\n" << ms << " mouse_down 1\n" << ms + 5 << " mouse_up 1\n";
    return line.str();
}

// Clicks the game's moves, each once the previous one has been shown: its
// k + 1 pictures, the picture after the turn, a pass and the next turn's two
// redraws, 180 ms each, with a margin. Returns the time after the last move's pictures.
int AddGameClicks(const ReferenceGame &game, std::string &script)
{
    int ms = FIRST_CLICK_MS;
    for (size_t i = 0; i < game.moves.size(); i++) {
        // A move index is split as column = index / 8 and row = index % 8, so 37 clicks column 4,
        // row 5.
        script += Click(ms, SquareCentreX(game.moves[i] / 8), SquareCentreY(game.moves[i] % 8));
        ms += (game.lines[i] + 1) * 180 + 540 + (game.passAfter[i] ? 2180 : 0) + 200;
    }
    // This is the time after the last move's pictures; callers start the result-screen input from
    // here.
    return ms;
}

// Scans seeds 1 to 99999 and returns the first game the predicate accepts. If none matches, it
// records a failure and returns a default ReferenceGame, so a caller must check the game before
// using it.
ReferenceGame FindGame(const std::function<bool(const ReferenceGame &)> &wanted)
{
    for (unsigned seed = 1; seed < 100000; seed++) {
        ReferenceGame game = ReferenceRandomGame(seed);
        if (wanted(game)) return game;
    }
    ADD_FAILURE() << "no such game among the seeds";
    return ReferenceGame();
}

// With text null, the expected result text and x are worked out from the game's disc counts, and x
// is then ignored.
struct GameCase {
    const char *name;
    std::function<bool(const ReferenceGame &)> wanted;
    const char *text;
    int x;
};

TEST(GameProgram, WholeTwoPersonGamesEndWithTheirResult)
{
    // Winners' text is expected at x 440 and a draw's at 450. The last case accepts any game with
    // empty squares, whatever its result.
    const GameCase cases[] = {
        { "black_wins_after_a_pass", [](const ReferenceGame &g) { return g.black > g.white && g.passes > 0; },
          " Black winner!", 440 },
        { "white_wins_full_board", [](const ReferenceGame &g) { return g.white > g.black && g.empty == 0; },
          " White winner!", 440 },
        { "drawn", [](const ReferenceGame &g) { return g.black == g.white; }, " Drawn game", 450 },
        { "empty_squares_left", [](const ReferenceGame &g) { return g.empty > 0; }, nullptr, 0 },
    };
    for (const GameCase &c : cases) {
        SCOPED_TRACE(c.name);
        ReferenceGame game = FindGame(c.wanted);
        ASSERT_FALSE(game.moves.empty());
        std::string script = START_ANSWERS;
        int end = AddGameClicks(game, script);
        // Key 57 is pressed 1000 ms after the last move's pictures, once the result should be on
        // screen, and released 100 ms later.
        script += std::to_string(end + 1000) + " key_down 57\n" + std::to_string(end + 1100) + " key_up 57\n";
        ScriptedRun run = RunProgram(c.name, script);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "game end\n");
        // Pictures are split out of the record, using the roles of the images the program loaded.
        std::vector<Picture> pictures = Pictures(run.record, LoadedHandleRoles(run.record));
        ASSERT_FALSE(pictures.empty());
        EXPECT_EQ(pictures.back().board, ReferencePicture(game.final)) << "every move was played";
        EXPECT_EQ(pictures.back().cursorY, 147);

        // The put sound's handle is taken from the load of SOUND_PATHS[0]. Plays are counted in
        // the same pass, which depends on that load coming before any play of the sound.
        size_t puts = 0, passes = 0;
        int putHandle = -1;
        for (const RecordEntry &e : run.record) {
            if (e.kind == RecordKind::LoadSound && e.text == SOUND_PATHS[0]) putHandle = e.handle;
            if (e.kind == RecordKind::Sound && e.handle == putHandle) puts++;
        }
        ASSERT_GE(putHandle, 0);
        for (const Picture &p : pictures) passes += p.pass ? 1 : 0;
        EXPECT_EQ(puts, game.moves.size()) << "the put sound once per move";
        EXPECT_EQ(passes, size_t(game.passes));

        const RecordEntry *result = LastOf(run.record, RecordKind::Text);
        ASSERT_NE(result, nullptr);
        // With no text given, the result is derived from the counts: more black discs wins for
        // Black, more white for White, and equal counts are a draw.
        std::string text = c.text                    ? c.text
                           : game.black > game.white ? " Black winner!"
                           : game.white > game.black ? " White winner!"
                                                     : " Drawn game";
        EXPECT_EQ(result->text, text);
        EXPECT_EQ(result->x, c.text ? c.x : text == " Drawn game" ? 450 : 440);
        EXPECT_EQ(result->y, 320);
        EXPECT_EQ(result->colour, MakeColour(25, 55, 55));
        const RecordEntry *key = LastOf(run.record, RecordKind::WaitForKey);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->value, KEY_CODE_SPACE);
        // The wait for a key must end no earlier than the key press and after the result text was
        // drawn.
        EXPECT_GE(key->timeMs, end + 1000);
        EXPECT_GT(key->timeMs, result->timeMs);
        ASSERT_FALSE(run.record.empty());
        EXPECT_EQ(run.record.back().kind, RecordKind::End);
    }
}

TEST(GameProgram, AKeyWithoutAScanCodeEndsTheResultScreen)
{
    // 無変換 (kept as key 139) is held from before the first move to after the
    // result is shown, so the result screen first waits for it to go up: the
    // press of 変換 (138) while it is held does not count, the next one does.
    ReferenceGame game = FindGame([](const ReferenceGame &) { return true; });
    // Key 139 goes down at 3500 ms, before the first click at FIRST_CLICK_MS, and is still held
    // while the game is played.
    std::string script = std::string(START_ANSWERS) + "3500 unmapped_key_down 139\n";
    const int end = AddGameClicks(game, script);
    // Key 138 is pressed twice, at end + 1000 and end + 1500, each time for 100 ms.
    for (int ms : { end + 1000, end + 1500 }) {
        script += std::to_string(ms) + " unmapped_key_down 138\n" + std::to_string(ms + 100) + " unmapped_key_up 138\n";
    }
    // Key 139 is released at end + 1200, between the two presses of 138, so only the second press
    // ends the wait, at end + 1500.
    script += std::to_string(end + 1200) + " unmapped_key_up 139\n";
    ScriptedRun run = RunProgram("unmapped_key_on_result", script);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "game end\n");
    std::vector<Picture> pictures = Pictures(run.record, LoadedHandleRoles(run.record));
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back().board, ReferencePicture(game.final)) << "the held key took no part in the game";
    const RecordEntry *result = LastOf(run.record, RecordKind::Text);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->y, 320) << "the result is shown";
    const RecordEntry *key = LastOf(run.record, RecordKind::WaitForKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value, 0) << "a key with no scan code";
    EXPECT_EQ(key->timeMs, end + 1500);
    ASSERT_FALSE(run.record.empty());
    EXPECT_EQ(run.record.back().kind, RecordKind::End);
}

TEST(GameProgram, StartsUpInOrderWithItsWindow)
{
    ScriptedRun run = RunProgram("start_up", std::string(START_ANSWERS) + "5000 close\n");
    ASSERT_GE(run.record.size(), 4u);
    EXPECT_EQ(run.record[0].kind, RecordKind::RunWhileInactive);
    EXPECT_EQ(run.record[0].value, 0);
    EXPECT_EQ(run.record[1].kind, RecordKind::Settings);
    EXPECT_EQ(run.record[1].text, "Torvane");
    EXPECT_EQ(run.record[1].x, 640);
    EXPECT_EQ(run.record[1].y, 400);
    EXPECT_EQ(run.record[1].useKey, 1) << "windowed";
    EXPECT_EQ(run.record[2].kind, RecordKind::ColourKey);
    // The colour key's three parts are packed as r * 65536 + g * 256 + b before the comparison.
    EXPECT_EQ(run.record[2].r * 65536 + run.record[2].g * 256 + run.record[2].b, 0x646400);
    EXPECT_EQ(run.record[3].kind, RecordKind::Text);
    size_t loaded = 0;
    for (const RecordEntry &e : run.record) {
        // Only loads with a handle of zero or more count as found.
        if ((e.kind == RecordKind::LoadImage || e.kind == RecordKind::LoadSound) && e.handle >= 0) loaded++;
    }
    EXPECT_EQ(loaded, 14u) << "every image and sound is found in the run folder";
    // The screen is cleared once between the start screen and the first picture of the board.
    std::vector<Picture> pictures = Pictures(run.record, LoadedHandleRoles(run.record));
    ASSERT_GE(pictures.size(), 3u);
    EXPECT_TRUE(EntriesOf(pictures[0].entries, RecordKind::Image).empty()) << "the plain clear before the game";
    EXPECT_EQ(pictures[0].waitMs, 0);
    EXPECT_EQ(pictures[1].board, ReferencePicture(ReferenceStart()));
    // On the first picture of the board, the cursor is at 39, the position the screen tests show
    // for black to move.
    EXPECT_EQ(pictures[1].cursorY, 39);
}

struct CloseCase {
    const char *name;
    std::string script;
    bool result;   // the result screen was reached
};

TEST(GameProgram, ClosedWindowEndsWithStatus0AtEveryStage)
{
    ReferenceGame game = FindGame([](const ReferenceGame &) { return true; });
    std::string wholeGame = START_ANSWERS;
    int end = AddGameClicks(game, wholeGame);
    // The first case closes before Enter is pressed at 2600 ms. The second closes at 6000 ms,
    // after one click on f5. The third closes 1000 ms after the whole game's pictures, on the
    // result screen.
    const CloseCase cases[] = {
        { "close_on_start_screen", "1000 close\n", false },
        { "close_in_a_turn", std::string(START_ANSWERS) + Click(FIRST_CLICK_MS, 270, 230) + "6000 close\n", false },
        { "close_on_result_screen", wholeGame + std::to_string(end + 1000) + " close\n", true },
    };
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run = RunProgram(c.name, c.script);
        EXPECT_EQ(run.status, 0);
        // The program prints "game end" only when the result screen was reached.
        EXPECT_EQ(run.out, c.result ? "game end\n" : "");
        const RecordEntry *key = LastOf(run.record, RecordKind::WaitForKey);
        const RecordEntry *text = LastOf(run.record, RecordKind::Text);
        // A text entry exists in every case, since the start screen draws text before any close;
        // only the result text is drawn at y 320.
        ASSERT_NE(text, nullptr);
        if (c.result) {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->value, -1) << "the wait for a key returns at once";
            EXPECT_EQ(text->y, 320) << "the result was shown";
        } else {
            EXPECT_EQ(key, nullptr) << "no result screen";
            EXPECT_NE(text->y, 320);
        }
        EXPECT_EQ(EntriesOf(run.record, RecordKind::End).size(), 1u);
    }
}

TEST(GameProgram, ClosedStartScreenNeverShowsTheBoard)
{
    // The window closes at 1800 ms, after only the first answer, so no clear and no image may ever
    // appear in the record.
    ScriptedRun run = RunProgram("close_before_enter", "600 key_down 11\n700 key_up 11\n1800 close\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(EntriesOf(run.record, RecordKind::Clear).empty());
    EXPECT_TRUE(EntriesOf(run.record, RecordKind::Image).empty());
}

}   // namespace
