// The kit's drawing on the scripted back end, read back from the frame's
// pixels: colour key, opacity, PNG alpha, placement of PNG and BMP, files
// that do not load, the bound on an image's sides, Japanese text and what
// EndLibrary leaves.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "kit.h"
#include "kit_script.h"
#include "kit_test_files.h"
#include "text_raster.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

class KitDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartScriptedKit(64, 48);
        // Every test starts on a fresh 64 by 48 scripted frame and gets a 16 by 4 opaque white
        // BMP; drawn at 0,0 it covers only columns 0 to 15 of rows 0 to 3, which holds every pixel
        // the blending tests read.
        ASSERT_TRUE(KitWriteBmp(folder.File("white.bmp"), MakeImage(16, 4, 0xFFFFFFFF)));
        white = LoadImageFile(folder.File("white.bmp").c_str(), 0);
        ASSERT_GE(white, 0);
    }
    // Writes the image as a PNG in the scratch folder and loads it back, so each test also
    // exercises the PNG reader; a failed write is recorded but still tries the load, which then
    // yields a negative handle for the caller's ASSERT.
    int LoadPng(const std::string &name, const KitImage &image)
    {
        EXPECT_TRUE(KitWritePng(folder.File(name), image));
        return LoadImageFile(folder.File(name).c_str(), 0);
    }
    // A white area to blend onto.
    void DrawWhiteBackground() { DrawImage(0, 0, white, 0); }
    // Reads the whole frame row by row, so two calls can be compared to prove that a series of
    // draws changed nothing.
    std::vector<uint32_t> Frame()
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < KitScriptFrameHeight(); ++y)
            for (int x = 0; x < KitScriptFrameWidth(); ++x) pixels.push_back(KitScriptPixel(x, y));
        return pixels;
    }
    ScratchFolder folder;
    // Stays -1 until SetUp has loaded the white image.
    int white = -1;
};

void AppendBigEndian(std::string &bytes, uint32_t value)
{
    // Most significant byte first, as PNG stores its lengths, sizes and checksums; 0x0000000D
    // becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(value >> shift);
}

void AppendLittleEndian(std::string &bytes, uint32_t value, int size)
{
    // Least significant byte first, as BMP headers store their fields; value 54 with size 4
    // becomes 36 00 00 00.
    for (int i = 0; i < size; ++i) bytes += char(value >> (8 * i));
}

void AppendPngChunk(std::string &bytes, const char *type, const std::string &data)
{
    // The PNG CRC covers the chunk type and its data but not the length, so type and data are
    // joined before the length is written.
    const std::string typed = type + data;
    AppendBigEndian(bytes, uint32_t(data.size()));
    bytes += typed;
    AppendBigEndian(bytes, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))));
}

// A PNG of a few bytes whose header claims the size: the header chunk, a
// scrap of pixel data and the end.
std::string PngClaiming(uint32_t width, uint32_t height)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // Five bytes after width and height complete the 13-byte header the PNG format requires.
    header += std::string("\x08\x06\x00\x00\x00", 5);   // 8 bits, RGBA, no interlace
    AppendPngChunk(bytes, "IHDR", header);
    // The pixel data is far too short for the claimed size, so a reader that sized its buffer from
    // the header alone would allocate before finding the data missing.
    AppendPngChunk(bytes, "IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9));
    AppendPngChunk(bytes, "IEND", "");
    return bytes;
}

// A 24-bit BMP's two headers claiming the size, and no pixels.
std::string BmpClaiming(int32_t width, int32_t height)
{
    std::string bytes = "BM";
    AppendLittleEndian(bytes, 54, 4);   // the file: the headers alone
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, 54, 4);   // where the pixels start
    // The info header's own size, then width and height, one colour plane and 24 bits per pixel.
    AppendLittleEndian(bytes, 40, 4);
    AppendLittleEndian(bytes, uint32_t(width), 4);
    AppendLittleEndian(bytes, uint32_t(height), 4);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, 24, 2);
    // Zeros fill the rest of the 40-byte info header: 40 less 4, 4, 4, 2 and 2 leaves 24 bytes.
    bytes += std::string(24, '\0');
    return bytes;
}

