// Any string provisioned as the factory password's hash, and any entry typed against it:
// a hash of a refused scheme is never usable and matches nothing, its refusal is one
// line, and only an accepted, usable hash is handed out. The input is the hash, a zero
// byte, and the entry.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "TwoTexts.h"
#include "config/FactoryPassword.h"

namespace {

// crypt(3)'s cost is the provisioner's choice, and a high one takes minutes: the match is
// tried only at the lowest costs, and never for yescrypt, whose cheapest is still slow
// under the sanitizers.
bool CheapToHash(std::string_view hash) {
  if (hash.starts_with("$5$") || hash.starts_with("$6$"))
    return !hash.substr(3).starts_with("rounds=");
  if (hash.starts_with("$2a$") || hash.starts_with("$2b$") || hash.starts_with("$2y$"))
    return hash.substr(4).starts_with("04$");
  return false;
}

// Standard error is let go of while the refusal line is written, once per input.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }

 private:
  int saved_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [hash, entry] = fuzz::TwoTexts(data, size);

  const auto refused = config::RefusedHashReason(hash);
  if (refused && (refused->empty() || refused->find_first_of("\r\n") != std::string::npos)) abort();

  // As provisioned through the environment (up to the zero byte, as the variable holds);
  // an empty one sends the look-up to a configuration folder that does not exist.
  ::setenv("XDG_CONFIG_HOME", "/nonexistent/kvhost-fuzz", 1);
  std::optional<std::string> provisioned;
  {
    ::setenv("KVHOST_FACTORY_PASSWORD_HASH", hash.c_str(), 1);
    QuietStderr quiet;
    provisioned = config::ProvisionedPasswordHash();
  }
  if (hash.empty()) {
    if (provisioned) abort();
  } else if (provisioned) {
    if (*provisioned != hash || refused) abort();
    if (hash[0] == '*' || hash[0] == '!' || hash.find_first_of("\r\n") != std::string::npos)
      abort();
  }

  // A refused hash matches nothing, whatever crypt(3) would say of it.
  if (refused || CheapToHash(hash)) {
    const bool matched = config::PasswordMatchesHash(entry, hash);
    if (matched && (refused || entry.empty())) abort();
  }
  return 0;
}
