// Ogg Vorbis writing through libvorbisenc.
#pragma once
#include <string>
#include <vector>

// Mono samples in -1..1; a fixed stream serial keeps the file the same on every run.
bool WriteOggVorbis(const std::string &path, const std::vector<float> &samples, int rate, float quality = 0.4f);
