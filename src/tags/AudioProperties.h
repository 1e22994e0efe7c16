#pragma once

namespace Tags {

// The stream figures the sync list keeps for every file.
class CAudioProperties {
public:
    virtual ~CAudioProperties() = default;
    virtual int GetLength() const = 0;     // whole seconds
    virtual int GetBitrate() const = 0;    // kbit/s
    virtual int GetSampleRate() const = 0; // Hz
    virtual int GetChannels() const = 0;   // as the stream says (MP3: 1 or 2); 0 when none found
};

} // namespace Tags
