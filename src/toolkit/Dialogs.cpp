/*
 * Routes message boxes, beeps and file choosing through one replaceable Dialogs service, with a
 * built-in default used whenever none is installed. FileDialog::Execute copies its properties into
 * a FileDialogRequest, asks the service for a file, then makes the answer absolute and adds the
 * default extension. Finally it moves the process into the file's folder.
 */
#include "toolkit/Dialogs.h"

#include <unistd.h>

#include <filesystem>

namespace toolkit {
namespace {

class DefaultDialogs : public Dialogs {
 public:
  Answer MessageBox(const std::string&, const std::string&, Buttons buttons, Icon) override {
    switch (buttons) {
      case Buttons::OK:
      case Buttons::OKCancel:
        return Answer::OK;
      case Buttons::YesNo:
      case Buttons::YesNoCancel:
        return Answer::Yes;
      case Buttons::RetryCancel:
        return Answer::Retry;
    }
    // Reached only for a Buttons value outside the listed enumerators.
    return Answer::OK;
  }
  void Beep(BeepKind) override {}
  std::optional<std::string> ChooseFile(const FileDialogRequest&) override { return std::nullopt; }
};

DefaultDialogs gDefault;
Dialogs* gDialogs = nullptr;
bool gStartInCurrentFolder = false;

}  // namespace

void SetDialogs(Dialogs* dialogs) {
  gDialogs = dialogs;
}
Dialogs& GetDialogs() {
  // A null pointer, including the initial state, selects the built-in default.
  return gDialogs ? *gDialogs : gDefault;
}

Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon) {
  return GetDialogs().MessageBox(text, caption, buttons, icon);
}

void Beep(BeepKind kind) {
  GetDialogs().Beep(kind);
}

void SetFileDialogsStartInCurrentFolder(bool on) {
  gStartInCurrentFolder = on;
}

FileDialog::FileDialog(Form* form, Control* parent, std::string name)
    : Control(Kind::FileDialog, form, parent, name) {}

bool FileDialog::Execute() {
  namespace fs = std::filesystem;
  FileDialogRequest r;
  r.save = save_;
  r.title = Title;
  r.filter = Filter;
  r.filterIndex = FilterIndex;
  r.initialDir = InitialDir;
  std::error_code ec;
  // On failure current_path sets ec and yields an empty path, so initialDir stays empty.
  if (r.initialDir.empty() && gStartInCurrentFolder) r.initialDir = fs::current_path(ec).string();
  r.fileName = FileName;
  r.defaultExt = DefaultExt;
  r.overwritePrompt = OverwritePrompt;
  auto chosen = GetDialogs().ChooseFile(r);
  // An empty answer counts as a cancel, the same as no answer.
  if (!chosen || chosen->empty()) return false;
  fs::path p = fs::absolute(fs::path(*chosen), ec);
  // When the path cannot be made absolute, the answer is kept as given.
  if (ec) p = fs::path(*chosen);
  // With DefaultExt "kvh", "setup" becomes "setup.kvh"; "setup.txt" is kept as is.
  if (!DefaultExt.empty() && !p.has_extension()) p += "." + DefaultExt;
  FileName = p.string();
  // The platform's dialogs leave the process in the chosen file's folder; the
  // program relies on it (uploads and extraction write by bare name).
  fs::path folder = p.parent_path();
  // A failure to change folder is ignored; the file still counts as chosen.
  if (!folder.empty()) fs::current_path(folder, ec);
  return true;
}

}  // namespace toolkit
