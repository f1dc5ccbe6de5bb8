/*
 * Implements the dialogs service with modal Qt boxes, each parented to whichever window is in
 * front and run under a DuringBox on the view's timers. A message box maps the toolkit's button
 * set and icon to Qt's, then turns the clicked button back into an Answer. A file dialog gets its
 * filters from the toolkit's "description|mask" string through NameFilters and Patterns, and
 * returns the chosen path in the system's 8-bit file-name encoding.
 */
#include "qtview/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "qtview/View.h"
#include "toolkit/Form.h"

namespace qtview {
namespace {

using toolkit::Answer;

// Pairs each Qt standard button with the Answer it stands for, in the order the buttons are added:
// the first pair becomes the default button and the last the answer for a box closed without a
// click. An unlisted value gives a lone OK, so the list is never empty.
std::vector<std::pair<QMessageBox::StandardButton, Answer>> ButtonsOf(toolkit::Buttons buttons) {
  using B = QMessageBox::StandardButton;
  switch (buttons) {
    case toolkit::Buttons::OK:
      return {{B::Ok, Answer::OK}};
    case toolkit::Buttons::OKCancel:
      return {{B::Ok, Answer::OK}, {B::Cancel, Answer::Cancel}};
    case toolkit::Buttons::YesNo:
      return {{B::Yes, Answer::Yes}, {B::No, Answer::No}};
    case toolkit::Buttons::YesNoCancel:
      return {{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}};
    case toolkit::Buttons::RetryCancel:
      return {{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}};
  }
  return {{B::Ok, Answer::OK}};
}

// Exclamation maps to Qt's Warning and Error to Critical; an unlisted value shows no icon.
QMessageBox::Icon IconOf(toolkit::Icon icon) {
  switch (icon) {
    case toolkit::Icon::None:
      return QMessageBox::NoIcon;
    case toolkit::Icon::Question:
      return QMessageBox::Question;
    case toolkit::Icon::Exclamation:
      return QMessageBox::Warning;
    case toolkit::Icon::Information:
      return QMessageBox::Information;
    case toolkit::Icon::Error:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Turns one mask into Qt's space-separated patterns: " *.txt ; ;*.*" splits into " *.txt ", " "
// and "*.*", the blank piece is skipped after trimming, and "*.*" becomes "*", giving "*.txt *". A
// mask with no pattern at all yields "*", so the filter still matches every file.
QString Patterns(const std::string& mask) {
  QStringList patterns;
  for (const QString& p : QString::fromStdString(mask).split(u';', Qt::SkipEmptyParts)) {
    const QString pattern = p.trimmed();
    if (pattern.isEmpty()) continue;
    patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
  }
  return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(u' ');
}

}  // namespace

QStringList NameFilters(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split(u'|');
  QStringList filters;
  // Reads the parts in pairs: a trailing description without a mask is dropped, and an empty
  // filter string splits into one part, so it gives no filters.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const std::string mask = parts[i + 1].toStdString();
    // Qt reads the patterns from the parentheses at the end: a description that names
    // its own mask there gives it up for the patterns Qt understands.
    const QString named = QStringLiteral("(") + QString::fromStdString(mask) + QStringLiteral(")");
    // "All files (*.*)" with the mask "*.*" loses its "(*.*)", leaves "All files" and gets "(*)"
    // from Patterns; "Text" with "*.txt" keeps its text and becomes "Text (*.txt)".
    if (description.endsWith(named)) description.chop(named.size());
    description = description.trimmed();
    // An empty description leaves just the parenthesised patterns, without a leading space.
    filters << (description.isEmpty() ? QString() : description + u' ') + u'(' + Patterns(mask) +
                   u')';
  }
  return filters;
}

// The box's parent: a modal window already up, else the active window, else the main form's window
// only while it is visible; with nullptr the box is a top-level window of its own.
QWidget* QtDialogs::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* main = view_.WidgetOf(toolkit::MainFormOf());
  return main && main->isVisible() ? main : nullptr;
}

toolkit::Answer QtDialogs::MessageBox(const std::string& text, const std::string& caption,
                                      toolkit::Buttons buttons, toolkit::Icon icon) {
  QMessageBox box(Owner());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  box.setIcon(IconOf(icon));
  const auto choices = ButtonsOf(buttons);
  std::vector<std::pair<QPushButton*, Answer>> shown;
  for (const auto& [standard, answer] : choices)
    shown.emplace_back(box.addButton(standard), answer);
  // The first button is the default one, as on the original platform.
  box.setDefaultButton(shown.front().first);
  {
    // The DuringBox lives only across exec, so its effect on timer delivery ends as soon as the
    // box closes.
    TimerDelivery::DuringBox during(view_.Timers());
    box.exec();
  }
  // clickedButton returns one of the QPushButtons addButton gave, so the answer is found by
  // comparing pointers.
  for (const auto& [button, answer] : shown)
    if (box.clickedButton() == button) return answer;
  // Closed without a button (the program ending): the box's way out, its last button.
  return shown.back().second;
}

// Every beep kind gives the same system beep.
void QtDialogs::Beep(toolkit::BeepKind) {
  QApplication::beep();
}

std::optional<std::string> QtDialogs::ChooseFile(const toolkit::FileDialogRequest& request) {
  QFileDialog dialog(Owner());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Overwrite is confirmed only when saving with overwritePrompt set; an open dialog never asks.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.save && request.overwritePrompt));
  if (!request.title.empty()) dialog.setWindowTitle(QString::fromStdString(request.title));
  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1: 2 with two filters selects the second, while 0 or anything out of
    // range falls back to the first.
    const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                          ? request.filterIndex - 1
                          : 0;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.defaultExt.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
  if (!request.initialDir.empty())
    dialog.setDirectory(QFile::decodeName(request.initialDir.c_str()));
  if (!request.fileName.empty()) dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
  int result = QDialog::Rejected;
  {
    TimerDelivery::DuringBox during(view_.Timers());
    result = dialog.exec();
  }
  // A cancelled dialog, or one accepted with no file selected, gives no path.
  if (result != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace qtview
