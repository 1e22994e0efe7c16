#pragma once

// The floor for reading a file's metadata: the same system calls per file that the reader
// needs (open, the reads at the start, at the end and after the tag, close) with no parsing
// beyond the tag size. Shared by syscall_floor and formats_bench.
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

inline std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> paths;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                paths.push_back(folder + "/" + entry->d_name);
        }
        ::closedir(dir);
    }
    return paths;
}

// Returns a checksum so that the compiler keeps every read.
inline unsigned ReadLikeTheReader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    ::fstat(fd, &info);
    unsigned char header[10] = {};
    unsigned sum = 0;
    ::pread(fd, header, sizeof header, 0);
    unsigned tagSize = 0;
    if (std::memcmp(header, "ID3", 3) == 0) {
        tagSize = (header[6] & 0x7Fu) << 21 | (header[7] & 0x7Fu) << 14 | (header[8] & 0x7Fu) << 7 |
                  (header[9] & 0x7Fu);
        std::vector<unsigned char> tag(tagSize);
        ::pread(fd, tag.data(), tagSize, 10);
        sum += tag.empty() ? 0 : tag[0];
        tagSize += 10;
    }
    unsigned char tail[128];
    ::pread(fd, tail, sizeof tail, info.st_size - 128);
    unsigned char audio[1024];
    ::pread(fd, audio, sizeof audio, tagSize);
    ::close(fd);
    return sum + tail[0] + audio[0] + header[0];
}

// One read of a file: `size` bytes at `offset`, counted from the end when `fromEnd`.
struct tagFLOOR_READ {
    long offset;
    unsigned size;
    bool fromEnd;
};

// The floor of a reader whose reads are known: open, stat, each read as the reader makes it
// (seen with strace), close, and no parsing. Returns a checksum so that every read is kept.
inline unsigned ReadBlocks(const std::string& path, const std::vector<tagFLOOR_READ>& reads) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    ::fstat(fd, &info);
    static unsigned char buffer[65536];
    unsigned sum = 0;
    for (const tagFLOOR_READ& read : reads) {
        const off_t at = read.fromEnd ? info.st_size - read.offset : read.offset;
        if (::pread(fd, buffer, read.size, at > 0 ? at : 0) > 0)
            sum += buffer[0];
    }
    ::close(fd);
    return sum;
}
