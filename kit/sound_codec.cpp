// Sound files: Ogg Vorbis decoded whole into memory through libvorbisfile.
#include "sound_codec.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "kit.h"

bool KitDecodeOgg(const std::string &path, KitPcm &out)
{
    // A FIFO or a device in a sound's place is no sound, and is not waited on.
    std::FILE *stream = OpenRegularFile(path.c_str(), "rb");
    if (!stream) return false;
    OggVorbis_File file;
    if (ov_open(stream, &file, nullptr, 0) != 0) {   // the stream is ours until it is opened
        std::fclose(stream);
        return false;
    }
    const vorbis_info *info = ov_info(&file, -1);
    if (!info || info->channels <= 0) {
        ov_clear(&file);
        return false;
    }
    KitPcm pcm;
    pcm.rate = int(info->rate);
    pcm.channels = info->channels;
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, 0 /* little endian */, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE) continue;   // a gap in the stream; go on after it
            ov_clear(&file);
            return false;
        }
        const int16_t *samples = reinterpret_cast<const int16_t *>(buffer);
        pcm.samples.insert(pcm.samples.end(), samples, samples + got / 2);
    }
    ov_clear(&file);
    pcm.samples.resize(size_t(pcm.Frames()) * size_t(pcm.channels));
    out = std::move(pcm);
    return true;
}
