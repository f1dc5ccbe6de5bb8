// A dialogs service for tests: records every box and beep, answers as told, and can
// run code (tick timers) while a box is "open", so that re-entry is testable.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Dialogs.h"

namespace testsupport {

struct RecordedBox {
  std::string text;
  std::string caption;
  toolkit::Buttons buttons;
  toolkit::Icon icon;
  int depth;  // boxes open at once, this one included
};

class ScriptedDialogs : public toolkit::Dialogs {
 public:
  ScriptedDialogs();            // installs itself
  ~ScriptedDialogs() override;  // restores the default service

  toolkit::Answer MessageBox(const std::string& text, const std::string& caption,
                             toolkit::Buttons buttons, toolkit::Icon icon) override;
  void Beep(toolkit::BeepKind kind) override;
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest& request) override;

  // Answers for the next boxes, in order; when none is queued, the box's first button.
  void QueueAnswer(toolkit::Answer a) { answers_.push_back(a); }
  // Runs while each box is open (before it is answered).
  std::function<void(const RecordedBox&)> whileOpen;
  // Files chosen by the next file dialogs; none queued = cancelled.
  void QueueFile(std::string path) { files_.push_back({std::move(path), false}); }
  // The next file dialog accepted in `folder` with the name it proposes, as a press of
  // its Save or Open button leaves it.
  void QueueProposedNameIn(std::string folder) { files_.push_back({std::move(folder), true}); }

  std::vector<RecordedBox> boxes;
  std::vector<toolkit::BeepKind> beeps;
  std::vector<toolkit::FileDialogRequest> fileRequests;
  int openNow = 0;

  // Boxes with this caption.
  int CountCaption(const std::string& caption) const;

 private:
  std::deque<toolkit::Answer> answers_;
  struct QueuedFile {
    std::string path;  // or the folder, for the proposed name
    bool proposedName;
  };
  std::deque<QueuedFile> files_;
};

}  // namespace testsupport
