// The kit's input, message checks and waits on the scripted back end:
// scan codes, keys without one, mouse, ProcessMessages after a close or the
// end, waits after a close, WaitForKey, and an inactive window.
#include <gtest/gtest.h>

#include "kit.h"
#include "kit_script.h"
#include "kit_test_files.h"

namespace {

// Each test runs on the scripted back end, where each ProcessMessages call moves the clock one
// millisecond and each wait moves it by its full length, so clock readings can be checked exactly.
class KitInput : public ::testing::Test {
protected:
    // StartScriptedKit resets script, record and clock and opens a 640 by 400 frame, so no test
    // sees another's events.
    void SetUp() override { StartScriptedKit(640, 400); }
    // Counts over the whole record since the last reset, so entries from SetUp are included.
    static int Count(RecordKind kind)
    {
        int n = 0;
        for (const RecordEntry &e : KitScriptRecord()) n += e.kind == kind;
        return n;
    }
};

TEST_F(KitInput, MainRowAndKeypadKeysAreApart)
{
    const int codes[] = { KEY_CODE_1,        KEY_CODE_0,        KEY_CODE_ENTER,
                          KEY_CODE_NUMPAD_1, KEY_CODE_NUMPAD_0, KEY_CODE_NUMPAD_ENTER };
    // Each key gets its own 100 ms slot, down at t and up at t+50, so holds never overlap: the
    // first from 10 to 60 ms, the second from 110 to 160.
    int t = 10;
    for (int held : codes) {
        SCOPED_TRACE(testing::Message() << "holding " << held);
        KitScriptAddEvent(t, ScriptEventType::KeyDown, held);
        KitScriptAddEvent(t + 50, ScriptEventType::KeyUp, held);
        // The length is taken from the clock so the check lands 10 ms into the hold whatever
        // earlier steps used.
        WaitMilliseconds(t + 10 - KitScriptClock());
        for (int code : codes) EXPECT_EQ(IsKeyDown(code), code == held ? 1 : 0) << "asking " << code;
        WaitMilliseconds(50);
        EXPECT_EQ(IsKeyDown(held), 0) << "released";
        t += 100;
    }
    // Codes outside the table must read as not held.
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(KEY_CODE_COUNT), 0);
}

TEST_F(KitInput, MouseButtonsAndPosition)
{
    KitScriptAddEvent(5, ScriptEventType::MouseMove, 377, 52);
    KitScriptAddEvent(6, ScriptEventType::MouseDown, MOUSE_BUTTON_LEFT);
    KitScriptAddEvent(7, ScriptEventType::MouseDown, MOUSE_BUTTON_RIGHT);
    KitScriptAddEvent(8, ScriptEventType::MouseUp, MOUSE_BUTTON_LEFT);
    KitScriptAddEvent(9, ScriptEventType::MouseDown, MOUSE_BUTTON_MIDDLE);
    // Masks for the readings at 5 to 9 ms; the left release at 8 ms clears only its own bit.
    const int expected[] = { 0, MOUSE_BUTTON_LEFT, MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_RIGHT,
                             MOUSE_BUTTON_RIGHT | MOUSE_BUTTON_MIDDLE };
    for (int i = 0; i < 5; ++i) {
        WaitMilliseconds(5 + i - KitScriptClock());
        EXPECT_EQ(ReadMouseButtons(), expected[i]) << "at " << KitScriptClock() << " ms";
    }
    // Preset to -1 so a call that writes nothing fails.
    int x = -1, y = -1;
    ReadMousePosition(&x, &y);
    EXPECT_EQ(x, 377);
    EXPECT_EQ(y, 52);
    EXPECT_EQ(MOUSE_BUTTON_LEFT, 1);
}

