// Text in the kit's Japanese font (found through fontconfig), drawn into an image.
#pragma once
#include <cstdint>
#include <string>
#include "image_codec.h"

// Draws UTF-8 text with its top-left corner at (x, y), antialiased, in colour
// 0xRRGGBB at the given opacity (0..255); "\n" starts a new line.
void KitDrawText(KitImage &target, int x, int y, uint32_t rgb, const std::string &utf8, int pixelSize = 16,
                 int opacity = 255);
int KitTextWidth(const std::string &utf8, int pixelSize = 16);   // widest line, pixels
int KitLineHeight(int pixelSize = 16);
bool KitFontAvailable();   // false when no font was found
