/*
 * Finds the provisioned crypt(3) hash of the factory password and checks an entry against it.
 * ProvisionedPasswordHash prefers the environment variable; otherwise it reads a file under the
 * user's config folder, but only when that file is a private regular file. It then drops hashes
 * that are empty, start with '*' or '!', or use a scheme outside the accepted list.
 * PasswordMatchesHash cuts the entry to nine characters, hashes it with crypt_rn using the stored
 * hash as the setting, and compares the result without stopping at the first difference. No state
 * is kept between calls.
 */
#include "config/FactoryPassword.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace config {

namespace {

constexpr char kHashVariable[] = "KVHOST_FACTORY_PASSWORD_HASH";
// Far more than any crypt(3) hash; a longer file is not a hash.
constexpr size_t kMaxHashFile = 4096;

// The length of the UTF-8 character that starts at `at`; 1 for a byte that starts none.
size_t CharLength(std::string_view s, size_t at) {
  // Lead bytes 0xC2..0xDF open 2-byte sequences, 0xE0..0xEF open 3-byte ones and 0xF0..0xF4 open
  // 4-byte ones; every other byte counts alone. For example, C3 A9 gives 2.
  const auto lead = static_cast<unsigned char>(s[at]);
  size_t n = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  // A truncated sequence, or one whose following byte is not of the form 10xxxxxx, counts as one
  // byte, so the walk always advances and never passes the end.
  if (at + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 1;
  return n;
}

// An empty result means neither variable holds a non-empty value, and the caller then finds no
// hash.
std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config";
  return {};
}

// The file's text, only when it is a regular file of this user without group or other
// permission bits.
std::optional<std::string> ReadPrivateFile(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link as the last component, and O_NONBLOCK keeps open from
  // waiting on a FIFO. The fstat that follows checks the very descriptor that is then read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      (st.st_mode & 077) == 0 && st.st_size >= 0 &&
      static_cast<size_t>(st.st_size) <= kMaxHashFile) {
    // The extra byte lets the loop notice a file that grew after fstat: reaching kMaxHashFile+1
    // bytes breaks out with text still empty.
    std::string buffer(kMaxHashFile + 1, '\0');
    size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n <= 0) {
        // Only a clean end of file yields text; a read error yields nothing.
        if (n == 0) text = buffer.substr(0, got);
        break;
      }
      got += static_cast<size_t>(n);
      if (got > kMaxHashFile) break;
    }
  }
  ::close(fd);
  return text;
}

bool UsableHash(const std::string& hash) {
  // A NUL, CR or LF anywhere makes the string unusable as the setting, since c_str would stop at a
  // NUL.
  if (hash.empty() || hash[0] == '*' || hash[0] == '!') return false;
  return hash.find_first_of(std::string_view("\0\n\r", 3)) == std::string::npos;
}

// The schemes whose cost and length limits suit a password worth locking anything with.
constexpr std::string_view kStrongSchemes[] = {"$y$", "$6$", "$5$", "$2a$", "$2b$", "$2y$"};

bool StrongScheme(std::string_view hash) {
  for (std::string_view scheme : kStrongSchemes)
    if (hash.starts_with(scheme)) return true;
  return false;
}

// What a refused hash is, for the line that says why it is refused.
std::string SchemeName(std::string_view hash) {
  // Names a refused scheme for the message. A 13-character string of the crypt alphabet is taken
  // as traditional DES; otherwise a "$id$" prefix of up to eight lowercase letters or digits is
  // quoted, so "$md5$..." gives "$md5$".
  if (hash.starts_with("$1$")) return "an MD5 crypt hash";
  if (hash.starts_with("_")) return "an extended DES crypt hash";
  constexpr std::string_view kCrypt64 =
      "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (hash.size() == 13 && hash.find_first_not_of(kCrypt64) == std::string_view::npos)
    return "a traditional DES crypt hash (only eight characters count)";
  if (!hash.starts_with("$")) return "no crypt hash";
  const size_t end = hash.find('$', 1);
  const std::string_view id = hash.substr(1, end == std::string_view::npos ? 0 : end - 1);
  const bool named =
      !id.empty() && id.size() <= 8 &&
      id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
  return named ? "a hash of the crypt scheme $" + std::string(id) + "$" : "no crypt hash";
}

// Every byte is XORed into diff wherever a mismatch lies, so the running time depends only on the
// length; only a length mismatch returns early.
bool SameInConstantTime(const char* a, size_t aLength, const std::string& b) {
  if (aLength != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < aLength; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

std::optional<std::string> PasswordPrefix(const std::string& entry) {
  if (entry.empty()) return std::nullopt;
  size_t at = 0;
  // Counts up to nine characters, each either one byte or one whole UTF-8 sequence. "abcdefghijk"
  // gives "abcdefghi", and a 3-character entry comes back whole.
  for (int count = 0; count < kPasswordLength && at < entry.size(); ++count)
    at += CharLength(entry, at);
  return entry.substr(0, at);
}

std::optional<std::string> RefusedHashReason(const std::string& hash) {
  if (StrongScheme(hash)) return std::nullopt;
  return "factory password hash refused: it is " + SchemeName(hash) +
         ", and only yescrypt ($y$), SHA-512 ($6$), SHA-256 ($5$) and bcrypt ($2a$, $2b$, "
         "$2y$) hashes are accepted; no factory password is set";
}

std::optional<std::string> ProvisionedPasswordHash() {
  std::optional<std::string> hash;
  const char* value = std::getenv(kHashVariable);
  if (value && *value) {
    hash = std::string(value);
  } else {
    const std::string folder = ConfigFolder();
    if (folder.empty()) return std::nullopt;
    hash = ReadPrivateFile(folder + "/kvhost/factory-password");
    if (!hash) return std::nullopt;
    // One trailing LF, then one CR, is removed, so a file ending in LF or CRLF gives the bare
    // hash.
    if (!hash->empty() && hash->back() == '\n') hash->pop_back();
    if (!hash->empty() && hash->back() == '\r') hash->pop_back();
  }
  // An unusable hash returns nothing silently; only a usable hash of a refused scheme is reported
  // on standard error.
  if (!UsableHash(*hash)) return std::nullopt;
  if (const auto why = RefusedHashReason(*hash)) {
    std::fprintf(stderr, "kvhost: %s\n", why->c_str());
    return std::nullopt;
  }
  return hash;
}

bool PasswordMatchesHash(const std::string& entry, const std::string& hash) {
  std::optional<std::string> prefix = PasswordPrefix(entry);
  // The hash is checked again here, so a caller passing any other hash still gets false for an
  // unusable or refused one.
  if (!prefix || !UsableHash(hash) || RefusedHashReason(hash)) return false;
  // About 32 KiB: kept off the stack, zeroed before and after use.
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* result = crypt_rn(prefix->c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
  const bool same =
      result && result[0] != '*' && SameInConstantTime(result, std::strlen(result), hash);
  // The scratch area and the prefix copy are both wiped with explicit_bzero, which is not dropped
  // as a dead store, before returning.
  explicit_bzero(data.get(), sizeof(crypt_data));
  explicit_bzero(prefix->data(), prefix->size());
  return same;
}

}  // namespace config