// A tolerance of one per channel absorbs the rounding of blended values, since blending against
// white seldom lands on a whole number.
void ExpectNear(uint32_t actual, uint32_t expected, const char *what)
{
    // The alpha byte is not compared; only the red, green and blue of the frame are checked.
    EXPECT_NEAR(Red(actual), Red(expected), 1) << what;
    EXPECT_NEAR(Green(actual), Green(expected), 1) << what;
    EXPECT_NEAR(Blue(actual), Blue(expected), 1) << what;
}

struct KeyOpacityCase {
    int useKey;
    int blendMode;
    int param;
    uint32_t keyPixel, redPixel, nearKeyPixel;   // what the frame shows over white
};

TEST_F(KitDrawing, ColourKeyAndOpacityOnFramePixels)
{
    // Key colour, a red, and a colour one step off the key.
    KitImage sprite = MakeImage(3, 1, 0);
    // With SetColourKey(100, 100, 0) the key is 0x646400, so the first pixel is exactly the key
    // and the third differs from it only in blue.
    sprite.pixels = { 0xFF646400, 0xFFC80000, 0xFF646401 };
    const int handle = LoadPng("sprite.png", sprite);
    ASSERT_GE(handle, 0);
    SetColourKey(100, 100, 0);
    // Over white at opacity 128 the red 0xC8 becomes 200 times 128/255 plus 255 times 127/255,
    // about 227 or 0xE3, and its zero channels become 0x7F; at 64, the key colour gives about 100
    // times 0.25 plus 191, or 0xD8, in red and green, so without the key it reads like its near
    // neighbour.
    const KeyOpacityCase cases[] = {
        { 1, BLEND_NONE, 0, WHITE, 0xC80000, 0x646401 },    { 0, BLEND_NONE, 0, 0x646400, 0xC80000, 0x646401 },
        { 1, BLEND_ALPHA, 128, WHITE, 0xE37F7F, 0xB1B17F }, { 0, BLEND_ALPHA, 64, 0xD8D8BF, 0xF1BFBF, 0xD8D8BF },
        { 1, BLEND_ALPHA, 0, WHITE, WHITE, WHITE },         { 1, BLEND_ALPHA, 255, WHITE, 0xC80000, 0x646401 },
    };
    for (const KeyOpacityCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "useKey " << c.useKey << " blend " << c.blendMode << " " << c.param);
        // The background is drawn opaque before each case so one case's opacity cannot tint the
        // next.
        SetBlendMode(BLEND_NONE, 0);
        DrawWhiteBackground();
        SetBlendMode(c.blendMode, c.param);
        DrawImage(1, 1, handle, c.useKey);
        ExpectNear(KitScriptPixel(1, 1), c.keyPixel, "key pixel");
        ExpectNear(KitScriptPixel(2, 1), c.redPixel, "red pixel");
        ExpectNear(KitScriptPixel(3, 1), c.nearKeyPixel, "pixel next to the key");
        // The pixel just right of the three-pixel image must stay white, proving nothing is drawn
        // past the image's width.
        EXPECT_EQ(KitScriptPixel(4, 1), WHITE) << "beside the image";
    }
    // BLEND_NONE makes drawing opaque again.
    SetBlendMode(BLEND_ALPHA, 100);
    // Switching back to BLEND_NONE after an opacity of 100 must give the stored red exactly, with
    // no leftover blending.
    SetBlendMode(BLEND_NONE, 0);
    DrawWhiteBackground();
    DrawImage(1, 1, handle, 1);
    EXPECT_EQ(KitScriptPixel(2, 1), 0xC80000u);
}

