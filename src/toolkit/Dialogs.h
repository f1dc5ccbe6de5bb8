// Message boxes, beeps and the open and save dialogs: one service. qtview installs
// the Qt one; tests install a scripted one.
#pragma once

#include <optional>
#include <string>

#include "toolkit/Control.h"

namespace toolkit {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Question, Exclamation, Information, Error };
enum class Answer { OK, Cancel, Yes, No, Retry };
// The platform's sounds: the question (0x20) and exclamation (0x30) beeps.
enum class BeepKind { Default, Question, Exclamation, Information, Error };

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;      // "Host Setup (*.kvh)|*.kvh|All files (*.*)|*.*"
  int filterIndex = 1;     // 1-based, as the filter's pairs count
  std::string initialDir;  // "" = the platform's choice (see FileDialog below)
  std::string fileName;
  std::string defaultExt;  // without the point
  bool overwritePrompt = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal: returns when the box is closed.
  virtual Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            Icon icon) = 0;
  virtual void Beep(BeepKind kind) = 0;
  // The chosen file's path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
};

// nullptr restores the default service, which answers every box with its first
// button, does not beep and cancels every file dialog (for headless runs).
void SetDialogs(Dialogs* dialogs);
Dialogs& GetDialogs();

Answer MessageBox(const std::string& text, const std::string& caption,
                  Buttons buttons = Buttons::OK, Icon icon = Icon::None);
void Beep(BeepKind kind);

// Dialogs with no initial folder start in the process's current folder.
void SetFileDialogsStartInCurrentFolder(bool on);

// An open or save dialog component of a form. Accepting it makes the chosen file's
// folder the process's current folder, as the original platform did.
class FileDialog : public Control {
 public:
  FileDialog(Form* form, Control* parent, std::string name);
  bool Save() const { return save_; }
  void SetSave(bool s) { save_ = s; }
  std::string Title, Filter, InitialDir, FileName, DefaultExt;
  int FilterIndex = 1;
  bool OverwritePrompt = false;
  // True when a file was chosen; FileName is then its full path.
  bool Execute();

 private:
  bool save_ = false;
};

}  // namespace toolkit
