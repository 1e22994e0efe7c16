#pragma once

#include "convert/ConvertSettings.h"
#include "convert/ConvertTags.h"

#include <QString>

#include <atomic>

namespace Convert {

// One file to convert.
struct tagCONVERT_JOB {
    QString strSource;
    // Where the converted file goes: a new file on the local disk (an existing file fails the
    // job and is left alone), so the muxer can seek in it.
    QString strOutput;
    tagCONVERT_SETTINGS settings;
    // Everything written into the converted file's tags: nothing is taken from the source.
    tagCONVERT_TAGS tags;
};

enum class EConvertStatus { Done, Failed, Cancelled };

// Where a conversion failed.
enum class EConvertStep {
    None,
    ReadSource,  // the source cannot be opened, has no audio stream, or cannot be read
    Decode,      // the source's audio cannot be decoded
    Encode,      // the target's encoder cannot be opened or fails
    WriteOutput, // the converted file cannot be written
};

struct tagCONVERT_RESULT {
    EConvertStatus eStatus = EConvertStatus::Done;
    EConvertStep eStep = EConvertStep::None;
    // Why it failed: the library's text (av_strerror), which for a system error is the system's.
    QString strReason;
    // The converted file's size.
    quint64 nSize = 0;
};

// Converts the job's source into its output with FFmpeg's libraries: decodes the source's audio
// stream, resamples where the encoder needs it (Opus at 48 kHz; MP3 from rates above 48 kHz;
// the encoder's sample format; more than two channels mixed down to stereo), encodes and muxes:
// MP3 (LAME, with its Xing/LAME header giving the encoder delay and padding, for gapless
// playback), Opus in Ogg, or AAC in M4A, with the job's tags and cover. `cancel`, when given, is
// looked at between packets. On failure or cancel no output file is left.
tagCONVERT_RESULT ConvertFile(const tagCONVERT_JOB& job, const std::atomic<bool>* cancel = nullptr);

} // namespace Convert