TEST_F(KitDrawing, PngAlphaIsHonouredWithTheKeyAndIgnoredWithout)
{
    KitImage sprite = MakeImage(3, 1, 0);
    sprite.pixels = { 0x00FF0000, 0x80FF0000, 0xFF0000FF };   // clear, half and full
    const int handle = LoadPng("alpha.png", sprite);
    ASSERT_GE(handle, 0);
    SetBlendMode(BLEND_NONE, 0);
    DrawWhiteBackground();
    DrawImage(0, 0, handle, 1);
    EXPECT_EQ(KitScriptPixel(0, 0), WHITE);
    // Alpha 0x80 over white keeps red at 255 and lifts green and blue to about 127, hence
    // 0xFF7F7F.
    ExpectNear(KitScriptPixel(1, 0), 0xFF7F7F, "half alpha");
    EXPECT_EQ(KitScriptPixel(2, 0), 0x0000FFu);
    // Key off: drawn opaque, every pixel as it is stored.
    DrawWhiteBackground();
    DrawImage(0, 0, handle, 0);
    EXPECT_EQ(KitScriptPixel(0, 0), 0xFF0000u) << "a clear pixel drawn opaque";
    EXPECT_EQ(KitScriptPixel(1, 0), 0xFF0000u) << "a half pixel drawn opaque";
    EXPECT_EQ(KitScriptPixel(2, 0), 0x0000FFu);
    // The blend opacity and the pixel's alpha multiply.
    DrawWhiteBackground();
    // Opacity 128 times alpha 128 gives about a quarter, so the zero channels of the half pixel
    // rise to about 191 (0xBF), and the full blue pixel, at half strength, takes 0x7F in red and
    // green.
    SetBlendMode(BLEND_ALPHA, 128);
    DrawImage(0, 0, handle, 1);
    ExpectNear(KitScriptPixel(1, 0), 0xFFBFBF, "half alpha at half opacity");
    ExpectNear(KitScriptPixel(2, 0), 0x7F7FFF, "full alpha at half opacity");
}

TEST_F(KitDrawing, PngAndBmpLandWhereTheyBelong)
{
    // 3 by 2 with a colour of its own on every pixel; BMP rows are stored
    // bottom-up and padded, so a flipped or skewed decoder shows here.
    KitImage image = MakeImage(3, 2, 0);
    image.pixels = { 0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF112233 };
    ASSERT_TRUE(KitWritePng(folder.File("p.png"), image));
    ASSERT_TRUE(KitWriteBmp(folder.File("p.bmp"), image));
    struct Placement {
        int x, y;
    };
    // At -1,46 the left column falls off the 64 by 48 frame; at 62,-1 the top row and the third
    // column fall off, so clipping is checked on three edges.
    const Placement placements[] = { { 5, 7 }, { -1, 46 }, { 62, -1 } };
    for (const char *name : { "p.png", "p.bmp" }) {
        const int handle = LoadImageFile(folder.File(name).c_str(), 0);
        ASSERT_GE(handle, 0) << name;
        for (const Placement &at : placements) {
            SCOPED_TRACE(testing::Message() << name << " at " << at.x << "," << at.y);
            // A cleared frame is black, so every pixel outside the image is expected to be zero.
            ClearScreen();
            DrawImage(at.x, at.y, handle, 1);
            for (int y = 0; y < KitScriptFrameHeight(); ++y)
                for (int x = 0; x < KitScriptFrameWidth(); ++x) {
                    const int ix = x - at.x, iy = y - at.y;
                    const bool inside = ix >= 0 && ix < 3 && iy >= 0 && iy < 2;
                    // Inside the image the expected colour is taken from the stored pixel at row
                    // iy, column ix, counted from the top-left; a bottom-up BMP read unflipped
                    // would fail here.
                    const uint32_t expected = inside ? Rgb(image.pixels[size_t(iy * 3 + ix)]) : 0;
                    ASSERT_EQ(KitScriptPixel(x, y), expected) << "at " << x << "," << y;
                }
        }
    }
}

