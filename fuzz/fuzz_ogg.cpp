// The Ogg reader over arbitrary bytes: pages, header packets across pages, the comment and the
// search for the last page.
#include "ExerciseAudioFile.h"
#include "MemoryFile.h"

#include "tags/ogg/OggFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile memory;
    Tags::CFileEx file;
    if (!file.OpenFile(memory.Write(data, size)))
        std::abort();
    const Tags::COggFile reader(file);
    if (!reader.IsOpen())
        std::abort();
    ExerciseAudioFile(reader);
    return 0;
}
