/*
 * Turns a typed password into a hash string and checks a typed one against a stored string. Both
 * functions start libsodium first, then keep the UTF-8 bytes in a SecretBytes, whose destructor
 * wipes them on every way out, a raised error included.
 */
#include "core/passwords.h"

#include "platform/vb/error.h"

#include <QByteArray>
#include <sodium.h>

namespace {

constexpr long OutOfMemory = 7;

void initialiseSodium()
{
    // sodium_init may be called again safely; once is enough.
    static const bool ready = sodium_init() >= 0;
    // The static keeps the first outcome, so after a failed start each later call raises here too.
    if (!ready)
        vb::raise(OutOfMemory, QStringLiteral("ModLogin"));
}

// The typed text leaves memory as soon as it has been used.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes_.data(), size_t(bytes_.size())); }
    // A copy would share the QByteArray buffer, and the non-const data() in the destructor would
    // then detach and wipe only a duplicate.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

namespace ModLogin {

QString HashPassword(const QString& password)
{
    initialiseSodium();
    const SecretBytes secret(password);
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so equal passwords give different strings: compare through
    // VerifyPassword, never by text.
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        vb::raise(OutOfMemory, QStringLiteral("ModLogin"));
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& storedHash, const QString& password)
{
    initialiseSodium();
    const QByteArray hash = storedHash.toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a text of that length or longer cannot be
    // a hash.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

} // namespace ModLogin
