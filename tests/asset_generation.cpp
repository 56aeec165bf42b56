// The asset generator: every image and sound is written, loads through the
// kit with the size the screen needs, and comes out byte for byte the same
// on a second run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>
#include "asset_files.h"
#include "image_codec.h"
#include "kit.h"
#include "kit_script.h"
#include "sound_codec.h"

namespace {

// Where the game draws each image; width 0 where only the position is fixed.
struct ImageCase {
    // The path is relative to an asset folder, so the same entry serves the suite's folder and the
    // second run's folder.
    const char *path;
    int x, y, width, height;
};
// Each position plus the decoded size must stay inside the 640×400 screen: the background at 0,0
// must be exactly 640 wide, and a 40-pixel stone at 57,51 ends at column 97.
const ImageCase IMAGES[] = {
    { "画像/オセロ背景.png", 0, 0, 640, 400 }, { "画像/オセロ黒石.bmp", 57, 51, 40, 40 },
    { "画像/オセロ白石.bmp", 57, 51, 40, 40 }, { "画像/オセロ黒星.png", 57, 51, 40, 40 },
    { "画像/オセロ白星.png", 57, 51, 40, 40 }, { "画像/afterpass.png", 406, 245, 0, 0 },
    { "画像/AI思考中.png", 151, 188, 0, 0 },   { "画像/パス禁止.png", 402, 242, 0, 0 },
    { "画像/カーソル.bmp", 410, 147, 0, 0 },   { "画像/メッセージOFF.png", 401, 301, 0, 0 },
    { "画像/PASS.png", 167, 176, 0, 0 },
};
const char *const SOUNDS[] = { "sound/seput.ogg", "sound/modosu.ogg", "sound/yarinaosu.ogg" };

// mkdtemp overwrites the trailing XXXXXX of the pattern in place and creates that directory. It
// returns null on failure, and the empty string then tells callers that no folder exists.
std::string MakeTempFolder()
{
    std::string pattern = ::testing::TempDir() + "torvane_assets_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A file that cannot be opened reads as an empty vector, which is why callers test for emptiness.
std::vector<char> ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class AssetGeneration : public ::testing::Test {
protected:
    // Generation runs once for the whole suite into one shared folder. A failure is only recorded
    // and printed here, so every test then stops in SetUp with the generator's error already on
    // stderr.
    static void SetUpTestSuite()
    {
        folder = new std::string(MakeTempFolder());
        std::string error;
        generated = !folder->empty() && WriteAllAssets(*folder, error);
        if (!generated) std::fprintf(stderr, "generation failed: %s\n", error.c_str());
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        if (!folder->empty()) std::filesystem::remove_all(*folder, ignored);
        delete folder;
    }
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test reads from a folder
        // without assets.
        ASSERT_TRUE(generated);
        // Each test starts from a reset script state and a freshly initialised kit, which
        // TearDown's EndLibrary closes again.
        KitScriptReset();
        SetScreenMode(640, 400, 32, 60);
        InitialiseLibrary();
    }
    void TearDown() override { EndLibrary(); }
    static std::string Path(const char *relative) { return *folder + "/" + relative; }

    static std::string *folder;
    static bool generated;
};
std::string *AssetGeneration::folder = nullptr;
bool AssetGeneration::generated = false;

TEST_F(AssetGeneration, ImagesLoadThroughTheKitAndFitTheScreen)
{
    for (const ImageCase &c : IMAGES) {
        SCOPED_TRACE(c.path);
        // Each image must load through the kit's own loader (-1 means failure) and is also decoded
        // here to read its size.
        EXPECT_NE(LoadImageFile(Path(c.path).c_str(), 0), -1);
        KitImage image;
        ASSERT_TRUE(KitDecodeImage(Path(c.path), image));
        // A zero width marks an image whose size is free; it still has to be non-empty and fit on
        // screen from its position.
        if (c.width) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
        }
        EXPECT_GT(image.width, 0);
        EXPECT_LE(c.x + image.width, 640);
        EXPECT_LE(c.y + image.height, 400);
    }
}

TEST_F(AssetGeneration, SoundsLoadThroughTheKitAndAreShortCues)
{
    for (const char *path : SOUNDS) {
        SCOPED_TRACE(path);
        EXPECT_NE(LoadSoundFile(Path(path).c_str(), 3, -1), -1);
        KitPcm pcm;
        ASSERT_TRUE(KitDecodeOgg(Path(path), pcm));
        ASSERT_GT(pcm.rate, 0);
        // Length is frames over rate. For example, 11025 frames at 44100 Hz is 0.25 s, which
        // already fails the placing cue's strict limit.
        double seconds = double(pcm.Frames()) / pcm.rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, std::string(path) == "sound/seput.ogg" ? 0.25 : 0.5);
        // The peak is the largest absolute sample over every channel. 32767 is the int16 maximum,
        // so any sample at full scale counts as clipped.
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
}