TEST_F(KitInput, ProcessMessagesGivesMinusOneAfterACloseAndAfterTheEnd)
{
    KitScriptAddEvent(20, ScriptEventType::Close);
    int calls = 0;
    while (ProcessMessages() == 0) ++calls;
    EXPECT_EQ(KitScriptClock(), 20) << "one millisecond a call";
    EXPECT_EQ(calls, 19);
    EXPECT_EQ(ProcessMessages(), -1) << "and it stays so";
    EndLibrary();
    // A second EndLibrary leaves no End entry.
    EndLibrary();
    EXPECT_EQ(ProcessMessages(), -1);
    EXPECT_EQ(Count(RecordKind::End), 1) << "the second EndLibrary does nothing";

    // The end alone, with the window still open.
    KitScriptReset();
    ASSERT_EQ(InitialiseLibrary(), 0);
    EXPECT_EQ(ProcessMessages(), 0);
    EndLibrary();
    EXPECT_EQ(ProcessMessages(), -1);
    // That call is still recorded, with -1 as its value.
    EXPECT_EQ(KitScriptRecord().back().kind, RecordKind::Messages);
    EXPECT_EQ(KitScriptRecord().back().value, -1);
}

TEST_F(KitInput, WaitMillisecondsWaitsItsFullTimeAfterAClose)
{
    KitScriptAddEvent(100, ScriptEventType::KeyDown, KEY_CODE_ENTER);
    // The key at 100 ms falls inside this wait and is taken in without a ProcessMessages call.
    WaitMilliseconds(180);
    EXPECT_EQ(KitScriptClock(), 180);
    EXPECT_EQ(IsKeyDown(KEY_CODE_ENTER), 1) << "input taken in during the wait";

    // The close at 200 ms does not cut the next wait short: 180 + 2000 = 2180.
    KitScriptAddEvent(200, ScriptEventType::Close);
    WaitMilliseconds(2000);
    EXPECT_EQ(KitScriptClock(), 2180);
    EXPECT_EQ(ProcessMessages(), -1);
    int before = GetMilliseconds();
    WaitMilliseconds(2000);
    EXPECT_EQ(GetMilliseconds() - before, 2000);
    EndLibrary();
    before = GetMilliseconds();
    WaitMilliseconds(500);
    EXPECT_EQ(GetMilliseconds() - before, 500) << "also after the end";
    // One Wait entry per call, none dropped after the close or the end.
    EXPECT_EQ(Count(RecordKind::Wait), 4);
}

TEST_F(KitInput, WaitForKeyIgnoresAKeyHeldOnEntry)
{
    KitScriptAddEvent(0, ScriptEventType::KeyDown, KEY_CODE_ENTER);
    ProcessMessages();
    ASSERT_EQ(IsKeyDown(KEY_CODE_ENTER), 1);
    // A release is not a press, so only the Space at 500 ms ends the wait, and WaitForKey returns
    // at that very moment.
    KitScriptAddEvent(300, ScriptEventType::KeyUp, KEY_CODE_ENTER);
    KitScriptAddEvent(500, ScriptEventType::KeyDown, KEY_CODE_SPACE);
    EXPECT_EQ(WaitForKey(), KEY_CODE_SPACE);
    EXPECT_EQ(KitScriptClock(), 500);
}

TEST_F(KitInput, WaitForKeyEndsOnAnyKeyButtonOrPadButton)
{
    struct Press {
        ScriptEventType down, up;
        int what;
        int result;
    };
    // Only a key with a scan code gives its code; other presses end the wait with 0.
    const Press presses[] = {
        { ScriptEventType::KeyDown, ScriptEventType::KeyUp, KEY_CODE_0, KEY_CODE_0 },
        { ScriptEventType::MouseDown, ScriptEventType::MouseUp, MOUSE_BUTTON_RIGHT, 0 },
        { ScriptEventType::PadDown, ScriptEventType::PadUp, 3, 0 },
        { ScriptEventType::UnmappedKeyDown, ScriptEventType::UnmappedKeyUp, 138, 0 },   // as 変換 comes
    };
    for (const Press &p : presses) {
        const int start = KitScriptClock();
        // The move must not end the wait, so the return comes with the press at start+70.
        KitScriptAddEvent(start + 40, ScriptEventType::MouseMove, 10, 10);   // not a press
        KitScriptAddEvent(start + 70, p.down, p.what);
        KitScriptAddEvent(start + 90, p.up, p.what);
        EXPECT_EQ(WaitForKey(), p.result);
        EXPECT_EQ(KitScriptClock(), start + 70);
        // Carries past the release at start+90 so the next round starts with nothing held.
        WaitMilliseconds(100);
    }
}

