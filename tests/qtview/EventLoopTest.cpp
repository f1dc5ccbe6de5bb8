// The view inside a running event loop: timers that tick again while a box their own
// handler opened is open, errors that escape a handler, and how windows close.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "QtViewHelpers.h"

namespace qtviewtest {
namespace {

using namespace toolkit;

using EventLoopTest = QtViewTest;

TEST_F(EventLoopTest, TimersTickWhileABoxTheirOwnHandlerOpenedIsOpen) {
  // A window that is never shown: its timers run all the same.
  Form form("TTimers");
  auto* fast = form.Add<Timer>(nullptr, "FastTimer");
  auto* other = form.Add<Timer>(nullptr, "OtherTimer");
  int depth = 0, nestedTicks = 0, otherTicksDuringBox = 0;
  bool boxClosed = false;
  fast->OnTimer = [&](Control*) {
    if (depth > 0) {
      ++nestedTicks;
      return;
    }
    if (boxClosed) return;
    ++depth;
    MessageBox("Waiting for the logger", "Test", Buttons::OK, Icon::Information);
    --depth;
    boxClosed = true;
  };
  other->OnTimer = [&](Control*) {
    if (depth > 0) ++otherTicksDuringBox;
  };
  BoxAnswerer answerer(QMessageBox::Ok, 200);
  fast->SetInterval(5);
  other->SetInterval(7);
  ASSERT_TRUE(RunUntil([&] { return boxClosed; }, 5000));
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "Waiting for the logger");
  // About 40 of each in 200 ms; a timer that is not delivered again gives 0.
  EXPECT_GT(nestedTicks, 5);
  EXPECT_GT(otherTicksDuringBox, 5);
}

TEST_F(EventLoopTest, DisabledTimersStopAndIntervalChangesTakeEffect) {
  Form form("TTimers");
  auto* timer = form.Add<Timer>(nullptr, "Timer1");
  int ticks = 0;
  timer->OnTimer = [&](Control*) {
    if (++ticks == 3) timer->SetEnabled(false);
  };
  timer->SetInterval(5);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
  RunFor(50);
  EXPECT_EQ(ticks, 3);
  auto* qtimer = qobject_cast<QTimer*>(View().ObjectOf(timer));
  ASSERT_NE(qtimer, nullptr);
  EXPECT_FALSE(qtimer->isActive());
  EXPECT_EQ(qtimer->timerType(), Qt::PreciseTimer);
  timer->SetInterval(20);
  timer->SetEnabled(true);
  EXPECT_TRUE(qtimer->isActive());
  EXPECT_EQ(qtimer->interval(), 20);
  // No interval: no ticks.
  timer->SetInterval(0);
  EXPECT_FALSE(qtimer->isActive());
}

TEST_F(EventLoopTest, ATimerWhoseWindowAnotherTimersHandlerDestroyedNeverTicksAgain) {
  // Both due in the same turn of the loop, and a window that destroys itself from its own
  // timer's handler: the QTimer of a destroyed timer is stopped, so no event of it ever
  // reaches the control that has gone (the delivery does not ask the view).
  Form first("TFirst");
  auto* killer = first.Add<Timer>(nullptr, "KillerTimer");
  auto second = std::make_unique<Form>("TSecond");
  auto* victim = second->Add<Timer>(nullptr, "VictimTimer");
  auto self = std::make_unique<Form>("TSelf");
  auto* suicidal = self->Add<Timer>(nullptr, "SelfTimer");
  int killerTicks = 0, victimTicksAfter = 0, selfTicks = 0;
  bool victimGone = false;
  victim->OnTimer = [&](Control*) {
    if (victimGone) ++victimTicksAfter;
  };
  killer->OnTimer = [&](Control*) {
    if (++killerTicks == 3) {
      second.reset();
      victimGone = true;
    }
  };
  suicidal->OnTimer = [&](Control*) {
    ++selfTicks;
    self.reset();
  };
  // The killer started first: due first in each turn, then the victim.
  killer->SetInterval(5);
  victim->SetInterval(5);
  suicidal->SetInterval(5);
  ASSERT_TRUE(RunUntil([&] { return killerTicks >= 10; }));
  EXPECT_EQ(victimTicksAfter, 0);
  EXPECT_EQ(selfTicks, 1);
}

TEST_F(EventLoopTest, AnErrorFromAHandlerIsShownAndTheLoopGoesOn) {
  Form form("TErrors");
  form.SetBounds(0, 0, 300, 200);
  auto* button = form.Add<Button>(nullptr, "FailButton");
  button->SetBounds(10, 10, 80, 25);
  auto* timer = form.Add<Timer>(nullptr, "FailTimer");
  int clicks = 0, ticks = 0;
  button->OnClick = [&](Control*) {
    if (++clicks == 1) throw std::runtime_error("Port <b>COM1</b> is gone");
  };
  timer->OnTimer = [&](Control*) {
    if (++ticks == 1) throw std::out_of_range("tick failed");
  };
  form.Show();
  BoxAnswerer answerer(QMessageBox::Ok);
  QTest::mouseClick(qobject_cast<QPushButton*>(View().WidgetOf(button)), Qt::LeftButton);
  timer->SetInterval(5);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 5; }));
  QTest::mouseClick(qobject_cast<QPushButton*>(View().WidgetOf(button)), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[0].text, "Port <b>COM1</b> is gone");
  EXPECT_EQ(answerer.Seen()[0].format, Qt::PlainText);
  EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer.Seen()[1].text, "tick failed");
}

