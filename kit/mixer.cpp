// The sound mixer: sounds converted once to stereo at MIXER_RATE, voices that
// step through them, and a clamped sum of the voices for the device.
#include "mixer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct MixerSound {
    std::vector<int16_t> stereo;   // interleaved, MIXER_RATE
    std::vector<int> voicePos;     // frame position of each voice, -1 when idle
};

std::mutex mixerMutex;
std::vector<MixerSound> sounds;

// Linear interpolation between source frames; mono goes to both channels.
std::vector<int16_t> ToMixerFormat(const KitPcm &pcm)
{
    std::vector<int16_t> out;
    const int frames = pcm.Frames();
    if (frames == 0 || pcm.rate <= 0) return out;
    const int ch = pcm.channels;
    auto sample = [&](int frame, int channel) {
        return int(pcm.samples[size_t(frame) * size_t(ch) + size_t(ch > 1 ? channel : 0)]);
    };
    const int64_t outFrames = int64_t(frames) * MIXER_RATE / pcm.rate;
    out.reserve(size_t(outFrames) * 2);
    for (int64_t i = 0; i < outFrames; ++i) {
        const int64_t pos = i * pcm.rate;   // source position scaled by MIXER_RATE
        const int f0 = int(pos / MIXER_RATE);
        const int f1 = std::min(f0 + 1, frames - 1);
        const int64_t frac = pos % MIXER_RATE;
        for (int c = 0; c < 2; ++c)
            out.push_back(int16_t(sample(f0, c) + (sample(f1, c) - sample(f0, c)) * frac / MIXER_RATE));
    }
    return out;
}

}   // namespace

int MixerAddSound(const KitPcm &pcm, int voiceCount)
{
    MixerSound sound;
    sound.stereo = ToMixerFormat(pcm);
    sound.voicePos.assign(size_t(std::max(voiceCount, 1)), -1);
    std::lock_guard<std::mutex> lock(mixerMutex);
    sounds.push_back(std::move(sound));
    return int(sounds.size()) - 1;
}

bool MixerPlay(int handle)
{
    std::lock_guard<std::mutex> lock(mixerMutex);
    if (handle < 0 || handle >= int(sounds.size())) return false;
    std::vector<int> &voices = sounds[size_t(handle)].voicePos;
    auto idle = std::find(voices.begin(), voices.end(), -1);
    // The voice furthest along is the one started longest ago.
    if (idle == voices.end()) idle = std::max_element(voices.begin(), voices.end());
    *idle = 0;
    return true;
}

void MixerMix(int16_t *out, int frames)
{
    std::vector<int32_t> sum(size_t(frames) * 2, 0);
    {
        std::lock_guard<std::mutex> lock(mixerMutex);
        for (MixerSound &sound : sounds) {
            const int length = int(sound.stereo.size() / 2);
            for (int &pos : sound.voicePos) {
                if (pos < 0) continue;
                const int n = std::min(frames, length - pos);
                for (int i = 0; i < n * 2; ++i) sum[size_t(i)] += sound.stereo[size_t(pos) * 2 + size_t(i)];
                pos += n;
                if (pos >= length) pos = -1;
            }
        }
    }
    for (size_t i = 0; i < sum.size(); ++i) out[i] = int16_t(std::clamp(sum[i], -32768, 32767));
}

void MixerStopAll()
{
    std::lock_guard<std::mutex> lock(mixerMutex);
    for (MixerSound &sound : sounds) std::fill(sound.voicePos.begin(), sound.voicePos.end(), -1);
}

void MixerReset()
{
    std::lock_guard<std::mutex> lock(mixerMutex);
    sounds.clear();
}
