// make_assets <run-folder>: draws and synthesises the game's images and
// sounds into the run folder, so that no binary asset is kept by hand.
#include <cstdio>
#include <string>
#include "asset_files.h"
#include "text_raster.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <run-folder>\n");
        return 2;
    }
    // Without the font the labels would silently vanish from the pictures.
    if (!KitFontAvailable()) {
        std::fprintf(stderr, "make_assets: no font found through fontconfig\n");
        return 1;
    }
    std::string error;
    if (!WriteAllAssets(argv[1], error)) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
