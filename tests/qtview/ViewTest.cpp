// The view against a window built here from toolkit controls: geometry, and which
// changes reach a handler (a person's) and which do not (the program's own).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "QtViewHelpers.h"
#include "qtview/FormWindow.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// A window with one of each control the view draws, and a count of every event.
struct Sample {
  // Controls added with a parent go inside it: the menu items under the menu or File1, OnPageLabel
  // on Page1, InGroupButton in the group; controls added with nullptr sit on the form itself.
  std::unique_ptr<Form> form = std::make_unique<Form>("TSample");
  MainMenu* menu = form->Add<MainMenu>(nullptr, "MainMenu1");
  MenuItem* file = form->Add<MenuItem>(menu, "File1");
  MenuItem* option = form->Add<MenuItem>(file, "Option1");
  MenuItem* separator = form->Add<MenuItem>(file, "N1");
  MenuItem* exit = form->Add<MenuItem>(file, "Exit1");
  Label* left = form->Add<Label>(nullptr, "LeftLabel");
  Label* right = form->Add<Label>(nullptr, "RightLabel");
  Button* button = form->Add<Button>(nullptr, "GoButton");
  ComboBox* combo = form->Add<ComboBox>(nullptr, "PortCB");
  PageControl* pages = form->Add<PageControl>(nullptr, "Tabs");
  TabSheet* page0 = form->Add<TabSheet>(pages, "Page0");
  TabSheet* page1 = form->Add<TabSheet>(pages, "Page1");
  TabSheet* page2 = form->Add<TabSheet>(pages, "Page2");
  Label* onPage = form->Add<Label>(page1, "OnPageLabel");
  GroupBox* group = form->Add<GroupBox>(nullptr, "Group");
  Button* inGroup = form->Add<Button>(group, "InGroupButton");
  Panel* panel = form->Add<Panel>(nullptr, "StatusPanel");
  ListBox* list = form->Add<ListBox>(nullptr, "FileList");

  // Each handler bumps one counter and Events() sums them all, so a test can check that code-only
  // changes fired nothing at all and that a person's action fired exactly one handler.
  int clicks = 0, comboChanges = 0, pageChanges = 0, menuClicks = 0, resizes = 0;
  int listClicks = 0, panelClicks = 0;

  Sample() {
    form->SetBounds(40, 30, 520, 420);
    form->SetCaption("Sample");
    file->SetCaption("&File");
    option->SetCaption("&Option");
    separator->SetCaption("-");
    exit->SetCaption("E&xit");
    left->SetBounds(8, 8, 80, 16);
    left->SetCaption("Port");
    right->SetBounds(200, 8, 80, 16);
    right->SetAlignment(Alignment::Right);
    right->SetCaption("12");
    button->SetBounds(300, 4, 75, 25);
    button->SetCaption("Go");
    combo->SetBounds(8, 32, 120, 21);
    combo->SetItems({"COM1", "COM2", "COM3"});
    pages->SetBounds(8, 60, 300, 160);
    page0->SetCaption("Status");
    page1->SetCaption("Setup");
    page2->SetCaption("Raw");
    pages->SetActivePage(page0);
    onPage->SetBounds(10, 12, 60, 16);
    onPage->SetCaption("On page");
    group->SetBounds(320, 60, 180, 100);
    group->SetCaption("Group");
    inGroup->SetBounds(8, 16, 75, 25);
    inGroup->SetCaption("In");
    panel->SetBounds(8, 230, 200, 30);
    panel->SetCaption("Idle");
    panel->SetColor(Color::clYellow);
    list->SetBounds(220, 230, 150, 80);
    list->SetItems({"a.dat", "b.dat", "c.dat"});

    button->OnClick = [this](Control*) { ++clicks; };
    combo->OnChange = [this](Control*) { ++comboChanges; };
    pages->OnChange = [this](Control*) { ++pageChanges; };
    option->OnClick = [this](Control*) { ++menuClicks; };
    form->OnResize = [this](Control*) { ++resizes; };
    list->OnClick = [this](Control*) { ++listClicks; };
    panel->OnClick = [this](Control*) { ++panelClicks; };
  }
  int Events() const {
    return clicks + comboChanges + pageChanges + menuClicks + resizes + listClicks + panelClicks;
  }
};

