/*
 * Gives each FFmpeg object a std::unique_ptr type whose deleter is that library's own free
 * function. Deleters whose function takes a pointer to a pointer pass the address of their local
 * copy. The library then nulls that copy and leaves the smart pointer itself untouched.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <QString>

#include <memory>

namespace Convert {

// Owners of FFmpeg's objects, each freed by the library's own function.
struct tagINPUT_CLOSER {
    // Used for contexts opened by avformat_open_input. It closes the input's I/O as well as
    // freeing the context.
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct tagOUTPUT_FREER {
    // Frees an output context and its streams but not its I/O context. A file output's I/O must
    // therefore be closed separately before this runs.
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct tagCODEC_FREER {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct tagFRAME_FREER {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct tagPACKET_FREER {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct tagRESAMPLER_FREER {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct tagFIFO_FREER {
    // Unlike the others, av_audio_fifo_free takes the pointer itself.
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

using InputPtr = std::unique_ptr<AVFormatContext, tagINPUT_CLOSER>;
using OutputPtr = std::unique_ptr<AVFormatContext, tagOUTPUT_FREER>;
using CodecPtr = std::unique_ptr<AVCodecContext, tagCODEC_FREER>;
using FramePtr = std::unique_ptr<AVFrame, tagFRAME_FREER>;
using PacketPtr = std::unique_ptr<AVPacket, tagPACKET_FREER>;
using ResamplerPtr = std::unique_ptr<SwrContext, tagRESAMPLER_FREER>;
using FifoPtr = std::unique_ptr<AVAudioFifo, tagFIFO_FREER>;

// The library's text for an error code (av_strerror).
QString LibraryErrorText(int code);

} // namespace Convert
