// The whole application under the view, as main runs it: started, its loop run with
// its timers ticking, ended by closing the main window, torn down.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

#include "QtViewHelpers.h"
#include "app/Application.h"
#include "qtview/FormWindow.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// The kinds that have no Qt object of their own.
bool Drawn(const Control& c) {
  if (c.GetKind() == Kind::FileDialog) return false;
  if (c.GetKind() == Kind::MainMenu) return c.OwnerForm()->Menu() == &c;
  return true;
}

TEST_F(AppUnderViewTest, RunsUntilItsMainWindowIsClosed) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  qtview::FormWindow* window = View().WindowOf(main);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Client()->size(), QSize(main->ClientWidth(), main->ClientHeight()));
  for (const auto& control : main->Controls()) {
    if (Drawn(*control)) {
      EXPECT_NE(View().ObjectOf(control.get()), nullptr) << control->Name();
    }
  }
  // The other windows wait to be shown.
  EXPECT_EQ(View().ObjectOf(app::FindForm("TSleepForm")), nullptr);

  QPointer<QWidget> gone = window;
  QTimer::singleShot(400, window, [window] { window->close(); });
  EXPECT_TRUE(ExecEnds(10000));
  EXPECT_TRUE(Terminated());
  app::StopApplication();
  EXPECT_TRUE(gone.isNull());
}

// The run list is read in columns: it and its header take a fixed-pitch face, so that a
// line's columns fall at the same place whatever its characters, as in the header.
TEST_F(AppUnderViewTest, TheRunListAndItsHeaderAreInAFixedPitchFace) {
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  auto* list = Widget<QListWidget>(main->Find("LBProfiles"));
  auto* header = Widget<QLabel>(main->Find("LBHeader"));
  ASSERT_TRUE(list && header);
  for (QWidget* w :
       std::initializer_list<QWidget*>{list, header, Widget<QLabel>(main->Find("LBVoltage"))}) {
    EXPECT_TRUE(QFontInfo(w->font()).fixedPitch()) << QFontInfo(w->font()).family().toStdString();
    EXPECT_EQ(w->font().pointSize(), QApplication::font().pointSize());
  }
  // Two modes of different letters, and the header: each column at the same x.
  const QFontMetrics m = list->fontMetrics();
  const QString lines[] = {" 005     MOOR     04/05/07  14:03:12",
                           " 111     ANLG     11/11/11  11:11:11", header->text().left(36)};
  for (int column : {8, 17, 28, 36})
    for (const QString& line : lines)
      EXPECT_EQ(m.horizontalAdvance(line.left(column)), m.horizontalAdvance(lines[0].left(column)))
          << line.toStdString() << " at " << column;
  EXPECT_EQ(header->fontMetrics().horizontalAdvance(lines[2]), m.horizontalAdvance(lines[2]));
}

}  // namespace
}  // namespace qtviewtest
