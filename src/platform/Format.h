// printf-style texts as std::string: the system's texts keep their exact formats.
#pragma once

#include <string>

namespace platform {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
