// Prints the system-call floor's time per file (SyscallFloor.h) for every file of a folder.
// With SAVE and BYTES it then also writes BYTES bytes to SAVE the way a list is saved (a
// temporary file beside it, flushed to the disk, renamed over SAVE, the folder flushed): the
// floor of `corvalen-cli add` with its save.
#include "SyscallFloor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void SaveLikeTheList(const std::string& path, size_t size) {
    const std::string temp = path + ".floor";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::vector<char> bytes(size, 'x');
    if (::write(fd, bytes.data(), bytes.size()) < 0 || ::fdatasync(fd) != 0)
        std::perror("write");
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    const std::string folder = path.substr(0, path.rfind('/') + 1) + ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS [SAVE BYTES]]\n", argv[0]);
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
        if (argc > 4)
            SaveLikeTheList(argv[3], std::strtoul(argv[4], nullptr, 10));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("syscall floor: %zu files, best of %d rounds %.1f ms, %.2f us per file (%u)\n",
                paths.size(), rounds, best * 1e3, best * 1e6 / static_cast<double>(paths.size()),
                sum & 1);
    return 0;
}
