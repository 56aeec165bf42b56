// The start screen: its texts and waits, the images and sounds it loads,
// the keys taken as held, and a window closed while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"
#include "start_up.h"

namespace {

// Fixture for the start screen: Hold schedules one key as held over a span of the script clock,
// and FindText looks a drawn text up in the record.
class StartScreen : public GameTest {
protected:
    // Both events are queued, so the key counts as down from `from` until `to`; a test that holds
    // a key across a question relies on the KeyUp coming after that question is asked.
    static void Hold(int key, int from, int to)
    {
        KitScriptAddEvent(from, ScriptEventType::KeyDown, key);
        KitScriptAddEvent(to, ScriptEventType::KeyUp, key);
    }
    // Returns the first Text entry whose string matches exactly, or null when none was drawn, so
    // callers ASSERT_NE before reading it.
    static const RecordEntry *FindText(const std::string &text)
    {
        for (const RecordEntry &e : KitScriptRecord()) {
            if (e.kind == RecordKind::Text && e.text == text) return &e;
        }
        return nullptr;
    }
};

// The flags start opposite to the answers, so each asserted value proves it was set: 0 makes black
// the player, 1 makes white the computer, and showMoves ends at 1 although it started at 0.
TEST_F(StartScreen, TextsAccumulateWithTheirWaitsAndTheAssetsLoadInOrder)
{
    blackIsComputer = 1;
    whiteIsComputer = 0;
    showMoves = 0;
    Hold(KEY_CODE_0, 1000, 1100);
    Hold(KEY_CODE_1, 2500, 2600);
    Hold(KEY_CODE_ENTER, 4000, 4100);
    RunStartScreen();

    EXPECT_EQ(blackIsComputer, 0);
    EXPECT_EQ(whiteIsComputer, 1);
    EXPECT_EQ(showMoves, 1);
    const auto &record = KitScriptRecord();
    // With no Clear, every text stays on screen and the six entries build up one picture.
    EXPECT_TRUE(EntriesOf(record, RecordKind::Clear).empty()) << "nothing clears the start screen";
    // Traced: 500 before black can answer, key 0 at 1000, then 700 and 300 bring white's question
    // to 2000, key 1 at 2500, 700 brings the prompt to 3200, Enter at 4000, then 500 ends at 4500.
    EXPECT_EQ(WaitsOf(record), (std::vector<int>{ 500, 700, 300, 700, 500 }));

    struct Expected {
        const char *text;
        int x, y;
    };
    // Position and string of each text in draw order, alternating question and answer; all share
    // one colour.
    const Expected texts[] = {
        { "START Reversi　game\n", 20, 20 }, { "先手　プレイヤー：0　　AI：1", 30, 50 },
        { "sente = player", 130, 80 },       { "後手　プレイヤー：0　　AI：1", 40, 120 },
        { "gote = AI", 140, 150 },           { "press ENTER to start", 150, 220 },
    };
    std::vector<RecordEntry> drawn = EntriesOf(record, RecordKind::Text);
    ASSERT_EQ(drawn.size(), 6u);
    for (size_t i = 0; i < drawn.size(); i++) {
        EXPECT_EQ(drawn[i].text, texts[i].text);
        EXPECT_EQ(drawn[i].x, texts[i].x) << texts[i].text;
        EXPECT_EQ(drawn[i].y, texts[i].y) << texts[i].text;
        EXPECT_EQ(drawn[i].colour, MakeColour(25, 255, 255)) << texts[i].text;
    }
    // Answers are taken when the keys go down, and Enter is followed by 500 ms.
    EXPECT_NEAR(drawn[2].timeMs, 1000, 2);
    EXPECT_NEAR(drawn[4].timeMs, 2500, 2);
    EXPECT_NEAR(drawn[5].timeMs, 3200, 2);
    EXPECT_NEAR(KitScriptClock(), 4500, 2);

    // The first text, then the eleven images and three sounds, then the question.
    std::vector<std::string> loads;
    // firstLoad starts past the end so std::min picks the first load index found; lastLoad ends on
    // the last one.
    size_t firstLoad = record.size(), lastLoad = 0;
    for (size_t i = 0; i < record.size(); i++) {
        if (record[i].kind == RecordKind::LoadImage || record[i].kind == RecordKind::LoadSound) {
            loads.push_back(record[i].text);
            firstLoad = std::min(firstLoad, i);
            lastLoad = i;
        }
    }
    // Expected load order is every image path in ImageRole order, then the three sounds.
    std::vector<std::string> paths(IMAGE_PATHS, IMAGE_PATHS + ROLE_COUNT);
    paths.insert(paths.end(), SOUND_PATHS, SOUND_PATHS + 3);
    EXPECT_EQ(loads, paths);
    ASSERT_EQ(EntriesOf(record, RecordKind::LoadImage).size(), size_t(ROLE_COUNT));
    // The entries either side of the loads pin them between the title and black's question.
    EXPECT_EQ(record[firstLoad - 1].text, texts[0].text);
    EXPECT_EQ(record[lastLoad + 1].text, texts[1].text);
}

// One scripted key sequence with the flags and answer times it must produce; holds are {key, down
// ms, up ms}.
struct KeyCase {
    const char *name;
    std::vector<std::array<int, 3>> holds;   // key, down, up
    int blackIsComputer, whiteIsComputer;
    int blackAnswerMs, whiteAnswerMs;   // when the answers appear
};

TEST_F(StartScreen, KeysAreTakenAsHeldAndOnlyTheMainRowCounts)
{
    const KeyCase cases[] = {
        { "1 and 0 held together give the computer",
          { { KEY_CODE_0, 1000, 1100 },
            { KEY_CODE_1, 1000, 1100 },
            { KEY_CODE_0, 2500, 2600 },
            { KEY_CODE_ENTER, 4000, 4100 } },
          1,
          0,
          1000,
          2500 },
        { "0 still held answers the next question",
          { { KEY_CODE_0, 0, 3000 }, { KEY_CODE_ENTER, 4000, 4100 } },
          0,
          0,
          500,
          1500 },
        { "1 still held answers the next question",
          { { KEY_CODE_1, 0, 3000 }, { KEY_CODE_ENTER, 4000, 4100 } },
          1,
          1,
          500,
          1500 },
        { "keypad keys are ignored",
          { { KEY_CODE_NUMPAD_1, 600, 700 },
            { KEY_CODE_NUMPAD_0, 800, 900 },
            { KEY_CODE_1, 1000, 1100 },
            { KEY_CODE_NUMPAD_0, 2100, 2200 },
            { KEY_CODE_0, 2500, 2600 },
            { KEY_CODE_NUMPAD_ENTER, 3500, 3600 },
            { KEY_CODE_ENTER, 4000, 4100 } },
          1,
          0,
          1000,
          2500 },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per TEST_F, so each case resets the script and initialises the kit again
        // itself.
        KitScriptReset();
        ASSERT_EQ(InitialiseLibrary(), 0);
        // Starting each flag at the opposite of its expected value makes an unanswered question
        // fail the check.
        blackIsComputer = 1 - c.blackIsComputer;
        whiteIsComputer = 1 - c.whiteIsComputer;
        for (const auto &hold : c.holds) Hold(hold[0], hold[1], hold[2]);
        RunStartScreen();
        EXPECT_EQ(blackIsComputer, c.blackIsComputer);
        EXPECT_EQ(whiteIsComputer, c.whiteIsComputer);
        // The answer text names the side chosen, so finding it shows which key was taken.
        const RecordEntry *black = FindText(c.blackIsComputer ? "sente = AI" : "sente = player");
        const RecordEntry *white = FindText(c.whiteIsComputer ? "gote = AI" : "gote = player");
        ASSERT_NE(black, nullptr);
        ASSERT_NE(white, nullptr);
        EXPECT_NEAR(black->timeMs, c.blackAnswerMs, 2);
        EXPECT_NEAR(white->timeMs, c.whiteAnswerMs, 2);
        // The keypad Enter at 3500 in the last case must not start; only the main Enter at 4000,
        // plus its 500 ms wait, reaches 4500.
        EXPECT_NEAR(KitScriptClock(), 4500, 2) << "only the main Enter starts";
        // A key still held when the next question comes answers it once, and is not taken again as
        // a second answer.
        EXPECT_EQ(EntriesOf(KitScriptRecord(), RecordKind::Text).size(), 6u) << "one answer per question";
    }
}

// Where a Close event falls, how many texts exist by then and which waits ran.
struct CloseCase {
    const char *name;
    int closeMs;
    size_t texts;   // drawn before it returns
    std::vector<int> waits;
};

TEST_F(StartScreen, ClosedWindowEndsTheKitAndReturns)
{
    const CloseCase cases[] = {
        { "while black is asked", 800, 2, { 500 } },
        { "during the wait after black's answer", 1200, 4, { 500, 700, 300 } },
        { "while white is asked", 2300, 4, { 500, 700, 300 } },
        { "while Enter is awaited", 3500, 6, { 500, 700, 300, 700 } },
    };
    // The cases show a close inside a wait is seen only at the next question: 1200 and 2300 both
    // end after white's question is drawn, with waits 500, 700, 300.
    for (const CloseCase &c : cases) {
        SCOPED_TRACE(c.name);
        KitScriptReset();
        ASSERT_EQ(InitialiseLibrary(), 0);
        // Key 1 at 1000 and at 2500 would make both sides the computer if they are answered before
        // the close.
        blackIsComputer = 0;
        whiteIsComputer = 0;
        Hold(KEY_CODE_1, 1000, 1100);
        Hold(KEY_CODE_1, 2500, 2600);
        KitScriptAddEvent(c.closeMs, ScriptEventType::Close);
        RunStartScreen();
        const auto &record = KitScriptRecord();
        EXPECT_EQ(EntriesOf(record, RecordKind::Text).size(), c.texts);
        EXPECT_EQ(WaitsOf(record), c.waits);
        ASSERT_FALSE(record.empty());
        // A close must end the kit, so End is the last thing recorded.
        EXPECT_EQ(record.back().kind, RecordKind::End);
        // A flag is 1 only when its key went down before the close.
        EXPECT_EQ(blackIsComputer, c.closeMs > 1000 ? 1 : 0);
        EXPECT_EQ(whiteIsComputer, c.closeMs > 2500 ? 1 : 0);
    }
}

}   // namespace
