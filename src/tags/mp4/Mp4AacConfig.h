#pragma once

#include <QByteArrayView>

namespace Tags::Mp4 {

// What an AAC stream's decoder configuration (the AudioSpecificConfig in an esds box) says.
struct tagAAC_CONFIG {
    int m_nSampleRate = 0; // the output rate: with SBR signalled, the extension's rate
    int m_nChannels = 0;   // 0 when the configuration leaves it to the stream
};

// Reads the contents of an esds box (after its header): version and flags, then the
// elementary stream descriptor holding the decoder configuration descriptor holding the
// AudioSpecificConfig. False when the descriptors do not lead there within the bytes.
bool ReadAacConfig(QByteArrayView esds, tagAAC_CONFIG& config);

} // namespace Tags::Mp4
