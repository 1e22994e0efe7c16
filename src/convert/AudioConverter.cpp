/*
 * Converts one audio file to another format with FFmpeg's libraries. ConvertFile builds a
 * CTranscoder, and its Run chains the steps: open the source and decoder, choose the encoder, set
 * up the muxer with tags and cover, transcode, finish. The first failing step stops the chain and
 * leaves its step and reason in the result. Audio flows from packet to decoder to resampler to a
 * sample FIFO, and from there frames of the encoder's size are encoded and written. The output is
 * kept only when every step succeeded.
 */
#include "convert/AudioConverter.h"

#include "convert/ConvertOutput.h"
#include "convert/EncoderChoice.h"
#include "convert/FfmpegHandles.h"
#include "convert/Id3v2Writer.h"
#include "convert/Mp4Freeform.h"
#include "convert/TagFields.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace Convert {
namespace {

// The demuxers of the formats the readers convert from, and local files only: a source that
// only looks like audio (a playlist naming other files or URLs) is not followed anywhere.
constexpr const char* kSourceFormats = "flac,mov,mp3,ogg";

// Decodes, resamples, encodes and muxes one file; each step reports the first failure.
class CTranscoder {
public:
    // Holds a reference to `job`, which must outlive the transcoder. `cancel` may be null, in
    // which case nothing cancels.
    CTranscoder(const tagCONVERT_JOB& job, const std::atomic<bool>* cancel)
        : m_job(job), m_pCancel(cancel), m_output(job.strOutput) {}

    tagCONVERT_RESULT Run();

private:
    bool OpenSource();
    bool OpenEncoder();
    bool OpenOutput();
    bool AddCoverStream();
    bool WriteHeader();
    bool WriteCover();
    bool Transcode();
    // Sends `packet` to the decoder (null: the end) and takes every frame it gives.
    bool Decode(const AVPacket* packet);
    // Resamples `frame` (null: what the resampler still holds) into the FIFO.
    bool Resample(const AVFrame* frame);
    // Encodes whole encoder frames from the FIFO; with `last`, what is left too.
    bool EncodeFromFifo(bool last);
    // Sends `frame` to the encoder (null: the end) and writes every packet it gives.
    bool Encode(AVFrame* frame);
    bool Finish();
    // Records the failure in the result and returns false, so a step can end with `return
    // Fail(...)`.
    bool Fail(EConvertStep step, int code);
    bool IsCancelled() const { return m_pCancel && m_pCancel->load(std::memory_order_relaxed); }

    const tagCONVERT_JOB& m_job;
    const std::atomic<bool>* m_pCancel;
    CConvertOutput m_output;
    tagCONVERT_RESULT m_result;

