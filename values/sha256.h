#ifndef VALUES_SHA256_H
#define VALUES_SHA256_H

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_md_ctx_st;

namespace values {

// SHA-256 by the system's crypto library, which hashes many times faster
// than the toolkit's own: the list's fingerprint at every draw, the seeds,
// the record's chain and --verify. A hash in progress can be copied, so that
// the fingerprints of a list's first n names for many n come from one pass.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &other);
    Sha256 &operator=(const Sha256 &other);
    Sha256(Sha256 &&) noexcept;
    Sha256 &operator=(Sha256 &&) noexcept;

    void add(QByteArrayView bytes);
    // The 32 bytes of the hash of what was added so far; more may be added
    // after.
    QByteArray result() const;

    static QByteArray of(QByteArrayView bytes);

private:
    static QByteArray finish(evp_md_ctx_st *context);

    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

} // namespace values

#endif