// The toolkit's bounds as a QRect, to compare with a widget's geometry, which is relative to its
// parent widget.
QRect Bounds(const Control* c) {
  return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

using ViewTest = QtViewTest;

TEST_F(ViewTest, ControlsSitAtTheirBoundsWithinTheirParents) {
  Sample s;
  s.form->Show();
  qtview::FormWindow* window = View().WindowOf(s.form.get());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  // The client widget has the form's client size, and the menu bar sits above it, so the client's
  // y equals the bar's height.
  EXPECT_EQ(window->Client()->size(), QSize(s.form->ClientWidth(), s.form->ClientHeight()));
  ASSERT_NE(window->Bar(), nullptr);
  EXPECT_EQ(window->Client()->y(), window->Bar()->height());
  EXPECT_EQ(window->windowTitle(), "Sample");
  // The test expects Qt's "windows" style to be in use.
  EXPECT_EQ(QApplication::style()->name().toLower(), "windows");

  // For each control on the form, the widget's geometry relative to the client widget is exactly
  // its toolkit bounds.
  for (const Control* c : std::initializer_list<const Control*>{s.left, s.right, s.button, s.combo,
                                                                s.pages, s.group, s.panel, s.list})
    EXPECT_EQ(Widget<QWidget>(c)->geometry(), Bounds(c)) << c->Name();
  EXPECT_EQ(Widget<QWidget>(s.left)->parentWidget(), window->Client());
  // Inside a group box its top-left corner is 0,0; inside a page, the page area's.
  EXPECT_EQ(Widget<QWidget>(s.inGroup)->parentWidget(), Widget<QGroupBox>(s.group));
  EXPECT_EQ(Widget<QWidget>(s.inGroup)->geometry(), Bounds(s.inGroup));
  EXPECT_EQ(Widget<QWidget>(s.onPage)->parentWidget(), Widget<QWidget>(s.page1));
  EXPECT_EQ(Widget<QWidget>(s.onPage)->geometry(), Bounds(s.onPage));
  EXPECT_EQ(Widget<QTabWidget>(s.pages)->count(), 3);
  EXPECT_EQ(Widget<QTabWidget>(s.pages)->tabText(1), "Setup");
  EXPECT_EQ(Widget<QLabel>(s.left)->textFormat(), Qt::PlainText);
  // clYellow shows as 0xFF,0xFF,0; only the panel fills its background, while a plain label leaves
  // it unfilled.
  EXPECT_EQ(Widget<QLabel>(s.panel)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0));
  EXPECT_TRUE(Widget<QLabel>(s.panel)->autoFillBackground());
  EXPECT_FALSE(Widget<QLabel>(s.left)->autoFillBackground());
  // Showing the window fired no handler, not even OnResize.
  EXPECT_EQ(s.Events(), 0);
}

// A left-aligned label keeps its Left and grows to the right; a right-aligned one keeps its right
// edge and grows to the left.
TEST_F(ViewTest, LabelsGrowAwayFromTheirAnchoredEdge) {
  Sample s;
  s.form->Show();
  const QString longText = "a text much wider than eighty pixels";
  s.right->SetCaption(longText.toStdString());
  s.left->SetCaption(longText.toStdString());
  auto* right = Widget<QLabel>(s.right);
  auto* left = Widget<QLabel>(s.left);
  EXPECT_EQ(right->text(), longText);
  EXPECT_GT(right->width(), 80);
  // The right edge stays at 200 + 80 = 280, the designed one.
  EXPECT_EQ(right->x() + right->width(), s.right->Left() + s.right->Width());
  EXPECT_TRUE(right->alignment() & Qt::AlignRight);
  EXPECT_GT(left->width(), 80);
  EXPECT_EQ(left->x(), s.left->Left());
  // Shrinking again gives back the designed box.
  s.right->SetCaption("7");
  // A short caption gives back exactly 200, 8, 80, 16.
  EXPECT_EQ(right->geometry(), Bounds(s.right));
  // Rich text stays text.
  s.left->SetCaption("<b>bold</b>");
  EXPECT_EQ(left->textFormat(), Qt::PlainText);
  EXPECT_EQ(left->text(), "<b>bold</b>");
}

