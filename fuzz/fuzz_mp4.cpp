// The MP4 reader over arbitrary bytes: the box walk, the sample description, the item list.
#include "ExerciseAudioFile.h"
#include "MemoryFile.h"

#include "tags/mp4/Mp4File.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile file;
    const Tags::Mp4::CMp4File reader(file.Write(data, size));
    if (!reader.IsOpen())
        std::abort();
    ExerciseAudioFile(reader);
    return 0;
}
