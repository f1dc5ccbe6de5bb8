// A row of on/off flags whose length is part of its type and which is only ever written
// whole: a table row with a flag left out, or one too many, does not compile. The mode
// table's page and menu item rows use it, so a page added is a row to fill in every mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace forms {

template <std::size_t N>
class FlagRow {
 public:
  template <class... T>
  requires(sizeof...(T) == N && (std::is_integral_v<T> && ...)) constexpr FlagRow(T... flags)
      : flags_{static_cast<int16_t>(flags)...} {}

  static constexpr std::size_t size() { return N; }
  constexpr int16_t operator[](std::size_t k) const { return flags_[k]; }

 private:
  std::array<int16_t, N> flags_;
};

}  // namespace forms