// The widest run of blank pixel columns between the first and the last drawn one.
int WidestGap(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  const QRgb back = image.pixel(0, 0);
  int first = -1, last = -1, widest = 0, run = 0;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    // The scan of a column stops at its first differing pixel.
    for (int y = 0; y < image.height() && !ink; ++y) ink = image.pixel(x, y) != back;
    if (!ink) {
      ++run;
      continue;
    }
    // Checked before first is set, so the blank run before the first ink column is never counted.
    if (first >= 0) widest = std::max(widest, run);
    if (first < 0) first = x;
    last = x;
    run = 0;
  }
  // With no ink, or a single ink column, there is no gap between ink, so 0 is returned.
  return last > first ? widest : 0;
}

TEST_F(ViewTest, ATabDrawsAsAGapToTheNextTabStop) {
  Sample s;
  s.form->Show();
  auto* label = Widget<QLabel>(s.left);
  ASSERT_NE(label, nullptr);
  // The average character width is the least a TAB must add to the gap beyond the one a space
  // leaves.
  const int average = label->fontMetrics().averageCharWidth();
  s.left->SetCaption("12/16/26 05:43:26.270");
  // blank is the gap a plain space leaves between date and time.
  const int blank = WidestGap(*label);
  // The time stamp of an annotation: a TAB between date and time.
  s.left->SetCaption("12/16/26\t05:43:26.270");
  EXPECT_EQ(s.left->Caption(), "12/16/26\t05:43:26.270") << "the caption keeps its TAB";
  EXPECT_GE(WidestGap(*label), blank + average) << "a TAB is more than a blank";
  // Two texts that differ before a TAB go on from the same tab stop.
  s.left->SetCaption("a\tb");
  const int narrow = label->sizeHint().width();
  s.left->SetCaption("abc\tb");
  // "b" starts at the same tab stop after "a" and after "abc", so both texts are equally wide.
  EXPECT_EQ(label->sizeHint().width(), narrow);
  // A TAB right at a stop still leaves a gap; every line has stops of its own.
  s.left->SetCaption("x\t\ty\r\nx\t\ty");
  // The \r\n pair gives a single line break in the label, and the two identical lines come out
  // identical, so tab stops start again on each line.
  EXPECT_EQ(label->text().count('\n'), 1);
  EXPECT_EQ(label->text().section('\n', 0, 0), label->text().section('\n', 1, 1));

  // A memo's line (the raw display's) draws its TAB to a tab stop of its own.
  auto* memo = s.form->Add<Memo>(nullptr, "Memo1");
  memo->SetBounds(8, 120, 280, 40);
  memo->AddLine("12/16/26 05:43:26.270");
  auto* box = Widget<QPlainTextEdit>(memo);
  ASSERT_NE(box, nullptr);
  // Measured on the viewport, where the memo's text is drawn.
  const int memoBlank = WidestGap(*box->viewport());
  memo->Clear();
  memo->AddLine("12/16/26\t05:43:26.270");
  EXPECT_GE(WidestGap(*box->viewport()), memoBlank + average);
}

TEST_F(ViewTest, CodeChangesFireNothingAndReachTheWidgets) {
  Sample s;
  s.form->Show();
  s.combo->SetItemIndex(1);
  s.pages->SetActivePage(s.page2);
  s.option->SetChecked(true);
  s.list->SetItemIndex(2);
  s.button->SetCaption("Stop");
  // Hiding page1's tab happens from code too, so it is part of what must fire nothing.
  s.page1->SetTabVisible(false);
  s.form->SetClientSize(400, 300);
  EXPECT_EQ(s.Events(), 0);

  EXPECT_EQ(Widget<QComboBox>(s.combo)->currentIndex(), 1);
  // A hidden tab is out of Qt's strip: the active page is Qt's second tab of two.
  EXPECT_EQ(Widget<QTabWidget>(s.pages)->count(), 2);
  // page2 is Qt's index 1 now, and it is the current widget.
  EXPECT_EQ(Widget<QTabWidget>(s.pages)->currentWidget(), Widget<QWidget>(s.page2));
  EXPECT_TRUE(Widget<QAction>(s.option)->isChecked());
  EXPECT_EQ(Widget<QListWidget>(s.list)->currentRow(), 2);
  EXPECT_TRUE(Widget<QListWidget>(s.list)->item(2)->isSelected());
  EXPECT_EQ(Widget<QPushButton>(s.button)->text(), "Stop");
  EXPECT_EQ(View().WindowOf(s.form.get())->Client()->size(), QSize(400, 300));
  // Nothing selected shows as nothing.
  s.combo->SetItemIndex(-1);
  EXPECT_EQ(Widget<QComboBox>(s.combo)->currentIndex(), -1);
  EXPECT_EQ(s.Events(), 0);
}

