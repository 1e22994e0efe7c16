// The whole reader over arbitrary bytes: tags, stream and every frame's decoded forms.
#include "MemoryFile.h"

#include "tags/MpegFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile file;
    const Tags::CMpegFile reader(file.Write(data, size));
    if (!reader.IsOpen())
        std::abort();
    for (const Tags::CTagBase* tag : {static_cast<const Tags::CTagBase*>(reader.GetID3v1Tag()),
                                      static_cast<const Tags::CTagBase*>(reader.GetID3v2Tag())}) {
        if (!tag)
            continue;
        (void)tag->GetTitle(), (void)tag->GetAlbum(), (void)tag->GetArtist();
        (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
        (void)tag->GetGenre(), (void)tag->IsEmpty();
    }
    if (const Tags::CMpegProperties* mpeg = reader.GetProperties()) {
        (void)mpeg->GetLength(), (void)mpeg->GetBitrate(), (void)mpeg->GetChannels();
    }
    return 0;
}
