#include "values/sha256.h"

#include "values/loaded_library.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <new>
#include <stdexcept>

namespace values {

namespace {

// The system's crypto library is loaded with the first hash: linked, it cost
// a good share of the start of a window that hashes nothing until its first
// draw.
struct CryptoLibrary
{
    decltype(&EVP_MD_fetch) fetch = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_MD_CTX_copy_ex) copyContext = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) finish = nullptr;
    // Fetched once: the library would otherwise look the algorithm up again
    // for every hash begun, which costs more than hashing a short line.
    const EVP_MD *sha256 = nullptr;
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
    if (!library.resolve("EVP_MD_fetch", c.fetch) ||
        !library.resolve("EVP_MD_CTX_new", c.newContext) ||
        !library.resolve("EVP_MD_CTX_free", c.freeContext) ||
        !library.resolve("EVP_MD_CTX_copy_ex", c.copyContext) ||
        !library.resolve("EVP_DigestInit_ex", c.init) ||
        !library.resolve("EVP_DigestUpdate", c.update) ||
        !library.resolve("EVP_DigestFinal_ex", c.finish)) {
        return {};
    }
    c.sha256 = c.fetch(nullptr, "SHA256", nullptr);
    return c;
}

// Never unloaded: the hashes of the whole run go through it.
const CryptoLibrary &crypto()
{
    static const CryptoLibrary library = loadCryptoLibrary();
    if (library.sha256 == nullptr) {
        throw std::runtime_error(std::string("SHA-256 is not to be had: the system's crypto "
                                             "library (") +
                                 LibraryName + ") cannot be loaded");
    }
    return library;
}

// The library fails only when it cannot allocate, which the program treats
// as it treats any allocation that fails.
void require(int ok)
{
    if (ok != 1) {
        throw std::bad_alloc();
    }
}

// A context of this thread's own for a hash begun and finished at once, and
// for the finish of a copy: a short line's hash then makes and frees no
// context, which cost as much as the hashing.
evp_md_ctx_st *spareContext()
{
    struct Spare
    {
        evp_md_ctx_st *context = crypto().newContext();
        ~Spare() { crypto().freeContext(context); }
    };
    thread_local const Spare spare;
    if (spare.context == nullptr) {
        throw std::bad_alloc();
    }
    return spare.context;
}

void begin(evp_md_ctx_st *context)
{
    require(crypto().init(context, crypto().sha256, nullptr));
}

void addTo(evp_md_ctx_st *context, QByteArrayView bytes)
{
    if (!bytes.isEmpty()) {
        require(crypto().update(context, bytes.data(), size_t(bytes.size())));
    }
}

} // namespace

void Sha256::Free::operator()(evp_md_ctx_st *context) const
{
    crypto().freeContext(context);
}

Sha256::Sha256() : m_context(crypto().newContext())
{
    if (!m_context) {
        throw std::bad_alloc();
    }
    begin(m_context.get());
}

Sha256::~Sha256() = default;

Sha256::Sha256(const Sha256 &other) : m_context(crypto().newContext())
{
    if (!m_context) {
        throw std::bad_alloc();
    }
    require(crypto().copyContext(m_context.get(), other.m_context.get()));
}

Sha256 &Sha256::operator=(const Sha256 &other)
{
    if (this != &other) {
        require(crypto().copyContext(m_context.get(), other.m_context.get()));
    }
    return *this;
}

Sha256::Sha256(Sha256 &&) noexcept = default;
Sha256 &Sha256::operator=(Sha256 &&) noexcept = default;

void Sha256::add(QByteArrayView bytes)
{
    addTo(m_context.get(), bytes);
}

QByteArray Sha256::result() const
{
    // Finished on a copy, so that this one can go on.
    evp_md_ctx_st *const finishing = spareContext();
    require(crypto().copyContext(finishing, m_context.get()));
    return finish(finishing);
}

QByteArray Sha256::of(QByteArrayView bytes)
{
    evp_md_ctx_st *const context = spareContext();
    begin(context);
    addTo(context, bytes);
    return finish(context);
}

QByteArray Sha256::finish(evp_md_ctx_st *context)
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    require(crypto().finish(context, reinterpret_cast<unsigned char *>(digest.data()), &length));
    digest.resize(qsizetype(length));
    return digest;
}

} // namespace values
