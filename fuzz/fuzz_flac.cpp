// The FLAC reader over arbitrary bytes: an ID3v2 tag in front, the metadata blocks, the comment,
// with and without the cover.
#include "ExerciseAudioFile.h"
#include "ExerciseTag.h"
#include "MemoryFile.h"

#include "tags/flac/FlacFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile memory;
    const QString path = memory.Write(data, size);
    // Read as the list reads it, then once more keeping the cover.
    for (const Tags::ECoverRead cover : {Tags::ECoverRead::Skip, Tags::ECoverRead::Keep}) {
        Tags::CFileEx file;
        if (!file.OpenFile(path))
            std::abort();
        const Tags::CFlacFile reader(file, cover);
        if (!reader.IsOpen())
            std::abort();
        ExerciseAudioFile(reader);
        if (const Tags::ID3v2Tag::CID3v2* tag = reader.GetID3v2Tag())
            ExerciseId3v2(*tag);
    }
    return 0;
}
