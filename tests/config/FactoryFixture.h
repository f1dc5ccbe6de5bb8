// What the factory-settings tests share: a provisioned password hash made here, the
// environment that decides where the program looks for it, and records handed to the
// receive step as if the logger had sent them.
#pragma once

#include <crypt.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/ReceiveStep.h"

namespace factorytest {

inline constexpr char kPassword[] = "Tr1ton#42";  // nine characters
inline constexpr char kHashVariable[] = "KVHOST_FACTORY_PASSWORD_HASH";

// A crypt hash of `password` with a fresh salt, SHA-512 unless another scheme's prefix
// is given ("" for traditional DES).
inline std::string MakeHash(const std::string& password, const char* scheme = "$6$") {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE] = {};
  if (!crypt_gensalt_rn(scheme, 0, nullptr, 0, salt, sizeof salt))
    throw std::runtime_error("no salt");
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* hash = crypt_rn(password.c_str(), salt, data.get(), sizeof(crypt_data));
  if (!hash || hash[0] == '*') throw std::runtime_error("no hash");
  return hash;
}

// Sets (or, with nothing, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
      ::setenv(name_.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The bytes arrive on the logger port and the receive step takes them in one scan.
inline void Receive(const std::vector<uint8_t>& bytes) {
  kvlink::ReceiveState& s = kvlink::Receive;
  std::copy(bytes.begin(), bytes.end(), s.FreeSpace());
  kvlink::ScanReceivedBytes(s, bytes.size(), 0);
}

}  // namespace factorytest
