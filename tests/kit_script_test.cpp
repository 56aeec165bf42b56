// The scripted back end's own interface: the record and its file form, the
// script parser, the fixed random sequence, and a whole program run as a
// process of its own through KIT_SCRIPT, KIT_RECORD and KIT_SCREENSHOT.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "kit.h"
#include "kit_script.h"
#include "kit_test_files.h"

namespace {

TEST(KitRecord, EveryCallIsRecordedInItsFileForm)
{
    // There is no fixture here, so a reset gives an empty record at clock 0.
    KitScriptReset();
    // Quotes and a backslash in the title exercise the escaping in the file form.
    SetWindowTitle("Torvane \"二\"\\");
    ChangeWindowMode(1);
    SetScreenMode(640, 400, 32, 60);
    SetRunWhileInactive(0);
    // Title, window mode and size leave no entries of their own; one settings line carries them,
    // and it follows run_while_inactive though they were set before it.
    InitialiseLibrary();
    SetColourKey(100, 100, 0);
    // The file does not exist, so the record shows handle -1, as for the sound load below.
    LoadImageFile("画像/なし.png", 0);
    SetBlendMode(BLEND_ALPHA, 148);
    // Each image line ends with the opacity in force: 148 under the alpha blend, 255 once the
    // blend is back to none.
    DrawImage(57, 51, -1, 1);
    SetBlendMode(BLEND_NONE, 0);
    DrawImage(1, 2, 3, 0);
    ClearScreen();
    // MakeColour(25, 55, 55) packs as 25 * 65536 + 55 * 256 + 55 = 1652535; the format is applied
    // before recording, so the line holds 12, not %d.
    DrawFormattedText(440, 320, MakeColour(25, 55, 55), " AI思考中　%d％　\n\"x\"", 12);
    LoadSoundFile("sound/なし.ogg", 3, -1);
    PlayLoadedSound(-1, PLAY_TYPE_BACKGROUND, 1);
    // Every entry before the wait is at 0 ms; the wait reaches 180 and ProcessMessages adds one,
    // hence 181 on the last three lines.
    WaitMilliseconds(180);
    ProcessMessages();
    EndLibrary();
    // The second EndLibrary leaves no line, and WaitForKey after the end records -1.
    EndLibrary();
    WaitForKey();
    const std::string expected =
        "0 run_while_inactive 0\n"
        "0 settings 640 400 1 \"Torvane \\\"二\\\"\\\\\"\n"
        "0 colour_key 100 100 0\n"
        "0 load_image -1 \"画像/なし.png\"\n"
        "0 blend 1 148\n"
        "0 image 57 51 -1 1 148\n"
        "0 blend 0 0\n"
        "0 image 1 2 3 0 255\n"
        "0 clear\n"
        "0 text 440 320 1652535 \" AI思考中　12％　\\n\\\"x\\\"\"\n"
        "0 load_sound -1 \"sound/なし.ogg\"\n"
        "0 sound -1\n"
        "0 wait 180\n"
        "181 messages 0\n"
        "181 end\n"
        "181 wait_for_key -1\n";
    EXPECT_EQ(KitScriptFormatRecord(), expected);

    std::vector<RecordEntry> parsed;
    // One entry per line, sixteen here, the same count as the record.
    ASSERT_TRUE(KitScriptParseRecord(expected, parsed));
    ASSERT_EQ(parsed.size(), KitScriptRecord().size());
    // The parser undoes the escapes, giving back the title as set.
    EXPECT_EQ(parsed[1].text, "Torvane \"二\"\\");
    EXPECT_EQ(parsed[5].opacity, 148);
    EXPECT_EQ(parsed[9].text, " AI思考中　12％　\n\"x\"");
    EXPECT_EQ(parsed[9].colour, 1652535u);
    EXPECT_EQ(parsed[13].timeMs, 181);
    // Parsed and formatted again, the record reads the same.
    const std::vector<RecordEntry> original = KitScriptRecord();
    KitScriptClearRecord();
    EXPECT_TRUE(KitScriptRecord().empty());
    // Only kind, handle, value and x are compared, entry by entry.
    for (size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i].kind, original[i].kind) << "entry " << i;
        EXPECT_EQ(parsed[i].handle, original[i].handle) << "entry " << i;
        EXPECT_EQ(parsed[i].value, original[i].value) << "entry " << i;
        EXPECT_EQ(parsed[i].x, original[i].x) << "entry " << i;
    }
}

