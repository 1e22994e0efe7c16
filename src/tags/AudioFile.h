#pragma once

#include "tags/AudioProperties.h"
#include "tags/EmbeddedCover.h"
#include "tags/FileEx.h"
#include "tags/TagBase.h"

#include <QString>

#include <memory>
#include <vector>

namespace Tags {

// The kinds of audio the library reads. Unknown: a container it reads whose stream it does
// not know (an Ogg file of another codec, an MP4 file without AAC or ALAC audio).
enum class EAudioFormat { Unknown, Mp3, Flac, Vorbis, Opus, Aac, Alac };

// "mp3", "flac", "vorbis", "opus", "aac", "alac"; empty for Unknown.
QString AudioFormatName(EAudioFormat format);
// The codec as its makers write it: "MP3", "FLAC", "Vorbis", "Opus", "AAC", "ALAC"; empty for
// Unknown.
QString AudioFormatLabel(EAudioFormat format);

// One audio file of any format the library reads, read completely by its reader's constructor.
// A file that could not be opened gives a reader with IsOpen() false and nothing else set.
class CAudioFile : public CFileEx {
public:
    virtual EAudioFormat GetFormat() const = 0;
    // The file's tags, the one whose values win first: a value that is empty in one (a track of
    // 0) is taken from the next. Empty when the file has none.
    virtual std::vector<const CTagBase*> GetTags() const = 0;
    // The stream figures; null when the reader found no stream.
    virtual const CAudioProperties* GetAudioProperties() const = 0;
    // The embedded cover the file's own tag format holds (a FLAC PICTURE block, an Ogg
    // comment's METADATA_BLOCK_PICTURE, an MP4 covr item) when the file was opened with
    // ECoverRead::Keep, and an MP3 file's APIC frame always; null otherwise.
    virtual const tagEMBEDDED_COVER* GetCover() const { return nullptr; }
};

// Opens the file at `path` and reads it with the reader its first bytes call for, looking past
// an ID3v2 tag in front: FLAC ("fLaC"), Ogg ("OggS"), MP4 ("ftyp" box), else MPEG audio, so a
// file is read by what it holds, whatever its extension. Never null; when the file cannot be
// opened the reader has IsOpen() false and `openError` (when given) the reason. `cover` says
// whether the embedded cover's bytes are read (GetCover).
std::unique_ptr<CAudioFile> OpenAudioFile(const QString& path, QString* openError = nullptr,
                                          ECoverRead cover = ECoverRead::Skip);

} // namespace Tags
