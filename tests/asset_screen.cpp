// The generated pictures as the game draws them through the kit: stones
// inside their squares, the cursor on either plate, the button overlays over
// the button face, the progress well that the message-off image wipes, and
// notices that stay readable over the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>
#include "image_codec.h"
#include "kit.h"
#include "kit_script.h"
#include "text_raster.h"

namespace {

// In 0xRRGGBB this is red 100, green 100, blue 0: the colour SetUp passes to SetColourKey.
const uint32_t KEY = 0x646400;

// The order must match PATHS, and PICTURES, the last entry, sizes both arrays.
enum Picture {
    BACKGROUND,
    BLACK,
    WHITE,
    BLACK_STAR,
    WHITE_STAR,
    REDO,
    THINKING,
    DISABLED,
    CURSOR,
    MESSAGE_OFF,
    PASS,
    PICTURES
};
const char *const PATHS[PICTURES] = {
    "画像/オセロ背景.png", "画像/オセロ黒石.bmp",    "画像/オセロ白石.bmp", "画像/オセロ黒星.png",
    "画像/オセロ白星.png", "画像/afterpass.png",     "画像/AI思考中.png",   "画像/パス禁止.png",
    "画像/カーソル.bmp",   "画像/メッセージOFF.png", "画像/PASS.png",
};

// Uses the usual 299/587/114 luma weights scaled by 1000, giving 0 to 255. For example, KEY gives
// (100·299 + 100·587) / 1000 = 88.
int Luma(uint32_t rgb) { return int(((rgb >> 16 & 0xFF) * 299 + (rgb >> 8 & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000); }

// Square 0 starts at 57 and square 7 at 337, so the last 40-pixel square ends at 376 across and
// 366 down.
int SquareX(int x) { return 57 + 40 * x; }
int SquareY(int y) { return 51 + 40 * y; }

std::string PathOf(Picture picture) { return std::string(TORVANE_RUN_DIR) + "/" + PATHS[picture]; }

// The frame is row-major with 640 pixels per row, the layout that At indexes.
std::vector<uint32_t> Frame()
{
    std::vector<uint32_t> frame;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) frame.push_back(KitScriptPixel(x, y));
    }
    return frame;
}

uint32_t At(const std::vector<uint32_t> &frame, int x, int y) { return frame[size_t(y) * 640 + x]; }

class AssetScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitScriptReset();
        SetScreenMode(640, 400, 32, 60);
        InitialiseLibrary();
        SetColourKey(100, 100, 0);
        for (int i = 0; i < PICTURES; ++i) {
            // Every picture is loaded afresh in each test. A failed load stops SetUp through the
            // ASSERT and names the path.
            handles[i] = LoadImageFile(PathOf(Picture(i)).c_str(), 0);
            ASSERT_NE(handles[i], -1) << PATHS[i];
        }
    }
    void TearDown() override { EndLibrary(); }

    // The frame of the background alone is the reference: tests compare later frames with it to
    // find the pixels a drawing changed.
    std::vector<uint32_t> DrawBackground()
    {
        ClearScreen();
        DrawImage(0, 0, handles[BACKGROUND], 1);
        return Frame();
    }
    // With useKey at 1 the kit draws with the colour key that SetUp set.
    void Draw(Picture picture, int x, int y, int useKey = 1) { DrawImage(x, y, handles[picture], useKey); }

    int handles[PICTURES] = {};
};

struct Placement {
    int x, y;
    Picture picture;
    // Whether the stone's body must read dark (luma under 90) rather than light (over 170).
    bool dark;
};
// No two entries share a square, so each changed pixel is credited to at most one placement.
const Placement PLACEMENTS[] = {
    { 0, 0, BLACK, true },      { 7, 0, WHITE, false },      { 0, 7, WHITE_STAR, false }, { 7, 7, BLACK_STAR, true },
    { 3, 3, WHITE, false },     { 4, 3, BLACK, true },       { 3, 4, BLACK, true },       { 4, 4, WHITE, false },
    { 2, 5, BLACK_STAR, true }, { 5, 2, WHITE_STAR, false },
};

