// The main window's tab strip under the view, at the window's start size: every shown
// page is reached by a click (through the strip's scroll arrows where its tab is out of
// sight) and by Ctrl+Tab, and choosing a page never takes another page's tab away.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "QtViewHelpers.h"
#include "app/Application.h"
#include "qtview/FormWindow.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

class PageTabsViewTest : public AppUnderViewTest {
 protected:
  void SetUp() override {
    AppUnderViewTest::SetUp();
    app::StartApplication();
    main = app::FindForm("TForm1");
    ASSERT_NE(main, nullptr);
    pages = main->Find<PageControl>("Tabs");
    ASSERT_NE(pages, nullptr);
    tabs = Widget<QTabWidget>(pages);
    ASSERT_NE(tabs, nullptr);
  }

  // The sheets whose tabs show, in page order.
  std::vector<TabSheet*> Shown() const {
    std::vector<TabSheet*> shown;
    for (TabSheet* sheet : pages->Pages())
      if (sheet->TabVisible()) shown.push_back(sheet);
    return shown;
  }
  int TabOf(const TabSheet* sheet) { return tabs->indexOf(View().WidgetOf(sheet)); }
  QToolButton* Arrow(Qt::ArrowType type) {
    for (QToolButton* b : tabs->tabBar()->findChildren<QToolButton*>())
      if (b->arrowType() == type) return b;
    return nullptr;
  }
  // The part of the strip that tabs are seen in, left of the arrows when they show.
  QRect SeenArea() {
    QRect area = tabs->tabBar()->rect();
    QToolButton* left = Arrow(Qt::LeftArrow);
    if (left && left->isVisible()) area.setRight(left->geometry().left() - 1);
    return area;
  }
  // A person's click on the sheet's tab, after clicking an arrow until the tab is in sight.
  bool ClickTab(const TabSheet* sheet) {
    const int index = TabOf(sheet);
    if (index < 0) return false;
    QTabBar* bar = tabs->tabBar();
    for (int clicks = 0; !SeenArea().contains(bar->tabRect(index)); ++clicks) {
      const bool right = bar->tabRect(index).right() > SeenArea().right();
      QToolButton* arrow = Arrow(right ? Qt::RightArrow : Qt::LeftArrow);
      if (!arrow || !arrow->isVisible() || !arrow->isEnabled() || clicks > 20) return false;
      QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    return pages->ActivePage() == sheet;
  }
  // The strip is not pushed aside: no gap before its first tab, and while it is wider
  // than its room, none after its last either.
  void ExpectTheStripFillsItsRoom(const std::string& when) {
    QTabBar* bar = tabs->tabBar();
    ASSERT_GT(bar->count(), 0) << when;
    EXPECT_LE(bar->tabRect(0).left(), 0) << when;
    const int end = bar->tabRect(bar->count() - 1).right();
    QToolButton* left = Arrow(Qt::LeftArrow);
    if (left && left->isVisible()) {
      EXPECT_GE(end, SeenArea().right()) << when;
    }
  }
  // Every shown sheet has its tab, in page order, and no other sheet has one.
  void ExpectEveryShownSheetHasItsTab(const std::string& when) {
    const std::vector<TabSheet*> shown = Shown();
    ASSERT_EQ(tabs->count(), static_cast<int>(shown.size())) << when;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
      EXPECT_EQ(TabOf(shown[i]), i) << when << ": " << shown[i]->Name();
      EXPECT_TRUE(tabs->isTabVisible(i)) << when;
      EXPECT_EQ(tabs->tabText(i).toStdString(), shown[i]->Caption()) << when;
    }
  }

  Form* main = nullptr;
  PageControl* pages = nullptr;
  QTabWidget* tabs = nullptr;
};

TEST_F(PageTabsViewTest, InAdvancedUserModeEveryPageIsReachedByAClickAndByCtrlTab) {
  BoxAnswerer answerer(QMessageBox::Ok);
  Widget<QAction>(main->Find("MenuAdvanced"))->trigger();
  const QSize start(main->ClientWidth(), main->ClientHeight());
  ASSERT_EQ(View().WindowOf(main)->Client()->size(), start);
  const std::vector<TabSheet*> shown = Shown();
  ASSERT_GE(shown.size(), 7u);
  ExpectEveryShownSheetHasItsTab("at start");
  // The strip is wider than the window: its right arrow works.
  QToolButton* right = Arrow(Qt::RightArrow);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(right->isVisible());
  EXPECT_TRUE(right->isEnabled());

  // Forward, back, and once more from each page to each other one.
  std::vector<const TabSheet*> order(shown.begin(), shown.end());
  order.insert(order.end(), shown.rbegin(), shown.rend());
  for (const TabSheet* from : shown) {
    order.push_back(from);
    order.push_back(shown.back());
    order.push_back(shown.front());
  }
  for (const TabSheet* sheet : order) {
    EXPECT_TRUE(ClickTab(sheet)) << sheet->Caption();
    EXPECT_EQ(tabs->currentIndex(), TabOf(sheet));
    ExpectEveryShownSheetHasItsTab("after choosing " + sheet->Caption());
    ExpectTheStripFillsItsRoom("after choosing " + sheet->Caption());
  }

  // Ctrl+Tab walks every shown page in order and comes round again; Ctrl+Shift+Tab back.
  // The keys go where the keyboard is: a combo box on the page, which would take a Tab
  // for its search.
  ASSERT_TRUE(ClickTab(shown.front()));
  QWidget* window = View().WindowOf(main);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* combo = Widget<QWidget>(main->Find("CBPort1Setup"));
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == combo; }));
  for (size_t step = 1; step <= shown.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->ActivePage(), shown[step % shown.size()]) << "Ctrl+Tab " << step;
    EXPECT_TRUE(SeenArea().intersects(tabs->tabBar()->tabRect(tabs->currentIndex())));
    if (step == shown.size()) combo->setFocus();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->ActivePage(), shown.back());
  ExpectEveryShownSheetHasItsTab("after Ctrl+Tab");
}

