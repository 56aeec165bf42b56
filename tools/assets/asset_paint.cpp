// Drawing primitives for the generated images (see asset_paint.h).
#include "asset_paint.h"

#include <algorithm>
#include <cmath>
#include "text_raster.h"

namespace {

// Extracts the 8-bit channel at a shift: 16 for red, 8 for green, 0 for blue, and 24 for alpha in
// ARGB pixels.
int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

// Rounds to the nearest level and clamps, so 255.6 becomes 255 and -0.4 becomes 0.
int ClampLevel(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Multiply and xor-shift mixing of coordinates and seed. Equal inputs always give the same value,
// so the noise, and with it every image, repeats exactly across runs.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Cubic 3t²-2t³ runs from 0 to 1 with zero slope at both ends, so interpolated noise has no
// creases at cell borders.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Projects the point onto the segment and clamps t to keep the nearest point on the segment; a
// zero-length segment falls back to (x0, y0). For example, point (5, 3) against (0, 0)-(10, 0)
// gives t = 0.5 and distance 3.
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1)
{
    float dx = x1 - x0, dy = y1 - y0;
    float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / length2) : 0.0f;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}   // namespace

// The alpha byte is left 0. Arguments are not masked, so callers pass levels already within
// 0..255.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// t is clamped, so paints sampled beyond a gradient's ends keep the end colour. Mixing black and
// white at 0.5 gives 127.5, which rounds to 128 in each channel.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    t = Clamp01(t);
    auto mix = [&](int shift) { return ClampLevel(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t); };
    return Rgb(mix(16), mix(8), mix(0));
}

// For example, a factor of 1.2 turns 200 into 240 and 250 into 255 (clamped).
uint32_t Scale(uint32_t rgb, float factor)
{
    return Rgb(ClampLevel(Channel(rgb, 16) * factor), ClampLevel(Channel(rgb, 8) * factor),
               ClampLevel(Channel(rgb, 0) * factor));
}

Paint Solid(uint32_t rgb)
{
    return [rgb](float, float) { return rgb; };
}

// The colour is topRgb at y = top and bottomRgb at y = bottom, held beyond either end. bottom must
// differ from top.
Paint VerticalGradient(float top, uint32_t topRgb, float bottom, uint32_t bottomRgb)
{
    return [=](float, float y) { return Mix(topRgb, bottomRgb, (y - top) / (bottom - top)); };
}

Paint RadialGradient(float cx, float cy, float radius, uint32_t inner, uint32_t outer)
{
    return [=](float x, float y) { return Mix(inner, outer, std::hypot(x - cx, y - cy) / radius); };
}