    InputPtr m_pInput;
    int m_nAudioStream = -1;
    CodecPtr m_pDecoder;
    CodecPtr m_pEncoder;
    OutputPtr m_pOutput;
    AVStream* m_pOutStream = nullptr;
    AVStream* m_pCoverStream = nullptr;
    ResamplerPtr m_pResampler;
    FifoPtr m_pFifo;
    FramePtr m_pDecoded;
    PacketPtr m_pPacket;
    // The next frame's timestamp, counted in samples because the encoder's time base is 1/rate.
    // Each encoded frame advances it by its sample count.
    qint64 m_nNextPts = 0;
    // What the resampler was set up for: a frame that differs fails the conversion.
    int m_nInRate = 0;
    int m_nInFormat = -1;
    int m_nInChannels = 0;
};

tagCONVERT_RESULT CTranscoder::Run() {
    // Each step runs only if every earlier one succeeded. Keep and the size happen only after
    // Finish succeeds.
    if (OpenSource() && OpenEncoder() && OpenOutput() && Transcode() && Finish()) {
        m_output.Keep();
        m_result.nSize = static_cast<quint64>(m_output.Size());
    }
    return m_result;
}

bool CTranscoder::Fail(EConvertStep step, int code) {
    if (step == EConvertStep::WriteOutput && m_output.WriteError() != 0) {
        code = m_output.WriteError(); // the system's reason rather than the muxer's
    }
    m_result.eStatus = EConvertStatus::Failed;
    m_result.eStep = step;
    m_result.strReason = LibraryErrorText(code);
    return false;
}

bool CTranscoder::OpenSource() {
    // The "file:" prefix and the absolute path keep a name containing a colon from being read as
    // another protocol.
    const QByteArray url =
        "file:" + QFile::encodeName(QFileInfo(m_job.strSource).absoluteFilePath());
    AVDictionary* options = nullptr;
    // The whitelists limit the demuxer to kSourceFormats and the protocol to file. The dictionary
    // is freed right after opening, along with any options left unused.
    av_dict_set(&options, "format_whitelist", kSourceFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* input = nullptr;
    int code = avformat_open_input(&input, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0)
        return Fail(EConvertStep::ReadSource, code);
    // Ownership passes to m_pInput only on success; on failure avformat_open_input frees the
    // context itself.
    m_pInput.reset(input);
    if ((code = avformat_find_stream_info(input, nullptr)) < 0)
        return Fail(EConvertStep::ReadSource, code);
    const AVCodec* decoder = nullptr;
    m_nAudioStream = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    // A stream whose decoder is missing counts as a decode failure; no audio stream at all counts
    // as a read failure.
    if (m_nAudioStream < 0)
        return Fail(m_nAudioStream == AVERROR_DECODER_NOT_FOUND ? EConvertStep::Decode
                                                                : EConvertStep::ReadSource,
                    m_nAudioStream);
    // A cover in the source is a picture stream: its packets are not even read.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (static_cast<int>(i) != m_nAudioStream) {
            input->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    m_pDecoder.reset(avcodec_alloc_context3(decoder));
    if (!m_pDecoder)
        return Fail(EConvertStep::Decode, AVERROR(ENOMEM));
    const AVStream* stream = input->streams[m_nAudioStream];
    if ((code = avcodec_parameters_to_context(m_pDecoder.get(), stream->codecpar)) < 0)
        return Fail(EConvertStep::Decode, code);
    m_pDecoder->pkt_timebase = stream->time_base;
    m_pDecoder->thread_count = 1; // the pool runs one conversion per core
    if ((code = avcodec_open2(m_pDecoder.get(), decoder, nullptr)) < 0)
        return Fail(EConvertStep::Decode, code);
    // A decoder that reports no rate or no channels gives nothing to set up the encoder or the
    // resampler with.
    if (m_pDecoder->sample_rate <= 0 || m_pDecoder->ch_layout.nb_channels <= 0)
        return Fail(EConvertStep::Decode, AVERROR_INVALIDDATA);
    m_pDecoded.reset(av_frame_alloc());
    m_pPacket.reset(av_packet_alloc());
    if (!m_pDecoded || !m_pPacket)
        return Fail(EConvertStep::Decode, AVERROR(ENOMEM));
    return true;
}

bool CTranscoder::OpenEncoder() {
    // ChooseEncoder gets the settings plus the decoder's rate, channel count and sample format. It
    // returns the codec and the values to open it with.
    const tagENCODER_CHOICE choice =
        ChooseEncoder(m_job.settings, m_pDecoder->sample_rate, m_pDecoder->ch_layout.nb_channels,
                      static_cast<AVSampleFormat>(m_pDecoder->sample_fmt));
    if (!choice.pCodec)
        return Fail(EConvertStep::Encode, AVERROR_ENCODER_NOT_FOUND);
    m_pEncoder.reset(avcodec_alloc_context3(choice.pCodec));
    if (!m_pEncoder)
        return Fail(EConvertStep::Encode, AVERROR(ENOMEM));
    AVCodecContext* encoder = m_pEncoder.get();
    encoder->sample_rate = choice.nSampleRate;
    encoder->sample_fmt = choice.eSampleFormat;
    av_channel_layout_default(&encoder->ch_layout, choice.nChannels);
    encoder->time_base = {1, choice.nSampleRate};
    encoder->thread_count = 1;
    // The encoder is only configured here. It is opened in OpenOutput, once the muxer's
    // global-header flag is known.
    ApplyQuality(m_job.settings, encoder);
    return true;
}

bool CTranscoder::OpenOutput() {
    const ETargetFormat target = m_job.settings.eTarget;
    AVFormatContext* output = nullptr;
    int code = avformat_alloc_output_context2(&output, nullptr, MuxerName(target), nullptr);
    if (code < 0)
        return Fail(EConvertStep::WriteOutput, code);
    m_pOutput.reset(output);
    // A muxer that stores codec data in its header needs the encoder to produce it as extradata.
    // This flag asks for that and must be set before opening.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) {
        m_pEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if ((code = avcodec_open2(m_pEncoder.get(), m_pEncoder->codec, nullptr)) < 0)
        return Fail(EConvertStep::Encode, code);
    m_pOutStream = avformat_new_stream(output, nullptr);
    if (!m_pOutStream)
        return Fail(EConvertStep::WriteOutput, AVERROR(ENOMEM));
    m_pOutStream->time_base = m_pEncoder->time_base;
    if ((code = avcodec_parameters_from_context(m_pOutStream->codecpar, m_pEncoder.get())) < 0)
        return Fail(EConvertStep::WriteOutput, code);
    // The FIFO starts with room for one encoder frame and grows as samples are written. A codec
    // without a fixed frame size starts it at one sample.
    m_pFifo.reset(av_audio_fifo_alloc(m_pEncoder->sample_fmt, m_pEncoder->ch_layout.nb_channels,
                                      m_pEncoder->frame_size > 0 ? m_pEncoder->frame_size : 1));
    if (!m_pFifo)
        return Fail(EConvertStep::Encode, AVERROR(ENOMEM));
    // Only AAC output takes a cover stream. A failure there has already been recorded by Fail.
    if (target == ETargetFormat::Aac && !AddCoverStream())
        return false;
    // Opus tags go on the audio stream's metadata, AAC tags on the file's.
    if (target == ETargetFormat::Opus) {
        for (const tagTAG_FIELD& field :
             OpusCommentFields(m_job.tags, m_job.settings.bReplayGain)) {
            av_dict_set(&m_pOutStream->metadata, field.baName.constData(),
                        field.baValue.constData(), 0);
        }
    } else if (target == ETargetFormat::Aac) {
        for (const tagTAG_FIELD& field : Mp4MuxerFields(m_job.tags)) {
            av_dict_set(&output->metadata, field.baName.constData(), field.baValue.constData(), 0);
        }
    }
    if ((code = m_output.Open()) < 0)
        return Fail(EConvertStep::WriteOutput, code);
    output->pb = m_output.Io();
    return WriteHeader();
}

bool CTranscoder::AddCoverStream() {
    const AVCodecID codec = CoverCodec(m_job.tags.strCoverMime);
    if (m_job.tags.baCover.isEmpty() || codec == AV_CODEC_ID_NONE)
        return true;
    m_pCoverStream = avformat_new_stream(m_pOutput.get(), nullptr);
    if (!m_pCoverStream)
        return Fail(EConvertStep::WriteOutput, AVERROR(ENOMEM));
    // Marked as an attached picture, the stream is written as the file's cover rather than as
    // video.
    m_pCoverStream->disposition = AV_DISPOSITION_ATTACHED_PIC;
    m_pCoverStream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    m_pCoverStream->codecpar->codec_id = codec;
    // The muxer wants dimensions for every picture stream, but keeps only a cover's bytes (in
    // covr), so any size will do.
    m_pCoverStream->codecpar->width = 1;
    m_pCoverStream->codecpar->height = 1;
    return true;
}

bool CTranscoder::WriteHeader() {
    AVDictionary* options = nullptr;
    if (m_job.settings.eTarget == ETargetFormat::Mp3) {
        // Our own ID3v2 tag goes first (see Id3v2Writer.h); the muxer writes none.
        av_dict_set(&options, "id3v2_version", "0", 0);
        // The tag goes into the I/O context before the header is written, so it lands at the very
        // start of the file.
        const QByteArray tag = RenderId3v2Tag(m_job.tags, m_job.settings.bReplayGain);
        avio_write(m_output.Io(), reinterpret_cast<const unsigned char*>(tag.constData()),
                   static_cast<int>(tag.size()));
    }
    // Options the muxer does not take stay in the dictionary and are freed here.
    const int code = avformat_write_header(m_pOutput.get(), &options);
    av_dict_free(&options);
    if (code < 0)
        return Fail(EConvertStep::WriteOutput, code);
    return WriteCover();
}

bool CTranscoder::WriteCover() {
    if (!m_pCoverStream)
        return true;
    const QByteArray& cover = m_job.tags.baCover;
    // The whole cover goes out as one key packet of its stream, written once right after the
    // header.
    int code = av_new_packet(m_pPacket.get(), static_cast<int>(cover.size()));
    if (code < 0)
        return Fail(EConvertStep::WriteOutput, code);
    std::copy(cover.begin(), cover.end(), m_pPacket->data);
    m_pPacket->stream_index = m_pCoverStream->index;
    m_pPacket->flags |= AV_PKT_FLAG_KEY;
    code = av_write_frame(m_pOutput.get(), m_pPacket.get());
    // Unreferenced before the result is checked, so m_pPacket is empty again for the audio packets
    // that follow.
    av_packet_unref(m_pPacket.get());
    return code >= 0 || Fail(EConvertStep::WriteOutput, code);
}

bool CTranscoder::Transcode() {
    while (true) {
        // Cancel is checked once per packet read and ends Run with status Cancelled.
        if (IsCancelled()) {
            m_result.eStatus = EConvertStatus::Cancelled;
            return false;
        }
        const int code = av_read_frame(m_pInput.get(), m_pPacket.get());
        if (code == AVERROR_EOF)
            break;
        if (code < 0)
            return Fail(EConvertStep::ReadSource, code);
        // Packets of other streams are simply dropped. The packet is unreferenced whatever Decode
        // returned, before the result is checked.
        const bool ok = m_pPacket->stream_index != m_nAudioStream || Decode(m_pPacket.get());
        av_packet_unref(m_pPacket.get());
        if (!ok)
            return false;
    }
    // At the end of input, each stage is drained in turn: the decoder, then the resampler's held
    // samples (only if a frame ever created it), then the FIFO's short last frame, then the
    // encoder.
    return Decode(nullptr) && (!m_pResampler || Resample(nullptr)) && EncodeFromFifo(true) &&
           Encode(nullptr);
}

bool CTranscoder::Decode(const AVPacket* packet) {
    int code = avcodec_send_packet(m_pDecoder.get(), packet);
    if (code < 0)
        return Fail(EConvertStep::Decode, code);
    while (true) {
        code = avcodec_receive_frame(m_pDecoder.get(), m_pDecoded.get());
        // EAGAIN means the decoder wants more input and EOF that it is drained. Both end this call
        // without failure.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return Fail(EConvertStep::Decode, code);
        const bool ok = Resample(m_pDecoded.get()) && EncodeFromFifo(false);
        av_frame_unref(m_pDecoded.get());
        if (!ok)
            return false;
    }
}

bool CTranscoder::Resample(const AVFrame* frame) {
    // The resampler is made from the first decoded frame, since only a frame tells the real rate,
    // sample format and layout.
    if (frame && !m_pResampler) {
        AVChannelLayout inLayout = {};
        // An unspecified layout is replaced by the default layout for its channel count.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0) {
            return Fail(EConvertStep::Encode, AVERROR(ENOMEM));
        }
        SwrContext* resampler = nullptr;
        int code = swr_alloc_set_opts2(
            &resampler, &m_pEncoder->ch_layout, m_pEncoder->sample_fmt, m_pEncoder->sample_rate,
            &inLayout, static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        if (code < 0)
            return Fail(EConvertStep::Encode, code);
        m_pResampler.reset(resampler);
        if ((code = swr_init(resampler)) < 0)
            return Fail(EConvertStep::Encode, code);
        m_nInRate = frame->sample_rate;
        m_nInFormat = frame->format;
        m_nInChannels = frame->ch_layout.nb_channels;
    }
    // Later frames must match the first one. A change of rate, format or channel count in mid-file
    // fails the conversion.
    if (frame && (frame->sample_rate != m_nInRate || frame->format != m_nInFormat ||
                  frame->ch_layout.nb_channels != m_nInChannels)) {
        return Fail(EConvertStep::Decode, AVERROR_INPUT_CHANGED);
    }
    const int inSamples = frame ? frame->nb_samples : 0;
    // Gives an upper bound on the output for `inSamples` more input, counting what swr still
    // buffers. With a null frame this is the flush.
    const int outMax = swr_get_out_samples(m_pResampler.get(), inSamples);
    if (outMax <= 0)
        return true;
    uint8_t** planes = nullptr;
    int code = av_samples_alloc_array_and_samples(
        &planes, nullptr, m_pEncoder->ch_layout.nb_channels, outMax, m_pEncoder->sample_fmt, 0);
    if (code < 0)
        return Fail(EConvertStep::Encode, code);
    code =
        swr_convert(m_pResampler.get(), planes, outMax,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    // Only the samples swr_convert actually produced (`code`) go into the FIFO. A short write to
    // it counts as out of memory.
    if (code > 0 &&
        av_audio_fifo_write(m_pFifo.get(), reinterpret_cast<void**>(planes), code) < code) {
        code = AVERROR(ENOMEM);
    }
    // The sample buffers are freed on every path, success or failure, before the result is
    // returned.
    av_freep(&planes[0]);
    av_freep(&planes);
    return code >= 0 || Fail(EConvertStep::Encode, code);
}

bool CTranscoder::EncodeFromFifo(bool last) {
    // An encoder with a variable frame size is fed frames of 1024 samples.
    const int frameSize = m_pEncoder->frame_size > 0 ? m_pEncoder->frame_size : 1024;
    // Example: with a frame size of 1024 and 2500 samples in the FIFO, two frames go out and 452
    // samples stay. With `last`, those 452 go out as one short frame.
    while (av_audio_fifo_size(m_pFifo.get()) >= frameSize ||
           (last && av_audio_fifo_size(m_pFifo.get()) > 0)) {
        const int count = std::min(av_audio_fifo_size(m_pFifo.get()), frameSize);
        FramePtr frame(av_frame_alloc());
        if (!frame)
            return Fail(EConvertStep::Encode, AVERROR(ENOMEM));
        frame->nb_samples = count;
        frame->format = m_pEncoder->sample_fmt;
        frame->sample_rate = m_pEncoder->sample_rate;
        int code = av_channel_layout_copy(&frame->ch_layout, &m_pEncoder->ch_layout);
        if (code >= 0) {
            code = av_frame_get_buffer(frame.get(), 0);
        }
        if (code < 0)
            return Fail(EConvertStep::Encode, code);
        if (av_audio_fifo_read(m_pFifo.get(), reinterpret_cast<void**>(frame->data), count) < count)
            return Fail(EConvertStep::Encode, AVERROR_BUG);
        frame->pts = m_nNextPts;
        m_nNextPts += count;
        if (!Encode(frame.get()))
            return false;
    }
    return true;
}

bool CTranscoder::Encode(AVFrame* frame) {
    int code = avcodec_send_frame(m_pEncoder.get(), frame);
    if (code < 0)
        return Fail(EConvertStep::Encode, code);
    while (true) {
        code = avcodec_receive_packet(m_pEncoder.get(), m_pPacket.get());
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return Fail(EConvertStep::Encode, code);
        m_pPacket->stream_index = m_pOutStream->index;
        // Packets come in the encoder's time base. Writing the header may have changed the
        // stream's time base, hence the rescale.
        av_packet_rescale_ts(m_pPacket.get(), m_pEncoder->time_base, m_pOutStream->time_base);
        code = av_write_frame(m_pOutput.get(), m_pPacket.get());
        av_packet_unref(m_pPacket.get());
        if (code < 0)
            return Fail(EConvertStep::WriteOutput, code);
    }
}

bool CTranscoder::Finish() {
    // The trailer is written before Flush, so everything the muxer still holds reaches the file.
    int code = av_write_trailer(m_pOutput.get());
    if (code < 0)
        return Fail(EConvertStep::WriteOutput, code);
    if ((code = m_output.Flush()) < 0)
        return Fail(EConvertStep::WriteOutput, code);
    // For AAC, the ReplayGain items are appended afterwards to the written file, through its
    // descriptor, with lower-case names.
    if (m_job.settings.eTarget == ETargetFormat::Aac && m_job.settings.bReplayGain) {
        std::vector<tagTAG_FIELD> fields = ReplayGainFields(m_job.tags.replayGain);
        for (tagTAG_FIELD& field : fields) {
            field.baName = field.baName.toLower();
        }
        int error = 0;
        if (!AppendFreeformItems(m_output.Descriptor(), fields, &error))
            return Fail(EConvertStep::WriteOutput, AVERROR(error));
    }
    if ((code = m_output.Finish()) < 0)
        return Fail(EConvertStep::WriteOutput, code);
    return true;
}

} // namespace

tagCONVERT_RESULT ConvertFile(const tagCONVERT_JOB& job, const std::atomic<bool>* cancel) {
    // FFmpeg's messages would go to the terminal; a failure's reason comes back in the result.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    // No target means no encoder, so the conversion fails at the Encode step without opening the
    // source.
    if (job.settings.eTarget == ETargetFormat::None) {
        tagCONVERT_RESULT result;
        result.eStatus = EConvertStatus::Failed;
        result.eStep = EConvertStep::Encode;
        result.strReason = LibraryErrorText(AVERROR_ENCODER_NOT_FOUND);
        return result;
    }
    return CTranscoder(job, cancel).Run();
}

} // namespace Convert
