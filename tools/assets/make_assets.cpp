// make_assets <run-folder>: draws and synthesises the game's images and
// sounds into the run folder, so that no binary asset is kept by hand.
#include <cstdio>
#include <string>
#include "asset_files.h"
#include "command_line.h"
#include "text_raster.h"

int main(int argc, char **argv)
{
    std::string runFolder;
    CommandLine line("make_assets",
                     "usage: make_assets RUN_FOLDER\n\n"
                     "Draws the game's images and synthesises its sounds into RUN_FOLDER\n"
                     "(its 画像/ and sound/ folders); the build runs it into build/run/.\n");
    line.Argument("RUN_FOLDER", runFolder);
    line.Parse(argc, argv);
    // Without the font the labels would silently vanish from the pictures.
    if (!KitFontAvailable()) {
        std::fprintf(stderr, "make_assets: no font found through fontconfig\n");
        return 1;
    }
    std::string error;
    if (!WriteAllAssets(runFolder, error)) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
