// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Loaded into a program ahead of everything else (LD_PRELOAD): the system's
// crypto library cannot be opened, as on a machine where it is not
// installed, and every other library opens as ever.
#include <dlfcn.h>

#include <cstring>

extern "C" void *dlopen(const char *file, int mode) noexcept
{
    if (file != nullptr && std::strstr(file, "libcrypto") != nullptr) {
        return nullptr;
    }
    using Open = void *(*)(const char *, int);
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
    return next(file, mode);
}
