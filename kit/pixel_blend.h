// Pixel arithmetic shared by the frame and the text rasteriser: 0xAARRGGBB "over" blending.
#pragma once
#include <cstdint>

// Puts colour rgb (0xRRGGBB) over dst with coverage alpha (0..255).
inline void BlendPixel(uint32_t &dst, uint32_t rgb, int alpha)
{
    if (alpha <= 0) return;
    if (alpha >= 255) {
        dst = 0xFF000000u | (rgb & 0xFFFFFFu);
        return;
    }
    const uint32_t a = uint32_t(alpha);
    const uint32_t dstA = dst >> 24;
    if (dstA == 255) {
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
            out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
        dst = out;
        return;
    }
    // Translucent target (tool images): full Porter-Duff over.
    const uint32_t keep = dstA * (255 - a);    // scaled by 255
    const uint32_t outA255 = a * 255 + keep;   // out alpha scaled by 255
    uint32_t out = ((outA255 + 127) / 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a * 255 + d * keep + outA255 / 2) / outA255) << shift;
    }
    dst = out;
}
