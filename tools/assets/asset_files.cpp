// The game's image and sound files: which picture or cue goes to which path,
// in which format.
#include "asset_files.h"

#include <filesystem>
#include <system_error>
#include <vector>
#include "asset_images.h"
#include "asset_ogg.h"
#include "asset_sound.h"

namespace {

// WriteImage picks the encoder from the extension alone: ".bmp" goes to KitWriteBmp and every
// other extension, including the ".png" names below, goes to KitWritePng. The comparison is
// case-sensitive, so ".BMP" would be written as PNG. On failure it stores the path in error and
// returns false.
bool WriteImage(const std::filesystem::path &path, const KitImage &image, std::string &error)
{
    std::string name = path.string();
    bool bmp = path.extension() == ".bmp";
    if (bmp ? KitWriteBmp(name, image) : KitWritePng(name, image)) return true;
    error = "cannot write " + name;
    return false;
}

bool WriteSound(const std::filesystem::path &path, const std::vector<float> &samples, std::string &error)
{
    // Sounds are encoded as mono at SOUND_RATE with WriteOggVorbis's default quality.
    if (WriteOggVorbis(path.string(), samples, SOUND_RATE)) return true;
    error = "cannot write " + path.string();
    return false;
}

}   // namespace

bool WriteAllAssets(const std::string &runFolder, std::string &error)
{
    const std::filesystem::path images = std::filesystem::path(runFolder) / "画像";
    const std::filesystem::path sounds = std::filesystem::path(runFolder) / "sound";
    // Both directory calls report through code instead of throwing. If a folder is missing, the
    // first write into it fails, and error then names that file.
    std::error_code code;
    std::filesystem::create_directories(images, code);
    std::filesystem::create_directories(sounds, code);

    // The background is drawn once and shared with DrawCursor and DrawMessageOff, so the pixels
    // they cut from it match the written background exactly. The && chain stops at the first
    // failed write, so later files are not written and error names the file that failed.
    KitImage background = DrawBackground();
    return WriteImage(images / "オセロ背景.png", background, error) &&
           WriteImage(images / "オセロ黒石.bmp", DrawStone(true), error) &&
           WriteImage(images / "オセロ白石.bmp", DrawStone(false), error) &&
           WriteImage(images / "オセロ黒星.png", DrawStarStone(true), error) &&
           WriteImage(images / "オセロ白星.png", DrawStarStone(false), error) &&
           WriteImage(images / "afterpass.png", DrawRedoButton(), error) &&
           WriteImage(images / "AI思考中.png", DrawThinking(), error) &&
           WriteImage(images / "パス禁止.png", DrawDisabledButton(), error) &&
           WriteImage(images / "カーソル.bmp", DrawCursor(background), error) &&
           WriteImage(images / "メッセージOFF.png", DrawMessageOff(background), error) &&
           WriteImage(images / "PASS.png", DrawPass(), error) &&
           WriteSound(sounds / "seput.ogg", SynthesisePut(), error) &&
           WriteSound(sounds / "modosu.ogg", SynthesiseTakeBack(), error) &&
           WriteSound(sounds / "yarinaosu.ogg", SynthesiseRedo(), error);
}
