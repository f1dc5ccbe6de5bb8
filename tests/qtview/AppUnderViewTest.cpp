// The whole application under the view, as main runs it: started, its loop run with
// its timers ticking, ended by closing the main window, torn down.
#include <QLabel>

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

}  // namespace
}  // namespace qtviewtest
