// The port watch on a real pty: bytes are drained by the event loop without a read,
// and a watch goes at once on close and on a hang-up.
#include <sys/ioctl.h>

#include <chrono>
#include <thread>

#include "QtViewHelpers.h"
#include "platform/SerialPort.h"
#include "support/Pty.h"

namespace qtviewtest {
namespace {

using PortWatchTest = QtViewTest;

TEST_F(PortWatchTest, TheLoopDrainsAPortAndCloseRemovesTheWatch) {
  testsupport::Pty pty;
  platform::SerialPort port;
  std::string error;
  ASSERT_TRUE(port.Open(pty.SlavePath(), platform::LineFormat{}, &error)) << error;
  const int fd = port.Fd();
  EXPECT_TRUE(Session().Ports().Watching(fd));
  pty.Write("hello", 5);
  ASSERT_TRUE(RunUntil([&] { return port.Buffered() == 5; }));
  port.Close();
  EXPECT_FALSE(Session().Ports().Watching(fd));
  EXPECT_EQ(Session().Ports().Count(), 0);
}

TEST_F(PortWatchTest, AHangUpStopsTheWatchFromInsideItsOwnDrain) {
  testsupport::Pty pty;
  platform::SerialPort port;
  std::string error;
  ASSERT_TRUE(port.Open(pty.SlavePath(), platform::LineFormat{}, &error)) << error;
  const int fd = port.Fd();
  pty.Write("ab", 2);
  ASSERT_TRUE(RunUntil([&] { return port.Buffered() == 2; }));
  pty.HangUp();
  ASSERT_TRUE(RunUntil([&] { return !Session().Ports().Watching(fd); }));
  EXPECT_TRUE(port.Vanished());
  RunFor(20);
  uint8_t bytes[4] = {};
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 2u);
}

TEST_F(PortWatchTest, APortReadOnItsRhythmRestsItsWatchUntilTheReadsStop) {
  // The logger port's 5 ms tick takes the input itself; once the reads stop, the watch
  // drains the port again. A read of a silent line leaves the watch on.
  testsupport::Pty pty;
  platform::SerialPort port;
  port.SetReadEveryMs(5);
  ASSERT_TRUE(port.Open(pty.SlavePath(), platform::LineFormat{}));
  const int fd = port.Fd();
  EXPECT_FALSE(Session().Ports().Resting(fd));
  uint8_t bytes[32] = {};
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 0u);
  EXPECT_FALSE(Session().Ports().Resting(fd));
  pty.Write("four", 4);  // fewer than VMIN: the watch does not take them
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int queued = 0;
  while (::ioctl(fd, FIONREAD, &queued) == 0 && queued < 4 &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 4u);
  EXPECT_TRUE(Session().Ports().Resting(fd));
  ASSERT_TRUE(RunUntil([&] { return !Session().Ports().Resting(fd); }));
  pty.Write("twenty bytes of data", 20);
  ASSERT_TRUE(RunUntil([&] { return port.Buffered() == 20; }));
  EXPECT_TRUE(Session().Ports().Watching(fd));
}

TEST_F(PortWatchTest, PortsOpenBeforeTheSessionAreTakenOverAndHandedBack) {
  // Ports already open when a watcher comes are handed to it; when it goes they leave it.
  testsupport::Pty pty;
  platform::SerialPort port;
  ASSERT_TRUE(port.Open(pty.SlavePath(), platform::LineFormat{}));
  const int fd = port.Fd();
  platform::SetPortWatcher(nullptr);
  EXPECT_FALSE(Session().Ports().Watching(fd));
  platform::SetPortWatcher(&Session().Ports());
  EXPECT_TRUE(Session().Ports().Watching(fd));
  pty.Write("z", 1);
  EXPECT_TRUE(RunUntil([&] { return port.Buffered() == 1; }));
}

}  // namespace
}  // namespace qtviewtest