TEST_F(AssetGeneration, TakeBackFallsAndRedoRises)
{
    // The strongest frequency of each half, by counting zero crossings.
    auto crossings = [](const KitPcm &pcm, int from, int to) {
        int count = 0;
        for (int i = from + 1; i < to; ++i) {
            // Only the first channel is read: frame i's first sample sits at i * channels in the
            // interleaved buffer.
            count += (pcm.samples[size_t(i - 1) * pcm.channels] < 0) != (pcm.samples[size_t(i) * pcm.channels] < 0);
        }
        return count;
    };
    KitPcm takeBack, redo;
    ASSERT_TRUE(KitDecodeOgg(Path("sound/modosu.ogg"), takeBack));
    ASSERT_TRUE(KitDecodeOgg(Path("sound/yarinaosu.ogg"), redo));
    // The windows are 50 ms at the start and 50 ms starting at 250 ms. At 44100 Hz that is 2205
    // frames starting at 0 and at 11025. A tone of 800 Hz crosses zero about 80 times per window.
    // Take-back passes only if its opening count beats its later count by more than a quarter, and
    // redo only the other way round.
    int window = takeBack.rate / 20;
    int late = takeBack.rate / 4;
    EXPECT_GT(crossings(takeBack, 0, window), crossings(takeBack, late, late + window) * 5 / 4);
    EXPECT_LT(crossings(redo, 0, window) * 5 / 4, crossings(redo, late, late + window));
}

TEST_F(AssetGeneration, KeyColourOnlyWhereNothingMayBeDrawn)
{
    // In the 0xRRGGBB layout that pixels are masked to here, this is red 100, green 100, blue 0.
    const uint32_t KEY = 0x646400;
    auto rgbAt = [](const KitImage &image, int x, int y) {
        return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF;
    };
    for (const char *path : { "画像/オセロ黒石.bmp", "画像/オセロ白石.bmp" }) {
        SCOPED_TRACE(path);
        KitImage stone;
        ASSERT_TRUE(KitDecodeImage(Path(path), stone));
        // The corners and mid-edges of the 40×40 stone must be key colour so the board shows
        // there. The centre row from 4 to 35 must not be, so the disc spans at least 32 pixels.
        for (auto [x, y] : { std::pair{ 0, 0 }, { 39, 0 }, { 0, 39 }, { 39, 39 }, { 0, 20 }, { 20, 0 } })
            EXPECT_EQ(rgbAt(stone, x, y), KEY);
        for (int i = 4; i < 36; ++i) EXPECT_NE(rgbAt(stone, i, 20), KEY) << "disc row at " << i;
    }
    // Pictures drawn whole: a key-coloured pixel would leave a hole.
    for (const char *path : { "画像/オセロ背景.png", "画像/メッセージOFF.png", "画像/PASS.png", "画像/AI思考中.png" }) {
        SCOPED_TRACE(path);
        KitImage image;
        ASSERT_TRUE(KitDecodeImage(Path(path), image));
        int holes = 0;
        // Pixels with zero alpha are skipped, since a fully clear pixel may carry the key colour
        // without showing.
        for (uint32_t pixel : image.pixels) holes += (pixel >> 24) != 0 && (pixel & 0xFFFFFF) == KEY;
        EXPECT_EQ(holes, 0);
    }
    // The pass banner is drawn with the key off, so its own alpha is ignored: no pixel may be clear.
    KitImage pass;
    ASSERT_TRUE(KitDecodeImage(Path("画像/PASS.png"), pass));
    int clear = 0;
    // Alpha is the top byte, and every pixel must have it at 0xFF.
    for (uint32_t pixel : pass.pixels) clear += (pixel >> 24) != 0xFF;
    EXPECT_EQ(clear, 0);
}

TEST_F(AssetGeneration, ASecondRunWritesTheSameBytes)
{
    std::string again = MakeTempFolder();
    ASSERT_FALSE(again.empty());
    std::string error;
    ASSERT_TRUE(WriteAllAssets(again, error)) << error;
    std::vector<const char *> all;
    for (const ImageCase &c : IMAGES) all.push_back(c.path);
    for (const char *path : SOUNDS) all.push_back(path);
    for (const char *path : all) {
        SCOPED_TRACE(path);
        std::vector<char> first = ReadBytes(Path(path));
        // A file missing from both runs would read empty on both sides and compare equal; this
        // check prevents that.
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == ReadBytes(again + "/" + path));
    }
    std::error_code ignored;
    std::filesystem::remove_all(again, ignored);
}

TEST(AssetGenerationFailure, AnUnwritableFolderIsReported)
{
    std::string error;
    // On Linux nothing new can be created under /proc, so generation must fail and the error must
    // contain "cannot write".
    EXPECT_FALSE(WriteAllAssets("/proc/torvane_no_such_folder", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}   // namespace
