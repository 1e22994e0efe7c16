// The ID3v2 frame parser: the first input byte chooses the tag version and flags, the rest is
// the tag data behind a valid header. Every frame is also cloned and rendered.
#include "ExerciseTag.h"
#include "MemoryFile.h"

#include "tags/FileEx.h"
#include "tags/id3v2/ID3v2Tag.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CMemoryFile file;
    if (size < 1)
        return 0;
    const std::uint8_t control = data[0];
    const std::size_t bodySize = size - 1;
    QByteArray tag("ID3");
    tag.append(static_cast<char>(2 + control % 3)); // major version 2, 3 or 4
    tag.append('\0');
    tag.append(static_cast<char>(control & 0xF0)); // tag flags
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(static_cast<char>((bodySize >> shift) & 0x7F));
    tag.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(bodySize));

    Tags::CFileEx reader;
    if (!reader.OpenFile(file.Write(reinterpret_cast<const std::uint8_t*>(tag.constData()),
                                    static_cast<std::size_t>(tag.size()))))
        std::abort();
    Tags::ID3v2Tag::CID3v2 id3v2;
    if (!id3v2.Parse(reader))
        return 0;
    ExerciseId3v2(id3v2);
    return 0;
}
