// The factory password that guards changing the logger's factory settings. Only a
// salted crypt(3) hash of it is ever held: from KVHOST_FACTORY_PASSWORD_HASH when set
// and not empty, else from $XDG_CONFIG_HOME/kvhost/factory-password (default
// ~/.config/kvhost/), a file of the user's own that nobody else may read or write.
// The hash is read afresh at every check; the password itself is never stored, logged
// or shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace config {

// How many characters of an entry count; characters after them are ignored. A
// password has 1 to 9 characters.
constexpr int kPasswordLength = 9;

// The first nine characters (code points of UTF-8; a byte that is no part of one
// counts as one) of `entry`, or all of a shorter one; nothing for an empty entry.
std::optional<std::string> PasswordPrefix(const std::string& entry);

// Why `hash` is refused (a scheme other than yescrypt, SHA-512 or SHA-256 crypt or
// bcrypt: DES counts eight characters at most, MD5 is cheap to try); nothing when its
// scheme is accepted.
std::optional<std::string> RefusedHashReason(const std::string& hash);

// The provisioned hash, nothing when none is usable where it is looked for (unset,
// a file of another owner or with group or other permissions, "*", "!"...). A hash of
// a refused scheme counts as none, after one line on standard error saying why.
std::optional<std::string> ProvisionedPasswordHash();

// True when the entry's first nine characters (all of a shorter entry) hash to `hash`,
// a hash of an accepted scheme (constant-time compare).
bool PasswordMatchesHash(const std::string& entry, const std::string& hash);

}  // namespace config