TEST_F(KitInput, AKeyWithoutAScanCodeHeldOnEntryHoldsTheWaitBack)
{
    KitScriptAddEvent(0, ScriptEventType::UnmappedKeyDown, 136);
    ProcessMessages();
    for (int code = 0; code < KEY_CODE_COUNT; ++code) ASSERT_EQ(IsKeyDown(code), 0) << "no scan code answers it";
    // A press while it is still held does not end the wait; its own release
    // is no press; only the next press after all are up counts.
    KitScriptAddEvent(100, ScriptEventType::KeyDown, KEY_CODE_SPACE);
    KitScriptAddEvent(200, ScriptEventType::UnmappedKeyUp, 136);
    KitScriptAddEvent(250, ScriptEventType::KeyUp, KEY_CODE_SPACE);
    KitScriptAddEvent(300, ScriptEventType::UnmappedKeyDown, 511);
    KitScriptAddEvent(320, ScriptEventType::UnmappedKeyUp, 511);
    // Space at 100 ms comes while 136 is held, so the wait ends at the 511 press at 300 ms.
    EXPECT_EQ(WaitForKey(), 0);
    EXPECT_EQ(KitScriptClock(), 300);
}

TEST_F(KitInput, WaitForKeyReturnsAtOnceAfterAClose)
{
    KitScriptAddEvent(0, ScriptEventType::KeyDown, KEY_CODE_1);   // held through the close
    KitScriptAddEvent(250, ScriptEventType::Close);
    ProcessMessages();
    EXPECT_EQ(WaitForKey(), -1) << "closed while a key was held";
    EXPECT_EQ(KitScriptClock(), 250);
    // After the close each call returns -1 at once and the clock stays at 250.
    EXPECT_EQ(WaitForKey(), -1);
    EXPECT_EQ(WaitForKey(), -1);
    EXPECT_EQ(KitScriptClock(), 250);
    EXPECT_EQ(Count(RecordKind::WaitForKey), 3);
}

TEST_F(KitInput, AnInactiveWindowHoldsProcessMessagesOnlyWithRunWhileInactiveOff)
{
    KitScriptAddEvent(10, ScriptEventType::Inactive);
    KitScriptAddEvent(1000, ScriptEventType::Active);
    KitScriptAddEvent(2000, ScriptEventType::Inactive);
    KitScriptAddEvent(3000, ScriptEventType::Close);
    WaitMilliseconds(20);

    SetRunWhileInactive(1);
    // With running while inactive allowed, the call takes one millisecond as usual: 20 to 21.
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_EQ(KitScriptClock(), 21) << "not held";

    SetRunWhileInactive(0);
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_EQ(KitScriptClock(), 1000) << "held until active again";

    // This puts the clock at 2500, after the second switch to inactive at 2000, so the next call
    // holds until the close at 3000.
    WaitMilliseconds(1500);
    EXPECT_EQ(ProcessMessages(), -1);
    EXPECT_EQ(KitScriptClock(), 3000) << "held until the close";
}

TEST_F(KitInput, AScriptThatRunsOutOfInputClosesTheWindow)
{
    KitScriptAddEvent(1000, ScriptEventType::KeyDown, KEY_CODE_1);
    // The last event is at 1000 ms; the first check moves to 600999 and gives 0, the second
    // reaches 601000, 600000 ms after it, where the script closes the window.
    WaitMilliseconds(600998);
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_EQ(ProcessMessages(), -1) << "600000 ms after the last event";
    EXPECT_EQ(KitScriptClock(), 601000);
}

}   // namespace