TEST_F(AssetScreen, StonesStayInsideTheirSquaresAndShowTheirColour)
{
    std::vector<uint32_t> board = DrawBackground();
    for (const Placement &p : PLACEMENTS) Draw(p.picture, SquareX(p.x), SquareY(p.y));
    std::vector<uint32_t> frame = Frame();

    int strays = 0;
    std::vector<int> changed(std::size(PLACEMENTS), 0);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            EXPECT_NE(At(frame, x, y), KEY) << "key colour at " << x << "," << y;
            if (At(frame, x, y) == At(board, x, y)) continue;
            bool inside = false;
            for (size_t i = 0; i < std::size(PLACEMENTS); ++i) {
                const Placement &p = PLACEMENTS[i];
                if (x >= SquareX(p.x) && x < SquareX(p.x) + 40 && y >= SquareY(p.y) && y < SquareY(p.y) + 40) {
                    inside = true;
                    ++changed[i];
                }
            }
            // A pixel that changed but lies in no placement's square.
            strays += !inside;
        }
    }
    EXPECT_EQ(strays, 0) << "pixels drawn outside the stones' squares";

    for (size_t i = 0; i < std::size(PLACEMENTS); ++i) {
        const Placement &p = PLACEMENTS[i];
        SCOPED_TRACE(testing::Message() << "stone " << PATHS[p.picture] << " at " << p.x << "," << p.y);
        int cx = SquareX(p.x) + 20, cy = SquareY(p.y) + 20;
        // More than 800 of the square's 1600 pixels must change, so the disc covers over half of
        // it.
        EXPECT_GT(changed[i], 800) << "a disc filling the square";
        // The body is sampled 13 pixels left of centre, away from any star at the centre.
        int body = Luma(At(frame, cx - 13, cy));
        if (p.dark) EXPECT_LT(body, 90);
        else EXPECT_GT(body, 170);
        uint32_t centre = At(frame, cx, cy);
        // A star shows at the centre as strong red with little blue, whatever the stone's colour.
        if (p.picture == BLACK_STAR || p.picture == WHITE_STAR) {
            EXPECT_GT(int(centre >> 16 & 0xFF), 200) << "a gold star at the centre";
            EXPECT_LT(int(centre & 0xFF), 140) << "a gold star at the centre";
        } else {
            EXPECT_EQ(Luma(centre) < 128, p.dark);
        }
        // The grid stays visible at the square's corner and along its top and left edges.
        for (auto [dx, dy] : { std::pair{ 0, 0 }, { 20, 0 }, { 0, 20 } }) {
            // The square's top-left corner and the midpoints of its top and left edges must match
            // the bare board.
            int x = SquareX(p.x) + dx, y = SquareY(p.y) + dy;
            EXPECT_EQ(At(frame, x, y), At(board, x, y)) << "grid at " << x << "," << y;
        }
    }
}

TEST_F(AssetScreen, StarsPlainlyDifferFromPlainStones)
{
    for (auto [plain, star] : { std::pair{ BLACK, BLACK_STAR }, { WHITE, WHITE_STAR } }) {
        SCOPED_TRACE(PATHS[star]);
        KitImage a, b;
        ASSERT_TRUE(KitDecodeImage(PathOf(plain), a));
        ASSERT_TRUE(KitDecodeImage(PathOf(star), b));
        int different = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Only the disc of radius 15 about the centre is compared, about 700 pixels. A
                // pixel counts as different when any channel differs by more than 60, and more
                // than 120 such pixels are required.
                if ((x - 20) * (x - 20) + (y - 20) * (y - 20) > 15 * 15) continue;
                uint32_t p = a.pixels[size_t(y) * 40 + x], q = b.pixels[size_t(y) * 40 + x];
                int delta = 0;
                for (int shift : { 0, 8, 16 })
                    delta = std::max(delta, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
                different += delta > 60;
            }
        }
        EXPECT_GT(different, 120);
    }
}

