// The discs: plain stones (keyed BMPs whose edge is blended against the
// felt and grid), starred stones marking a placed or flipped disc, and the turn cursor.
#include "asset_images.h"
#include "asset_layout.h"
#include "asset_paint.h"

namespace {

constexpr float STONE_CENTRE = SQUARE / 2.0f;
constexpr float STONE_RADIUS = 17.5f;

const uint32_t GOLD = Rgb(255, 206, 84);

}   // namespace

void DrawDisc(KitImage &image, float cx, float cy, float radius, bool black)
{
    Fill(image, Circle(cx + 1, cy + 1.5f, radius), Solid(0), 0.5f, 3);
    float lightX = cx - radius * 0.35f, lightY = cy - radius * 0.4f;
    if (black) {
        Fill(image, Circle(cx, cy, radius),
             RadialGradient(lightX, lightY, radius * 1.4f, Rgb(96, 98, 106), Rgb(8, 8, 10)));
        Fill(image, Circle(lightX, lightY, radius * 0.28f), Solid(0xFFFFFF), 0.28f, radius * 0.3f);
        Fill(image, Outline(Circle(cx, cy, radius - 0.5f), 0.5f), Solid(0), 0.8f);
    } else {
        Fill(image, Circle(cx, cy, radius),
             RadialGradient(lightX, lightY, radius * 1.5f, Rgb(255, 255, 252), Rgb(172, 172, 166)));
        Fill(image, Outline(Circle(cx, cy, radius - 0.5f), 0.5f), Solid(Rgb(112, 112, 106)), 0.8f);
    }
}

KitImage DrawStone(bool black)
{
    KitImage disc = MakeCanvas(SQUARE, SQUARE);
    DrawDisc(disc, STONE_CENTRE, STONE_CENTRE, STONE_RADIUS, black);
    // Edges and shadow blend into the felt and grid, as no key colour may show.
    KitImage stone = DrawPlainSquare();
    Composite(stone, disc, 0, 0);
    KeyOutUncovered(stone, disc);
    return stone;
}

KitImage DrawStarStone(bool black)
{
    KitImage stone = MakeCanvas(SQUARE, SQUARE);
    DrawDisc(stone, STONE_CENTRE, STONE_CENTRE, STONE_RADIUS, black);
    Fill(stone, Outline(Circle(STONE_CENTRE, STONE_CENTRE, STONE_RADIUS - 2.5f), 0.9f), Solid(GOLD), 0.9f);
    Shape star = Star(STONE_CENTRE, STONE_CENTRE + 0.5f, 11, 4.6f, 5);
    Fill(stone, Offset(star, 0.5f, 1), Solid(0), 0.5f, 2);
    Fill(stone, star, VerticalGradient(STONE_CENTRE - 11, Rgb(255, 236, 140), STONE_CENTRE + 9, Rgb(232, 150, 24)));
    Fill(stone, Outline(star, 0.5f), Solid(Rgb(120, 66, 0)), 0.9f);
    return stone;
}

KitImage DrawCursor(const KitImage &background)
{
    // Drawn over black's plate; white's is the same apart from its inside, which stays keyed.
    KitImage frame = MakeCanvas(SCREEN_W, SCREEN_H);
    float x = CURSOR_X + PLATE_INSET, y = CURSOR_BLACK_Y + PLATE_INSET;
    Shape plate = RoundRect(x, y, CURSOR_W - 2 * PLATE_INSET, CURSOR_H - 2 * PLATE_INSET, 8);
    Fill(frame, Outline(plate, 2.5f), Solid(GOLD), 0.45f, 4);
    Fill(frame, Outline(plate, 1.3f), Solid(GOLD));
    float middle = y + (CURSOR_H - 2 * PLATE_INSET) / 2.0f;
    Shape pointer =
        Polygon({ { CURSOR_X + 0.5f, middle - 9 }, { CURSOR_X + 13.0f, middle }, { CURSOR_X + 0.5f, middle + 9 } });
    Fill(frame, pointer, Solid(GOLD));
    Fill(frame, Outline(pointer, 0.5f), Solid(Rgb(110, 70, 10)), 0.8f);
    KitImage screen = background;
    Composite(screen, frame, 0, 0);
    KitImage cursor = Crop(screen, CURSOR_X, CURSOR_BLACK_Y, CURSOR_W, CURSOR_H);
    KeyOutUncovered(cursor, Crop(frame, CURSOR_X, CURSOR_BLACK_Y, CURSOR_W, CURSOR_H));
    return cursor;
}