TEST_F(ViewTest, APersonsActionsFireExactlyTheirHandlers) {
  Sample s;
  s.form->Show();
  s.combo->SetItemIndex(1);

  // Combo: the keyboard's next item, then the same item again from the list.
  auto* combo = Widget<QComboBox>(s.combo);
  // Down moves the combo from item 1 to item 2 and fires one change.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(s.comboChanges, 1);
  EXPECT_EQ(s.combo->ItemIndex(), 2);
  combo->showPopup();
  QAbstractItemView* popup = combo->view();
  // The popup opens asynchronously; its item rectangles are only usable once it is visible.
  ASSERT_TRUE(RunUntil([&] { return popup->isVisible(); }));
  const QPoint item = popup->visualRect(popup->model()->index(2, 0)).center();
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, item);
  // Picking item 2 from the list while item 2 is already chosen still fires OnChange, so the count
  // is 2 while the index stays 2.
  EXPECT_EQ(s.comboChanges, 2);
  EXPECT_EQ(s.combo->ItemIndex(), 2);

  // Page control: a click on a tab.
  auto* tabs = Widget<QTabWidget>(s.pages);
  // A click at the centre of tab 2's rectangle on the tab bar.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
  EXPECT_EQ(s.pageChanges, 1);
  EXPECT_EQ(s.pages->ActivePage(), s.page2);
  EXPECT_EQ(tabs->currentIndex(), 2);

  // Button, panel, list box.
  QTest::mouseClick(Widget<QPushButton>(s.button), Qt::LeftButton);
  EXPECT_EQ(s.clicks, 1);
  QTest::mouseClick(Widget<QLabel>(s.panel), Qt::LeftButton);
  EXPECT_EQ(s.panelClicks, 1);
  auto* list = Widget<QListWidget>(s.list);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(s.listClicks, 1);
  EXPECT_EQ(s.list->ItemIndex(), 1);
  EXPECT_TRUE(list->item(1)->isSelected());

  // A menu item chosen.
  Widget<QAction>(s.option)->trigger();
  EXPECT_EQ(s.menuClicks, 1);

  // A disabled control takes no click: its widget is disabled as well.
  s.button->SetEnabled(false);
  QTest::mouseClick(Widget<QPushButton>(s.button), Qt::LeftButton);
  // Disabling from code disabled the widget as well, so the click was ignored and clicks stays 1.
  EXPECT_FALSE(Widget<QPushButton>(s.button)->isEnabled());
  EXPECT_EQ(s.clicks, 1);
}

TEST_F(ViewTest, CheckBoxDesignTextAndUnderlineReachTheWidgets) {
  Form form("TKinds");
  form.SetBounds(40, 30, 300, 200);
  auto* check = form.Add<CheckBox>(nullptr, "RecordCB");
  check->SetBounds(8, 8, 160, 17);
  check->SetCaption("Add PC Time");
  auto* combo = form.Add<ComboBox>(nullptr, "TypeCB");
  combo->SetBounds(8, 40, 120, 21);
  combo->SetItems({"Serial", "Analog"});
  combo->SetDesignText("In Active");
  auto* header = form.Add<Label>(nullptr, "Header");
  header->SetBounds(8, 72, 80, 13);
  header->SetCaption("Port");
  header->SetFontUnderline(true);
  int clicks = 0;
  check->OnClick = [&](Control*) { ++clicks; };
  form.Show();

  auto* box = Widget<QCheckBox>(check);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Add PC Time");
  check->SetChecked(true);  // from code: shown, no event
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(box, Qt::LeftButton);  // a person: toggled, then the click
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(check->Checked());
  EXPECT_FALSE(box->isChecked());

  auto* types = Widget<QComboBox>(combo);
  // The design text is shown as the combo's placeholder, with no item chosen (index -1).
  EXPECT_EQ(types->placeholderText(), "In Active");
  EXPECT_EQ(types->currentIndex(), -1);
  EXPECT_TRUE(Widget<QLabel>(header)->font().underline());
  header->SetFontUnderline(false);
  EXPECT_FALSE(Widget<QLabel>(header)->font().underline());
}

