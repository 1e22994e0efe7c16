#pragma once

#include <QtGlobal>

// Numbers stored in file bytes, read without regard to the bytes' alignment.
namespace Tags {

inline quint32 ByteAt(const void* bytes, int index) {
    return static_cast<const uchar*>(bytes)[index];
}

inline quint32 BigEndian24(const void* bytes) {
    return ByteAt(bytes, 0) << 16 | ByteAt(bytes, 1) << 8 | ByteAt(bytes, 2);
}

inline quint32 BigEndian32(const void* bytes) {
    return ByteAt(bytes, 0) << 24 | ByteAt(bytes, 1) << 16 | ByteAt(bytes, 2) << 8 |
           ByteAt(bytes, 3);
}

inline quint32 LittleEndian16(const void* bytes) {
    return ByteAt(bytes, 0) | ByteAt(bytes, 1) << 8;
}

inline quint32 LittleEndian32(const void* bytes) {
    return ByteAt(bytes, 0) | ByteAt(bytes, 1) << 8 | ByteAt(bytes, 2) << 16 |
           ByteAt(bytes, 3) << 24;
}

inline quint64 LittleEndian64(const void* bytes) {
    return quint64(LittleEndian32(bytes)) |
           quint64(LittleEndian32(static_cast<const uchar*>(bytes) + 4)) << 32;
}

// Four bytes of seven bits each, most significant first; the top bit of each is ignored.
inline quint32 Synchsafe32(const void* bytes) {
    return (ByteAt(bytes, 0) & 0x7F) << 21 | (ByteAt(bytes, 1) & 0x7F) << 14 |
           (ByteAt(bytes, 2) & 0x7F) << 7 | (ByteAt(bytes, 3) & 0x7F);
}

} // namespace Tags
