/*
 * Stands in for the toolkit's dialogs: construction installs it, and destruction sets the service
 * back to none. Boxes are recorded with their nesting depth and answered from the queue, or else
 * by their button set. File dialogs take queued paths, and none queued means cancelled.
 */
#include "support/ScriptedDialogs.h"

namespace testsupport {

ScriptedDialogs::ScriptedDialogs() {
  toolkit::SetDialogs(this);
}
ScriptedDialogs::~ScriptedDialogs() {
  toolkit::SetDialogs(nullptr);
}

toolkit::Answer ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                            toolkit::Buttons buttons, toolkit::Icon icon) {
  // Raised before recording, so the depth counts this box, and a box opened from whileOpen records
  // one more.
  ++openNow;
  RecordedBox box{text, caption, buttons, icon, openNow};
  boxes.push_back(box);
  if (whileOpen) whileOpen(box);
  --openNow;
  if (!answers_.empty()) {
    toolkit::Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  switch (buttons) {
    case toolkit::Buttons::YesNo:
    case toolkit::Buttons::YesNoCancel:
      return toolkit::Answer::Yes;
    case toolkit::Buttons::RetryCancel:
      return toolkit::Answer::Retry;
    default:
      return toolkit::Answer::OK;
  }
}

void ScriptedDialogs::Beep(toolkit::BeepKind kind) {
  beeps.push_back(kind);
}

std::optional<std::string> ScriptedDialogs::ChooseFile(const toolkit::FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (files_.empty()) return std::nullopt;
  QueuedFile f = files_.front();
  files_.pop_front();
  // With a proposed name, the queued folder and the request's file name are joined by a slash.
  return f.proposedName ? f.path + "/" + request.fileName : f.path;
}

int ScriptedDialogs::CountCaption(const std::string& caption) const {
  int n = 0;
  for (const auto& b : boxes) n += b.caption == caption;
  return n;
}

}  // namespace testsupport
