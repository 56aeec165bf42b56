// Image files: PNG read and written through libpng's simplified API, and
// uncompressed BMP (1, 4, 8, 24 and 32 bits a pixel) read and written by hand.
#include "image_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "kit.h"

namespace {

// Past this many pixels a side an image is refused before anything is
// allocated for it: a header of a few bytes can claim terabytes.
constexpr uint32_t MAX_IMAGE_SIDE = 16384;

bool SidesAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE;
}

// True when `length` bytes from `at` lie within `size`, without overflow.
bool Within(size_t at, size_t length, size_t size) { return at <= size && length <= size - at; }

// A FIFO or a device in an image's place is no image, and is not waited on.
bool ReadFileBytes(const std::string &path, std::vector<uint8_t> &bytes)
{
    std::FILE *file = OpenRegularFile(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

uint32_t ReadLe(const std::vector<uint8_t> &b, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

void WriteLe(std::vector<uint8_t> &b, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Frees libpng's state on every way out, a failed allocation included; a
// second free after png_image_finish_read does nothing.
struct PngReading {
    png_image image;
    PngReading()
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngReading() { png_image_free(&image); }
    PngReading(const PngReading &) = delete;
    PngReading &operator=(const PngReading &) = delete;
};

// The BGRA byte order of PNG_FORMAT_BGRA is 0xAARRGGBB in a little-endian word.
bool DecodePng(const std::vector<uint8_t> &bytes, KitImage &out)
{
    PngReading reading;
    png_image &image = reading.image;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!SidesAllowed(image.width, image.height)) return false;
    image.format = PNG_FORMAT_BGRA;
    KitImage decoded;
    decoded.width = int(image.width);
    decoded.height = int(image.height);
    decoded.pixels.resize(size_t(image.width) * size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) return false;
    out = std::move(decoded);
    return true;
}

bool DecodeBmp(const std::vector<uint8_t> &b, KitImage &out)
{
    if (b.size() < 26) return false;
    const uint32_t dataOffset = ReadLe(b, 10, 4);
    const uint32_t headerSize = ReadLe(b, 14, 4);
    int64_t width, height;
    int bits;
    uint32_t compression = 0, paletteCount = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12) {   // OS/2 core header
        width = int16_t(ReadLe(b, 18, 2));
        height = int16_t(ReadLe(b, 20, 2));
        bits = int(ReadLe(b, 24, 2));
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && b.size() >= 14 + 40) {
        width = int32_t(ReadLe(b, 18, 4));
        height = int32_t(ReadLe(b, 22, 4));
        bits = int(ReadLe(b, 28, 2));
        compression = ReadLe(b, 30, 4);
        paletteCount = ReadLe(b, 46, 4);
    } else {
        return false;
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (!SidesAllowed(width, height)) return false;
    // Only uncompressed data; 32-bit bitfields in the usual order count as such.
    if (!(compression == 0 || (compression == 3 && bits == 32))) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        if (paletteCount == 0 || paletteCount > (1u << bits)) paletteCount = 1u << bits;
        if (!Within(14, headerSize, b.size())) return false;
        const size_t at = 14 + size_t(headerSize);
        if (!Within(at, size_t(paletteCount) * paletteEntrySize, b.size())) return false;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const size_t e = at + size_t(i) * paletteEntrySize;
            palette.push_back(0xFF000000u | (uint32_t(b[e + 2]) << 16) | (uint32_t(b[e + 1]) << 8) | b[e]);
        }
    }
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    if (!Within(dataOffset, stride * size_t(height), b.size())) return false;

    KitImage decoded;
    decoded.width = int(width);
    decoded.height = int(height);
    decoded.pixels.resize(size_t(width) * size_t(height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t *src = b.data() + dataOffset + stride * size_t(row);
        const int64_t y = topDown ? row : height - 1 - row;
        uint32_t *dst = decoded.pixels.data() + size_t(y) * size_t(width);
        for (int64_t x = 0; x < width; ++x) {
            if (bits == 24 || bits == 32) {
                const uint8_t *p = src + x * (bits / 8);
                dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                const size_t bit = size_t(x) * bits;
                const uint32_t index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                dst[x] = index < palette.size() ? palette[index] : 0xFF000000u;
            }
        }
    }
    out = std::move(decoded);
    return true;
}

}   // namespace

bool KitDecodeImage(const std::string &path, KitImage &out)
{
    // An image within the bound can still be more than the memory holds;
    // that is an image not shown, as one that cannot be read.
    try {
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(path, bytes)) return false;
        static const uint8_t PNG_SIGNATURE[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) return DecodePng(bytes, out);
        if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, out);
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool KitWritePng(const std::string &path, const KitImage &image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_BGRA;
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
    png_image_free(&png);
    return ok != 0;
}

bool KitWriteBmp(const std::string &path, const KitImage &image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return false;
    const uint32_t stride = (uint32_t(image.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * uint32_t(image.height);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    WriteLe(b, 54 + dataSize, 4);
    WriteLe(b, 0, 4);
    WriteLe(b, 54, 4);
    WriteLe(b, 40, 4);
    WriteLe(b, uint32_t(image.width), 4);
    WriteLe(b, uint32_t(image.height), 4);   // bottom-up
    WriteLe(b, 1, 2);
    WriteLe(b, 24, 2);
    WriteLe(b, 0, 4);
    WriteLe(b, dataSize, 4);
    WriteLe(b, 2835, 4);   // 72 dpi
    WriteLe(b, 2835, 4);
    WriteLe(b, 0, 4);
    WriteLe(b, 0, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        const uint32_t *row = image.pixels.data() + size_t(y) * size_t(image.width);
        for (int x = 0; x < image.width; ++x) {
            b.push_back(uint8_t(row[x]));
            b.push_back(uint8_t(row[x] >> 8));
            b.push_back(uint8_t(row[x] >> 16));
        }
        for (uint32_t pad = uint32_t(image.width) * 3; pad < stride; ++pad) b.push_back(0);
    }
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), file) == b.size();
    return std::fclose(file) == 0 && ok;
}