// A multi-select list selects as a desktop list does, by mouse and by keyboard, and what
// Qt shows is the toolkit's selection after each step.
TEST_F(ViewTest, AMultiSelectListSelectsAsADesktopListDoes) {
  Sample s;
  s.list->SetMultiSelect(true);
  s.list->SetBounds(220, 230, 150, 120);
  s.list->SetItems({"a.dat", "b.dat", "c.dat", "d.dat"});
  s.form->Show();
  auto* list = Widget<QListWidget>(s.list);
  // click and key return closures, so the steps can be listed first and run one after the other
  // against the same list.
  auto click = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
    return [=] {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                        list->visualItemRect(list->item(row)).center());
    };
  };
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    return [=] { QTest::keyClick(list, k, modifiers); };
  };
  struct Step {
    const char* name;
    std::function<void()> input;
    std::string selected;  // one 0/1 per item
    int clicks;            // OnClick events so far
  };
  // Traced: a plain click on row 1 sets the anchor there, so Shift+click on row 3 selects rows 1
  // to 3 ("0111"). Ctrl+Down only moves the cursor, from row 2 to row 3, and fires no OnClick
  // (clicks stay 10); Ctrl+Space then adds row 3 ("1111"), and Up moves to row 2 and selects it
  // alone ("0010").
  const Step steps[] = {
      {"click", click(0), "1000", 1},
      {"Ctrl+click adds", click(2, Qt::ControlModifier), "1010", 2},
      {"a plain click selects alone", click(1), "0100", 3},
      {"the same again", click(1), "0100", 4},
      {"Shift+click spans from the anchor", click(3, Qt::ShiftModifier), "0111", 5},
      {"Ctrl+click removes", click(2, Qt::ControlModifier), "0101", 6},
      {"Ctrl+A", key(Qt::Key_A, Qt::ControlModifier), "1111", 7},
      {"Home selects the first alone", key(Qt::Key_Home), "1000", 8},
      {"Shift+Down extends", key(Qt::Key_Down, Qt::ShiftModifier), "1100", 9},
      {"Shift+Down again", key(Qt::Key_Down, Qt::ShiftModifier), "1110", 10},
      {"Ctrl+Down moves the cursor only", key(Qt::Key_Down, Qt::ControlModifier), "1110", 10},
      {"Ctrl+Space adds the cursor's item", key(Qt::Key_Space, Qt::ControlModifier), "1111", 11},
      {"Up selects alone", key(Qt::Key_Up), "0010", 12},
      {"Space selects the cursor's item alone", key(Qt::Key_Space), "0010", 13},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.input();
    std::string selected, shown;
    // The toolkit's selection and the widget's are built as strings in the same way, so both are
    // checked against the one expectation.
    for (int row = 0; row < s.list->Count(); ++row) {
      selected += s.list->Selected(row) ? '1' : '0';
      shown += list->item(row)->isSelected() ? '1' : '0';
    }
    EXPECT_EQ(selected, step.selected);
    EXPECT_EQ(shown, step.selected);
    EXPECT_EQ(s.listClicks, step.clicks);
  }
  // The cursor ends on row 2, and that row is the toolkit's ItemIndex.
  EXPECT_EQ(s.list->ItemIndex(), 2);
  EXPECT_EQ(list->currentRow(), 2);
}

TEST_F(ViewTest, TabsFollowTheToolkitsChoiceAfterAClick) {
  Sample s;
  s.form->Show();
  auto* tabs = Widget<QTabWidget>(s.pages);
  // A handler that sends the person elsewhere: Qt shows where the toolkit is.
  s.pages->OnChange = [&](Control*) {
    ++s.pageChanges;
    // The handler moves to page0 while the click on tab 1 is being handled; the tab widget ends on
    // index 0, where the toolkit is.
    s.pages->SetActivePage(s.page0);
  };
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
  EXPECT_EQ(s.pageChanges, 1);
  EXPECT_EQ(s.pages->ActivePage(), s.page0);
  EXPECT_EQ(tabs->currentIndex(), 0);
  // A disabled page control refuses; so does Qt's widget.
  s.pages->SetEnabled(false);
  // A click on tab 2 of the disabled control changes neither the toolkit nor the widget.
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
  EXPECT_EQ(s.pageChanges, 1);
  EXPECT_EQ(tabs->currentIndex(), 0);
}

