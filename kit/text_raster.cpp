// Text in a Japanese font through FreeType: the font is found once through
// fontconfig (IPAGothic preferred) and its face kept for the whole run.
#include "text_raster.h"

#include "pixel_blend.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <mutex>

// Under LeakSanitizer: what fontconfig and the window system behind the kit
// keep for the life of the process is not a leak of ours. It sits here
// because every program of the kit links this file. Unused in other builds.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\n"
           "leak:libasound\nleak:libGLX\nleak:libEGL\nleak:_dri.so\nleak:libLLVM\n";
}

namespace {

// Guards fontSearched, library, face and the face's current pixel size; every public function
// holds it across Face and glyph loading, because FT_Set_Pixel_Sizes and FT_Load_Char change state
// that all callers share.
std::mutex fontMutex;
// Set before the search runs, so a failed search is never repeated; face then stays null and every
// later call returns at once.
bool fontSearched = false;
FT_Library library = nullptr;
FT_Face face = nullptr;

bool CoversJapanese(FcPattern *font)
{
    FcCharSet *chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    // Both a kana and a kanji must be present, so a font with kana alone is passed over.
    return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x601D);   // あ 思
}

std::string FindJapaneseFontFile()
{
    std::string file;
    if (!FcInit()) return file;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("IPAGothic:lang=ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The set is ordered by closeness to the pattern, and the loop stops at the first font that
    // covers both characters and names a file.
    FcFontSet *fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont && file.empty(); ++i) {
        FcChar8 *path = nullptr;
        if (CoversJapanese(fonts->fonts[i]) && FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char *>(path);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcPatternDestroy(pattern);
    return file;
}

// Called with fontMutex held.
FT_Face Face(int pixelSize)
{
    if (!fontSearched) {
        fontSearched = true;
        const std::string file = FindJapaneseFontFile();
        if (file.empty()) {
            std::fprintf(stderr, "kit: no Japanese font found through fontconfig; texts stay undrawn\n");
        } else if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            std::fprintf(stderr, "kit: cannot open the font %s\n", file.c_str());
            face = nullptr;
        }
    }
    // Set again on every call because callers may ask for different sizes; a size of zero or less
    // falls back to 16.
    if (face) FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize > 0 ? pixelSize : 16));
    return face;
}

// UTF-8 to code points; a malformed byte gives U+FFFD and the decoder moves on by one.
uint32_t NextCodePoint(const std::string &s, size_t &i)
{
    const uint8_t c = uint8_t(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's top bits give the continuation count: 110xxxxx gives 1, 1110xxxx gives 2,
    // 11110xxx gives 3; a stray continuation byte or anything above gives -1. Example: 0xE3 >> 4
    // is 14, so 2 more bytes follow.
    const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut short by the end of the string also yields U+FFFD.
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
    // bytes.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t t = uint8_t(s[i + size_t(k)]);
        if ((t & 0xC0) != 0x80) {
            // Only one byte is skipped, so each following continuation byte then decodes to U+FFFD
            // on its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

int LineHeightOf(FT_Face f, int pixelSize)
{
    // FreeType metrics are 26.6 fixed point; adding 63 and shifting by 6 rounds up, so 1216 gives
    // 19 pixels.
    const int metric = int((f->size->metrics.height + 63) >> 6);
    return metric > pixelSize + 2 ? metric : pixelSize + 2;
}

}   // namespace

void KitDrawText(KitImage &target, int x, int y, uint32_t rgb, const std::string &utf8, int pixelSize, int opacity)
{
    std::lock_guard<std::mutex> lock(fontMutex);
    FT_Face f = Face(pixelSize);
    if (!f) return;
    const int ascender = int((f->size->metrics.ascender + 63) >> 6);
    const int lineHeight = LineHeightOf(f, pixelSize);
    int baseline = y + ascender;
    // The pen stays in 26.6 units, so fractional advances add up without rounding at each glyph.
    FT_Pos pen = FT_Pos(x) * 64;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            baseline += lineHeight;
            pen = FT_Pos(x) * 64;
            continue;
        }
        // A glyph that cannot be loaded is skipped and does not move the pen.
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap &bm = g->bitmap;
        const int left = int(pen >> 6) + g->bitmap_left;
        const int top = baseline - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int ty = top + int(row);
            // Clipping is per pixel, so text partly off the image still draws its visible part.
            if (ty < 0 || ty >= target.height) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                const int tx = left + int(col);
                if (tx < 0 || tx >= target.width) continue;
                int coverage;
                // Monochrome bitmaps hold eight pixels per byte, high bit first: column 10 reads
                // byte 1, shifted by 5.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    coverage = (bm.buffer[row * bm.pitch + col / 8] >> (7 - col % 8)) & 1 ? 255 : 0;
                else coverage = bm.buffer[row * bm.pitch + col];
                // Coverage is scaled by opacity and rounded: coverage 255 at opacity 128 gives
                // 128.
                BlendPixel(target.pixels[size_t(ty) * size_t(target.width) + size_t(tx)], rgb,
                           (coverage * opacity + 127) / 255);
            }
        }
        pen += g->advance.x;
    }
}

int KitTextWidth(const std::string &utf8, int pixelSize)
{
    std::lock_guard<std::mutex> lock(fontMutex);
    FT_Face f = Face(pixelSize);
    if (!f) return 0;
    FT_Pos line = 0, widest = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n') {
            line = 0;
            continue;
        }
        if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT) == 0) line += f->glyph->advance.x;
        // Checked after every character, so the widest line counts even if a newline follows it.
        if (line > widest) widest = line;
    }
    return int((widest + 63) >> 6);
}

int KitLineHeight(int pixelSize)
{
    std::lock_guard<std::mutex> lock(fontMutex);
    FT_Face f = Face(pixelSize);
    // With no font, the height matches the smallest one LineHeightOf can give.
    return f ? LineHeightOf(f, pixelSize) : pixelSize + 2;
}

bool KitFontAvailable()
{
    std::lock_guard<std::mutex> lock(fontMutex);
    // The first call runs the one-time font search.
    return Face(16) != nullptr;
}