TEST_F(EventLoopTest, ClosingTheMainWindowEndsTheLoopWhileAnotherIsShown) {
  Form main("TMainClose"), other("TOtherClose");
  main.SetBounds(0, 0, 300, 200);
  other.SetBounds(50, 50, 200, 100);
  SetMainForm(&main);
  main.Show();
  other.Show();
  QWidget* mainWindow = View().WidgetOf(&main);
  // The other window's handler would keep it open: it has no say in the program's end.
  int otherCloses = 0;
  other.OnClose = [&](Control*, bool& close) {
    ++otherCloses;
    close = false;
  };
  QTimer::singleShot(20, mainWindow, [mainWindow] { mainWindow->close(); });
  EXPECT_TRUE(ExecEnds(3000));
  EXPECT_TRUE(Terminated());
  EXPECT_FALSE(mainWindow->isVisible());
  EXPECT_TRUE(View().WidgetOf(&other)->isVisible());
  EXPECT_EQ(otherCloses, 0);
}

TEST_F(EventLoopTest, ClosingASecondaryWindowHidesItAndTheLoopGoesOn) {
  Form main("TMainClose"), other("TOtherClose");
  main.SetBounds(0, 0, 300, 200);
  other.SetBounds(50, 50, 200, 100);
  SetMainForm(&main);
  main.Show();
  other.Show();
  int closes = 0;
  other.OnClose = [&](Control*, bool&) { ++closes; };
  QWidget* otherWindow = View().WidgetOf(&other);
  EXPECT_TRUE(otherWindow->close());
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(other.Visible());
  EXPECT_FALSE(otherWindow->isVisible());
  EXPECT_FALSE(Terminated());
  RunFor(20);
  EXPECT_TRUE(View().WidgetOf(&main)->isVisible());
}

TEST_F(EventLoopTest, AMainWindowItsHandlerKeepsOpenStaysOpen) {
  Form main("TMainKeep");
  main.SetBounds(0, 0, 300, 200);
  SetMainForm(&main);
  main.Show();
  main.OnClose = [](Control*, bool& close) { close = false; };
  QWidget* window = View().WidgetOf(&main);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(Terminated());
}

TEST_F(EventLoopTest, WithNoBoxOpenATimerIsDeliveredOncePerInterval) {
  Form form("TTimers");
  auto* timer = form.Add<Timer>(nullptr, "Timer1");
  int ticks = 0;
  timer->OnTimer = [&](Control*) { ++ticks; };
  timer->SetInterval(10);
  QElapsedTimer clock;
  clock.start();
  RunFor(300);
  timer->SetEnabled(false);
  const qint64 ms = clock.elapsed();
  EXPECT_GT(ticks, 5);
  EXPECT_TRUE(AtMostOncePerInterval(ticks, ms, 10)) << ticks << " ticks in " << ms << " ms";
}