TEST_F(KitDrawing, AFileThatDoesNotLoadGivesMinusOneAndDrawsNothing)
{
    {
        // Files are written inside this block so every stream is closed before the loads below
        // open them.
        std::ofstream(folder.File("text.png")) << "not an image";
        KitImage image = MakeImage(8, 8, 0xFF00FF00);
        ASSERT_TRUE(KitWritePng(folder.File("whole.png"), image));
        ASSERT_TRUE(KitWriteBmp(folder.File("whole.bmp"), image));
        std::ifstream whole(folder.File("whole.png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(folder.File("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::ifstream wholeBmp(folder.File("whole.bmp"), std::ios::binary);
        std::string bmp((std::istreambuf_iterator<char>(wholeBmp)), std::istreambuf_iterator<char>());
        // Only the first 60 bytes of the BMP are kept: the 54-byte headers and a few bytes of
        // pixels.
        std::ofstream(folder.File("cut.bmp"), std::ios::binary) << bmp.substr(0, 60);
        // Headers that claim a million pixels a side; nothing may be allocated from them.
        std::ofstream(folder.File("huge.png"), std::ios::binary) << PngClaiming(1000000, 1000000);
        std::ofstream(folder.File("huge.bmp"), std::ios::binary) << BmpClaiming(1000000, 1000000);
        // A negative height marks a top-down BMP, so the bound must hold for the magnitude of the
        // height, not only for positive values.
        std::ofstream(folder.File("huge_top_down.bmp"), std::ios::binary) << BmpClaiming(1000000, -1000000);
    }
    DrawWhiteBackground();
    const std::vector<uint32_t> before = Frame();
    const char *const names[] = { "missing.png",   "text.png", "cut.png",  "cut.bmp",
                                  "画像/ない.bmp", "huge.png", "huge.bmp", "huge_top_down.bmp" };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const int handle = LoadImageFile(folder.File(name).c_str(), 0);
        EXPECT_EQ(handle, -1);
        DrawImage(0, 0, handle, 1);
        DrawImage(0, 0, handle, 0);
    }
    // Handle 99 was never returned by LoadImageFile, so drawing it must leave the frame as it was.
    DrawImage(0, 0, 99, 0);   // never given out
    EXPECT_EQ(Frame(), before);
    int drawnMinusOne = 0;
    // Each of the two draws per name is recorded with handle -1 even though nothing reaches the
    // frame: 8 names give 16 entries.
    for (const RecordEntry &e : KitScriptRecord())
        if (e.kind == RecordKind::Image && e.handle == -1) ++drawnMinusOne;
    EXPECT_EQ(drawnMinusOne, int(2 * std::size(names))) << "every call is in the record";
}

// Both readers share one bound on the sides: whole images of one pixel's
// breadth, at the bound and one past it.
struct ImageSideCase {
    const char *name;
    bool png;
    int width, height;
    bool loads;
};

// A row is named by its name in the test list and in a failure.
void PrintTo(const ImageSideCase &c, std::ostream *out) { *out << c.name; }

// Inherits the drawing fixture, so every row gets a fresh scripted frame and its own scratch
// folder.
class KitImageSides : public KitDrawing, public ::testing::WithParamInterface<ImageSideCase> {};

TEST_P(KitImageSides, LoadUpTo16384PixelsASideAndNoMore)
{
    const ImageSideCase &c = GetParam();
    const KitImage image = MakeImage(c.width, c.height, 0xFF00FF00);
    const std::string path = folder.File(std::string(c.name) + (c.png ? ".png" : ".bmp"));
    ASSERT_TRUE(c.png ? KitWritePng(path, image) : KitWriteBmp(path, image));
    const int handle = LoadImageFile(path.c_str(), 0);
    // A refused file ends the case at the handle check; there is nothing to draw.
    if (!c.loads) {
        EXPECT_EQ(handle, -1);
        return;
    }
    ASSERT_GE(handle, 0);
    DrawImage(0, 0, handle, 0);
    // Drawn without the key, the top-left pixel must show the opaque green of the fill, 0x00FF00.
    EXPECT_EQ(KitScriptPixel(0, 0), 0x00FF00u);
}

INSTANTIATE_TEST_SUITE_P(Kit, KitImageSides,
                         ::testing::Values(ImageSideCase{ "png_wide_16384", true, 16384, 1, true },
                                           ImageSideCase{ "png_tall_16384", true, 1, 16384, true },
                                           ImageSideCase{ "png_wide_16385", true, 16385, 1, false },
                                           ImageSideCase{ "png_tall_16385", true, 1, 16385, false },
                                           ImageSideCase{ "bmp_wide_16384", false, 16384, 1, true },
                                           ImageSideCase{ "bmp_tall_16384", false, 1, 16384, true },
                                           ImageSideCase{ "bmp_wide_16385", false, 16385, 1, false },
                                           ImageSideCase{ "bmp_tall_16385", false, 1, 16385, false }),
                         [](const ::testing::TestParamInfo<ImageSideCase> &info) { return info.param.name; });

TEST_F(KitDrawing, JapaneseTextDrawsAtItsPositionAndNewlineStartsASecondLine)
{
    ASSERT_TRUE(KitFontAvailable()) << "no Japanese font through fontconfig";
    // Restarts the scripted kit on a larger 200 by 80 frame so both text lines fit.
    StartScriptedKit(200, 80);
    // 25 is 0x19, so the colour is expected as 0x19FFFF in the frame and in the record.
    const unsigned colour = MakeColour(25, 255, 255);
    DrawFormattedText(20, 10, colour, "%s\n%s%d", "オセロ　思考", "黒", 7);
    const int lineHeight = KitLineHeight(16);
    ASSERT_GE(lineHeight, 16);
    ASSERT_LE(lineHeight, 20);

    int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
    int firstLineMinX = 1000, secondLineMinX = 1000, secondLineMaxX = -1;
    bool exactColour = false;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = KitScriptPixel(x, y);
            // The frame is black apart from the text, so a green of at least 64 picks out strokes,
            // including their smoothed edges.
            if (Green(p) < 64) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            // Rows above the first line's height from the start at y 10 belong to the first line;
            // the rest to the second.
            if (y < 10 + lineHeight) firstLineMinX = std::min(firstLineMinX, x);
            else {
                secondLineMinX = std::min(secondLineMinX, x);
                secondLineMaxX = std::max(secondLineMaxX, x);
            }
            exactColour = exactColour || p == 0x19FFFF;
        }
    EXPECT_TRUE(exactColour) << "solid strokes show the text colour itself";
    EXPECT_GE(minX, 20);
    EXPECT_LE(minX, 24);
    EXPECT_GE(minY, 10);
    EXPECT_LE(minY, 14);
    // The first line has six full-width signs, counting the wide space; at about 16 pixels each
    // the last begins near 20 plus 80.
    EXPECT_GE(maxX, 20 + 16 * 5) << "six full-width signs on the first line";
    EXPECT_LT(maxX, 20 + KitTextWidth("オセロ　思考"));
    // The second line starts again at the left, one line further down.
    EXPECT_LE(secondLineMinX, 24);
    EXPECT_GT(secondLineMaxX, 20 + 16) << "黒 and 7";
    EXPECT_LT(secondLineMaxX, 20 + 40);
    EXPECT_GE(maxY, 10 + lineHeight + 8);
    // The second line's ink must stay within the second line's height, which shows the newline
    // moved down exactly one line.
    EXPECT_LT(maxY, 10 + 2 * lineHeight);
    EXPECT_LE(firstLineMinX, 24);

    // The format string and its arguments are recorded as one already formatted string with its
    // newline.
    const RecordEntry &entry = KitScriptRecord().back();
    EXPECT_EQ(entry.kind, RecordKind::Text);
    EXPECT_EQ(entry.text, "オセロ　思考\n黒7");
    EXPECT_EQ(entry.x, 20);
    EXPECT_EQ(entry.y, 10);
    EXPECT_EQ(entry.colour, 0x19FFFFu);
}

TEST_F(KitDrawing, ClearScreenFillsBlackAndEndLibraryStopsDrawing)
{
    DrawWhiteBackground();
    ASSERT_EQ(KitScriptPixel(0, 0), WHITE);
    ClearScreen();
    // Samples every seventh pixel across the frame rather than all of them.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 7) ASSERT_EQ(KitScriptPixel(x, y), 0u);

    DrawWhiteBackground();
    const std::vector<uint32_t> before = Frame();
    // After EndLibrary, clearing, drawing an image and drawing text must all leave the frame
    // untouched, and loading must fail.
    EndLibrary();
    ClearScreen();
    DrawWhiteBackground();
    DrawFormattedText(0, 0, MakeColour(255, 0, 0), "黒");
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(LoadImageFile(folder.File("white.bmp").c_str(), 0), -1) << "loading after the end";
}

}   // namespace
