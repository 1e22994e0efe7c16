// The whole reader over arbitrary bytes: tags, stream and every frame's decoded forms.
#include "ExerciseTag.h"
#include "MemoryFile.h"

#include "tags/mpeg/MpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One memory file serves every input and is rewritten by each call.
    static CMemoryFile file;
    const Tags::CMpegFile reader(file.Write(data, size));
    // Any bytes, even none, must open; a refusal aborts so the fuzzer records it as a crash.
    if (!reader.IsOpen())
        std::abort();
    if (const Tags::CTagBase* tag = reader.GetID3v1Tag()) {
        (void)tag->GetTitle(), (void)tag->GetAlbum(), (void)tag->GetArtist();
        (void)tag->GetYear(), (void)tag->GetComment(), (void)tag->GetTrack();
        (void)tag->GetGenre(), (void)tag->IsEmpty();
    }
    if (const Tags::ID3v2Tag::CID3v2* tag = reader.GetID3v2Tag())
        ExerciseId3v2(*tag);
    // Each tag and the stream properties may be absent; only what the reader found is exercised.
    if (const Tags::CMpegProperties* mpeg = reader.GetProperties()) {
        (void)mpeg->GetLength(), (void)mpeg->GetBitrate(), (void)mpeg->GetChannels();
    }
    return 0;
}
