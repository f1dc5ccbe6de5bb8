// The colours the program sets on the main window, where a person sees them: the window
// is rendered as the render tool renders it and the pixels inside each control are read.
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "QtViewHelpers.h"
#include "app/Application.h"
#include "qtview/Colors.h"
#include "qtview/FormWindow.h"
#include "toolkit/Controls.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

class ColorTest : public AppUnderViewTest {
 protected:
  // The share of the pixels inside `control` (a frame and a combo box's arrow left
  // out) that are `color`, in a picture of its window.
  double Share(const Control& control, Color color) {
    QWidget* window = View().WidgetOf(control.OwnerForm());
    QWidget* widget = View().WidgetOf(&control);
    if (!window || !widget) return -1;
    const QImage picture = window->grab().toImage();
    QRect inside(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (control.GetKind() != Kind::Label) inside.adjust(3, 3, -3, -3);
    if (control.GetKind() == Kind::ComboBox) inside.setRight(inside.right() - inside.height() - 4);
    const QRgb want = qtview::ToQColor(color).rgb();
    int hits = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if ((picture.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++hits;
    return inside.isEmpty() ? -1 : static_cast<double>(hits) / (inside.width() * inside.height());
  }
};

struct Paint {
  const char* control;
  Color color;
};

struct ColorCase {
  const char* what;
  std::vector<Paint> paints;  // in order, from code
  const char* seen;           // the control looked at
  Color shows;
};

TEST_F(ColorTest, EveryColourSetFromCodeShows) {
  const std::vector<ColorCase> cases = {
      {"combo red (link silent)", {{"LoggerPortCB", Color::clRed}}, "LoggerPortCB", Color::clRed},
      {"combo red (link garbled)",
       {{"LoggerSetupCB", Color::clRed}},
       "LoggerSetupCB",
       Color::clRed},
      // At its default a drop-down list keeps the style's face, as it always looked.
      {"combo back to its default",
       {{"LoggerPortCB", Color::clRed}, {"LoggerPortCB", Color::clWindow}},
       "LoggerPortCB",
       Color::clBtnFace},
      {"label yellow (statuses stopped)",
       {{"LoggerStatusGB", Color::clBtnFace}, {"LBDandT", Color::clYellow}},
       "LBDandT",
       Color::clYellow},
      {"label red", {{"LBDandT", Color::clRed}}, "LBDandT", Color::clRed},
      {"label back to its default is its parent's colour",
       {{"LBDandT", Color::clYellow},
        {"LBDandT", Color::clBtnFace},
        {"LoggerStatusGB", Color::clYellow}},
       "LBDandT",
       Color::clYellow},
      {"label back to its default on a plain parent",
       {{"LoggerStatusGB", Color::clBtnFace},
        {"LBDandT", Color::clRed},
        {"LBDandT", Color::clBtnFace}},
       "LBDandT",
       Color::clBtnFace},
      {"group box yellow",
       {{"LoggerStatusGB", Color::clYellow}},
       "LoggerStatusGB",
       Color::clYellow},
      {"panel red", {{"PLoggerPort", Color::clRed}}, "PLoggerPort", Color::clRed},
      {"panel yellow", {{"PLoggerPort", Color::clYellow}}, "PLoggerPort", Color::clYellow},
      {"panel back to its default",
       {{"PLoggerPort", Color::clRed}, {"PLoggerPort", Color::clBtnFace}},
       "PLoggerPort",
       Color::clBtnFace},
  };
  BoxAnswerer answerer(QMessageBox::Ok);
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  // The logger's status box at its full height, as once a logger answers; the panels
  // are on the PC-Logger page.
  main->Find("LoggerStatusGB")->SetHeight(273);
  main->Find<PageControl>("Tabs")->SetActivePage(main->Find<TabSheet>("TSPCLogger"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& paint : c.paints) {
      Control* control = main->Find(paint.control);
      ASSERT_NE(control, nullptr) << paint.control;
      control->SetColor(paint.color);
    }
    // Much of the inside is background; the rest is the control's text. A colour that
    // does not show gives none.
    EXPECT_GT(Share(*main->Find(c.seen), c.shows), 0.4);
  }
}

// What the window holds after the repaints of single controls (its backing store, which
// the offscreen screen hands out) is what a full repaint draws: a label that changes
// in a group box has the box repaint only behind it, without its frame and title.
TEST_F(ColorTest, RepaintsOfSingleControlsLeaveWhatAFullRepaintDraws) {
  app::StartApplication();
  Form* main = app::FindForm("TForm1");
  ASSERT_NE(main, nullptr);
  QWidget* window = View().WidgetOf(main);
  ASSERT_NE(window, nullptr);
  main->Show();
  RunFor(200);
  auto held = [&] {
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  auto drawn = [&] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the host clock's text",
       [&] { main->Find("LBHostDandT")->SetCaption("12/31/99  23:59:59"); }},
      {"a label on a coloured box",
       [&] {
         main->Find("LoggerStatusGB")->SetColor(Color::clYellow);
         RunFor(50);
         main->Find("LBDandT")->SetCaption("01/02/03  04:05:06");
       }},
      {"a label grown past its box and over the frame",
       [&] { main->Find("HostMode")->SetCaption("A host mode far longer than its box is wide"); }},
      {"a label shrunk back", [&] { main->Find("HostMode")->SetCaption("Host"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    RunFor(100);
    const QImage before = held();
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(before == drawn());
  }
  // And a full repaint draws the box's frame and title: its left edge and the title's
  // text are not the box's fill.
  QWidget* box = View().WidgetOf(main->Find("HostStatusGB"));
  ASSERT_NE(box, nullptr);
  const QImage full = drawn();
  const QPoint at = box->mapTo(window, QPoint(0, 0));
  const QRgb fill = full.pixel(at.x() + box->width() / 2, at.y() + box->height() - 4);
  auto differing = [&](int left, int top, int width, int height) {
    int n = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) n += full.pixel(at.x() + x, at.y() + y) != fill;
    return n;
  };
  EXPECT_GE(differing(0, 20, 3, 40), 40) << "the frame's left edge";
  EXPECT_GE(differing(6, 0, 60, 12), 30) << "the title";
}

}  // namespace
}  // namespace qtviewtest
