// The masked edit under the view: what it shows, right-aligned, and a person's typing
// kept to its mask, key by key over the character at the cursor.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "QtViewHelpers.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

using MaskEditViewTest = QtViewTest;

// Text written from code goes in unchecked and fires no OnChange. A typed character the mask
// refuses is dropped, and each accepted key fires one OnChange.
TEST_F(MaskEditViewTest, ItShowsWhatCodeWritesAndTakesOnlyWhatTheMaskAllows) {
  auto form = std::make_unique<Form>("TKinds");
  form->SetBounds(40, 30, 300, 200);
  auto* edit = form->Add<MaskEdit>(nullptr, "MEOffset0");
  edit->SetBounds(8, 8, 49, 21);
  edit->SetEditMask("!99999;1; ");
  edit->SetText(" 200");
  std::vector<std::string> events;
  edit->OnChange = [&](Control*) { events.push_back(edit->Text()); };
  form->Show();

  auto* line = Widget<QLineEdit>(edit);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), " 200");
  EXPECT_TRUE(line->alignment() & Qt::AlignRight);
  EXPECT_EQ(line->geometry(), QRect(8, 8, 49, 21));
  edit->SetText("-32768");  // kept whole from code
  EXPECT_EQ(line->text(), "-32768");
  EXPECT_TRUE(events.empty());

  // Neither clear adds an event: the expected list starts with the first typed digit.
  line->clear();
  edit->SetText("");
  // The "x" is refused, so four keys give three characters and three events.
  QTest::keyClicks(line, "12x3");
  EXPECT_EQ(line->text(), "123");
  EXPECT_EQ(edit->Text(), "123");
  // Only "45" fits in the five places; the "6" is dropped and fires nothing.
  QTest::keyClicks(line, "456");
  EXPECT_EQ(edit->Text(), "12345");
  EXPECT_EQ(line->text(), "12345");
  EXPECT_EQ(events, (std::vector<std::string>{"1", "12", "123", "1234", "12345"}));
}

TEST_F(MaskEditViewTest, KeysTypeOverTheCharacterAtTheCursorAsInAMaskEdit) {
  auto form = std::make_unique<Form>("TKinds");
  form->SetBounds(40, 30, 300, 200);
  auto* edit = form->Add<MaskEdit>(nullptr, "MEScale0");
  edit->SetBounds(8, 8, 45, 21);
  edit->SetEditMask("!99999;1; ");
  edit->SetText("  790");
  std::vector<std::string> events;
  edit->OnChange = [&](Control*) { events.push_back(edit->Text()); };
  form->Show();
  auto* line = Widget<QLineEdit>(edit);
  ASSERT_NE(line, nullptr);
  line->setFocus();

  struct Step {
    const char* what;
    std::function<void()> keys;
    const char* shown;
    int cursor;
  };
  // Each step starts from the text and cursor the one before left. For example, from "1 790" with
  // the cursor at 1, "2x3" puts 2 over the blank, skips the x and puts 3 over the 7, giving
  // "12390" at 3.
  const Step steps[] = {
      {"a full box at its end takes nothing", [&] { QTest::keyClicks(line, "1"); }, "  790", 5},
      {"Home, then 1 over the first blank",
       [&] {
         QTest::keyClick(line, Qt::Key_Home);
         QTest::keyClicks(line, "1");
       },
       "1 790", 1},
      {"on over the blank and the 7", [&] { QTest::keyClicks(line, "2x3"); }, "12390", 3},
      {"Back blanks the 3", [&] { QTest::keyClick(line, Qt::Key_Backspace); }, "12 90", 2},
      {"Delete blanks the one at the cursor", [&] { QTest::keyClick(line, Qt::Key_Delete); },
       "12 90", 2},
      {"all chosen, then typed over",
       [&] {
         QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(line, "42");
       },
       "42   ", 2},
      {"a character beyond the digits",
       [&] {
         // A non-digit with its own text leaves the box and the cursor as they were.
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier,
                         QString::fromUtf8("\xc3\xa9"));
         QApplication::sendEvent(line, &press);
       },
       "42   ", 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.keys();
    EXPECT_EQ(edit->Text(), s.shown);
    EXPECT_EQ(line->text().toStdString(), s.shown);
    EXPECT_EQ(line->cursorPosition(), s.cursor);
  }
  // Only steps that changed the text add an entry. Ctrl+A then "4" blanks the rest, giving "4
  // ". The full box, Delete on an already blank place and the é add none.
  EXPECT_EQ(events,
            (std::vector<std::string>{"1 790", "12790", "12390", "12 90", "4    ", "42   "}));
}

}  // namespace
}  // namespace qtviewtest
