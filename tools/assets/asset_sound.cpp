// Synthesis of the sound cues: damped resonances for the click, and a
// mallet-like tone for the take-back and redo notes.
#include "asset_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float TWO_PI = 6.28318530718f;

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * SOUND_RATE), 0.0f); }

// A soft mallet: quick attack, exponential decay, a faint overtone for body.
void AddNote(std::vector<float> &out, float start, float frequency, float decay, float level)
{
    size_t first = size_t(start * SOUND_RATE);
    for (size_t i = first; i < out.size(); ++i) {
        float t = float(i - first) / SOUND_RATE;
        float attack = std::min(1.0f, t / 0.004f);
        float body = std::sin(TWO_PI * frequency * t) +
                     0.12f * std::exp(-t / (decay * 0.3f)) * std::sin(TWO_PI * 3 * frequency * t);
        out[i] += level * attack * std::exp(-t / decay) * body;
    }
}

// Scales to the peak and fades the last milliseconds, so no cue ends in a step.
std::vector<float> Finish(std::vector<float> samples, float peak)
{
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    size_t fade = size_t(0.006f * SOUND_RATE);
    for (size_t i = 0; i < samples.size(); ++i) {
        size_t left = samples.size() - 1 - i;
        float tail = left < fade ? float(left) / fade : 1.0f;
        samples[i] *= peak / loudest * tail;
    }
    return samples;
}

std::vector<float> TwoNotes(float first, float second)
{
    std::vector<float> out = Silence(0.40f);
    AddNote(out, 0.0f, first, 0.07f, 1.0f);
    AddNote(out, 0.13f, second, 0.09f, 1.0f);
    return Finish(out, 0.6f);
}

}   // namespace

std::vector<float> SynthesisePut()
{
    struct Mode {
        float frequency, level, decay;
    };
    static const Mode MODES[] = {
        { 2150, 0.60f, 0.018f }, { 3400, 0.30f, 0.009f }, { 1150, 0.45f, 0.030f }, { 260, 0.35f, 0.022f }
    };
    std::vector<float> out = Silence(0.14f);
    uint32_t noise = 12345;
    float smoothed = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SOUND_RATE;
        float attack = std::min(1.0f, t / 0.0003f);
        float ring = 0;
        for (const Mode &mode : MODES)
            ring += mode.level * std::exp(-t / mode.decay) * std::sin(TWO_PI * mode.frequency * t);
        noise = noise * 1664525u + 1013904223u;
        smoothed += 0.35f * ((noise >> 8) / 8388608.0f - 1.0f - smoothed);
        out[i] = attack * (ring + 0.8f * std::exp(-t / 0.0015f) * smoothed);
    }
    return Finish(out, 0.8f);
}

std::vector<float> SynthesiseTakeBack() { return TwoNotes(784.0f, 523.25f); }

std::vector<float> SynthesiseRedo() { return TwoNotes(523.25f, 784.0f); }
