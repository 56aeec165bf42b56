// Sound files: Ogg Vorbis decoded into memory through libvorbisfile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KitPcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;   // interleaved
    int Frames() const { return channels ? int(samples.size()) / channels : 0; }
};

bool KitDecodeOgg(const std::string &path, KitPcm &out);   // false if unreadable
