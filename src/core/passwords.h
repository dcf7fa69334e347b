#pragma once

#include <QString>

// Passwords are never stored: UTENTI.PASSWORD holds a salted Argon2id hash
// in libsodium's string form, which carries its own salt and limits.
namespace ModLogin {

// The hash to store for password. Raises vb::Error 7 (out of memory) when
// the hash cannot be computed.
QString HashPassword(const QString& password);

// True when password is the one hashed into storedHash; false for any other
// password and for a stored value that is no such hash.
bool VerifyPassword(const QString& storedHash, const QString& password);

} // namespace ModLogin
