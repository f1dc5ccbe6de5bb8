/*
 * Tests the toolkit's control model: calls from code change a control's state silently, while the
 * User* calls act as a person would and run the handlers. The fixture builds one form holding a
 * combo box, a page control with two sheets, a menu item, a list on the second sheet and a timer.
 * Each handler appends a tag to `events`, so a test checks which handlers ran, and in what order,
 * by comparing that vector. A Recorder installed with SetView collects change, show and hide
 * notices by control name. ScriptedDialogs records message boxes and answers file dialogs from a
 * queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

// Keeps each notice's control or form name in call order; Destroying notices are ignored.
struct Recorder : View {
  void Changed(Control& c) override { changed.push_back(c.Name()); }
  void FormShown(Form& f) override { shown.push_back(f.Name()); }
  void FormHidden(Form& f) override { hidden.push_back(f.Name()); }
  void Destroying(Control&) override {}
  std::vector<std::string> changed, shown, hidden;
};

// Every test starts from a freshly built form, so handlers and state never carry over between
// tests.
class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() : form("TTest") {
    combo = form.Add<ComboBox>(nullptr, "Combo");
    combo->SetItems({"a", "b", "c"});
    combo->OnChange = [this](Control* s) { events.push_back("change:" + s->Name()); };
    pages = form.Add<PageControl>(nullptr, "Pages");
    p1 = form.Add<TabSheet>(pages, "P1");
    p2 = form.Add<TabSheet>(pages, "P2");
    // The first page is made active before OnChange is set, and from code, so building the form
    // leaves `events` empty.
    pages->SetActivePage(p1);
    pages->OnChange = [this](Control*) { events.push_back("page"); };
    item = form.Add<MenuItem>(form.Add<MainMenu>(nullptr, "Menu"), "Item");
    item->OnClick = [this](Control*) { events.push_back("click"); };
    // The list's parent is the second sheet, which lets a test hide that page and check the list's
    // own flag.
    list = form.Add<ListBox>(p2, "List");
    list->SetItems({"x", "y", "z"});
    list->OnClick = [this](Control*) { events.push_back("list"); };
    timer = form.Add<Timer>(nullptr, "T");
    timer->OnTimer = [this](Control*) { events.push_back("tick"); };
  }

  // Declared before `form`, so it is built first and destroyed after the form's controls.
  testsupport::ScriptedDialogs dialogs;
  Form form;
  ComboBox* combo;
  PageControl* pages;
  TabSheet *p1, *p2;
  MenuItem* item;
  ListBox* list;
  Timer* timer;
  std::vector<std::string> events;
};

TEST_F(ToolkitTest, WritesFromCodeFireNothingAPersonsActionsFire) {
  // Each of these writes from code changes state but must leave `events` empty.
  combo->SetItemIndex(1);
  pages->SetActivePage(p2);
  item->SetChecked(true);
  list->SetItemIndex(2);
  EXPECT_TRUE(events.empty());

  combo->UserChoose(1);
  combo->UserChoose(1);  // the same item again still fires
  pages->UserChoosePage(0);
  pages->UserChoosePage(0);  // already there: no change
  item->UserClick();
  list->UserSelect(0);
  EXPECT_EQ(events,
            (std::vector<std::string>{"change:Combo", "change:Combo", "page", "click", "list"}));
  // The check mark set from code survives the person's click.
  EXPECT_TRUE(item->Checked()) << "a click never toggles the check mark";
  EXPECT_EQ(combo->Text(), "b");
}

TEST_F(ToolkitTest, NothingChosenAndDisabledControls) {
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  // Index 7 is past the three items, so the index stays at -1.
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->ItemIndex(), -1);
  // Index 3 is also out of range, so this person's choice fires nothing.
  combo->UserChoose(3);
  EXPECT_TRUE(events.empty());
  combo->SetEnabled(false);
  combo->UserChoose(0);
  item->SetEnabled(false);
  item->UserClick();
  timer->SetEnabled(false);
  timer->Tick();  // a disabled timer does not run
  // With its tab hidden, page 1 cannot be chosen by a person, so no "page" event follows.
  p2->SetTabVisible(false);
  pages->UserChoosePage(1);
  EXPECT_TRUE(events.empty());
  timer->SetEnabled(true);
  timer->Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"tick"}));
}

// A multi-select list selects as a desktop list does: a plain click the item alone,
// Ctrl+click one item added or removed, Shift+click the range from the last item clicked
// without Shift, Ctrl+A everything.
TEST_F(ToolkitTest, MultiSelectListSelectsAsADesktopListDoes) {
  using How = ListBox::SelectHow;
  struct Click {
    int index;
    How how;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    std::string selected;  // one 0/1 per item, after the clicks
    int itemIndex;
  };
  // Worked example, "Shift+click spans from the anchor": Alone on 1 selects item 1 and sets the
  // anchor there; Range on 3 then selects 1 through 3, giving "01110" with ItemIndex 3.
  const Case cases[] = {
      {"a click after a batch selects that item alone",
       {{0, How::Alone}, {2, How::Toggle}, {1, How::Alone}},
       "01000",
       1},
      {"the same item clicked twice stays selected",
       {{1, How::Alone}, {1, How::Alone}},
       "01000",
       1},
      {"Ctrl+click adds and removes one", {{0, How::Alone}, {3, How::Toggle}}, "10010", 3},
      {"Ctrl+click removes", {{0, How::Alone}, {3, How::Toggle}, {0, How::Toggle}}, "00010", 0},
      {"Shift+click spans from the anchor", {{1, How::Alone}, {3, How::Range}}, "01110", 3},
      {"Shift+click upwards", {{3, How::Alone}, {0, How::Range}}, "11110", 0},
      {"the anchor stays through Shift+clicks",
       {{2, How::Alone}, {4, How::Range}, {0, How::Range}},
       "11100",
       0},
      {"a Ctrl+click moves the anchor",
       {{0, How::Alone}, {3, How::Toggle}, {4, How::Range}},
       "00011",
       4},
      {"Shift+click with no anchor selects the item alone", {{2, How::Range}}, "00100", 2},
      {"a click on no item keeps the selection", {{1, How::Alone}, {-1, How::Alone}}, "01000", -1},
  };
  list->SetMultiSelect(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetItems clears both the selection and the anchor before each case; the "no anchor" case
    // depends on that.
    list->SetItems({"a", "b", "c", "d", "e"});
    events.clear();
    for (const Click& k : c.clicks) list->UserSelect(k.index, k.how);
    std::string selected;
    for (int i = 0; i < list->Count(); ++i) selected += list->Selected(i) ? '1' : '0';
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(list->ItemIndex(), c.itemIndex);
    // A click on index -1 still fires, even though it changes nothing.
    EXPECT_EQ(events, std::vector<std::string>(c.clicks.size(), "list")) << "every click fires";
  }

  // Ctrl+A selects everything; the list emptied forgets its selection and its anchor.
  events.clear();
  list->UserSelectAll();
  EXPECT_EQ(events, (std::vector<std::string>{"list"}));
  for (int i = 0; i < list->Count(); ++i) EXPECT_TRUE(list->Selected(i)) << i;
  list->Clear();
  EXPECT_FALSE(list->Selected(2));
  list->SetItems({"a", "b", "c"});
  list->UserSelect(2, How::Range);
  // With no anchor left, Range on 2 selects item 2 alone, so item 1 stays clear.
  EXPECT_FALSE(list->Selected(1)) << "the anchor went with the old items";

  // A single-select list selects the item alone however it is clicked, and has no Ctrl+A.
  list->SetMultiSelect(false);
  list->SetItems({"a", "b", "c"});
  list->UserSelect(0);
  // In a single-select list, Toggle acts as Alone, so item 0 loses its selection.
  list->UserSelect(2, How::Toggle);
  EXPECT_FALSE(list->Selected(0));
  EXPECT_TRUE(list->Selected(2));
  events.clear();
  list->UserSelectAll();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(list->Selected(1));
}

TEST_F(ToolkitTest, OwnVisibleFlagAndChangeNotices) {
  Recorder view;
  // The view is global; it is reset below so that the local Recorder is not used after it goes.
  SetView(&view);
  p2->SetVisible(false);
  EXPECT_TRUE(list->Visible()) << "a control on a hidden page keeps its own flag";
  combo->SetBounds(1, 2, 3, 4);
  combo->SetBounds(1, 2, 3, 4);  // unchanged: no notice
  form.Show();
  form.Show();
  form.Hide();
  SetView(nullptr);
  // Only Combo's notices are counted, because hiding p2 also sends notices; the repeated SetBounds
  // adds none.
  EXPECT_EQ(std::count(view.changed.begin(), view.changed.end(), "Combo"), 1);
  // Each Show notifies, even when the form is already shown.
  EXPECT_EQ(view.shown, (std::vector<std::string>{"TTest", "TTest"}));
  EXPECT_EQ(view.hidden, (std::vector<std::string>{"TTest"}));
}

TEST_F(ToolkitTest, FindAndClientSize) {
  EXPECT_EQ(form.Find("List"), list);
  EXPECT_EQ(form.Find<ComboBox>("Combo"), combo);
  EXPECT_EQ(form.Find<ComboBox>("List"), nullptr);
  EXPECT_EQ(form.Find("Nope"), nullptr);
  form.SetBounds(0, 0, 827, 575);
  // 827 wide minus one border on each side; the height also loses the caption and menu bar.
  EXPECT_EQ(form.ClientWidth(), 827 - 2 * FrameMetrics::kBorder);
  EXPECT_EQ(form.ClientHeight(),
            575 - 2 * FrameMetrics::kBorder - FrameMetrics::kCaption - FrameMetrics::kMenuBar);
  int resized = 0;
  form.OnResize = [&](Control*) { ++resized; };
  form.UserResizeClient(700, 400);
  // The same client size again causes no resize, so OnResize runs once.
  form.UserResizeClient(700, 400);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(form.ClientWidth(), 700);
  EXPECT_EQ(form.ClientHeight(), 400);
}

TEST_F(ToolkitTest, WindowStateFromCodeIsSilentAPersonsChangeResizes) {
  int resized = 0;
  form.OnResize = [&](Control*) { ++resized; };
  form.SetBounds(0, 0, 827, 575);
  // A state set from code never fires OnResize.
  form.SetWindowState(WindowState::Maximized);
  EXPECT_EQ(form.GetWindowState(), WindowState::Maximized);
  EXPECT_EQ(resized, 0);
  // A person choosing the state the form already has causes no resize.
  form.UserSetWindowState(WindowState::Maximized);
  EXPECT_EQ(resized, 0);
  form.UserSetWindowState(WindowState::Minimized);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(form.GetWindowState(), WindowState::Minimized);
  // The size is the one the window had: minimising does not change it.
  EXPECT_EQ(form.Width(), 827);
  EXPECT_EQ(form.Height(), 575);
}

TEST_F(ToolkitTest, CheckBoxTogglesOnlyForAPerson) {
  auto* check = form.Add<CheckBox>(nullptr, "Check");
  int clicks = 0;
  bool seenChecked = false;
  check->OnClick = [&](Control*) {
    ++clicks;
    seenChecked = check->Checked();  // the handler sees the new state
  };
  check->SetChecked(true);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 0);
  check->UserClick();
  EXPECT_FALSE(check->Checked());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(seenChecked);
  // UserClick is reached through the base class and still toggles, so the check box overrides it.
  static_cast<Control*>(check)->UserClick();  // also through the common interface
  EXPECT_TRUE(check->Checked());
  EXPECT_TRUE(seenChecked);
  // A disabled check box neither toggles nor runs OnClick.
  check->SetEnabled(false);
  check->UserClick();
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ToolkitTest, HidingTheActiveTabMovesToTheNextVisiblePageQuietly) {
  auto* p3 = form.Add<TabSheet>(pages, "P3");
  struct Case {
    TabSheet* active;
    std::vector<TabSheet*> hidden;  // in this order; the last one is the active page
    TabSheet* expected;
  };
  // Worked example, {p1, {p2, p1}, p3}: hiding p2 leaves p1 active; hiding p1 then skips the
  // hidden p2 and lands on p3.
  const Case cases[] = {
      {p1, {p1}, p2},               // the next one
      {p3, {p3}, p1},               // past the last: the first
      {p1, {p2, p1}, p3},           // hidden ones are skipped
      {p2, {p1, p3, p2}, nullptr},  // none left
  };
  for (const Case& c : cases) {
    // All tabs are shown again before each case, so the cases stay independent.
    for (TabSheet* p : {p1, p2, p3}) p->SetTabVisible(true);
    pages->SetActivePage(c.active);
    events.clear();
    for (TabSheet* p : c.hidden) p->SetTabVisible(false);
    EXPECT_EQ(pages->ActivePage(), c.expected) << c.active->Name();
    // The active page moves without running the page control's OnChange.
    EXPECT_TRUE(events.empty());
  }
  // Hiding another page's tab leaves the active page.
  for (TabSheet* p : {p1, p2, p3}) p->SetTabVisible(true);
  pages->SetActivePage(p2);
  p3->SetTabVisible(false);
  EXPECT_EQ(pages->ActivePage(), p2);

  // With every tab hidden, the first tab shown again becomes the active page, quietly;
  // the next one shown leaves it.
  for (TabSheet* p : {p1, p2, p3}) p->SetTabVisible(false);
  ASSERT_EQ(pages->ActivePage(), nullptr);
  events.clear();
  p3->SetTabVisible(true);
  p1->SetTabVisible(true);
  // p3 was shown first and became active; showing p1 afterwards does not take over.
  EXPECT_EQ(pages->ActivePage(), p3);
  EXPECT_TRUE(events.empty());
}

TEST_F(ToolkitTest, DesignTextUnderlineAndFontFamilyAreShownProperties) {
  EXPECT_EQ(combo->FontName(), "") << "the windows' own face";
  EXPECT_EQ(combo->GetFontPitch(), FontPitch::Default);
  Recorder view;
  SetView(&view);
  combo->SetDesignText("In Active");
  combo->SetDesignText("In Active");
  combo->SetFontUnderline(true);
  combo->SetFontName("Courier New");
  combo->SetFontName("Courier New");
  combo->SetFontPitch(FontPitch::Fixed);
  combo->SetFontPitch(FontPitch::Fixed);
  SetView(nullptr);
  EXPECT_EQ(combo->DesignText(), "In Active");
  EXPECT_TRUE(combo->FontUnderline());
  EXPECT_EQ(combo->FontName(), "Courier New");
  EXPECT_EQ(combo->GetFontPitch(), FontPitch::Fixed);
  // Four notices in all: the repeated design text, font name and pitch writes each add none.
  EXPECT_EQ(view.changed, (std::vector<std::string>(4, "Combo")));
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");  // the design text is no item
}

TEST_F(ToolkitTest, ASecondControlOfTheSameNameIsRefused) {
  try {
    // Names must be unique across the whole form, not per parent: p1 differs from Combo's null
    // parent, yet the name is refused.
    form.Add<Label>(p1, "Combo");
    FAIL() << "a duplicate name was taken";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("TTest"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Combo"), std::string::npos) << e.what();
  }
  EXPECT_EQ(form.Find("Combo"), combo);
  // The form's own name counts as taken too.
  EXPECT_THROW(form.Add<Label>(nullptr, "TTest"), std::logic_error);
}

TEST_F(ToolkitTest, AnEscapingExceptionIsShownAndTheProgramGoesOn) {
  item->OnClick = [](Control*) { throw std::runtime_error("disk on fire"); };
  // The exception stops at the click and is shown as an error box, not passed to the test.
  item->UserClick();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "disk on fire");
  EXPECT_EQ(dialogs.boxes[0].icon, Icon::Error);
  // The program keeps working after the error box.
  combo->UserChoose(0);
  EXPECT_EQ(events.back(), "change:Combo");
}

TEST_F(ToolkitTest, ClosingWindows) {
  Form main("TMain");
  SetMainForm(&main);
  int quits = 0;
  SetQuitHook([&] { ++quits; });
  form.Show();
  // A form that is not the main form only hides when closed.
  form.UserClose();
  EXPECT_FALSE(form.Visible()) << "a secondary window hides";
  EXPECT_FALSE(Terminated());
  // Setting `close` to false vetoes the close, so the form stays visible.
  form.OnClose = [](Control*, bool& close) { close = false; };
  form.Show();
  form.UserClose();
  EXPECT_TRUE(form.Visible());
  main.Show();
  // Closing the main form ends the program and calls the quit hook exactly once.
  main.UserClose();
  EXPECT_TRUE(Terminated());
  EXPECT_EQ(quits, 1);
  // Global state is restored so that later tests start clean.
  SetQuitHook(nullptr);
  ResetTerminated();
  SetMainForm(nullptr);
}

TEST_F(ToolkitTest, AcceptedFileDialogMovesTheCurrentFolder) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / "kvhost-dialog-test";
  fs::create_directories(dir);
  FileDialog* open = form.Add<FileDialog>(nullptr, "OpenDialog1");
  open->DefaultExt = "kvh";
  open->Filter = "Host Setup (*.kvh)|*.kvh";

  // With no file queued the dialog counts as cancelled, and the current folder is left as it was.
  EXPECT_FALSE(open->Execute()) << "cancelled";
  EXPECT_EQ(fs::current_path(), before);

  // With this setting the dialog opens in the current folder, as the initialDir check below shows.
  SetFileDialogsStartInCurrentFolder(true);
  dialogs.QueueFile((dir / "mine").string());
  EXPECT_TRUE(open->Execute());
  // DefaultExt is appended to a name that has no extension.
  EXPECT_EQ(open->FileName, (dir / "mine.kvh").string());
  EXPECT_EQ(fs::current_path(), dir);
  EXPECT_EQ(dialogs.fileRequests.back().initialDir, before.string());
  EXPECT_EQ(dialogs.fileRequests.back().filter, "Host Setup (*.kvh)|*.kvh");
  SetFileDialogsStartInCurrentFolder(false);
  // The current folder is changed back before the folder is removed, so it is not deleted while in
  // use.
  fs::current_path(before);
  fs::remove_all(dir);
}

}  // namespace
