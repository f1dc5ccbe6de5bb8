// A temporary folder to extract into, scripted dialogs that record the warnings, and the
// folder's files read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "datafiles/ExtractRunFile.h"
#include "datafiles/Repack.h"
#include "datafiles/Upload.h"
#include "link/Warning.h"
#include "monitor/StatsWindow.h"
#include "support/RunFileBuilder.h"
#include "support/ScriptedDialogs.h"

namespace testsupport {

class ExtractFixture : public testing::Test {
 protected:
  static void ResetState() {
    datafiles::ResetExtraction();
    datafiles::ResetRepack();
    datafiles::ResetUpload();
    monitor::ResetStatsWindow();
    kvlink::ResetWarnings();
  }
  void SetUp() override {
    ResetState();
    char tmpl[] = "/tmp/kvhost-extract-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directory(RunFolder());
  }
  void TearDown() override {
    ResetState();
    std::filesystem::remove_all(dir_);
  }

  // Run files are kept apart from the output, so that the output is all the folder holds.
  std::string RunFolder() const { return dir_ + "/runs"; }
  std::string OutFolder() const { return dir_; }

  // Writes `run` as `name` and extracts it into the output folder.
  void Extract(const RunFileBuilder& run, int option, const std::string& name = "run.007") {
    const std::string path = RunFolder() + "/" + name;
    ASSERT_TRUE(run.WriteTo(path));
    datafiles::ExtractRunFile(path, option, OutFolder());
  }

  // The output folder's files and their bytes (the run folder left out).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      std::error_code ec;  // a symlink loop is no file, and no error either
      if (!e.is_regular_file(ec)) continue;
      files[e.path().filename()] = Read(e.path());
    }
    return files;
  }
  std::string File(const std::string& name) const { return Read(dir_ + "/" + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

  ScriptedDialogs dialogs_;
  std::string dir_;
};

}  // namespace testsupport
