/* SPDX-License-Identifier: GPL-3.0-or-later */
/* SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers */

/* The floor of a start with a names file: read(2) of the file given as the
 * only argument in blocks of a mebibyte, a memchr count of its line feeds,
 * and the moment printed as the probes print their first paint. Nothing else:
 * no window, no decoding, nothing kept of the bytes. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { BlockBytes = 1 << 20 };

int main(int argc, char *argv[])
{
    if (argc != 2) {
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    char *const block = malloc(BlockBytes);
    if (fd < 0 || block == NULL) {
        return 1;
    }
    long long lines = 0;
    ssize_t got = 0;
    while ((got = read(fd, block, BlockBytes)) > 0) {
        const char *const end = block + got;
        for (const char *at = block; (at = memchr(at, '\n', (size_t)(end - at))) != NULL; ++at) {
            ++lines;
        }
    }
    if (got < 0) {
        return 1;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "%lld lines\n", lines);
    printf("first-paint %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    return 0;
}
