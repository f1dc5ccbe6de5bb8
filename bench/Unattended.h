// The program as main.cpp starts it, under the view, for a bench with nobody at the
// screen: every box is answered OK at once, printed to standard error and counted, and
// every file dialog chooses the one file given.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/Application.h"
#include "forms/Forms.h"
#include "qtview/Session.h"
#include "toolkit/Toolkit.h"

namespace bench {

class Unattended : public toolkit::Dialogs {
 public:
  explicit Unattended(std::string file) : file_(std::move(file)) {}
  toolkit::Answer MessageBox(const std::string& text, const std::string& caption, toolkit::Buttons,
                             toolkit::Icon) override {
    std::fprintf(stderr, "box: %s: %s\n", caption.c_str(), text.c_str());
    ++boxes;
    return toolkit::Answer::OK;
  }
  void Beep(toolkit::BeepKind) override {}
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest&) override {
    return file_;
  }
  int boxes = 0;

 private:
  std::string file_;
};

// Started with the dialogs above once a QApplication exists; stopped at the end of
// its scope.
class UnattendedProgram {
 public:
  explicit UnattendedProgram(std::string file) : dialogs(std::move(file)) {
    toolkit::SetDialogs(&dialogs);
    app::StartApplication();
  }
  ~UnattendedProgram() {
    toolkit::SetDialogs(nullptr);
    app::StopApplication();
  }
  UnattendedProgram(const UnattendedProgram&) = delete;
  UnattendedProgram& operator=(const UnattendedProgram&) = delete;

  // The main window; nullptr, said on standard error as `bench`'s, when it did not start.
  forms::TForm1* Main(const char* bench) const {
    if (forms::Form1 != nullptr && !toolkit::Terminated()) return forms::Form1;
    std::fprintf(stderr, "%s: the program did not start\n", bench);
    return nullptr;
  }

 private:
  qtview::Session session_;  // first: the view is there before the program starts

 public:
  Unattended dialogs;
};

}  // namespace bench