TEST_F(AssetScreen, CursorFramesEitherPlateAndLeavesItsInsideAlone)
{
    // The cursor is tried at both plate positions, y 39 and y 147.
    for (int y : { 39, 147 }) {
        SCOPED_TRACE(testing::Message() << "cursor at y " << y);
        std::vector<uint32_t> plate = DrawBackground();
        Draw(CURSOR, 410, y);
        std::vector<uint32_t> frame = Frame();
        int changed = 0, outside = 0;
        for (int py = 0; py < 400; ++py) {
            for (int px = 0; px < 640; ++px) {
                if (At(frame, px, py) == At(plate, px, py)) continue;
                ++changed;
                // Any change must fall inside the 216×92 box whose corner is at (410, y).
                outside += px < 410 || py < y || px >= 410 + 216 || py >= y + 92;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(changed, 600) << "a visible frame";
        // The stone and label of the plate show through.
        for (int px : { 458, 520, 560 }) EXPECT_EQ(At(frame, px, y + 46), At(plate, px, y + 46)) << "x " << px;
    }
}

TEST_F(AssetScreen, ButtonOverlaysCoverTheWholeButtonFace)
{
    struct Overlay {
        Picture picture;
        int x, y;
    };
    for (const Overlay &o : { Overlay{ REDO, 406, 245 }, Overlay{ DISABLED, 402, 242 } }) {
        SCOPED_TRACE(PATHS[o.picture]);
        KitImage image;
        ASSERT_TRUE(KitDecodeImage(PathOf(o.picture), image));
        std::vector<uint32_t> takeBack = DrawBackground();
        Draw(o.picture, o.x, o.y);
        std::vector<uint32_t> frame = Frame();
        int uncovered = 0, changed = 0;
        // The button face spans x 414–523 and y 251–289, 110 by 39 = 4290 pixels. Each overlay
        // pixel there, read at its offset from the draw origin, must be opaque and not key colour.
        // More than 3217 screen pixels must change.
        for (int y = 251; y <= 289; ++y) {
            for (int x = 414; x <= 523; ++x) {
                uint32_t pixel = image.pixels[size_t(y - o.y) * image.width + (x - o.x)];
                uncovered += (pixel >> 24) != 255 || (pixel & 0xFFFFFF) == KEY;
                changed += At(frame, x, y) != At(takeBack, x, y);
            }
        }
        EXPECT_EQ(uncovered, 0);
        EXPECT_GT(changed, 110 * 39 * 3 / 4) << "a look of its own";
    }
}

TEST_F(AssetScreen, MessageOffWipesTextFromAPlainLightWell)
{
    std::vector<uint32_t> clean = DrawBackground();
    const std::string longest = " AI思考中　100％　";
    // The widest message must end within 230 pixels of x 401, where the message-off image is
    // drawn.
    int right = 440 + KitTextWidth(longest, 16), bottom = 320 + KitLineHeight(16);
    ASSERT_LE(right, 401 + 230);
    int darkest = 255, lightest = 0;
    // The scan extends 4 pixels beyond the text at each side and 2 pixels above and below it.
    for (int y = 318; y < bottom + 2; ++y) {
        for (int x = 436; x < right + 4; ++x) {
            darkest = std::min(darkest, Luma(At(clean, x, y)));
            lightest = std::max(lightest, Luma(At(clean, x, y)));
        }
    }
    EXPECT_GT(darkest, 150) << "dark teal text needs a light ground";
    EXPECT_LT(lightest - darkest, 40) << "a plain ground";

    for (const char *text : { " AI思考中　100％　", " Black winner!", " Drawn game" }) {
        SCOPED_TRACE(text);
        DrawFormattedText(440, 320, MakeColour(25, 55, 55), "%s", text);
        EXPECT_NE(Frame(), clean) << "the text shows";
        Draw(MESSAGE_OFF, 401, 301);
        // The exact clean frame must come back, so the next text is also drawn on a clean screen.
        EXPECT_EQ(Frame(), clean);
    }
}

TEST_F(AssetScreen, NoticesStayReadableOverTheBoard)
{
    struct Notice {
        Picture picture;
        int x, y, opacity, width, height;
    };
    for (const Notice &n : { Notice{ THINKING, 151, 188, 148, 132, 46 }, Notice{ PASS, 167, 176, 255, 100, 70 } }) {
        SCOPED_TRACE(PATHS[n.picture]);
        // The reference frame is discarded; this test reads the screen directly through
        // KitScriptPixel.
        DrawBackground();
        // The thinking notice is blended at 148 with the key on. The pass notice is drawn opaque
        // with the key off, because useKey becomes 0 when opacity is 255.
        if (n.opacity < 255) SetBlendMode(BLEND_ALPHA, n.opacity);
        Draw(n.picture, n.x, n.y, n.opacity < 255);
        SetBlendMode(BLEND_NONE, 0);
        // Lettering inside the border, on a dark ground.
        int bright = 0, ground = 0, inner = 0;
        // An 8-pixel border is excluded. For example, the thinking notice leaves 116×30 = 3480
        // inner pixels, so its ground must exceed 1392 of them.
        for (int y = n.y + 8; y < n.y + n.height - 8; ++y) {
            for (int x = n.x + 8; x < n.x + n.width - 8; ++x) {
                int luma = Luma(KitScriptPixel(x, y));
                bright += luma > 150;
                ground += luma < 110;
                ++inner;
            }
        }
        EXPECT_GT(bright, 100) << "lettering";
        EXPECT_GT(ground, inner * 2 / 5) << "a ground for it";
    }
}

TEST_F(AssetScreen, AGameScreenLeavesNoKeyColour)
{
    DrawBackground();
    // rows[y] is one board row, and rows[y][x] is the column within it.
    const char *rows[8] = { "........", "........", "..wb....", "...bbw..",
                            "..bbwb..", "....w...", "........", "........" };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (rows[y][x] != '.') Draw(rows[y][x] == 'b' ? BLACK : WHITE, SquareX(x), SquareY(y));
        }
    }
    Draw(BLACK_STAR, SquareX(5), SquareY(4));
    Draw(BLACK_STAR, SquareX(4), SquareY(4));
    Draw(CURSOR, 410, 147);
    SetBlendMode(BLEND_ALPHA, 148);
    Draw(THINKING, 151, 188);
    SetBlendMode(BLEND_NONE, 0);
    Draw(MESSAGE_OFF, 401, 301);
    DrawFormattedText(440, 320, MakeColour(25, 55, 55), " AI思考中　45％　");
    std::vector<uint32_t> frame = Frame();
    // The whole composed frame, including notice, overlay and text, must hold no pixel equal to
    // KEY.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), KEY), 0);
    // The composed screen is saved to ASSET_SCREENSHOT and the save must succeed.
    EXPECT_TRUE(KitScriptSaveFrame(ASSET_SCREENSHOT));
}

}   // namespace
