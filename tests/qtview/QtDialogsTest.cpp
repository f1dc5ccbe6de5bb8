// The Qt dialogs service: real boxes and file dialogs, answered from a timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "QtViewHelpers.h"
#include "qtview/QtDialogs.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// Traced from the cases: the text is read as description|pattern pairs; "Text files|*.txt;*.log"
// gives "Text files (*.txt *.log)", with semicolons turned into spaces and the patterns appended
// in parentheses. A description that already ends in that list is not given it twice ("Logs
// (*.txt;*.log)"), other parentheses stay ("Data (binary) (*.dat)"), "*.*" becomes "*", and a
// description with no pattern after it gives no filter.
TEST(NameFiltersTest, PairsBecomeQtFilters) {
  struct Case {
    std::string filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"Host Setup (*.kvh)|*.kvh|All files (*.*)|*.*", {"Host Setup (*.kvh)", "All files (*)"}},
      {"Text files|*.txt;*.log", {"Text files (*.txt *.log)"}},
      {"Logs (*.txt;*.log)|*.txt;*.log", {"Logs (*.txt *.log)"}},
      {"Data (binary)|*.dat", {"Data (binary) (*.dat)"}},
      {"|*.bin", {"(*.bin)"}},
      {"", {}},
      {"Dangling", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(qtview::NameFilters(c.filter), c.expected) << c.filter;
}

using QtDialogsTest = QtViewTest;

// Each case opens a real box that a BoxAnswerer answers with `click`, then checks the Answer
// returned and what the box showed: the title, the text as plain text so "<i>" stays literal, the
// Qt icon and the number of buttons.
TEST_F(QtDialogsTest, MessageBoxesMapButtonsIconsAndAnswers) {
  struct Case {
    Buttons buttons;
    Icon icon;
    QMessageBox::StandardButton click;
    Answer answer;
    QMessageBox::Icon qtIcon;
    int buttonCount;
  };
  const Case cases[] = {
      {Buttons::OK, Icon::None, QMessageBox::Ok, Answer::OK, QMessageBox::NoIcon, 1},
      {Buttons::OKCancel, Icon::Exclamation, QMessageBox::Cancel, Answer::Cancel,
       QMessageBox::Warning, 2},
      {Buttons::YesNo, Icon::Question, QMessageBox::No, Answer::No, QMessageBox::Question, 2},
      {Buttons::YesNoCancel, Icon::Question, QMessageBox::Yes, Answer::Yes, QMessageBox::Question,
       3},
      {Buttons::RetryCancel, Icon::Error, QMessageBox::Retry, Answer::Retry, QMessageBox::Critical,
       2},
      {Buttons::OK, Icon::Information, QMessageBox::Ok, Answer::OK, QMessageBox::Information, 1},
  };
  for (const Case& c : cases) {
    // Made before MessageBox because MessageBox blocks in the box's modal loop; the answerer's
    // poll timer is what runs inside that loop and closes the box.
    BoxAnswerer answerer(c.click);
    const Answer answer =
        MessageBox("Overwrite <i>last.kvh</i>?", "KV Logger Host", c.buttons, c.icon);
    EXPECT_EQ(answer, c.answer);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox& box = answerer.Seen()[0];
    EXPECT_EQ(box.title, "KV Logger Host");
    EXPECT_EQ(box.text, "Overwrite <i>last.kvh</i>?");
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.icon, c.qtIcon);
    EXPECT_EQ(box.buttons.size(), c.buttonCount);
  }
}

// Acts on the next file dialog that comes up.
void OnFileDialog(const std::function<void(QFileDialog&)>& act, bool* seen) {
  // Allocated on the heap because this function returns before the dialog opens; it polls every 5
  // ms and deletes itself with deleteLater once it has found a QFileDialog as the active modal
  // widget.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act, seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before acting, so no later tick acts on this dialog again or on a dialog that comes
    // up afterwards.
    poll->stop();
    poll->deleteLater();
    *seen = true;
    act(*dialog);
  });
  poll->start();
}

// One byte is enough for the file to exist, so the dialog can list and select it.
void Touch(const QString& path) {
  std::ofstream(path.toStdString()) << "x";
}

TEST_F(QtDialogsTest, OpenDialogIsQtsOwnAndHonoursTheRequest) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Touch(dir.filePath("a.kvh"));
  Touch(dir.filePath("b.txt"));
  FileDialogRequest request;
  request.title = "Open Host Setup";
  request.filter = "Host Setup (*.kvh)|*.kvh|All files (*.*)|*.*";
  // A filterIndex of 2 picks the second pair of the filter, which is why the dialog's selected
  // filter is "All files (*)" and not the first.
  request.filterIndex = 2;
  request.initialDir = dir.path().toStdString();
  bool seen = false;
  QStringList filters;
  QString selectedFilter, title, directory;
  bool native = true;
  OnFileDialog(
      [&](QFileDialog& d) {
        filters = d.nameFilters();
        selectedFilter = d.selectedNameFilter();
        title = d.windowTitle();
        directory = d.directory().absolutePath();
        // The test expects Qt's own widget dialog and not a native one, because only that shows up
        // as a QFileDialog the poll timer can drive.
        native = !d.testOption(QFileDialog::DontUseNativeDialog);
        d.selectFile("a.kvh");
        // accept is called through the QDialog base; the call is virtual, so the file dialog's own
        // accept handling of the selected file still runs.
        static_cast<QDialog&>(d).accept();
      },
      &seen);
  // ChooseFile blocks in the dialog's loop, and the poll timer set up above runs inside it to read
  // the dialog and accept it.
  const auto chosen = GetDialogs().ChooseFile(request);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(native);
  EXPECT_EQ(filters, QStringList({"Host Setup (*.kvh)", "All files (*)"}));
  EXPECT_EQ(selectedFilter, "All files (*)");
  EXPECT_EQ(title, "Open Host Setup");
  EXPECT_EQ(directory, QDir(dir.path()).absolutePath());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir.filePath("a.kvh").toStdString());
}

