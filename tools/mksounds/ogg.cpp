/*
 * Encodes mono 16-bit samples as Ogg Vorbis in memory and hands the finished bytes to writeWhole.
 * Samples pass through the Vorbis analysis, which yields packets; the Ogg stream gathers these
 * into pages, and the pages are appended to one string. An Encoder serves for a single encode
 * call, since that call ends the stream and moves the string out.
 */
#include "mksounds/ogg.hpp"

#include "mksounds/wav.hpp"

#include <algorithm>
#include <ogg/ogg.h>
#include <stdexcept>
#include <string>
#include <vorbis/vorbisenc.h>

namespace vz::mksounds {

namespace {

// Samples handed over at a time: 10000 samples go in as 4096, 4096 and 1808.
constexpr int kBlockSamples = 4096;

// The encoder's state, cleared in the reverse order of its making.
class Encoder {
public:
    Encoder(int sampleRate, float quality) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, sampleRate, quality) != 0) {
            // The destructor does not run when a constructor throws, so info_ must be cleared
            // here.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(sampleRate) +
                                     " Hz at quality " + std::to_string(quality));
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // A fixed serial number is enough, as the file holds a single logical stream.
        ogg_stream_init(&stream_, 1);
    }
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // A copy would share the libraries' buffers, and both destructors would then free them.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::string encode(std::span<const std::int16_t> samples) {
        ogg_packet identification, comments, codebooks;
        // Vorbis requires these three headers in this order before any audio; a decoder cannot
        // start without them.
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers end a page of their own, as players expect.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            append(page);

        for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
            const auto count = std::min<std::size_t>(kBlockSamples, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1, the range that the
            // encoder takes.
            for (std::size_t i = 0; i < count; ++i)
                buffer[0][i] = samples[at + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            drain();
        }
        // A count of zero marks the end of the input. Without it the encoder would hold back its
        // last samples and the stream would have no end mark.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        return std::move(out_);
    }

private:
    void append(const ogg_page& page) {
        out_.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out_.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    // Takes out all that the encoder has ready. Unlike the flush after the headers, pageout waits
    // for a page to fill up, so some packets may stay in the stream until a later call.
    void drain() {
        ogg_packet packet;
        ogg_page page;
        // The last packet ends the stream, which makes the stream give out its last page.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            // No packet is taken here, because the bitrate manager collects the block and gives
            // out its packets in the loop below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    append(page);
            }
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::string out_;
};

} // namespace

void writeOgg(const std::filesystem::path& path, std::span<const std::int16_t> samples,
              int sampleRate, float quality) {
    Encoder encoder(sampleRate, quality);
    writeWhole(path, encoder.encode(samples));
}

} // namespace vz::mksounds
