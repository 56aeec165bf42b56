// The background: a walnut table, the framed felt board with its grid and
// coordinates, the slate side panel with the player plates, the take-back
// button and the plain well under the computer's progress text.
#include <cmath>
#include <string>
#include "asset_images.h"
#include "asset_layout.h"
#include "asset_paint.h"

namespace {

// The frame is this many pixels wide on every side of the board, and the panel is sized from it:
// its top is level with the frame's top (BOARD_Y - 22) and its height, BOARD_SIZE + 44, matches
// the frame's, so both stand the same height.
constexpr int BEZEL_MARGIN = 22;
constexpr int PANEL_X = 403, PANEL_Y = BOARD_Y - BEZEL_MARGIN;
// The panel runs from x 403 to 636, so it is 233 pixels wide.
constexpr int PANEL_W = 636 - PANEL_X, PANEL_H = BOARD_SIZE + 2 * BEZEL_MARGIN;

const uint32_t FELT_CENTRE = Rgb(32, 124, 76), FELT_EDGE = Rgb(22, 100, 60);
const uint32_t GRID = Rgb(12, 56, 33);
const uint32_t SLATE = Rgb(50, 58, 70);
const uint32_t INK_LIGHT = Rgb(228, 214, 178);

// The grain rings run across y through the sine, about 14 pixels apart (2π / 0.45). Two layers of
// noise bend them, one at scale 70 with weight 9 and one at scale 17 with weight 3, so the lines
// waver. A quarter of the tone comes from fine noise at scale 5, and the result blends between the
// dark and light browns.
uint32_t Walnut(float x, float y)
{
    float warp = 9 * SmoothNoise(x, y, 70, 11) + 3 * SmoothNoise(x, y, 17, 12);
    float ring = 0.5f + 0.5f * std::sin(y * 0.45f + warp);
    float tone = 0.75f * ring + 0.25f * (0.5f + 0.5f * SmoothNoise(x, y, 5, 13));
    return Mix(Rgb(46, 28, 17), Rgb(88, 56, 34), tone);
}

void DrawTable(KitImage &screen)
{
    for (int y = 0; y < SCREEN_H; ++y) {
        // Every pixel of the screen is written with its alpha bits set. That gives later fills an
        // opaque base to draw on.
        for (int x = 0; x < SCREEN_W; ++x) screen.pixels[size_t(y) * SCREEN_W + x] = 0xFF000000u | Walnut(x, y);
    }
}

void DrawBezel(KitImage &screen)
{
    float x = BOARD_X - BEZEL_MARGIN, y = BOARD_Y - BEZEL_MARGIN, size = BOARD_SIZE + 2 * BEZEL_MARGIN;
    Shape bezel = RoundRect(x, y, size, size, 10);
    // The shadow, moved 3 pixels down, goes first so that the frame covers all of it but the lower
    // edge.
    Fill(screen, Offset(bezel, 0, 3), Solid(0), 0.6f, 7);
    Fill(screen, bezel, VerticalGradient(y, Rgb(52, 38, 30), y + size, Rgb(28, 20, 16)));
    Fill(screen, Outline(RoundRect(x + 1, y + 1, size - 2, size - 2, 9), 0.5f),
         VerticalGradient(y, Rgb(120, 96, 76), y + size, Rgb(44, 32, 26)));
    // A dark lip where the felt sinks into the frame.
    Fill(screen, RoundRect(BOARD_X - 3, BOARD_Y - 3, BOARD_SIZE + 6, BOARD_SIZE + 6, 2), Solid(Rgb(14, 10, 8)));
}

// Each square has a line on its first and last pixel: 2-pixel lines between squares.
void DrawSquares(KitImage &image, int x0, int y0, int size, const Paint &felt)
{
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            // Take SQUARE = 48 as an example: u of 0 or 47 makes a line pixel. Where one square's
            // pixel 47 meets the next square's pixel 0, the line between them is 2 pixels wide.
            // The felt colour is sampled at the pixel's centre. The block must fit inside the
            // image, because image.width is used as the row stride.
            int u = (x - x0) % SQUARE, v = (y - y0) % SQUARE;
            bool line = u == 0 || u == SQUARE - 1 || v == 0 || v == SQUARE - 1;
            image.pixels[size_t(y) * image.width + x] = 0xFF000000u | (line ? GRID : felt(x + 0.5f, y + 0.5f));
        }
    }
}

