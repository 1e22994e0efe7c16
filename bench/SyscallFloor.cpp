// The floor for reading a file's metadata: the same system calls per file that the reader
// needs (open, the reads at the start, at the end and after the tag, close) with no parsing
// beyond the tag size. Prints the time per file for every file of a folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> ListFiles(const std::string& folder) {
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
unsigned ReadLikeTheReader(const std::string& path) {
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

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> paths = ListFiles(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    double best = 1e300;
    unsigned sum = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : paths)
            sum += ReadLikeTheReader(path);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("syscall floor: %zu files, best of %d rounds %.1f ms, %.2f us per file (%u)\n",
                paths.size(), rounds, best * 1e3, best * 1e6 / static_cast<double>(paths.size()),
                sum & 1);
    return 0;
}
