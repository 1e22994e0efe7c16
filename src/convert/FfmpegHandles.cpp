/*
 * Turns an FFmpeg error code into readable text.
 */
#include "convert/FfmpegHandles.h"

namespace Convert {

QString LibraryErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace Convert
