// Ogg Vorbis writing through libvorbisenc (see asset_ogg.h).
#include "asset_ogg.h"

#include <algorithm>
#include <cstdio>
#include <vorbis/vorbisenc.h>

namespace {

constexpr int STREAM_SERIAL = 0x546F7276;   // fixed, so repeated builds give the same bytes
// Samples go to the encoder at most CHUNK at a time; for example, 3000 samples go in as 1024, 1024
// and 952.
constexpr int CHUNK = 1024;

// Encoder keeps the libvorbis and libogg state for one file. ok starts true and any short fwrite
// clears it, so a write error is reported only when the whole stream is done.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    FILE *file = nullptr;
    bool ok = true;

    // A page is its header bytes followed by its body. A failed write clears ok, but later pages
    // are still attempted.
    void WritePage(const ogg_page &page)
    {
        if (std::fwrite(page.header, 1, size_t(page.header_len), file) != size_t(page.header_len) ||
            std::fwrite(page.body, 1, size_t(page.body_len), file) != size_t(page.body_len)) {
            ok = false;
        }
    }

    // Encodes what has been handed over and writes every full page.
    void Drain()
    {
        ogg_packet packet;
        ogg_page page;
        // blockout returns a block only once enough samples are buffered. Each block is analysed
        // and passed through bitrate management, and its packets go into the stream. pageout
        // returns only full pages, so a partial page waits for more packets or for the final
        // flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) WritePage(page);
            }
        }
    }
};

}   // namespace

bool WriteOggVorbis(const std::string &path, const std::vector<float> &samples, int rate, float quality)
{
    Encoder e;
    vorbis_info_init(&e.info);
    // Encoding is one channel, VBR at the given quality. This step fails before the file is
    // opened, so a bad rate or quality creates no file.
    if (vorbis_encode_init_vbr(&e.info, 1, rate, quality) != 0) {
        vorbis_info_clear(&e.info);
        return false;
    }
    e.file = std::fopen(path.c_str(), "wb");
    if (!e.file) {
        vorbis_info_clear(&e.info);
        return false;
    }
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, STREAM_SERIAL);

    ogg_packet header, commentHeader, codeHeader;
    // The identification, comment and codebook headers must enter the stream in this order. The
    // comment header carries no tags.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    // Audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page)) e.WritePage(page);

    for (size_t done = 0; done < samples.size();) {
        int count = int(std::min<size_t>(CHUNK, samples.size() - done));
        // buffer[0] is the only channel of the mono stream.
        float **buffer = vorbis_analysis_buffer(&e.dsp, count);
        std::copy(samples.begin() + done, samples.begin() + done + count, buffer[0]);
        vorbis_analysis_wrote(&e.dsp, count);
        done += size_t(count);
        e.Drain();
    }
    // Writing 0 samples marks the end of the stream. The following Drain then emits the last
    // blocks, and the flush writes the remaining partial page.
    vorbis_analysis_wrote(&e.dsp, 0);
    e.Drain();
    while (ogg_stream_flush(&e.stream, &page)) e.WritePage(page);

    ogg_stream_clear(&e.stream);
    vorbis_block_clear(&e.block);
    vorbis_dsp_clear(&e.dsp);
    vorbis_comment_clear(&e.comment);
    vorbis_info_clear(&e.info);
    // fclose can itself fail to write buffered data, so its result counts. The function returns
    // true only if every page write and the close succeeded.
    bool closed = std::fclose(e.file) == 0;
    return e.ok && closed;
}