// The distance is negative inside and zero on the rim. The box is the square that encloses the
// circle.
Shape Circle(float cx, float cy, float radius)
{
    return { [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, cx - radius, cy - radius,
             cx + radius, cy + radius };
}

// q is how far the point lies past a rectangle shrunk by radius. Positive parts give the Euclidean
// distance outside, the larger negative part gives the depth inside, and subtracting radius rounds
// the corners; radius 0 gives sharp ones. For example, a 10x10 box with radius 2 gives -5 at its
// centre.
Shape RoundRect(float x, float y, float w, float h, float radius)
{
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2 - radius, hy = h / 2 - radius;
    return { [=](float px, float py) {
                float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
                float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - radius;
            },
             x, y, x + w, y + h };
}

// |d| - halfWidth is negative within halfWidth of the edge on either side, giving a band
// 2*halfWidth wide centred on the edge.
Shape Outline(const Shape &shape, float halfWidth)
{
    auto inner = shape.distance;
    return { [=](float x, float y) { return std::fabs(inner(x, y)) - halfWidth; }, shape.left - halfWidth,
             shape.top - halfWidth, shape.right + halfWidth, shape.bottom + halfWidth };
}

// points must not be empty, since front() seeds the box.
Shape Polygon(const std::vector<std::pair<float, float>> &points)
{
    Shape shape;
    shape.left = shape.right = points.front().first;
    shape.top = shape.bottom = points.front().second;
    for (const auto &[x, y] : points) {
        shape.left = std::min(shape.left, x);
        shape.right = std::max(shape.right, x);
        shape.top = std::min(shape.top, y);
        shape.bottom = std::max(shape.bottom, y);
    }
    shape.distance = [points](float px, float py) {
        float nearest = 1e9f;
        bool inside = false;
        // j trails i, so each pass handles the edge from the previous vertex, and the first pass
        // closes the polygon from the last vertex to the first.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            auto [xi, yi] = points[i];
            auto [xj, yj] = points[j];
            nearest = std::min(nearest, SegmentDistance(px, py, xi, yi, xj, yj));
            // This is an even-odd ray cast to the right. The straddle test excludes horizontal
            // edges, so yj - yi is never zero here.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
    return shape;
}

// Corners alternate between the outer and inner radius, starting straight up; 5 points give 10
// corners 36 degrees apart.
Shape Star(float cx, float cy, float outer, float inner, int points)
{
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < points * 2; ++i) {
        float angle = float(M_PI) * i / points - float(M_PI) / 2;
        float r = i % 2 ? inner : outer;
        corners.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return Polygon(corners);
}

// Samples the original shape at the point moved back by the offset.
Shape Offset(const Shape &shape, float dx, float dy)
{
    auto inner = shape.distance;
    return { [=](float x, float y) { return inner(x - dx, y - dy); }, shape.left + dx, shape.top + dy, shape.right + dx,
             shape.bottom + dy };
}

// The maximum is negative only where both shapes are, which gives the right sign and edge. The box
// is the overlap of the two boxes.
Shape Intersect(const Shape &a, const Shape &b)
{
    auto da = a.distance, db = b.distance;
    return { [=](float x, float y) { return std::max(da(x, y), db(x, y)); }, std::max(a.left, b.left),
             std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom) };
}

KitImage MakeCanvas(int width, int height, uint32_t argb)
{
    KitImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, argb);
    return image;
}

// Straight-alpha source-over: out alpha = sa + da(1 - sa), and each colour is weighted by its
// alpha and divided by that. Coverage 0.5 over an opaque pixel gives alpha 1 and the colour
// halfway. Rejecting coverage <= 0 keeps oa above zero.
void BlendPixel(KitImage &image, int x, int y, uint32_t rgb, float coverage)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0) return;
    uint32_t &pixel = image.pixels[size_t(y) * image.width + x];
    float sa = Clamp01(coverage), da = (pixel >> 24) / 255.0f;
    float oa = sa + da * (1 - sa);
    auto channel = [&](int shift) {
        return ClampLevel((Channel(rgb, shift) * sa + Channel(pixel, shift) * da * (1 - sa)) / oa);
    };
    pixel = uint32_t(ClampLevel(oa * 255)) << 24 | Rgb(channel(16), channel(8), channel(0));
}

// Scans the box widened by softness and clipped to the image. Coverage is 0.5 - d/softness: with
// softness 1, a centre on the edge gets 0.5 and d = -0.25 gets 0.75. softness must not be zero.
void Fill(KitImage &image, const Shape &shape, const Paint &paint, float opacity, float softness)
{
    int x0 = std::max(0, int(std::floor(shape.left - softness)));
    int y0 = std::max(0, int(std::floor(shape.top - softness)));
    int x1 = std::min(image.width - 1, int(std::ceil(shape.right + softness)));
    int y1 = std::min(image.height - 1, int(std::ceil(shape.bottom + softness)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            float coverage = Clamp01(0.5f - shape.distance(cx, cy) / softness) * opacity;
            if (coverage > 0) BlendPixel(image, x, y, paint(cx, cy), coverage);
        }
    }
}

// Each source pixel's alpha becomes its coverage; pixels landing outside the target are dropped by
// BlendPixel.
void Composite(KitImage &target, const KitImage &source, int x, int y)
{
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            uint32_t pixel = source.pixels[size_t(sy) * source.width + sx];
            BlendPixel(target, x + sx, y + sy, pixel & 0xFFFFFF, (pixel >> 24) / 255.0f);
        }
    }
}

