// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/sha256.h"

#include "values/loaded_library.h"

// The library's own SHA-256 functions, which it keeps beside its general
// interface of algorithms fetched from providers: that interface, begun for
// one hash, sets up every algorithm of its default provider and reads the
// system's configuration, about 2 MB more in each program, for the same
// hashing code.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/opensslv.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <string>

namespace values {

namespace {

// The system's crypto library is loaded with the first hash: linked, it cost
// a good share of the start of a window that hashes nothing until its first
// draw.
struct CryptoLibrary
{
    decltype(&SHA256_Init) init = nullptr;
    decltype(&SHA256_Update) update = nullptr;
    decltype(&SHA256_Final) finish = nullptr;
};

// The library of the version the program was built with.
#define DRAW_TEXT_OF(x) #x
#define DRAW_TEXT(x) DRAW_TEXT_OF(x)
constexpr char LibraryName[] = "libcrypto.so." DRAW_TEXT(OPENSSL_SHLIB_VERSION);
#undef DRAW_TEXT
#undef DRAW_TEXT_OF

CryptoLibrary loadCryptoLibrary()
{
    CryptoLibrary c;
    const LoadedLibrary library(LibraryName);
    if (!library.resolve("SHA256_Init", c.init) || !library.resolve("SHA256_Update", c.update) ||
        !library.resolve("SHA256_Final", c.finish)) {
        return {};
    }
    return c;
}

std::string whyUnavailable()
{
    return std::string("SHA-256 is not to be had: the system's crypto library (") + LibraryName +
           ") cannot be loaded";
}

// Never unloaded: the hashes of the whole run go through it.
const CryptoLibrary &loadedLibrary()
{
    static const CryptoLibrary library = loadCryptoLibrary();
    return library;
}

const CryptoLibrary &crypto()
{
    const CryptoLibrary &library = loadedLibrary();
    if (library.finish == nullptr) {
        throw std::runtime_error(whyUnavailable());
    }
    return library;
}

// The library's functions fail only on a state they were not given (never
// here), but a failure is not passed over as a hash.
void require(int ok)
{
    if (ok != 1) {
        throw std::runtime_error("SHA-256: the system's crypto library failed");
    }
}

template <typename State> SHA256_CTX *context(State &state)
{
    static_assert(sizeof(state.bytes) == sizeof(SHA256_CTX) &&
                      alignof(State) == alignof(SHA256_CTX),
                  "a hash's state is the library's");
    return reinterpret_cast<SHA256_CTX *>(state.bytes);
}

} // namespace

Sha256::Sha256()
{
    require(crypto().init(context(m_state)));
}

void Sha256::add(QByteArrayView bytes)
{
    if (!bytes.isEmpty()) {
        require(crypto().update(context(m_state), bytes.data(), size_t(bytes.size())));
    }
}

QByteArray Sha256::result() const
{
    // Finished on a copy, so that this one can go on.
    State finishing = m_state;
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    require(crypto().finish(reinterpret_cast<unsigned char *>(digest.data()), context(finishing)));
    return digest;
}

std::optional<QString> Sha256::unavailable()
{
    if (loadedLibrary().finish != nullptr) {
        return std::nullopt;
    }
    return QString::fromStdString(whyUnavailable());
}

QByteArray Sha256::of(QByteArrayView bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.result();
}

} // namespace values
