// The MP4 reader over arbitrary bytes: the box walk, the sample description, the item list, with
// and without the cover.
#include "ExerciseAudioFile.h"
#include "MemoryFile.h"

#include "tags/mp4/Mp4File.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile memory;
    const QString path = memory.Write(data, size);
    // Read as the list reads it, then once more keeping the cover.
    for (const Tags::ECoverRead cover : {Tags::ECoverRead::Skip, Tags::ECoverRead::Keep}) {
        Tags::CFileEx file;
        if (!file.OpenFile(path))
            std::abort();
        const Tags::Mp4::CMp4File reader(file, cover);
        if (!reader.IsOpen())
            std::abort();
        ExerciseAudioFile(reader);
    }
    return 0;
}