void DrawFelt(KitImage &screen)
{
    float cx = BOARD_X + BOARD_SIZE / 2.0f, cy = BOARD_Y + BOARD_SIZE / 2.0f;
    DrawSquares(screen, BOARD_X, BOARD_Y, BOARD_SIZE,
                RadialGradient(cx, cy, BOARD_SIZE * 0.72f, FELT_CENTRE, FELT_EDGE));
    AddGrain(screen, BOARD_X, BOARD_Y, BOARD_SIZE, BOARD_SIZE, 2.5f, 21);
    // These are the four dots where the grid lines cross, 2 and 6 squares in from the board's
    // edges.
    for (int gy : { 2, 6 }) {
        for (int gx : { 2, 6 }) {
            Fill(screen, Circle(BOARD_X + SQUARE * gx, BOARD_Y + SQUARE * gy, 3.5f), Solid(GRID));
        }
    }
}

void DrawCoordinates(KitImage &screen)
{
    // Each label sits halfway across the frame and at the middle of its square. Letters go above
    // and below the board, digits to its left and right.
    const float near = BEZEL_MARGIN / 2.0f;
    for (int i = 0; i < 8; ++i) {
        float middle = SQUARE * i + SQUARE / 2.0f;
        std::string letter(1, char('a' + i)), digit(1, char('1' + i));
        DrawTextShadowed(screen, BOARD_X + middle, BOARD_Y - near, INK_LIGHT, letter, 14);
        DrawTextShadowed(screen, BOARD_X + middle, BOARD_Y + BOARD_SIZE + near, INK_LIGHT, letter, 14);
        DrawTextShadowed(screen, BOARD_X - near, BOARD_Y + middle, INK_LIGHT, digit, 14);
        DrawTextShadowed(screen, BOARD_X + BOARD_SIZE + near, BOARD_Y + middle, INK_LIGHT, digit, 14);
    }
}

void DrawPlate(KitImage &screen, int cursorY, bool black)
{
    // The plate sits PLATE_INSET inside the cursor's rectangle, so the cursor drawn there
    // surrounds it.
    float x = CURSOR_X + PLATE_INSET, y = cursorY + PLATE_INSET;
    float w = CURSOR_W - 2 * PLATE_INSET, h = CURSOR_H - 2 * PLATE_INSET;
    Shape plate = RoundRect(x, y, w, h, 8);
    Fill(screen, plate, VerticalGradient(y, Rgb(36, 42, 52), y + h, Rgb(26, 30, 38)));
    Fill(screen, Outline(plate, 0.6f), Solid(Rgb(86, 98, 114)));
    float middle = y + h / 2;
    DrawDisc(screen, x + 40, middle, 22, black);
    // The text is centred in the part of the plate to the right of the disc, which begins 84
    // pixels in.
    float textX = x + 84 + (w - 84) / 2;
    DrawTextShadowed(screen, textX, middle - 10, Rgb(244, 240, 232), black ? "黒" : "白", 30, true);
    DrawTextCentred(screen, textX, middle + 22, Rgb(150, 164, 182), black ? "BLACK" : "WHITE", 13);
}

void DrawMessageWell(KitImage &screen)
{
    float x = MESSAGE_X + 5, y = MESSAGE_Y + 2, w = MESSAGE_W - 10, h = MESSAGE_H - 4;
    Shape well = RoundRect(x, y, w, h, 5);
    // The dark outline is drawn first, then the cream gradient, then a thin inner highlight at
    // 0.7.
    Fill(screen, Outline(well, 1.5f), Solid(Rgb(24, 28, 34)));
    Fill(screen, well, VerticalGradient(y, Rgb(236, 226, 200), y + h, Rgb(218, 205, 174)));
    Fill(screen, Outline(RoundRect(x + 1, y + 1, w - 2, h - 2, 4), 0.5f), Solid(Rgb(188, 174, 142)), 0.7f);
}