// In every case the action ends showing what the toolkit item holds after its handler; the two
// cases whose handler does nothing show that a trigger by itself does not flip the check mark.
TEST_F(ViewTest, MenuCheckMarksFollowTheToolkitNotQt) {
  struct Case {
    const char* name;
    bool checkedBefore;
    std::function<void(MenuItem*)> handler;
    bool checkedAfter;
  };
  const Case cases[] = {
      {"checked, handler leaves it", true, [](MenuItem*) {}, true},
      {"unchecked, handler leaves it", false, [](MenuItem*) {}, false},
      {"checked, handler unchecks", true, [](MenuItem* m) { m->SetChecked(false); }, false},
      {"unchecked, handler checks", false, [](MenuItem* m) { m->SetChecked(true); }, true},
  };
  for (const Case& c : cases) {
    // A fresh Sample per case, so no check state or handler carries over from the case before.
    Sample s;
    s.option->SetChecked(c.checkedBefore);
    s.form->Show();
    int clicks = 0;
    // The menu item's pointer is copied into the lambda; the case is captured by reference, which
    // holds because cases outlives the loop.
    s.option->OnClick = [&, item = s.option](Control*) {
      ++clicks;
      c.handler(item);
    };
    auto* action = Widget<QAction>(s.option);
    EXPECT_EQ(action->isChecked(), c.checkedBefore) << c.name;
    action->trigger();
    EXPECT_EQ(clicks, 1) << c.name;
    EXPECT_EQ(s.option->Checked(), c.checkedAfter) << c.name;
    EXPECT_EQ(action->isChecked(), c.checkedAfter) << c.name;
  }
}

TEST_F(ViewTest, MenusShowCaptionsSeparatorsAndFlags) {
  Sample s;
  s.exit->SetVisible(false);
  s.form->Show();
  auto* bar = View().WindowOf(s.form.get())->Bar();
  // The menu bar has a single top-level entry, File.
  ASSERT_EQ(bar->actions().size(), 1);
  QAction* fileAction = bar->actions().front();
  EXPECT_EQ(fileAction->text(), "&File");
  ASSERT_NE(fileAction->menu(), nullptr);
  const auto items = fileAction->menu()->actions();
  // The hidden Exit item is still one of the menu's three actions, only invisible.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "&Option");
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isVisible());
  s.exit->SetVisible(true);
  s.option->SetEnabled(false);
  // Visibility and enabled state changed from code after the first show still reach the existing
  // actions.
  EXPECT_TRUE(items[2]->isVisible());
  EXPECT_FALSE(items[0]->isEnabled());
  // Opening a submenu clicks its item first, as the original menus did.
  int fileClicks = 0;
  s.file->OnClick = [&](Control*) { ++fileClicks; };
  // Emitting aboutToShow stands for a person opening the File menu.
  emit fileAction->menu()->aboutToShow();
  EXPECT_EQ(fileClicks, 1);
}

TEST_F(ViewTest, APersonsResizeIsFedBackAndTheViewsOwnIsNot) {
  Sample s;
  s.form->Show();
  qtview::FormWindow* window = View().WindowOf(s.form.get());
  const int barHeight = window->Bar()->height();
  // The window's height includes the menu bar, so 350 plus the bar's height leaves a client area
  // of 350.
  window->resize(600, 350 + barHeight);
  EXPECT_EQ(s.resizes, 1);
  EXPECT_EQ(s.form->ClientWidth(), 600);
  EXPECT_EQ(s.form->ClientHeight(), 350);
  EXPECT_EQ(window->Client()->size(), QSize(600, 350));
  s.form->SetClientSize(420, 280);
  // RunFor lets any queued resize events arrive before the count is checked; the view's own resize
  // from SetClientSize still fires nothing.
  RunFor(20);
  EXPECT_EQ(s.resizes, 1);
  EXPECT_EQ(window->Client()->size(), QSize(420, 280));
}

TEST_F(ViewTest, TheWindowFollowsTheFormsStateAndAPersonsStateIsFedBack) {
  Sample s;
  s.form->Show();
  qtview::FormWindow* window = View().WindowOf(s.form.get());
  s.form->SetWindowState(WindowState::Minimized);
  RunFor(20);
  EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
  // A minimise from code fires no OnResize; the person's minimise below fires one.
  EXPECT_EQ(s.resizes, 0);
  s.form->SetWindowState(WindowState::Normal);
  RunFor(20);
  EXPECT_FALSE(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));

  window->setWindowState(Qt::WindowMinimized);
  RunFor(20);
  EXPECT_EQ(s.form->GetWindowState(), WindowState::Minimized);
  EXPECT_EQ(s.resizes, 1);
}

