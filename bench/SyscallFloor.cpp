// Prints the system-call floor's time per file (SyscallFloor.h) for every file of a folder.
#include "SyscallFloor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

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