TEST_F(QtDialogsTest, CancelledDialogChoosesNothing) {
  bool seen = false;
  OnFileDialog([](QFileDialog& d) { d.reject(); }, &seen);
  // An empty request, and a rejected dialog, give an empty optional.
  EXPECT_FALSE(GetDialogs().ChooseFile(FileDialogRequest{}).has_value());
  EXPECT_TRUE(seen);
}

// A toolkit Timer whose handler blocks in ChooseFile must keep ticking while the dialog is open:
// the ticks that arrive then are counted in inDialog and return at once, and they must come no
// more than once per interval.
TEST_F(QtDialogsTest, ATimerWhoseHandlerOpenedAFileDialogTicksDuringIt) {
  Form form("TTimers");
  auto* timer = form.Add<Timer>(nullptr, "OpenTimer");
  int inDialog = 0;
  qint64 ms = 0;
  bool open = false, seen = false;
  timer->OnTimer = [&](Control*) {
    // A tick that arrives while this same handler is still inside ChooseFile.
    if (open) {
      ++inDialog;
      return;
    }
    // Once a dialog has been seen, later ticks open no second one.
    if (seen) return;
    open = true;
    QElapsedTimer clock;
    clock.start();
    GetDialogs().ChooseFile(FileDialogRequest{});
    // ms is how long the dialog stayed open; a value above zero is also what RunUntil waits for
    // below.
    ms = clock.elapsed();
    open = false;
  };
  // Closed once the timer has ticked in it a few times (or after 5 s without): a loaded
  // machine may take a while to run the dialog's loop at all.
  OnFileDialog(
      [&inDialog](QFileDialog& d) {
        // A child of the dialog, so it is deleted along with it; it checks every 10 ms whether to
        // close.
        auto* closer = new QTimer(&d);
        QElapsedTimer waited;
        waited.start();
        // waited is captured by copy, and the copy keeps its start, so elapsed still counts from
        // when the dialog was found.
        QObject::connect(closer, &QTimer::timeout, &d, [&d, &inDialog, closer, waited] {
          if (inDialog < 12 && waited.elapsed() < 5000) return;
          closer->stop();
          d.reject();
        });
        closer->start(10);
      },
      &seen);
  // With ticks every 10 ms and the close rule of 12 ticks, the dialog normally stays open for at
  // least about 120 ms.
  timer->SetInterval(10);
  ASSERT_TRUE(RunUntil([&] { return ms > 0; }, 8000));
  EXPECT_GT(inDialog, 5);
  // For example, a dialog open for 150 ms allows at most 150 / 10 + 2 = 17 ticks; a timer
  // delivered twice per interval would go over that.
  EXPECT_TRUE(AtMostOncePerInterval(inDialog, ms, 10)) << inDialog << " in " << ms;
}

// The same save request runs twice against an existing last.kvh, once with the overwrite prompt
// asked for and once without.
TEST_F(QtDialogsTest, SaveDialogAsksBeforeOverwritingOnlyWhenTold) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Touch(dir.filePath("last.kvh"));
  for (bool prompt : {true, false}) {
    FileDialogRequest request;
    request.save = true;
    request.filter = "Host Setup (*.kvh)|*.kvh";
    request.initialDir = dir.path().toStdString();
    request.fileName = "last.kvh";
    request.defaultExt = "kvh";
    request.overwritePrompt = prompt;
    bool seen = false;
    bool confirms = false;
    OnFileDialog(
        [&](QFileDialog& d) {
          // True when Qt will ask before overwriting an existing file.
          confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
          // The overwrite question, if any, is a box of its own: answer it Yes.
          static_cast<QDialog&>(d).accept();
        },
        &seen);
    // Answers the overwrite question Yes if one comes up; its record shows whether one did: one
    // box with the prompt, none without.
    BoxAnswerer answerer(QMessageBox::Yes);
    const auto chosen = GetDialogs().ChooseFile(request);
    ASSERT_TRUE(seen);
    EXPECT_EQ(confirms, prompt);
    ASSERT_TRUE(chosen.has_value()) << prompt;
    EXPECT_EQ(*chosen, dir.filePath("last.kvh").toStdString());
    EXPECT_EQ(answerer.Seen().size(), prompt ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qtviewtest
