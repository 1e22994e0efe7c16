// The MP4 reader over arbitrary bytes: the box walk, the sample description, the item list.
#include "MemoryFile.h"

#include "tags/mp4/Mp4File.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile file;
    const Tags::Mp4::CMp4File reader(file.Write(data, size));
    if (!reader.IsOpen())
        std::abort();
    (void)reader.GetFormat();
    for (const Tags::CTagBase* tag : reader.GetTags()) {
        (void)tag->GetTitle(), (void)tag->GetAlbum(), (void)tag->GetArtist();
        (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
        (void)tag->GetGenre(), (void)tag->IsEmpty();
    }
    if (const Tags::CAudioProperties* properties = reader.GetAudioProperties()) {
        (void)properties->GetLength(), (void)properties->GetBitrate();
        (void)properties->GetSampleRate(), (void)properties->GetChannels();
    }
    return 0;
}
