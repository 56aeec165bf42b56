// The kit's sounds on the scripted back end: Ogg Vorbis files made by the
// test with libvorbisenc decode to their length, and the mixer's output
// shows plays that overlap, the voice limit, resampling and silence.
#include <gtest/gtest.h>

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "kit.h"
#include "kit_script.h"
#include "kit_test_files.h"
#include "sound_codec.h"

namespace {

// A tone of `frames` frames written as Ogg Vorbis; false if the encoder refuses.
bool WriteTone(const std::string &path, int rate, int channels, int frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // A rate or channel count the encoder refuses gives false before any file is made.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    auto writePage = [&](const ogg_page &page) {
        std::fwrite(page.header, 1, size_t(page.header_len), file);
        std::fwrite(page.body, 1, size_t(page.body_len), file);
    };
    ogg_packet header, commentHeader, codeHeader;
    // The three header packets are flushed onto pages of their own ahead of any audio, as Vorbis
    // decoders expect.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    // Drains every block the analysis has ready; pageout gives only full pages, so the rest waits
    // for the final flush.
    auto encodeWritten = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(page);
            }
        }
    };
    // 10001 frames go in as nine chunks of 1024 and one of 785.
    const int chunk = 1024;
    for (int done = 0; done < frames; done += chunk) {
        const int n = std::min(chunk, frames - done);
        float **buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = 0.5f * std::sin(float(done + i) * (0.05f + 0.03f * float(c)));
        vorbis_analysis_wrote(&dsp, n);
        encodeWritten();
    }
    vorbis_analysis_wrote(&dsp, 0);   // the end of the stream
    // Drains the last blocks; the flush after it writes the partial last page.
    encodeWritten();
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose's result is returned, so a failed final write shows as false.
    return std::fclose(file) == 0;
}

class KitSound : public ::testing::Test {
protected:
    void SetUp() override { StartScriptedKit(32, 32); }
    // Writes a tone, loads it into the kit and keeps its decoded form to compare with.
    int LoadTone(int channels, int frames, int buffers)
    {
        const std::string path = folder.File("put.ogg");
        EXPECT_TRUE(WriteTone(path, 44100, channels, frames));
        // The test's own decoding fills pcm, the reference for the mixer's output.
        EXPECT_TRUE(KitDecodeOgg(path, pcm));
        return LoadSoundFile(path.c_str(), buffers, -1);
    }
    // Each output frame is the clamped sum of the plays started at `starts`.
    void ExpectPlays(const std::vector<int16_t> &out, const std::vector<int> &starts)
    {
        for (int f = 0; f < int(out.size() / 2); ++f)
            for (int c = 0; c < 2; ++c) {
                int sum = 0;
                // A play started at frame s adds its frame f - s; with start -100, output frame 0
                // is frame 100 of that play.
                for (int start : starts) sum += Sample(pcm, f - start, c);
                ASSERT_EQ(out[size_t(f) * 2 + size_t(c)], std::clamp(sum, -32768, 32767)) << "frame " << f;
            }
    }
    std::vector<int16_t> Mix(int frames)
    {
        // Filled with 12345 so any sample the mixer leaves unwritten shows.
        std::vector<int16_t> out(size_t(frames) * 2, 12345);
        EXPECT_EQ(KitScriptMixSamples(out.data(), frames), frames);
        return out;
    }
    // The decoded tone as the mixer plays it: stereo, mono doubled.
    static int Sample(const KitPcm &pcm, int frame, int channel)
    {
        if (frame < 0 || frame >= pcm.Frames()) return 0;
        // A mono sample feeds both output channels; stereo samples are interleaved.
        return pcm.samples[size_t(frame) * size_t(pcm.channels) + size_t(pcm.channels > 1 ? channel : 0)];
    }
    ScratchFolder folder;
    KitPcm pcm;
};

TEST_F(KitSound, AnOggFileDecodesToItsLength)
{
    struct Tone {
        int rate, channels, frames;
    };
    // Half a second at 44100 Hz, an odd stereo length ending in a partial chunk, and a lower rate.
    const Tone tones[] = { { 44100, 1, 22050 }, { 44100, 2, 10001 }, { 22050, 1, 4000 } };
    for (const Tone &t : tones) {
        SCOPED_TRACE(testing::Message() << t.rate << " Hz, " << t.channels << " channels");
        const std::string path = folder.File("tone.ogg");
        ASSERT_TRUE(WriteTone(path, t.rate, t.channels, t.frames));
        ASSERT_TRUE(KitDecodeOgg(path, pcm));
        EXPECT_EQ(pcm.rate, t.rate);
        EXPECT_EQ(pcm.channels, t.channels);
        EXPECT_EQ(pcm.Frames(), t.frames);
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 12000) << "the tone is there, at about half scale";
        EXPECT_LT(peak, 20000);
        EXPECT_GE(LoadSoundFile(path.c_str(), 3, -1), 0);
    }
}

