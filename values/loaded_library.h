// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_LOADED_LIBRARY_H
#define VALUES_LOADED_LIBRARY_H

#include <dlfcn.h>

namespace values {

// A system library loaded the first time the program needs it rather than
// with the program, whose start then neither loads it nor searches it for
// the symbols of every other library. Never unloaded: what it gave is used
// for the rest of the run.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const char *name) : m_handle(::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}

    bool isLoaded() const { return m_handle != nullptr; }

    // Sets the function to the library's one of that name; false when the
    // library or the function is not there.
    template <typename Function> bool resolve(const char *symbol, Function &function) const
    {
        function = m_handle ? reinterpret_cast<Function>(::dlsym(m_handle, symbol)) : nullptr;
        return function != nullptr;
    }

private:
    void *m_handle;
};

} // namespace values

#endif
