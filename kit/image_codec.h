// Image files: PNG through libpng, uncompressed BMP; shared by both back ends and the tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KitImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB, rows top to bottom
};

// PNG or BMP by content; false if unreadable, not a regular file, or more
// than 16384 pixels a side.
bool KitDecodeImage(const std::string &path, KitImage &out);
bool KitWritePng(const std::string &path, const KitImage &image);
bool KitWriteBmp(const std::string &path, const KitImage &image);   // 24-bit, alpha dropped
