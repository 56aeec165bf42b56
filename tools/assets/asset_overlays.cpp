// The overlays: the button in its redo and unavailable states, cut from the
// same drawing as the background so that they replace it exactly, and the
// thinking and pass notices drawn over the board.
#include "asset_images.h"
#include "asset_layout.h"
#include "asset_paint.h"

namespace {

KitImage ButtonOverlay(ButtonLook look, int x, int y, int width, int height)
{
    KitImage button = MakeCanvas(SCREEN_W, SCREEN_H);
    DrawButton(button, look);
    KitImage screen = DrawBackdrop();
    Composite(screen, button, 0, 0);
    // The face's square corners too, so that the overlay owns the whole click area.
    Fill(button, RoundRect(BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H, 0), Solid(0), 0.01f);
    KitImage overlay = Crop(screen, x, y, width, height);
    KeyOutUncovered(overlay, Crop(button, x, y, width, height));
    return overlay;
}

struct NoticeStyle {
    int width, height;
    float radius;
    uint32_t top, bottom, border;
    float borderHalfWidth;
    const char *text;
    int textSize;
    bool opaque;   // drawn with the key off: every pixel shows, so none may be clear
};

// A rounded plate with an inner border line and bold lettering at its centre.
KitImage Notice(const NoticeStyle &style)
{
    KitImage image = MakeCanvas(style.width, style.height);
    float w = float(style.width), h = float(style.height);
    if (style.opaque) Fill(image, RoundRect(0, 0, w, h, 0), Solid(style.border));
    Fill(image, RoundRect(1, 1, w - 2, h - 2, style.radius), VerticalGradient(0, style.top, h, style.bottom));
    float inset = 2.5f + style.borderHalfWidth;
    Fill(
        image,
        Outline(RoundRect(inset, inset, w - 2 * inset, h - 2 * inset, style.radius - inset + 1), style.borderHalfWidth),
        Solid(style.border));
    DrawTextShadowed(image, w / 2, h / 2, Rgb(255, 255, 255), style.text, style.textSize, true);
    AvoidKeyColour(image);
    return image;
}

}   // namespace

KitImage DrawRedoButton() { return ButtonOverlay(ButtonLook::Redo, REDO_X, REDO_Y, REDO_W, REDO_H); }

KitImage DrawDisabledButton()
{
    return ButtonOverlay(ButtonLook::Disabled, DISABLED_X, DISABLED_Y, DISABLED_W, DISABLED_H);
}

KitImage DrawThinking()
{
    return Notice({ THINKING_W, THINKING_H, 12, Rgb(20, 28, 44), Rgb(6, 10, 18), Rgb(150, 200, 255), 1.0f, "AI思考中",
                    22, false });
}

KitImage DrawPass()
{
    return Notice(
        { PASS_W, PASS_H, 10, Rgb(214, 52, 46), Rgb(122, 18, 22), Rgb(248, 206, 96), 1.1f, "PASS", 30, true });
}
