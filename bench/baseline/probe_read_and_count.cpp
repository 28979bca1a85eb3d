// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The floor of a start with a names file: read the file given as the only
// argument from start to end and count its line feeds, then report the moment,
// as a first paint would. No window, no decoding.
#include "bench/support/startup.h"

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 1;
    }
    std::vector<char> buffer(std::size_t(1) << 20);
    long long lines = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            lines += buffer[std::size_t(i)] == '\n';
        }
    }
    ::close(fd);
    std::fprintf(stderr, "%lld lines\n", lines);
    benchsupport::reportMomentAndExit();
}