TEST_F(ViewTest, APersonsMaximiseAndRestoreLeaveTheFormAtTheWindowsSize) {
  Sample s;
  s.form->Show();
  qtview::FormWindow* window = View().WindowOf(s.form.get());
  const QSize designed = window->Client()->size();
  window->setWindowState(Qt::WindowMaximized);
  RunFor(50);
  EXPECT_EQ(s.form->GetWindowState(), WindowState::Maximized);
  window->setWindowState(Qt::WindowNoState);
  RunFor(50);
  EXPECT_EQ(s.form->GetWindowState(), WindowState::Normal);
  // Whatever size the platform restored to, form and window agree on it.
  EXPECT_EQ(QSize(s.form->ClientWidth(), s.form->ClientHeight()), window->Client()->size());
  // After the restore the client is back at its size from before the maximise.
  EXPECT_EQ(window->Client()->size(), designed);
}

// A window that starts maximised, at the size a maximised window leaves in the host setup
// file (the screen's), restores onto the screen: its frame, title bar included, within
// the screen's free area, at the size the form had.
TEST_F(ViewTest, AWindowThatStartsMaximisedRestoresOntoTheScreen) {
  Sample s;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  s.form->SetPosition(Position::ScreenCenter);
  // As large as the screen's free area; client holds the client size from before maximising, to
  // compare with after the restore.
  s.form->SetBounds(0, 0, area.width(), area.height());
  const QSize client(s.form->ClientWidth(), s.form->ClientHeight());
  s.form->SetWindowState(WindowState::Maximized);
  s.form->Show();
  qtview::FormWindow* window = View().WindowOf(s.form.get());
  // A window manager maximises and restores in its own time (and a fault never settles).
  if (!RunUntil([&] { return window->isMaximized() && window->Client()->size() != client; }))
    GTEST_SKIP() << "nothing maximises windows on this display (an X server without a window "
                    "manager)";
  window->setWindowState(Qt::WindowNoState);  // a person's restore
  // The result is not asserted here; the checks below report which condition failed.
  RunUntil([&] {
    return s.form->GetWindowState() == WindowState::Normal &&
           area.contains(window->frameGeometry()) && window->Client()->size() == client;
  });
  EXPECT_EQ(s.form->GetWindowState(), WindowState::Normal);
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(area.contains(frame))
      << "frame at " << frame.x() << "," << frame.y() << ", " << frame.width() << " x "
      << frame.height() << ", on " << area.width() << " x " << area.height();
  EXPECT_EQ(window->Client()->size(), client);
  EXPECT_EQ(QSize(s.form->ClientWidth(), s.form->ClientHeight()), client);
}

TEST_F(ViewTest, WindowsArePlacedAsTheirPositionSays) {
  Form main("TMainPlace");
  main.SetBounds(30, 40, 400, 300);
  SetMainForm(&main);
  main.Show();
  Form dialog("TDialogPlace");
  dialog.SetBounds(5, 5, 200, 100);
  dialog.SetPosition(Position::MainFormCenter);
  dialog.SetFormStyle(FormStyle::StayOnTop);
  dialog.Show();
  QWidget* mainWindow = View().WidgetOf(&main);
  QWidget* dialogWindow = View().WidgetOf(&dialog);
  EXPECT_EQ(mainWindow->pos(), QPoint(30, 40));
  const QRect around = mainWindow->frameGeometry();
  // MainFormCenter centres the dialog's 200 x 100 on the main window's frame; for example, a frame
  // 400 wide at x 30 puts the dialog at x 30 + (400 - 200) / 2 = 130.
  EXPECT_EQ(dialogWindow->pos(), QPoint(around.x() + (around.width() - 200) / 2,
                                        around.y() + (around.height() - 100) / 2));
  EXPECT_TRUE(dialogWindow->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(dialogWindow->isVisible());

  Form centred("TCentred");
  centred.SetBounds(0, 0, 300, 200);
  centred.SetPosition(Position::ScreenCenter);
  centred.Show();
  const QRect screen = View().WidgetOf(&centred)->screen()->availableGeometry();
  // ScreenCenter does the same arithmetic over the screen's free area.
  EXPECT_EQ(View().WidgetOf(&centred)->pos(), QPoint(screen.x() + (screen.width() - 300) / 2,
                                                     screen.y() + (screen.height() - 200) / 2));

  // The session told the toolkit the screen the windows open on.
  EXPECT_EQ(GetScreenArea().width, screen.width());
  EXPECT_EQ(GetScreenArea().height, screen.height());

  // A window larger than the screen keeps its title bar and left edge on it.
  Form large("TLarge");
  large.SetBounds(0, 0, screen.width() + 400, screen.height() + 300);
  large.SetPosition(Position::ScreenCenter);
  large.Show();
  // When the window is larger than the free area, centring would push its top-left off the screen,
  // so it is placed at the area's top-left corner instead.
  EXPECT_EQ(View().WidgetOf(&large)->pos(), screen.topLeft());
}

TEST_F(ViewTest, ChangesBeforeTheFirstShowAreShownAndLateControlsJoin) {
  Sample s;
  s.panel->SetCaption("Before show");
  s.combo->SetItemIndex(2);
  // Before the first Show the control has no Qt object; the caption and index set earlier show up
  // once the widgets are made.
  EXPECT_EQ(View().ObjectOf(s.panel), nullptr);
  s.form->Show();
  EXPECT_EQ(Widget<QLabel>(s.panel)->text(), "Before show");
  EXPECT_EQ(Widget<QComboBox>(s.combo)->currentIndex(), 2);
  // Added after the show, into the group: it gets its widget at once, inside the group box, at its
  // bounds and visible.
  auto* late = s.form->Add<Button>(s.group, "LateButton");
  late->SetBounds(90, 16, 60, 25);
  late->SetCaption("Late");
  auto* widget = Widget<QPushButton>(late);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget(), Widget<QGroupBox>(s.group));
  EXPECT_EQ(widget->geometry(), QRect(90, 16, 60, 25));
  EXPECT_TRUE(widget->isVisible());
}

