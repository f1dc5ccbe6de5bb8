// What a name can stand for besides a regular file, made at a path: a FIFO (whose open
// waits for the other end for ever), a folder and a device. `kind` is what a refusal
// calls it ("not a regular file (a FIFO)").
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

struct NotRegularFile {
  const char* kind;
  void (*make)(const std::string& path);
};

inline const NotRegularFile kNotRegularFiles[] = {
    {"a FIFO",
     [](const std::string& p) {
       if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("no mkfifo at " + p);
     }},
    {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }},
};

}  // namespace testsupport
