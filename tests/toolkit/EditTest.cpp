// The edit box: what a person's typing and key presses fire, and what code does not.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ViewNotices.h"
#include "support/ScriptedDialogs.h"
#include "toolkit/Toolkit.h"

namespace {

using namespace toolkit;

using Notices = toolkittest::ViewNotices;

// The dialogs member comes first, so it is installed before the form exists and removed only after
// the form is gone, catching any box shown in between.
class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    // Records each change with the text as it stands when the event fires.
    edit->OnChange = [this](Control* s) {
      events.push_back("change:" + static_cast<Edit*>(s)->Text());
    };
  }

  testsupport::ScriptedDialogs dialogs;
  Form form{"TTest"};
  Edit* edit = form.Add<Edit>(nullptr, "EditSendText");
  std::vector<std::string> events;
};

TEST_F(EditTest, TextFromCodeFiresNothingEveryChangeByAPersonFires) {
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(edit->GetColor(), Color::clWindow);
  edit->SetText("Enter Text");
  EXPECT_EQ(edit->Text(), "Enter Text");
  EXPECT_TRUE(events.empty());

  edit->UserType("Enter Tex");
  edit->UserType("Enter Tex");  // nothing changed: no event
  // Typing the empty text is a change from "Enter Tex", so it fires too.
  edit->UserType("");
  edit->UserType("w");
  EXPECT_EQ(events, (std::vector<std::string>{"change:Enter Tex", "change:", "change:w"}));

  events.clear();
  edit->SetEnabled(false);
  edit->UserType("x");
  // A disabled box ignores typing: the text stays as the last typing left it.
  EXPECT_EQ(edit->Text(), "w");
  EXPECT_TRUE(events.empty());
}

TEST_F(EditTest, KeyDownReachesTheHandlerWhichMaySwallowTheKey) {
  std::vector<int> seen;
  edit->OnKeyDown = [&](Control* sender, int& key) {
    EXPECT_EQ(sender, edit);
    seen.push_back(key);
    if (key == Key::Return) {
      static_cast<Edit*>(sender)->SetText("");
      // Zeroing the key swallows it, so UserKeyDown returns 0 for Return while other keys come
      // back as pressed.
      key = 0;
    }
  };
  edit->SetText("ver");
  struct Case {
    int key;
    int left;  // what the box is left to act on
  };
  const Case cases[] = {{Key::Return, 0}, {'A', 'A'}, {Key::Back, Key::Back}, {Key::Escape, 27}};
  for (const Case& c : cases) EXPECT_EQ(edit->UserKeyDown(c.key), c.left) << c.key;
  EXPECT_EQ(seen, (std::vector<int>{13, 'A', 8, 27}));
  EXPECT_EQ(edit->Text(), "") << "the handler's own write";
  EXPECT_TRUE(events.empty()) << "a key press is not a change of text";

  // Neither a disabled box nor one without a handler reaches the handler: the key is returned
  // unchanged and seen keeps its four entries.
  edit->SetEnabled(false);
  EXPECT_EQ(edit->UserKeyDown(Key::Return), Key::Return);
  edit->SetEnabled(true);
  edit->OnKeyDown = nullptr;
  EXPECT_EQ(edit->UserKeyDown(Key::Return), Key::Return);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(EditTest, AHandlersErrorIsShownAndTheKeyIsLeft) {
  edit->OnKeyDown = [](Control*, int&) { throw std::runtime_error("no port"); };
  // The thrown error is caught, shown as a message box with its text, and the key is left
  // unswallowed.
  EXPECT_EQ(edit->UserKeyDown(Key::Return), Key::Return);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "no port");
}

TEST_F(EditTest, TheViewHearsOfRealChangesOnly) {
  Notices view;
  SetView(&view);
  edit->SetText("a");
  edit->SetText("a");
  edit->SetPasswordEcho(true);
  edit->SetPasswordEcho(true);
  edit->UserType("a");
  SetView(nullptr);
  // Two notices: the first SetText and the first SetPasswordEcho; the repeated calls and typing
  // the text already there tell the view nothing.
  EXPECT_EQ(view.changed.size(), 2u);
  EXPECT_TRUE(edit->PasswordEcho());
  EXPECT_EQ(edit->Text(), "a") << "the echo hides nothing from the program";
}

}  // namespace
