// The port watch on a real pty: bytes are drained by the event loop without a read,
// and a watch goes at once on close and on a hang-up.
#include <sys/ioctl.h>

#include "QtViewHelpers.h"
#include "platform/SerialPort.h"
#include "support/Pty.h"
#include "support/WaitUntil.h"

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
  // The watch of the logger port takes its first input and rests: the 5 ms tick takes
  // the input itself, and once the reads stop the watch listens again. While it listens
  // a read asks the device nothing: what the watch has not taken yet waits for it.
  testsupport::Pty pty;
  platform::SerialPort port;
  port.SetReadEveryMs(5);
  ASSERT_TRUE(port.Open(pty.SlavePath(), platform::LineFormat{}));
  const int fd = port.Fd();
  auto queuedInDevice = [fd](int count) {
    return testsupport::WaitUntil([&] {
      int queued = 0;
      return ::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count;
    });
  };
  EXPECT_FALSE(Session().Ports().Resting(fd));
  uint8_t bytes[32] = {};
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 0u);
  EXPECT_FALSE(Session().Ports().Resting(fd));
  pty.Write("four", 4);
  ASSERT_TRUE(queuedInDevice(4));
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 0u) << "the read asked the device";
  ASSERT_TRUE(RunUntil([&] { return port.Buffered() == 4; }));
  EXPECT_TRUE(Session().Ports().Resting(fd));
  pty.Write("ten bytes.", 10);
  ASSERT_TRUE(queuedInDevice(10));
  EXPECT_EQ(port.Read(bytes, sizeof bytes), 14u) << "resting, the read drains the device";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 14), "fourten bytes.");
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