TEST(KitRecord, ABadRecordLineIsRefused)
{
    // Each line has one fault: a time that is no number, an unknown kind, too few numbers, a
    // missing text, an unclosed quote, an extra number, a missing text, a text where none belongs,
    // an unknown escape.
    const char *bad[] = {
        "x clear\n",
        "0 nothing\n",
        "0 image 1 2\n",
        "0 text 1 2 3\n",
        "0 load_image 1 \"open\n",
        "0 clear 5\n",
        "0 load_sound 2\n",
        "0 sound 1 \"text\"\n",
        "0 text 1 2 3 \"bad \\q\"\n",
    };
    for (const char *line : bad) {
        std::vector<RecordEntry> out(1);
        // A good line goes first, so a parser that kept lines before a fault would show it; the
        // one-entry vector must come back untouched.
        EXPECT_FALSE(KitScriptParseRecord(std::string("0 clear\n") + line, out)) << line;
        EXPECT_EQ(out.size(), 1u) << "left as it was";
    }
}

TEST(KitScript, EventsTakeEffectInTimeOrder)
{
    KitScriptReset();
    // Comment lines, blank lines and trailing # comments are skipped, and events are put in time
    // order, so the key_up at 30 ms still follows the key_down at 10 ms.
    ASSERT_TRUE(
        KitScriptLoad("# a comment line\n"
                      "\n"
                      "30 key_up 2   # given before its key_down\n"
                      "10 key_down 2\n"
                      "20 mouse_move 100 200\n"
                      "20 mouse_down 3\n"
                      "25 mouse_up 1\n"
                      "40 pad_down 1\n"
                      "45 pad_up 1\n"
                      "50 inactive\n"
                      "60 active\n"
                      "70 close\n"));
    InitialiseLibrary();
    struct Moment {
        int ms, key, buttons, closed;
    };
    // Script key 2 is what IsKeyDown knows as KEY_CODE_1; mouse_down 3 sets two bits and mouse_up
    // 1 clears one, leaving 2; the pad and active-state events from 40 to 60 ms change neither
    // reading.
    const Moment moments[] = { { 9, 0, 0, 0 },  { 10, 1, 0, 0 }, { 24, 1, 3, 0 },
                               { 25, 1, 2, 0 }, { 30, 0, 2, 0 }, { 70, 0, 2, 1 } };
    for (const Moment &m : moments) {
        // ProcessMessages adds a millisecond each round, so the wait is measured from the clock:
        // after the check at 10 ms the clock is 11 and this waits 13 to reach 24.
        WaitMilliseconds(m.ms - KitScriptClock());
        SCOPED_TRACE(testing::Message() << m.ms << " ms");
        EXPECT_EQ(IsKeyDown(KEY_CODE_1), m.key);
        EXPECT_EQ(ReadMouseButtons(), m.buttons);
        EXPECT_EQ(ProcessMessages(), m.closed ? -1 : 0);
    }
    int x = 0, y = 0;
    ReadMousePosition(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST(KitScript, ABadScriptLineAddsNothing)
{
    const char *bad[] = { "10 key_down\n", "10 jump 3\n", "x key_down 2\n",    "10 mouse_move 1\n",
                          "10 close 5\n",  "-5 close\n",  "10 key_down two\n", "10 unmapped_key_down\n" };
    for (const char *line : bad) {
        KitScriptReset();
        // A failed load adds none of the script, not even the good first line, so at 100 ms its
        // key is still up.
        EXPECT_FALSE(KitScriptLoad(std::string("5 key_down 2\n") + line)) << line;
        InitialiseLibrary();
        WaitMilliseconds(100);
        EXPECT_EQ(IsKeyDown(KEY_CODE_1), 0) << "the good line before it is not added either: " << line;
    }
}

TEST(KitRandom, AFixedSeedGivesAFixedUniformSequence)
{
    // Each reset restores the default seed, so both runs of 50 draws match.
    KitScriptReset();
    InitialiseLibrary();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(RandomUpTo(1000));
    KitScriptReset();
    InitialiseLibrary();
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(RandomUpTo(1000));
    EXPECT_EQ(first, again) << "the default seed";
    KitScriptSetSeed(99);
    std::vector<int> other;
    for (int i = 0; i < 50; ++i) other.push_back(RandomUpTo(1000));
    EXPECT_NE(first, other);

    // 0 to n inclusive, every value about as often.
    int counts[6] = {};
    // 60000 draws over six values average 10000 each with a standard deviation near 91, so 9500
    // and 10500 lie about five deviations out; with the fixed seed the outcome is the same every
    // run.
    for (int i = 0; i < 60000; ++i) {
        const int r = RandomUpTo(5);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 5);
        ++counts[r];
    }
    for (int c : counts) {
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
    // Both ends are included: a bound of 0 gives only 0, and a bound of 1 must yield 1 within 200
    // draws.
    EXPECT_EQ(RandomUpTo(0), 0);
    bool sawTop = false;
    for (int i = 0; i < 200; ++i) sawTop = sawTop || RandomUpTo(1) == 1;
    EXPECT_TRUE(sawTop);
    const int big = RandomUpTo(INT_MAX);
    EXPECT_GE(big, 0);
}

// The probe program linked with the scripted back end, run as a process.
class KitWholeRun : public ::testing::Test {
protected:
    int Run(const std::string &script)
    {
        std::ofstream(folder.File("script.txt")) << script;
        // One opaque colour, with the key colour at row 5, column 10 (index 5 * 20 + 10 = 110).
        KitImage image = MakeImage(20, 10, 0xFF30C030);
        image.pixels[5 * 20 + 10] = 0xFF646400;   // the key colour, left out
        EXPECT_TRUE(KitWritePng(folder.File("probe.png"), image));
        // Gives the exit status, or -1 if the program did not exit normally, and fails the test if
        // it ran past COMMAND_SECONDS.
        return RunProgram(WINDOW_PROBE_SCRIPTED,
                          { "KIT_SCRIPT=" + folder.File("script.txt"), "KIT_RECORD=" + folder.File("record.txt"),
                            "KIT_SCREENSHOT=" + folder.File("shot.png"), "PROBE_IMAGE=" + folder.File("probe.png") },
                          folder.File("out.txt"));
    }
    std::vector<RecordEntry> Record()
    {
        std::vector<RecordEntry> record;
        // A parse failure fails the test and returns the vector as left, empty here.
        EXPECT_TRUE(KitScriptParseRecord(ReadWholeFile(folder.File("record.txt")), record));
        return record;
    }
    ScratchFolder folder;
};

TEST_F(KitWholeRun, AnExitPathStillWritesTheRecordAndTheFrame)
{
    // The probe prints keys 79 and 2 and the click at 30,40, then exits with status 3 on the
    // key-down of 18.
    const int status =
        Run("100 key_down 79\n120 key_up 79\n"
            "200 key_down 2\n220 key_up 2\n"
            "300 mouse_move 30 40\n310 mouse_down 1\n350 mouse_up 1\n"
            "400 key_down 18\n");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ReadWholeFile(folder.File("out.txt")), "loaded 0\nready\ndown 79\ndown 2\nclick 30 40 1\n");

    const std::vector<RecordEntry> record = Record();
    ASSERT_GE(record.size(), 8u);
    EXPECT_EQ(record[0].kind, RecordKind::RunWhileInactive);
    EXPECT_EQ(record[1].kind, RecordKind::Settings);
    EXPECT_EQ(record[1].x, 320);
    EXPECT_EQ(record[1].y, 240);
    EXPECT_EQ(record[1].text, "KitProbe 表示");
    EXPECT_EQ(record[3].kind, RecordKind::LoadImage);
    EXPECT_EQ(record[3].text, folder.File("probe.png"));
    EXPECT_EQ(record[5].kind, RecordKind::Image);
    EXPECT_EQ(record[6].kind, RecordKind::Text);
    EXPECT_EQ(record[6].text, "表示テスト");
    // exit(3) skips EndLibrary, yet the record still holds every call up to the last message
    // check, at or after 400 ms.
    EXPECT_EQ(record.back().kind, RecordKind::Messages) << "the last call before exit(3)";
    EXPECT_GE(record.back().timeMs, 400);
    for (const RecordEntry &e : record) EXPECT_NE(e.kind, RecordKind::End) << "exit(3) skips EndLibrary";

    KitImage shot;
    ASSERT_TRUE(KitDecodeImage(folder.File("shot.png"), shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);
    auto at = [&](int x, int y) { return Rgb(shot.pixels[size_t(y) * 320 + size_t(x)]); };
    // The checks place the image at 40,30, covering x 40 to 59 and y 30 to 39; its key pixel lands
    // at 50,35 and must show black background, as must 60,30 just right of it.
    EXPECT_EQ(at(40, 30), 0x30C030u);
    EXPECT_EQ(at(59, 39), 0x30C030u);
    EXPECT_EQ(at(50, 35), 0u) << "the key colour is left out";
    EXPECT_EQ(at(60, 30), 0u);
    int lit = 0;
    // Of the text area's 1600 pixels, more than 60 must have a strong green channel.
    for (int y = 100; y < 120; ++y)
        for (int x = 120; x < 200; ++x) lit += Green(at(x, y)) > 128;
    EXPECT_GT(lit, 60) << "the text";
}

TEST_F(KitWholeRun, AClosedWindowEndsTheProgram)
{
    EXPECT_EQ(Run("50 close\n"), 0);
    EXPECT_EQ(ReadWholeFile(folder.File("out.txt")), "loaded 0\nready\nclosed\n");
    const std::vector<RecordEntry> record = Record();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[record.size() - 2].kind, RecordKind::Messages);
    EXPECT_EQ(record[record.size() - 2].value, -1);
    EXPECT_GE(record[record.size() - 2].timeMs, 50);
    // The check that saw the close is the entry before last, less than 20 ms after it; End
    // follows.
    EXPECT_LT(record[record.size() - 2].timeMs, 70) << "the first message check after the close";
    EXPECT_EQ(record.back().kind, RecordKind::End);
}

}   // namespace