TEST_F(PageTabsViewTest, InEveryModeEveryShownPageIsReachedByAClickAtTheStartSizeAndWider) {
  BoxAnswerer answerer(QMessageBox::Ok);
  const int width = main->ClientWidth(), height = main->ClientHeight();
  for (const char* mode : {"MenuMoored", "MenuProfile", "MenuRealTimeOutput", "MenuAnalog",
                           "MenuAdvanced", "PCLogger"}) {
    Widget<QAction>(main->Find(mode))->trigger();
    for (const int wider : {0, 150, 400}) {
      const std::string when = std::string(mode) + ", " + std::to_string(wider) + " wider";
      main->UserResizeClient(width + wider, height);
      ASSERT_TRUE(RunUntil([&] {
        return View().WindowOf(main)->Client()->width() == width + wider;
      })) << when;
      const std::vector<TabSheet*> shown = Shown();
      ASSERT_FALSE(shown.empty()) << when;
      ExpectEveryShownSheetHasItsTab(when);
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        EXPECT_TRUE(ClickTab(*it)) << when << ": " << (*it)->Caption();
        ExpectTheStripFillsItsRoom(when + ": " + (*it)->Caption());
      }
      for (const TabSheet* sheet : shown)
        EXPECT_TRUE(ClickTab(sheet)) << when << ": " << sheet->Caption();
    }
    main->UserResizeClient(width, height);
  }
}

TEST_F(PageTabsViewTest, TabsComeAndGoWithTheirSheetsAndAPageShownByCodeKeepsItsTab) {
  BoxAnswerer answerer(QMessageBox::Ok);
  auto* analog = main->Find<TabSheet>("TSAnalog");
  auto* record = main->Find<TabSheet>("TSRecord");
  ASSERT_NE(analog, nullptr);
  ASSERT_NE(record, nullptr);
  ExpectEveryShownSheetHasItsTab("at start, before a display mode");
  Widget<QAction>(main->Find("MenuAdvanced"))->trigger();
  ASSERT_FALSE(analog->TabVisible());
  // The menu shows the calibration page; its tab comes in at its place in page order.
  Widget<QAction>(main->Find("AnalogCal"))->trigger();
  EXPECT_EQ(pages->ActivePage(), analog);
  ExpectEveryShownSheetHasItsTab("with Analog Calibration shown");
  EXPECT_EQ(tabs->currentWidget(), View().WidgetOf(analog));
  Widget<QAction>(main->Find("AnalogCal"))->trigger();
  ExpectEveryShownSheetHasItsTab("with Analog Calibration hidden again");
  // Code may make a page without its tab the active one: Qt shows it through a tab of
  // its own while it is active, and the tab goes when another page is chosen.
  const bool recordShown = record->TabVisible();
  record->SetTabVisible(false);
  pages->SetActivePage(record);
  EXPECT_EQ(tabs->currentWidget(), View().WidgetOf(record));
  ASSERT_TRUE(ClickTab(Shown().front()));
  EXPECT_LT(TabOf(record), 0);
  ExpectEveryShownSheetHasItsTab("after leaving the tabless page");
  record->SetTabVisible(recordShown);
  ExpectEveryShownSheetHasItsTab("with Recording back");
}

TEST_F(PageTabsViewTest, TheCalibrationHeadingsReadApart) {
  Widget<QAction>(main->Find("AnalogCal"))->trigger();
  for (const char* block : {"1", "2"}) {
    auto* volts = Widget<QLabel>(main->Find(std::string("LBOffsetVolts") + block));
    auto* perVolt = Widget<QLabel>(main->Find(std::string("LBScaleVolts") + block));
    ASSERT_TRUE(volts && perVolt);
    // Where each text is drawn in its label, by the label's alignment.
    auto span = [](const QLabel* l) {
      const int width = l->fontMetrics().horizontalAdvance(l->text());
      const QRect g = l->geometry();
      const int start = (l->alignment() & Qt::AlignRight) ? g.right() + 1 - width : g.left();
      return std::pair{start, start + width};
    };
    EXPECT_GE(span(perVolt).first - span(volts).second, 5) << "block " << block;
    EXPECT_LE(volts->fontMetrics().horizontalAdvance(volts->text()), volts->width());
  }
}

}  // namespace
}  // namespace qtviewtest