TEST_F(KitSound, AFileThatDoesNotLoadGivesMinusOneAndPlaysNothing)
{
    // The text starts like an Ogg page but holds nothing more.
    std::ofstream(folder.File("text.ogg")) << "OggS but nothing more";
    for (const char *name : { "missing.ogg", "text.ogg" }) {
        EXPECT_FALSE(KitDecodeOgg(folder.File(name), pcm)) << name;
        const int handle = LoadSoundFile(folder.File(name).c_str(), 3, -1);
        EXPECT_EQ(handle, -1) << name;
        PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    }
    // Handle 7 was never loaded; with the two -1 plays this makes three Sound entries, all silent.
    PlayLoadedSound(7, PLAY_TYPE_BACKGROUND, 1);
    for (int16_t s : Mix(512)) ASSERT_EQ(s, 0);
    int plays = 0;
    for (const RecordEntry &e : KitScriptRecord()) plays += e.kind == RecordKind::Sound;
    EXPECT_EQ(plays, 3);
}

TEST_F(KitSound, OverlappingPlaysMixAndEndInSilence)
{
    const int handle = LoadTone(1, 6000, 3);
    ASSERT_GE(handle, 0);
    // Plays start at frames 0, 1000 and 1500 of the output.
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    std::vector<int16_t> out = Mix(1000);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    std::vector<int16_t> more = Mix(500);
    out.insert(out.end(), more.begin(), more.end());
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    // The last play ends at 1500 + 6000 = 7500, exactly the total mixed, so what follows is
    // silent.
    more = Mix(6000);
    out.insert(out.end(), more.begin(), more.end());
    ExpectPlays(out, { 0, 1000, 1500 });
    for (int16_t s : Mix(256)) ASSERT_EQ(s, 0) << "all three plays have ended";
}

TEST_F(KitSound, APlayBeyondTheBuffersRestartsTheOldest)
{
    // Only two buffers, so a third play must reuse one.
    const int handle = LoadTone(2, 3000, 2);
    ASSERT_GE(handle, 0);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    Mix(100);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    Mix(100);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);   // takes the first play's buffer
    // The second play, 100 frames in, goes on and the third starts at 0; the first, which would be
    // 200 frames in, is gone.
    ExpectPlays(Mix(500), { -100, 0 });
}

TEST_F(KitSound, AnotherRateIsResampledToTheMixRate)
{
    const std::string path = folder.File("low.ogg");
    ASSERT_TRUE(WriteTone(path, 22050, 1, 4000));
    // 4000 frames at 22050 Hz last as long as 8000 at the mix rate.
    const int handle = LoadSoundFile(path.c_str(), 1, -1);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(KitScriptMixRate(), 44100);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    const std::vector<int16_t> out = Mix(10000);
    auto energy = [&](int from, int to) {
        long long sum = 0;
        for (int f = from; f < to; ++f) sum += std::abs(int(out[size_t(f) * 2]));
        return sum;
    };
    // The 190 frames before 8000 must average more than 3000 in size, so the tone lasts its full
    // stretched length; after 8000 nothing plays.
    EXPECT_GT(energy(7800, 7990), 190 * 3000) << "twice as many frames at twice the rate";
    EXPECT_EQ(energy(8000, 10000), 0);
}

TEST_F(KitSound, NothingPlaysAfterEndLibrary)
{
    const int handle = LoadTone(1, 3000, 3);
    ASSERT_GE(handle, 0);
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    // After EndLibrary the earlier play is silent too, a new play does nothing, and loading gives
    // -1.
    EndLibrary();
    PlayLoadedSound(handle, PLAY_TYPE_BACKGROUND, 1);
    for (int16_t s : Mix(3000)) ASSERT_EQ(s, 0);
    EXPECT_EQ(LoadSoundFile(folder.File("put.ogg").c_str(), 3, -1), -1);
}

}   // namespace
