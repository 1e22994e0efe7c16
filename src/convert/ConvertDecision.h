#pragma once

#include "convert/ConvertSettings.h"

namespace Convert {

struct tagCONVERT_DECISION {
    bool bConvert = false;
    // The converted file's extension without the dot ("mp3", "opus", "m4a"); empty for a copy,
    // which keeps its name.
    QString strExtension;
};

// Whether a file whose content is `source` (as the readers decide it, whatever its extension) is
// converted under `settings`, and into what. It is copied when nothing is converted, when its
// format is unknown, when it is a kept format, or when it already is the target's format (encoding
// again would only lose quality); every other file is converted. With the default kept formats
// only lossless files (FLAC, ALAC) are converted: lossy to lossy happens only when the user leaves
// a lossy format out of the kept ones.
tagCONVERT_DECISION DecideConversion(Tags::EAudioFormat source,
                                     const tagCONVERT_SETTINGS& settings);

// "mp3", "opus", "m4a"; empty for None.
QString TargetExtension(ETargetFormat target);

} // namespace Convert