TEST_F(ViewTest, HiddenAndShownAgain) {
  Sample s;
  s.form->Show();
  QWidget* window = View().WidgetOf(s.form.get());
  s.form->Hide();
  EXPECT_FALSE(window->isVisible());
  s.form->Show();
  EXPECT_TRUE(window->isVisible());
  // A window shown again while open does not take the focus from the active one.
  Form other("TOther");
  other.SetBounds(10, 10, 200, 100);
  other.Show();
  QWidget* otherWindow = View().WidgetOf(&other);
  // Activation is asynchronous, so the test waits until the other window is active.
  ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == otherWindow; }));
  // Shown again while it is already open; after 20 ms the other window must still be the active
  // one.
  s.form->Show();
  RunFor(20);
  EXPECT_EQ(QApplication::activeWindow(), otherWindow);
  // A hidden control keeps its place; a control on a page not shown stays visible.
  s.button->SetVisible(false);
  EXPECT_TRUE(Widget<QWidget>(s.button)->isHidden());
  // The label on the page that is not shown is not hidden itself; only its page keeps it out of
  // sight.
  EXPECT_FALSE(Widget<QWidget>(s.onPage)->isHidden());
}

TEST_F(ViewTest, AWindowDestroyedFromItsOwnClickGoesSafely) {
  Sample s;
  s.form->Show();
  QPointer<QWidget> window = View().WidgetOf(s.form.get());
  QPointer<QWidget> button = View().WidgetOf(s.button);
  // The handler destroys the form, and with it the window and button, while the button's own click
  // is still being handled.
  s.button->OnClick = [&](Control*) { s.form.reset(); };
  QTest::mouseClick(button.data(), Qt::LeftButton);
  EXPECT_EQ(s.form, nullptr);
  // The window may be deleted later rather than at once, so the test runs the loop until its
  // QPointer is null.
  ASSERT_TRUE(RunUntil([&] { return window.isNull(); }));
  EXPECT_TRUE(button.isNull());
}

TEST_F(ViewTest, DestroyingAShownFormDeletesItsWindow) {
  auto form = std::make_unique<Form>("TGone");
  form->SetBounds(0, 0, 200, 120);
  auto* timer = form->Add<Timer>(nullptr, "GoneTimer");
  timer->SetInterval(5);
  form->Show();
  QPointer<QObject> window = View().ObjectOf(form.get());
  QPointer<QObject> qtimer = View().ObjectOf(timer);
  ASSERT_FALSE(window.isNull());
  ASSERT_FALSE(qtimer.isNull());
  form.reset();
  // Both are checked right after reset, with no event loop run, so the window and the timer's
  // object go when the form is destroyed.
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(qtimer.isNull());
}

}  // namespace
}  // namespace qtviewtest
