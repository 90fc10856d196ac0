// Writes a tiny MP4 clip for the development server's media fixtures:
// clipgen <out.mp4> <width> <height> <frames>
// MPEG-4 part 2 at 10 frames per second: coloured bands that move, so every
// frame differs and a first frame is never black.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <cstdio>
#include <cstdlib>

namespace {

// Returns 1 so that main() can report and leave in one statement. With the default code 0 the text
// stays empty and only the message is printed.
int fail(const char* what, int code = 0)
{
    char text[256] = {0};
    if (code < 0)
        av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "clipgen: %s %s\n", what, text);
    return 1;
}

// Fills the three planes of a YUV 4:2:0 frame: brightness at full size, the two colour planes at
// half width and height. The frame must be writable.
void paint(AVFrame* frame, int index)
{
    const int w = frame->width;
    const int h = frame->height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bands are 32 pixels wide and move 4 pixels to the left per frame: at x = 28, frame 0
            // gives 28 / 32 = band 0 and frame 1 gives 32 / 32 = band 1.
            const int band = ((x + index * 4) / 32) % 4;
            static const unsigned char luma[4] = {200, 120, 160, 90};
            // Rows are linesize bytes apart, which may be more than the width because of padding.
            frame->data[0][y * frame->linesize[0] + x] = luma[band];
        }
    }
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = static_cast<unsigned char>(64 + (x * 2 + index) % 128);
            frame->data[2][y * frame->linesize[2] + x] = static_cast<unsigned char>(192 - (y * 2) % 128);
        }
    }
}

// Writes the packets that are ready. EAGAIN (the encoder wants another frame) and EOF (it is
// flushed) both end the loop as success; other negative codes go back to the caller.
int drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return 0;
        if (got < 0)
            return got;
        // The muxer may choose its own time base when the header is written. With 1/10240, for
        // example, frame 3 at 1/10 s becomes 3072.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the next round
        // can reuse it.
        const int written = av_interleaved_write_frame(format, packet);
        if (written < 0)
            return written;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: clipgen <out.mp4> <width> <height> <frames>\n");
        return 2;
    }
    const char* out = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    // atoi() yields 0 for text without a leading number, which fails here too. Even sizes are
    // needed because the colour planes are halved.
    if (width < 16 || height < 16 || width % 2 || height % 2 || frames < 1)
        return fail("width and height must be even and at least 16, frames at least 1");

    AVFormatContext* format = nullptr;
    int rc = avformat_alloc_output_context2(&format, nullptr, "mp4", out);
    if (rc < 0)
        return fail("output", rc);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder)
        return fail("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, 10};
    codec->framerate = AVRational{10, 1};
    codec->gop_size = 10;
    // A fixed coarse quantiser keeps each clip at a few kilobytes.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 24;
    // The flag has to be set before the encoder is opened, since that is when the codec's header
    // data is made.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(codec, encoder, nullptr)) < 0)
        return fail("encoder", rc);
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    if ((rc = avio_open(&format->pb, out, AVIO_FLAG_WRITE)) < 0)
        return fail("open", rc);
    // The index first, so a player starts from the first bytes.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "faststart", 0);
    if ((rc = avformat_write_header(format, &options)) < 0)
        return fail("header", rc);
    av_dict_free(&options);

    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold the last frame's buffer; this copies it if so, and painting
        // cannot alter a frame already sent.
        av_frame_make_writable(frame);
        paint(frame, i);
        frame->pts = i;
        frame->quality = codec->global_quality;
        if ((rc = avcodec_send_frame(codec, frame)) < 0 || (rc = drain(codec, format, stream, packet)) < 0)
            return fail("encode", rc);
    }
    // A null frame starts the flush; without it, packets the encoder still holds would be lost.
    avcodec_send_frame(codec, nullptr);
    if ((rc = drain(codec, format, stream, packet)) < 0)
        return fail("flush", rc);
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return 0;
}