// Parts of the rectangle outside the source stay fully transparent.
KitImage Crop(const KitImage &image, int x, int y, int width, int height)
{
    KitImage part = MakeCanvas(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int sx = x + column, sy = y + row;
            if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height) {
                part.pixels[size_t(row) * width + column] = image.pixels[size_t(sy) * image.width + sx];
            }
        }
    }
    return part;
}

// Maps the 32-bit hash linearly onto -1..1.
float PixelNoise(int x, int y, uint32_t seed) { return Hash(uint32_t(x), uint32_t(y), seed) / 2147483647.5f - 1.0f; }

// Bilinear interpolation of lattice values spaced cell apart, with Smooth easing the weights.
float SmoothNoise(float x, float y, float cell, uint32_t seed)
{
    float gx = x / cell, gy = y / cell;
    int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    float tx = Smooth(gx - ix), ty = Smooth(gy - iy);
    float top = PixelNoise(ix, iy, seed) + (PixelNoise(ix + 1, iy, seed) - PixelNoise(ix, iy, seed)) * tx;
    float bottom =
        PixelNoise(ix, iy + 1, seed) + (PixelNoise(ix + 1, iy + 1, seed) - PixelNoise(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// The same delta goes to all three channels, shifting brightness without changing hue. Fully
// transparent pixels are skipped.
void AddGrain(KitImage &image, int x, int y, int width, int height, float levels, uint32_t seed)
{
    for (int py = std::max(0, y); py < std::min(image.height, y + height); ++py) {
        for (int px = std::max(0, x); px < std::min(image.width, x + width); ++px) {
            uint32_t &pixel = image.pixels[size_t(py) * image.width + px];
            if ((pixel >> 24) == 0) continue;
            float delta = levels * PixelNoise(px, py, seed);
            pixel = (pixel & 0xFF000000u) |
                    Rgb(ClampLevel(Channel(pixel, 16) + delta), ClampLevel(Channel(pixel, 8) + delta),
                        ClampLevel(Channel(pixel, 0) + delta));
        }
    }
}

// Bold adds 1 to the width because its second pass sits one pixel to the right. Vertical centring
// uses the line height, not the ink.
void DrawTextCentred(KitImage &image, float cx, float cy, uint32_t rgb, const std::string &utf8, int pixelSize,
                     bool bold, int opacity)
{
    int width = KitTextWidth(utf8, pixelSize) + (bold ? 1 : 0);
    int x = int(std::lround(cx - width / 2.0f));
    int y = int(std::lround(cy - KitLineHeight(pixelSize) / 2.0f));
    KitDrawText(image, x, y, rgb, utf8, pixelSize, opacity);
    if (bold) KitDrawText(image, x + 1, y, rgb, utf8, pixelSize, opacity);
}

void DrawTextShadowed(KitImage &image, float cx, float cy, uint32_t rgb, const std::string &utf8, int pixelSize,
                      bool bold)
{
    // The shadow goes first, one pixel down and right at opacity 150, so the text covers it.
    DrawTextCentred(image, cx + 1, cy + 1, 0x000000, utf8, pixelSize, bold, 150);
    DrawTextCentred(image, cx, cy, rgb, utf8, pixelSize, bold);
}

void AvoidKeyColour(KitImage &image)
{
    for (uint32_t &pixel : image.pixels) {
        // The replacement differs from the key only by one red level. Fully transparent pixels are
        // left alone, so keyed pixels from KeyOutUncovered keep the key.
        if ((pixel >> 24) != 0 && (pixel & 0xFFFFFF) == KEY_RGB) pixel = (pixel & 0xFF000000u) | Rgb(101, 100, 0);
    }
}

// mask must have at least image's pixel count, indexed the same way, as callers ensure by cropping
// both with one rectangle. Any nonzero mask alpha makes the pixel fully opaque.
void KeyOutUncovered(KitImage &image, const KitImage &mask)
{
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if ((mask.pixels[i] >> 24) == 0) {
            image.pixels[i] = KEY_RGB;
        } else {
            image.pixels[i] |= 0xFF000000u;
        }
    }
    AvoidKeyColour(image);
}
