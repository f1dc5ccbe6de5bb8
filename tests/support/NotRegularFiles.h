// What a name can stand for besides a regular file, made at a path: a FIFO (whose open
// waits for the other end for ever), a folder, a device and a symlink loop (the path a
// link to PATH.back, which links back to it). `kind` is what a refusal calls it ("not a
// regular file (a FIFO)"). A loop throws from the std::filesystem calls that follow
// links unless they are given an error_code.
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
    {"a symlink loop",
     [](const std::string& p) {
       std::filesystem::create_symlink(p + ".back", p);
       std::filesystem::create_symlink(p, p + ".back");
     }},
};

}  // namespace testsupport
