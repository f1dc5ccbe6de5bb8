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

// How many characters of an entry count; characters after them are ignored.
constexpr int kPasswordLength = 9;

// The first nine characters (code points of UTF-8; a byte that is no part of one
// counts as one) of `entry`, nothing when it has fewer.
std::optional<std::string> PasswordPrefix(const std::string& entry);

// The provisioned hash, nothing when none is usable where it is looked for (unset,
// a file of another owner or with group or other permissions, "*", "!"...).
std::optional<std::string> ProvisionedPasswordHash();

// True when the entry's first nine characters hash to `hash` (constant-time compare).
bool PasswordMatchesHash(const std::string& entry, const std::string& hash);

}  // namespace config
