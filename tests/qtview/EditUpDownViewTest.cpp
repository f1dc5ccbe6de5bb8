// Edit boxes and up-downs under the view: what they show, a person's typing, key presses
// and arrow clicks reaching the controls, and the program's own writes firing nothing.
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "QtViewHelpers.h"
#include "qtview/Colors.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

// A terminal line and a speed edit with its up-down, as the pages have them.
struct Sample {
  std::unique_ptr<Form> form = std::make_unique<Form>("TKinds");
  Edit* line = form->Add<Edit>(nullptr, "EditSendText");
  Edit* speed = form->Add<Edit>(nullptr, "ReplaySpeedEdit");
  UpDown* ud = form->Add<UpDown>(nullptr, "ReplaySpeedUD");
  std::vector<std::string> events;

  Sample() {
    form->SetBounds(40, 30, 300, 200);
    line->SetBounds(8, 8, 200, 21);
    line->SetText("Enter Text");
    speed->SetBounds(8, 40, 40, 21);
    ud->SetBounds(48, 40, 16, 21);
    ud->SetMin(1);
    ud->SetMax(10);
    ud->SetPosition(6);
    ud->SetAssociate(speed);
    line->OnChange = [this](Control*) { events.push_back("line:" + line->Text()); };
    speed->OnChange = [this](Control*) { events.push_back("speed:" + speed->Text()); };
    ud->OnClick = [this](Control*, UDButton b) {
      events.push_back(std::string(b == UDButton::Up ? "up@" : "down@") +
                       std::to_string(ud->Position()));
    };
    form->Show();
  }
};

using EditUpDownViewTest = QtViewTest;
using Events = std::vector<std::string>;

TEST_F(EditUpDownViewTest, TheWidgetsShowWhatCodeWritesAndFireNothing) {
  Sample s;
  auto* line = Widget<QLineEdit>(s.line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "Enter Text");
  EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(line->geometry(), QRect(8, 8, 200, 21));
  s.line->SetText("ver");
  s.line->SetPasswordEcho(true);
  s.line->SetColor(Color::clYellow);
  s.line->SetFontBold(true);
  EXPECT_EQ(line->text(), "ver");
  EXPECT_EQ(line->echoMode(), QLineEdit::Password);
  EXPECT_EQ(line->palette().color(QPalette::Base), qtview::ToQColor(Color::clYellow));
  EXPECT_TRUE(line->font().bold());
  s.line->SetPasswordEcho(false);
  EXPECT_EQ(line->echoMode(), QLineEdit::Normal);

  s.ud->SetPosition(42);  // held outside the range, shown in its edit
  EXPECT_EQ(Widget<QLineEdit>(s.speed)->text(), "42");
  EXPECT_TRUE(s.events.empty());
}

TEST_F(EditUpDownViewTest, TypingReachesTheEditAndKeepsTheCursor) {
  Sample s;
  auto* line = Widget<QLineEdit>(s.line);
  ASSERT_NE(line, nullptr);
  line->setCursorPosition(5);
  QTest::keyClicks(line, "ed");
  EXPECT_EQ(s.line->Text(), "Entered Text");
  EXPECT_EQ(line->cursorPosition(), 7);
  EXPECT_EQ(s.events, (Events{"line:Entere Text", "line:Entered Text"}));

  // What the handler makes of the text is what the box shows.
  s.line->OnChange = [&](Control*) { s.line->SetText("X"); };
  QTest::keyClick(line, Qt::Key_A);
  EXPECT_EQ(line->text(), "X");
}

TEST_F(EditUpDownViewTest, AKeyPressReachesTheHandlerFirstWhichMaySwallowIt) {
  Sample s;
  auto* line = Widget<QLineEdit>(s.line);
  ASSERT_NE(line, nullptr);
  std::vector<int> keys;
  s.line->OnKeyDown = [&](Control*, int& key) {
    keys.push_back(key);
    if (key == Key::Return) s.line->SetText("");  // as the terminal line sends and empties
    if (key == Key::Return || key == 'Q') key = 0;
  };
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Q);  // swallowed: the selection is not replaced
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(line, Qt::Key_B);
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(keys, (std::vector<int>{'Q', 13, 13, 'B', 8}));
  EXPECT_EQ(line->text(), "");
  EXPECT_EQ(s.events, (Events{"line:b", "line:"})) << "only the keys the box was left";
}

TEST_F(EditUpDownViewTest, ArrowClicksStepTheUpDownAndItsEdit) {
  Sample s;
  auto* arrows = Widget<QWidget>(s.ud);
  ASSERT_NE(arrows, nullptr);
  auto* up = arrows->findChild<QToolButton*>("up");
  auto* down = arrows->findChild<QToolButton*>("down");
  ASSERT_TRUE(up && down);
  EXPECT_EQ(arrows->geometry(), QRect(48, 40, 16, 21));
  EXPECT_LT(up->geometry().bottom(), down->geometry().top()) << "up above down";
  auto* speed = Widget<QLineEdit>(s.speed);
  EXPECT_EQ(speed->text(), "6");

  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_EQ(s.events, (Events{"speed:7", "up@7", "speed:6", "down@6", "speed:5", "down@5"}));
  EXPECT_EQ(speed->text(), "5");

  // Typed text that is a position moves the up-down; its next click steps from there.
  s.events.clear();
  speed->selectAll();
  QTest::keyClick(speed, Qt::Key_9);
  QTest::mouseClick(up, Qt::LeftButton);
  QTest::mouseClick(up, Qt::LeftButton);  // at the limit: the click alone
  EXPECT_EQ(s.events, (Events{"speed:9", "speed:10", "up@10", "up@10"}));

  s.events.clear();
  s.ud->SetEnabled(false);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_FALSE(down->isEnabled());
  QTest::mouseClick(down, Qt::LeftButton);
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.ud->Position(), 10);
}

TEST_F(EditUpDownViewTest, LeavingTheEditShowsThePositionBeforeAClickIsHandled) {
  Sample s;
  auto* send = s.form->Add<Button>(nullptr, "BTSend");
  send->SetBounds(8, 80, 100, 25);
  send->SetCaption("Send");
  send->OnClick = [&](Control*) {
    s.events.push_back("send:" + s.speed->Text() + "@" + std::to_string(s.ud->Position()));
  };
  auto* speed = Widget<QLineEdit>(s.speed);
  auto* line = Widget<QLineEdit>(s.line);
  auto* button = Widget<QPushButton>(send);
  ASSERT_TRUE(speed && line && button);
  speed->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(speed->window()));

  // The focus going to another box of the window: "15" is out of range, 1 is shown.
  speed->setFocus(Qt::TabFocusReason);
  speed->selectAll();
  QTest::keyClicks(speed, "15");
  EXPECT_EQ(speed->text(), "15");
  line->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(speed->text(), "1");
  EXPECT_EQ(s.events, (Events{"speed:1", "speed:15", "speed:1"}));

  // A box or menu opening over the window leaves the person typing.
  s.events.clear();
  speed->setFocus(Qt::TabFocusReason);
  speed->selectAll();
  QTest::keyClicks(speed, "x");
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QCoreApplication::sendEvent(speed, &popup);
  EXPECT_EQ(speed->text(), "x");

  // A click on a button: its handler reads what the box shows.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(speed->text(), "1");
  EXPECT_EQ(s.events, (Events{"speed:x", "speed:1", "send:1@1"}));
}

}  // namespace
}  // namespace qtviewtest
