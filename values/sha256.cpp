#include "values/sha256.h"

#include <openssl/evp.h>

#include <new>

namespace values {

namespace {

// The library fails only when it cannot allocate, which the program treats
// as it treats any allocation that fails.
void require(int ok)
{
    if (ok != 1) {
        throw std::bad_alloc();
    }
}

// Fetched once: the library would otherwise look the algorithm up again for
// every hash begun, which costs more than hashing a short line.
const EVP_MD *sha256()
{
    static const EVP_MD *const algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm ? algorithm : EVP_sha256();
}

} // namespace

void Sha256::Free::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    if (!m_context) {
        throw std::bad_alloc();
    }
    require(EVP_DigestInit_ex(m_context.get(), sha256(), nullptr));
}

Sha256::~Sha256() = default;

Sha256::Sha256(const Sha256 &other) : m_context(EVP_MD_CTX_new())
{
    if (!m_context) {
        throw std::bad_alloc();
    }
    require(EVP_MD_CTX_copy_ex(m_context.get(), other.m_context.get()));
}

Sha256 &Sha256::operator=(const Sha256 &other)
{
    if (this != &other) {
        require(EVP_MD_CTX_copy_ex(m_context.get(), other.m_context.get()));
    }
    return *this;
}

Sha256::Sha256(Sha256 &&) noexcept = default;
Sha256 &Sha256::operator=(Sha256 &&) noexcept = default;

void Sha256::add(QByteArrayView bytes)
{
    if (!bytes.isEmpty()) {
        require(EVP_DigestUpdate(m_context.get(), bytes.data(), size_t(bytes.size())));
    }
}

QByteArray Sha256::result() const
{
    // Finished on a copy, so that this one can go on.
    const Sha256 finishing(*this);
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    require(EVP_DigestFinal_ex(finishing.m_context.get(),
                               reinterpret_cast<unsigned char *>(digest.data()), &length));
    digest.resize(qsizetype(length));
    return digest;
}

QByteArray Sha256::of(QByteArrayView bytes)
{
    Sha256 hash;
    hash.add(bytes);
    return hash.result();
}

} // namespace values
