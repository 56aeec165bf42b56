// Drawing primitives for the generated images: colours, antialiased shapes
// given as signed distances, gradients, noise, text and colour-key handling,
// all on KitImage canvases (0xAARRGGBB, straight alpha).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "image_codec.h"

constexpr uint32_t KEY_RGB = 0x646400;   // RGB(100, 100, 0): never drawn by the game

uint32_t Rgb(int r, int g, int b);
uint32_t Mix(uint32_t a, uint32_t b, float t);   // rgb from a (t 0) to b (t 1)
uint32_t Scale(uint32_t rgb, float factor);      // brighter above 1, darker below

// A paint gives the colour at a pixel centre.
using Paint = std::function<uint32_t(float x, float y)>;
Paint Solid(uint32_t rgb);
Paint VerticalGradient(float top, uint32_t topRgb, float bottom, uint32_t bottomRgb);
Paint RadialGradient(float cx, float cy, float radius, uint32_t inner, uint32_t outer);

// A shape is a signed distance (negative inside) with a bounding box, so
// that edges come out antialiased and fills touch only the pixels they need.
struct Shape {
    std::function<float(float x, float y)> distance;
    float left = 0, top = 0, right = 0, bottom = 0;
};
Shape Circle(float cx, float cy, float radius);
Shape RoundRect(float x, float y, float w, float h, float radius);
Shape Outline(const Shape &shape, float halfWidth);   // band along the edge
Shape Polygon(const std::vector<std::pair<float, float>> &points);
Shape Star(float cx, float cy, float outer, float inner, int points);
Shape Offset(const Shape &shape, float dx, float dy);
Shape Intersect(const Shape &a, const Shape &b);

KitImage MakeCanvas(int width, int height, uint32_t argb = 0);
void BlendPixel(KitImage &image, int x, int y, uint32_t rgb, float coverage);
// softness > 1 widens the edge, for shadows and glows.
void Fill(KitImage &image, const Shape &shape, const Paint &paint, float opacity = 1.0f, float softness = 1.0f);
void Composite(KitImage &target, const KitImage &source, int x, int y);   // source over target
KitImage Crop(const KitImage &image, int x, int y, int width, int height);

// Deterministic noise in -1..1: per pixel, and smooth at a given cell size.
float PixelNoise(int x, int y, uint32_t seed);
float SmoothNoise(float x, float y, float cell, uint32_t seed);
// Adds noise of the given strength (in colour levels) to the opaque pixels of a region.
void AddGrain(KitImage &image, int x, int y, int width, int height, float levels, uint32_t seed);

// Text centred on (cx, cy); bold draws it twice a pixel apart.
void DrawTextCentred(KitImage &image, float cx, float cy, uint32_t rgb, const std::string &utf8, int pixelSize,
                     bool bold = false, int opacity = 255);
// Text with a soft dark shadow below right, for labels on busy backgrounds.
void DrawTextShadowed(KitImage &image, float cx, float cy, uint32_t rgb, const std::string &utf8, int pixelSize,
                      bool bold = false);

// Moves opaque pixels that happen to hit the key colour one level off it.
void AvoidKeyColour(KitImage &image);
// Makes the pixels that the mask leaves transparent the key colour, fully
// transparent, so both colour-keyed and alpha drawing skip them; the rest opaque.
void KeyOutUncovered(KitImage &image, const KitImage &mask);