TEST_F(EventLoopTest, ATimerWhoseHandlerOpenedABoxTicksAtItsRateDuringTheBox) {
  // The fast timer opens a box; during it the other timer opens a second one. Each
  // timer ticks at its own rate during the boxes, once per interval.
  Form form("TTimers");
  auto* fast = form.Add<Timer>(nullptr, "FastTimer");
  auto* other = form.Add<Timer>(nullptr, "OtherTimer");
  int fastDepth = 0, otherDepth = 0;
  int fastInFirst = 0, fastInSecond = 0, otherInSecond = 0, after = 0;
  qint64 firstMs = 0, secondMs = 0;
  bool firstOpened = false, secondOpened = false;
  auto box = [](const char* text, qint64* ms) {
    QElapsedTimer clock;
    clock.start();
    MessageBox(text, "Test", Buttons::OK, Icon::Information);
    *ms = clock.elapsed();
  };
  fast->OnTimer = [&](Control*) {
    if (otherDepth > 0) ++fastInSecond;
    if (fastDepth > 0) ++fastInFirst;
    if (firstMs > 0) ++after;
    if (firstOpened) return;
    firstOpened = true;
    ++fastDepth;
    box("First", &firstMs);
    --fastDepth;
  };
  other->OnTimer = [&](Control*) {
    if (otherDepth > 0) ++otherInSecond;
    if (fastDepth == 0 || secondOpened || fastInFirst < 10) return;
    secondOpened = true;
    ++otherDepth;
    box("Second", &secondMs);
    --otherDepth;
  };
  BoxAnswerer answerer(QMessageBox::Ok, 250);
  fast->SetInterval(10);
  other->SetInterval(15);
  ASSERT_TRUE(RunUntil([&] { return firstMs > 0 && after >= 5; }, 8000));
  ASSERT_EQ(answerer.Seen().size(), 3u);  // the first box is seen again once the second closes
  EXPECT_EQ(answerer.Seen()[1].text, "Second");
  EXPECT_GT(fastInFirst, 10);
  EXPECT_GT(fastInSecond, 5);
  EXPECT_GT(otherInSecond, 5);
  EXPECT_TRUE(AtMostOncePerInterval(fastInFirst, firstMs, 10)) << fastInFirst << " in " << firstMs;
  EXPECT_TRUE(AtMostOncePerInterval(fastInSecond, secondMs, 10))
      << fastInSecond << " in " << secondMs;
  EXPECT_TRUE(AtMostOncePerInterval(otherInSecond, secondMs, 15))
      << otherInSecond << " in " << secondMs;
}

TEST_F(EventLoopTest, AHandlerThatGivesItsTimerANewIntervalAndOpensABoxTicksOncePerInterval) {
  // A new interval restarts the timer's QTimer, which Qt then delivers in the box's loop.
  Form form("TTimers");
  auto* timer = form.Add<Timer>(nullptr, "SlowDownTimer");
  int inBox = 0;
  qint64 ms = 0;
  bool open = false, opened = false;
  timer->OnTimer = [&](Control*) {
    if (open) ++inBox;
    if (opened) return;
    opened = open = true;
    timer->SetInterval(12);
    QElapsedTimer clock;
    clock.start();
    MessageBox("Slower", "Test", Buttons::OK, Icon::Information);
    ms = clock.elapsed();
    open = false;
  };
  BoxAnswerer answerer(QMessageBox::Ok, 300);
  timer->SetInterval(10);
  ASSERT_TRUE(RunUntil([&] { return ms > 0; }, 8000));
  EXPECT_GT(inBox, 5);
  EXPECT_TRUE(AtMostOncePerInterval(inBox, ms, 12)) << inBox << " in " << ms;
}

TEST_F(EventLoopTest, AHandlerThatFailedLeavesItsTimerDeliveredOnceDuringALaterBox) {
  // The failure's box is shown from inside the timer's event; afterwards a box that no
  // timer opened gives the timer no second delivery.
  Form form("TTimers");
  auto* timer = form.Add<Timer>(nullptr, "FailTimer");
  int ticks = 0, inBox = 0;
  bool open = false;
  timer->OnTimer = [&](Control*) {
    if (open) ++inBox;
    if (++ticks == 1) throw std::runtime_error("tick failed");
  };
  BoxAnswerer answerer(QMessageBox::Ok, 200);
  timer->SetInterval(10);
  ASSERT_TRUE(RunUntil([&] { return answerer.Seen().size() == 1 && ticks > 30; }, 8000));
  qint64 ms = 0;
  QTimer::singleShot(0, [&] {
    open = true;
    QElapsedTimer clock;
    clock.start();
    MessageBox("Later", "Test", Buttons::OK, Icon::Information);
    ms = clock.elapsed();
    open = false;
  });
  ASSERT_TRUE(RunUntil([&] { return ms > 0; }, 8000));
  ASSERT_EQ(answerer.Seen().size(), 2u);
  EXPECT_EQ(answerer.Seen()[0].text, "tick failed");
  EXPECT_GT(inBox, 5);
  EXPECT_TRUE(AtMostOncePerInterval(inBox, ms, 10)) << inBox << " in " << ms;
}

}  // namespace
}  // namespace qtviewtest
