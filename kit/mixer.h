// The sound mixer shared by both back ends: decoded sounds, each with a fixed
// number of voices, mixed into 16-bit stereo at MIXER_RATE. Thread-safe: the
// window back end pulls from its audio thread.
#pragma once
#include <cstdint>

#include "sound_codec.h"

constexpr int MIXER_RATE = 44100;

int MixerAddSound(const KitPcm &pcm, int voiceCount);   // a handle >= 0
bool MixerPlay(int handle);                             // from the start; all voices busy: the oldest restarts
void MixerMix(int16_t *out, int frames);                // interleaved stereo: the sum of the playing voices
void MixerStopAll();
void MixerReset();   // forgets every sound