void DrawPanel(KitImage &screen)
{
    Shape panel = RoundRect(PANEL_X, PANEL_Y, PANEL_W, PANEL_H, 10);
    Fill(screen, Offset(panel, 0, 3), Solid(0), 0.6f, 7);
    // Flat in y, so that the cursor's edge matches at both plates.
    Fill(screen, panel, Solid(SLATE));
    AddGrain(screen, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, 1.5f, 31);
    Fill(screen, Outline(RoundRect(PANEL_X + 1, PANEL_Y + 1, PANEL_W - 2, PANEL_H - 2, 9), 0.5f),
         VerticalGradient(PANEL_Y, Rgb(110, 122, 138), PANEL_Y + PANEL_H, Rgb(40, 46, 56)));
    DrawPlate(screen, CURSOR_BLACK_Y, true);
    DrawPlate(screen, CURSOR_WHITE_Y, false);
    DrawMessageWell(screen);
    // An emblem balances the button on the panel's right.
    float emblemX = (BUTTON_X + BUTTON_W + PANEL_X + PANEL_W) / 2.0f, emblemY = BUTTON_Y + BUTTON_H / 2.0f;
    DrawDisc(screen, emblemX - 8, emblemY, 12, false);
    DrawDisc(screen, emblemX + 8, emblemY, 12, true);
    // The title is centred between the bottom of the message area and the bottom of the panel.
    float titleY = (MESSAGE_Y + MESSAGE_H + PANEL_Y + PANEL_H) / 2.0f;
    DrawTextShadowed(screen, PANEL_X + PANEL_W / 2.0f, titleY, Rgb(226, 190, 104), "T O R V A N E", 16, true);
}

}   // namespace

KitImage DrawPlainSquare()
{
    KitImage square = MakeCanvas(SQUARE, SQUARE);
    // A single square with its grid lines on its edges. Its felt is one flat colour halfway
    // between the centre and edge colours, not the board's gradient.
    DrawSquares(square, 0, 0, SQUARE, Solid(Mix(FELT_CENTRE, FELT_EDGE, 0.5f)));
    return square;
}

void DrawButton(KitImage &screen, ButtonLook look)
{
    struct Style {
        uint32_t top, bottom, border, label;
        const char *text;
    };
    // These styles are picked by int(look), so their order must follow ButtonLook's values. The
    // third is a greyed version with the same label as the first.
    static const Style STYLES[] = {
        { Rgb(222, 158, 70), Rgb(150, 92, 34), Rgb(70, 40, 14), Rgb(255, 250, 236), "待った" },
        { Rgb(74, 160, 208), Rgb(30, 88, 140), Rgb(14, 40, 70), Rgb(255, 255, 255), "やり直し" },
        { Rgb(110, 114, 120), Rgb(84, 88, 94), Rgb(48, 52, 58), Rgb(148, 152, 158), "待った" },
    };
    const Style &style = STYLES[int(look)];
    Shape face = RoundRect(BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H, 7);
    Fill(screen, Offset(face, 0, 2), Solid(0), 0.55f, 3);
    Fill(screen, face, VerticalGradient(BUTTON_Y, style.top, BUTTON_Y + BUTTON_H, style.bottom));
    Fill(screen, Outline(face, 0.7f), Solid(style.border));
    Shape rim = RoundRect(BUTTON_X + 1.5f, BUTTON_Y + 1.5f, BUTTON_W - 3, BUTTON_H - 3, 6);
    // The highlight rim is cut down to the button's top half and made 1.25 times brighter than the
    // top colour.
    Fill(screen, Intersect(Outline(rim, 0.5f), RoundRect(BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H / 2.0f, 0)),
         Solid(Scale(style.top, 1.25f)), 0.8f);
    float cx = BUTTON_X + BUTTON_W / 2.0f, cy = BUTTON_Y + BUTTON_H / 2.0f;
    DrawTextShadowed(screen, cx, cy, style.label, style.text, 20, true);
}

KitImage DrawBackdrop()
{
    KitImage screen = MakeCanvas(SCREEN_W, SCREEN_H, 0xFF000000u);
    // The order matters: the felt must cover the bezel's lip, and the coordinates go on the
    // finished frame. The button is not drawn here.
    DrawTable(screen);
    DrawBezel(screen);
    DrawFelt(screen);
    DrawCoordinates(screen);
    DrawPanel(screen);
    return screen;
}

KitImage DrawBackground()
{
    KitImage screen = DrawBackdrop();
    DrawButton(screen, ButtonLook::TakeBack);
    // AvoidKeyColour runs after every drawing step, so it sees the finished image.
    AvoidKeyColour(screen);
    return screen;
}

KitImage DrawMessageOff(const KitImage &background)
{
    // This is the region under the message on the finished background: the empty well, with no
    // text on it.
    return Crop(background, MESSAGE_X, MESSAGE_Y, MESSAGE_W, MESSAGE_H);
}
