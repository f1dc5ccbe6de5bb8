// The serial port on real pseudo-terminals: the test holds the master, the port opens
// the slave through a symlink (as KVHOST_COM<n> would name it).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialPort.h"
#include "support/FdIo.h"
#include "support/Pty.h"
#include "support/WaitUntil.h"

namespace {

using platform::LineFormat;
using platform::Parity;
using platform::SerialPort;
using testsupport::Pty;

// A byte that depends on its position over a long period, so that a lost, doubled or
// reordered chunk shows.
uint8_t PatternByte(size_t i) {
  return static_cast<uint8_t>((static_cast<uint32_t>(i) * 2654435761u) >> 24);
}

std::vector<uint8_t> Pattern(size_t from, size_t count) {
  std::vector<uint8_t> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = PatternByte(from + i);
  return v;
}

int OpenDescriptorCount() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  if (d == nullptr) return -1;
  while (::readdir(d) != nullptr) ++n;
  ::closedir(d);
  return n;
}

bool DescriptorIsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

// Plays the event loop: keeps the watched descriptors and, when pumped, drains every
// port whose descriptor is ready, as the Qt socket notifier does.
class FakeWatcher : public platform::PortWatcher {
 public:
  void Watch(int fd, SerialPort* port) override {
    ++watchCalls;
    watched[fd] = port;
  }
  void Unwatch(int fd) override {
    unwatched.push_back(fd);
    watched.erase(fd);
    restUntil.erase(fd);
  }
  void Rest(int fd, int ms) override {
    ++restCalls;
    lastRestMs = ms;
    restUntil[fd] = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  }
  // A watch is resting: its descriptor is left out of the poll for now.
  bool Resting() const {
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [fd, until] : restUntil)
      if (until > now) return true;
    return false;
  }
  // One round of the loop; returns how many watches fired. A resting descriptor is
  // left out of the poll, as the Qt notifier is disabled.
  int Pump(int timeoutMs) {
    std::vector<pollfd> fds;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [fd, port] : watched) {
      auto rest = restUntil.find(fd);
      if (rest != restUntil.end() && rest->second > now) continue;
      if (rest != restUntil.end()) {
        // Back in the poll, as the Qt watch's look brings it back.
        restUntil.erase(rest);
        port->WatchBack();
      }
      fds.push_back({fd, POLLIN, 0});
    }
    if (fds.empty()) return 0;
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
    int fired = 0;
    auto ready = watched;  // Drain may unwatch
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      ++fired;
      ready[p.fd]->Drain();
    }
    return fired;
  }

  // The 5 ms tick while the watch rests: its read drains the device.
  void Tick() {
    auto ports = watched;  // Drain may unwatch
    for (const auto& [fd, port] : ports) port->Drain();
  }
  // A turn of the loop in which the tick takes what the watch did not wake for.
  void PumpOrTick(int timeoutMs) {
    if (Pump(timeoutMs) == 0) Tick();
  }

  std::map<int, SerialPort*> watched;
  std::vector<int> unwatched;
  int watchCalls = 0;
  std::map<int, std::chrono::steady_clock::time_point> restUntil;
  int restCalls = 0;
  int lastRestMs = 0;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class SerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvhost-serial-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    link_ = dir_ + "/com1";
    pty_.LinkAs(link_);
  }
  void TearDown() override {
    platform::SetPortWatcher(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // Drains until `want` bytes are buffered; the pty hands bytes over asynchronously.
  static bool DrainUntil(SerialPort& port, size_t want, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (port.Buffered() < want) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd p{port.Fd(), POLLIN, 0};
      ::poll(&p, 1, 10);
      port.Drain();
    }
    return true;
  }

  // Sends `total` pattern bytes (from position `from`) through the master while the
  // watch, or while it rests the tick, drains the port: nothing takes bytes out of the
  // port's buffer meanwhile.
  void FeedThroughWatch(FakeWatcher& watcher, size_t from, size_t total) {
    std::vector<uint8_t> bytes = Pattern(from, total);
    size_t sent = 0;
    while (sent < total) {
      ssize_t n =
          ::write(pty_.MasterFd(), bytes.data() + sent, std::min<size_t>(total - sent, 8192));
      if (n > 0) {
        sent += static_cast<size_t>(n);
      } else {
        ASSERT_TRUE(errno == EAGAIN || errno == EINTR) << std::strerror(errno);
        watcher.PumpOrTick(10);
      }
    }
  }

  // Writes raw on the port's descriptor until the pty takes no more, so that the next
  // Write finds the port full. Returns the bytes written.
  static size_t FillOutput(SerialPort& port) { return testsupport::FillUntilFull(port.Fd()); }

  // Until `count` bytes wait in the port's device, unread (at most two seconds).
  static bool QueuedInDevice(const SerialPort& port, size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
      int queued = 0;
      if (::ioctl(port.Fd(), FIONREAD, &queued) != 0) return false;
      if (static_cast<size_t>(queued) >= count) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string dir_;
  std::string link_;
  Pty pty_;
};

TEST(DeviceForCom, VariableOrDefault) {
  ScopedEnv com1("KVHOST_COM1", "/dev/ttyUSB7");
  ScopedEnv com3("KVHOST_COM3", nullptr);
  ScopedEnv com12("KVHOST_COM12", nullptr);
  EXPECT_EQ(platform::DeviceForCom(1), "/dev/ttyUSB7");
  EXPECT_EQ(platform::DeviceForCom(3), "/dev/ttyS2");
  // COM 12 is not COM 1 followed by a 2.
  EXPECT_EQ(platform::DeviceForCom(12), "/dev/ttyS11");
  {
    ScopedEnv set("KVHOST_COM12", "/tmp/logger-link");
    EXPECT_EQ(platform::DeviceForCom(12), "/tmp/logger-link");
  }
  {
    ScopedEnv empty("KVHOST_COM12", "");
    EXPECT_EQ(platform::DeviceForCom(12), "/dev/ttyS11");
  }
  EXPECT_EQ(platform::DeviceForCom(20), "/dev/ttyS19");
  EXPECT_EQ(platform::DeviceForCom(0), "");
}

TEST_F(SerialPortTest, OpensTheDeviceNamedForItsComNumber) {
  ScopedEnv com5("KVHOST_COM5", link_.c_str());
  SerialPort port;
  std::string error;
  ASSERT_TRUE(port.Open(platform::DeviceForCom(5), LineFormat{}, &error)) << error;
  EXPECT_EQ(port.Device(), link_);
}

TEST_F(SerialPortTest, MissingDeviceFailsWithReason) {
  SerialPort port;
  std::string error;
  std::string missing = dir_ + "/no-such-port";
  EXPECT_FALSE(port.Open(missing, LineFormat{}, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.Vanished());
  uint8_t buf[8];
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
  EXPECT_EQ(port.Write(buf, sizeof buf), 0u);
  EXPECT_TRUE(port.Close());
}

TEST_F(SerialPortTest, DeviceThatIsNoTerminalIsClosedAgain) {
  std::string plain = dir_ + "/plain-file";
  std::ofstream(plain) << "not a tty";
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  int before = OpenDescriptorCount();
  for (const std::string& device : {std::string("/dev/null"), plain}) {
    SerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open(device, LineFormat{}, &error)) << device;
    EXPECT_NE(error.find("not a serial device"), std::string::npos) << error;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Fd(), -1);
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(watcher.watchCalls, 0);
}

TEST_F(SerialPortTest, UnsupportedFormatIsRefused) {
  const LineFormat bad[] = {
      {300, 8, Parity::None, 1},
      {9600, 6, Parity::None, 1},
      {9600, 8, Parity::None, 0},
      {0, 8, Parity::None, 1},
  };
  for (const LineFormat& f : bad) {
    SerialPort port;
    std::string error;
    EXPECT_FALSE(port.Open(link_, f, &error)) << f.baud << " " << f.dataBits << " " << f.stopBits;
    EXPECT_NE(error.find("unsupported"), std::string::npos) << error;
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST_F(SerialPortTest, SecondOpenFailsWhileTheFirstHoldsIt) {
  SerialPort first, second;
  std::string error;
  ASSERT_TRUE(first.Open(link_, LineFormat{}, &error)) << error;
  int before = OpenDescriptorCount();
  // By the same name and by the device's own name.
  for (const std::string& name : {link_, pty_.SlavePath()}) {
    EXPECT_FALSE(second.Open(name, LineFormat{}, &error)) << name;
    EXPECT_NE(error.find("already in use"), std::string::npos) << error;
    EXPECT_FALSE(second.IsOpen());
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_TRUE(first.Close());
  EXPECT_FALSE(first.IsOpen());
  EXPECT_TRUE(second.Open(link_, LineFormat{}, &error)) << error;
}

TEST_F(SerialPortTest, OpeningAnOpenPortReleasesTheOldDevice) {
  Pty other;
  std::string error;
  SerialPort port, rival;
  ASSERT_TRUE(port.Open(link_, LineFormat{}, &error)) << error;
  ASSERT_TRUE(port.Open(other.SlavePath(), LineFormat{}, &error)) << error;
  EXPECT_EQ(port.Device(), other.SlavePath());
  EXPECT_TRUE(rival.Open(link_, LineFormat{}, &error)) << error;
}

struct FormatCase {
  const char* name;
  LineFormat format;
};

TEST_F(SerialPortTest, EveryLineFormatOpensAPty) {
  // In this order each 7E1 row follows the 8N1 row of its speed on the same pty: a
  // change of only data bits and parity, which a pty cannot take.
  const FormatCase cases[] = {
      {"600,N,8,1", {600, 8, Parity::None, 1}},
      {"1200,N,8,1", {1200, 8, Parity::None, 1}},
      {"2400,N,8,1", {2400, 8, Parity::None, 1}},
      {"4800,N,8,1", {4800, 8, Parity::None, 1}},
      {"4800,E,7,1", {4800, 7, Parity::Even, 1}},
      {"9600,N,8,1", {9600, 8, Parity::None, 1}},
      {"9600,E,7,1", {9600, 7, Parity::Even, 1}},
      {"19200,N,8,1", {19200, 8, Parity::None, 1}},
      {"38400,N,8,1", {38400, 8, Parity::None, 1}},
      {"57600,N,8,1", {57600, 8, Parity::None, 1}},
      {"115200,N,8,1", {115200, 8, Parity::None, 1}},
      {"115200,N,8,2", {115200, 8, Parity::None, 2}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    SerialPort port;
    std::string error;
    port.SetReadEveryMs(5);
    ASSERT_TRUE(port.Open(link_, c.format, &error)) << error;
    EXPECT_EQ(port.Format().baud, c.format.baud);
    EXPECT_EQ(port.Format().dataBits, c.format.dataBits);

    // The speed reads back through the master, through a slave descriptor of the
    // test's own, and through the port's descriptor alike. The settings are read
    // first: the pair shares one termios, and holding the slave makes it raw again
    // with a VMIN of 1.
    termios t{};
    ASSERT_EQ(::tcgetattr(port.Fd(), &t), 0);
    EXPECT_EQ(pty_.SlaveBaud(), c.format.baud);
    pty_.HoldSlave();
    EXPECT_EQ(pty_.SlaveBaud(), c.format.baud);
    pty_.ReleaseSlave();
    EXPECT_EQ(testsupport::SpeedToBaud(::cfgetispeed(&t)), c.format.baud);
    EXPECT_EQ(testsupport::SpeedToBaud(::cfgetospeed(&t)), c.format.baud);
    // Raw, never waiting (O_NONBLOCK), no flow control; the first byte wakes the watch,
    // for a port read on a rhythm as well.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // A pty is held by the lock alone: the simulator opens the slave itself.
    int exclusive = -1;
    ASSERT_EQ(::ioctl(port.Fd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);

    // Bytes pass both ways untouched, CR and LF included.
    const uint8_t out[] = {'\r', '\n', 0x00, 0x11, 0x13, 0x7f, 0xff};
    EXPECT_EQ(port.Write(out, sizeof out), sizeof out);
    EXPECT_EQ(pty_.ReadFor(sizeof out, 2000), std::vector<uint8_t>(out, out + sizeof out));
    pty_.Write(out, sizeof out);
    ASSERT_TRUE(DrainUntil(port, sizeof out));
    uint8_t in[sizeof out];
    EXPECT_EQ(port.Read(in, sizeof in), sizeof in);
    EXPECT_EQ(std::vector<uint8_t>(in, in + sizeof in),
              std::vector<uint8_t>(out, out + sizeof out));
    EXPECT_TRUE(port.Close());
  }
}

TEST_F(SerialPortTest, ReadsHandOutBytesInOrderByRoom) {
  SerialPort port;
  port.SetReadEveryMs(5);  // as the logger port: the tick reads it
  ASSERT_TRUE(port.Open(link_, LineFormat{}));
  uint8_t none[4];
  EXPECT_EQ(port.Read(none, sizeof none), 0u);  // EAGAIN is no data, not a hang-up
  EXPECT_FALSE(port.Vanished());

  const size_t total = 300000;  // more than the first buffer, so that it grows
  std::vector<uint8_t> got;
  std::vector<uint8_t> sent = Pattern(0, total);
  size_t written = 0;
  const size_t rooms[] = {1, 7, 4096, 0, 65536, 3};
  size_t turn = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (got.size() < total && std::chrono::steady_clock::now() < end) {
    if (written < total) {
      ssize_t n =
          ::write(pty_.MasterFd(), sent.data() + written, std::min<size_t>(total - written, 5000));
      if (n > 0) written += static_cast<size_t>(n);
    }
    size_t room = rooms[turn++ % std::size(rooms)];
    std::vector<uint8_t> buf(room + 1, 0xAA);
    size_t n = port.Read(buf.data(), room);
    ASSERT_LE(n, room);
    EXPECT_EQ(buf[room], 0xAA);  // nothing beyond the room is touched
    got.insert(got.end(), buf.begin(), buf.begin() + static_cast<long>(n));
  }
  ASSERT_EQ(got.size(), total);
  EXPECT_TRUE(got == sent);
  EXPECT_EQ(port.Read(nullptr, 10), 0u);
  EXPECT_EQ(port.OverrunBytes(), 0u);
}

TEST_F(SerialPortTest, NothingIsLostWhileTheProgramDoesNotRead) {
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  port.SetReadEveryMs(5);  // as the logger port: the tick reads it
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  const size_t total = 1u << 20;
  FeedThroughWatch(watcher, 0, total);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (port.Buffered() < total && std::chrono::steady_clock::now() < end) watcher.PumpOrTick(10);
  ASSERT_EQ(port.Buffered(), total);
  EXPECT_EQ(port.OverrunBytes(), 0u);

  std::vector<uint8_t> got(total + 10);
  EXPECT_EQ(port.Read(got.data(), got.size()), total);
  got.resize(total);
  EXPECT_TRUE(got == Pattern(0, total));
  EXPECT_EQ(port.Buffered(), 0u);
}

TEST_F(SerialPortTest, InputPastTheLimitIsCountedAndDroppedKeepingTheOldest) {
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  port.SetReadEveryMs(5);  // as the logger port: the tick reads it
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  const size_t limit = SerialPort::kBufferLimit;
  const size_t extra = 100000;
  // Start unaligned so that the buffer has wrapped when it fills.
  FeedThroughWatch(watcher, 0, 5000);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (port.Buffered() < 5000 && std::chrono::steady_clock::now() < end) watcher.PumpOrTick(10);
  std::vector<uint8_t> head(3000);
  ASSERT_EQ(port.Read(head.data(), head.size()), head.size());
  EXPECT_TRUE(head == Pattern(0, 3000));

  FeedThroughWatch(watcher, 5000, limit + extra - 5000 + 3000);
  end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (port.Buffered() + port.OverrunBytes() < limit + extra &&
         std::chrono::steady_clock::now() < end) {
    watcher.PumpOrTick(10);
  }
  EXPECT_EQ(port.Buffered(), limit);
  EXPECT_EQ(port.OverrunBytes(), extra);
  EXPECT_EQ(watcher.unwatched.size(), 0u);  // still watched: the input was read, not left

  std::vector<uint8_t> got(limit);
  ASSERT_EQ(port.Read(got.data(), got.size()), limit);
  EXPECT_TRUE(got == Pattern(3000, limit));

  // Room again: new bytes are kept.
  pty_.Write(Pattern(7, 10));
  ASSERT_TRUE(DrainUntil(port, 10));
  uint8_t tail[10];
  EXPECT_EQ(port.Read(tail, sizeof tail), 10u);
  EXPECT_EQ(std::vector<uint8_t>(tail, tail + 10), Pattern(7, 10));
  EXPECT_EQ(port.OverrunBytes(), extra);
}

TEST_F(SerialPortTest, WriteReachesTheMaster) {
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {600, 8, Parity::None, 1}));
  // Far more than a pty takes at once: the write waits for room while the other side
  // reads, and goes on.
  const std::vector<uint8_t> bytes = Pattern(11, 300000);
  std::vector<uint8_t> got;
  std::thread reader([&] { got = pty_.ReadFor(bytes.size(), 30000); });
  EXPECT_EQ(port.Write(bytes.data(), bytes.size()), bytes.size());
  reader.join();
  EXPECT_TRUE(got == bytes);
}

TEST_F(SerialPortTest, WriteToAMasterThatIsNotReadGivesUp) {
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  // Fill the pty: each call returns at once while there is room.
  const std::vector<uint8_t> chunk = Pattern(0, 4096);
  size_t taken = 0;
  for (int i = 0; i < 1000; ++i) {
    size_t n = port.Write(chunk.data(), chunk.size());
    taken += n;
    if (n < chunk.size()) break;
  }
  ASSERT_LT(taken, 1000u * chunk.size()) << "the pty never filled";

  // Full: the call returns having written nothing, well before any "forever".
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Write(chunk.data(), 1000), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_FALSE(port.Vanished());

  // Once the other side reads, writing works again.
  auto drained = pty_.ReadFor(taken, 5000);
  EXPECT_EQ(drained.size(), taken);
  EXPECT_EQ(port.Write(chunk.data(), 100), 100u);
}

TEST_F(SerialPortTest, ShortWriteToAPortFullForAMomentCompletes) {
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  const size_t filled = FillOutput(port);
  ASSERT_GT(filled, 0u);
  // A command packet: its wire time is a millisecond, so only the margin lets it wait
  // for the far end, which reads again after 20 ms.
  const std::vector<uint8_t> command = Pattern(3, 12);
  std::vector<uint8_t> got;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    got = pty_.ReadFor(filled + command.size(), 5000);
  });
  EXPECT_EQ(port.Write(command.data(), command.size()), command.size());
  reader.join();
  ASSERT_EQ(got.size(), filled + command.size());
  EXPECT_EQ(std::vector<uint8_t>(got.end() - 12, got.end()), command);
  EXPECT_FALSE(port.Vanished());
}

TEST_F(SerialPortTest, WriteNobodyReadsGivesUpAfterItsWireTimeAndMargin) {
  struct Case {
    LineFormat format;
    size_t count;
    int allowedMs;  // wire time plus 10 %, plus 100 ms
  } cases[] = {
      {{1200, 8, Parity::None, 1}, 60, 650},  // 10 bits a byte: 500 ms on the wire
      {{600, 8, Parity::None, 2}, 30, 705},   // 11 bits a byte: 550 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowedMs);
    SerialPort port;
    ASSERT_TRUE(port.Open(link_, c.format));
    ASSERT_GT(FillOutput(port), 0u);
    const std::vector<uint8_t> bytes = Pattern(0, c.count);
    const auto start = std::chrono::steady_clock::now();
    const size_t written = port.Write(bytes.data(), bytes.size());
    EXPECT_LT(written, bytes.size());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(port.DroppedWriteBytes(), bytes.size() - written);
    EXPECT_GE(took, std::chrono::milliseconds(c.allowedMs));
    // Not much later, on a loaded machine as well.
    EXPECT_LT(took, std::chrono::milliseconds(c.allowedMs + 1000));
    EXPECT_FALSE(port.Vanished());
    EXPECT_TRUE(port.Close());
    pty_.ReadAvailable();  // empties the pty for the next case
  }
}

// A port fed more than its line carries, and nobody reading the far end: each write
// gives the pty what it takes at once and returns, the rest is counted as dropped, and
// the far end holds exactly what the writes said they wrote. A write that waited would
// take its bytes' wire time at 1200 baud: 3.7 s for 400 bytes, 37 s for 4000.
TEST_F(SerialPortTest, AWriteWithoutWaitingGivesWhatFitsAndCountsTheRestAsDropped) {
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {1200, 8, Parity::None, 1}));
  const uint64_t opening = port.Openings();
  std::vector<uint8_t> expected;
  size_t passed = 0, written = 0, fullWrites = 0;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < 200 && fullWrites < 3; ++i) {
    const std::vector<uint8_t> chunk = Pattern(passed, i % 2 == 0 ? 400 : 4000);
    const size_t n = port.WriteWithoutWaiting(chunk.data(), chunk.size());
    ASSERT_LE(n, chunk.size());
    expected.insert(expected.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
    passed += chunk.size();
    written += n;
    EXPECT_EQ(port.DroppedWriteBytes(), passed - written) << i;
    if (n == 0) ++fullWrites;
  }
  EXPECT_EQ(fullWrites, 3u) << "the pty never filled";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
      << "a write waited for room";
  EXPECT_FALSE(port.Vanished());
  EXPECT_EQ(pty_.ReadFor(written + 1, 200), expected);

  // Read, the far end makes room again; an opening starts with nothing dropped.
  const std::vector<uint8_t> line = Pattern(0, 100);
  EXPECT_EQ(port.WriteWithoutWaiting(line.data(), line.size()), line.size());
  EXPECT_EQ(port.DroppedWriteBytes(), passed - written);
  EXPECT_TRUE(port.Close());
  ASSERT_TRUE(port.Open(link_, {1200, 8, Parity::None, 1}));
  EXPECT_EQ(port.DroppedWriteBytes(), 0u);
  EXPECT_EQ(port.Openings(), opening + 1);
}

TEST_F(SerialPortTest, DeviceThatKeepsSendingCannotHoldTheEventLoop) {
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  // More than one drain may take: a drain that read until the device ran dry would
  // never return while the writer keeps up.
  const size_t total = SerialPort::kBufferLimit + (2u << 20);
  const std::vector<uint8_t> sent = Pattern(0, total);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    pty_.Write(sent);
    done = true;
  });
  pollfd p{port.Fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);

  port.Drain();
  const size_t first = port.Buffered();
  EXPECT_GT(first, 0u);
  EXPECT_LE(first, SerialPort::kBufferLimit);
  EXPECT_FALSE(done) << "one drain took everything the writer sent";

  // The device still holds input: the watch fires again and the next drain takes more.
  std::vector<uint8_t> got(first);
  ASSERT_EQ(port.Read(got.data(), first), first);
  std::vector<uint8_t> room(1u << 16);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int fired = 0;
  while (got.size() < total && std::chrono::steady_clock::now() < end) {
    fired += watcher.Pump(10);  // the watch, and then the tick's read
    size_t n = port.Read(room.data(), room.size());
    got.insert(got.end(), room.begin(), room.begin() + static_cast<long>(n));
  }
  writer.join();
  EXPECT_GT(fired, 0);
  ASSERT_EQ(got.size(), total);
  EXPECT_TRUE(got == sent);
  EXPECT_EQ(port.OverrunBytes(), 0u);
}

TEST_F(SerialPortTest, WhileTheWatchListensAReadLeavesTheDeviceToIt) {
  // A silent line costs the 5 ms tick no system call: the listening watch wakes at the
  // first byte and its drain takes the input in, so a read takes what the watch took.
  // Bytes the watch has not woken for yet wait in the device until it does.
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, {9600, 8, Parity::None, 1}));
  pty_.Write(Pattern(0, 1));
  ASSERT_TRUE(QueuedInDevice(port, 1));
  uint8_t buf[32];
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u) << "the read asked the device";
  EXPECT_EQ(watcher.Pump(2000), 1) << "one byte wakes the watch";
  pty_.Write(Pattern(1, 8));
  ASSERT_TRUE(QueuedInDevice(port, 8));
  EXPECT_EQ(watcher.Pump(2000), 1);
  EXPECT_EQ(port.Read(buf, sizeof buf), 9u);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 9), Pattern(0, 9));
  EXPECT_EQ(watcher.restCalls, 0) << "read on no rhythm, the port never rests its watch";
}

TEST_F(SerialPortTest, OneTicksReadTakesAFloodWaitingInTheDevice) {
  // A burst at 115200 already in the device while the watch rests (or with none) is taken
  // in by the one read of the next tick, and not a small piece of it a tick.
  SerialPort port;
  port.SetReadEveryMs(5);
  ASSERT_TRUE(port.Open(link_, {115200, 8, Parity::None, 1}));
  const size_t flood = 4000;
  pty_.Write(Pattern(0, flood));
  ASSERT_TRUE(QueuedInDevice(port, flood)) << "the pty did not pass the flood on";
  std::vector<uint8_t> got(8192);
  got.resize(port.Read(got.data(), got.size()));
  EXPECT_EQ(got.size(), flood);
  EXPECT_TRUE(got == Pattern(0, got.size()));
}

TEST_F(SerialPortTest, WatchRestsWhileTheOwnerReadsOnItsRhythm) {
  // A watched tty wakes the loop's poll in the kernel for every byte it takes in: once
  // input comes, the watch of a port read every tick leaves the poll and the tick's reads
  // drain the device, until two ticks went by without input. A silent line wakes no
  // poll, and a read that finds nothing leaves the watch listening.
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  port.SetReadEveryMs(5);
  ASSERT_TRUE(port.Open(link_, {9600, 8, Parity::None, 1}));
  uint8_t buf[64];
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
  EXPECT_EQ(watcher.restCalls, 0);
  pty_.Write(Pattern(0, 1));
  EXPECT_EQ(watcher.Pump(2000), 1) << "the first byte wakes the watch";
  EXPECT_EQ(watcher.restCalls, 1) << "and its drain rests it";
  EXPECT_EQ(watcher.lastRestMs, 10);
  pty_.Write(Pattern(1, 20));
  ASSERT_TRUE(QueuedInDevice(port, 20));
  EXPECT_EQ(watcher.Pump(0), 0) << "resting";
  EXPECT_EQ(port.Read(buf, sizeof buf), 21u) << "the read drains the device itself";
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 21), Pattern(0, 21));

  // Back after the reads stopped, and listening: the watch takes the input again.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !watcher.Resting(); }));
  EXPECT_EQ(watcher.Pump(0), 0);
  pty_.Write(Pattern(21, 4));
  ASSERT_TRUE(QueuedInDevice(port, 4));
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u) << "the read asked the device";
  EXPECT_EQ(watcher.Pump(2000), 1);
  EXPECT_EQ(port.Read(buf, sizeof buf), 4u);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), Pattern(21, 4));

  // A hang-up while the watch rests is found by the next read.
  EXPECT_TRUE(watcher.Resting());
  pty_.HangUp();
  EXPECT_EQ(watcher.Pump(0), 0);
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
  EXPECT_TRUE(port.Vanished());
  EXPECT_TRUE(watcher.watched.empty());
}

TEST_F(SerialPortTest, DiscardDropsBufferedAndQueuedBytes) {
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, LineFormat{}));
  pty_.Write(Pattern(0, 500));
  ASSERT_TRUE(DrainUntil(port, 500));
  pty_.Write(Pattern(500, 300));  // queued in the device, not yet drained
  pollfd p{port.Fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  // The rest of the 300 arrives in the device a moment later.
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    int queued = 0;
    return ::ioctl(port.Fd(), FIONREAD, &queued) == 0 && queued >= 300;
  }));
  EXPECT_EQ(port.Discard(), 800u);
  EXPECT_EQ(port.Buffered(), 0u);
  uint8_t buf[16];
  EXPECT_EQ(port.Read(buf, sizeof buf), 0u);

  pty_.Write(Pattern(9, 16));
  ASSERT_TRUE(DrainUntil(port, 16));
  EXPECT_EQ(port.Read(buf, sizeof buf), 16u);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 16), Pattern(9, 16));
}

TEST_F(SerialPortTest, HangUpVanishesTheDeviceUntilItComesBack) {
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, LineFormat{}));
  const int fd = port.Fd();
  ASSERT_EQ(watcher.watchCalls, 1);
  ASSERT_EQ(watcher.watched.count(fd), 1u);

  pty_.Write(Pattern(0, 64));
  ASSERT_TRUE(DrainUntil(port, 64));
  pty_.HangUp();

  // The loop sees the hang-up once; the watch is gone, so it cannot fire again.
  EXPECT_EQ(watcher.Pump(2000), 1);
  EXPECT_TRUE(port.Vanished());
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Fd(), -1);
  EXPECT_FALSE(DescriptorIsOpen(fd));
  EXPECT_EQ(watcher.unwatched, std::vector<int>{fd});
  EXPECT_TRUE(watcher.watched.empty());
  EXPECT_EQ(watcher.Pump(0), 0);

  // What came before the hang-up is still handed out; then there is no data.
  uint8_t buf[100];
  EXPECT_EQ(port.Read(buf, sizeof buf), 64u);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 64), Pattern(0, 64));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(port.Write(buf, 10), 0u);
    port.Drain();
    EXPECT_EQ(port.Discard(), 0u);
  }
  EXPECT_EQ(watcher.unwatched.size(), 1u);

  // The device comes back under the same name.
  pty_.Reopen();
  std::string error;
  port.SetReadEveryMs(5);  // as the logger port: the tick reads it
  ASSERT_TRUE(port.Open(link_, LineFormat{}, &error)) << error;
  EXPECT_FALSE(port.Vanished());
  EXPECT_EQ(watcher.watchCalls, 2);
  EXPECT_EQ(watcher.unwatched.size(), 1u);  // the vanished one was unwatched already
  pty_.Write(Pattern(5, 8));
  ASSERT_TRUE(DrainUntil(port, 8));
  EXPECT_EQ(port.Read(buf, sizeof buf), 8u);
  EXPECT_EQ(port.Write(buf, 8), 8u);
  EXPECT_EQ(pty_.ReadFor(8, 2000), Pattern(5, 8));

  EXPECT_TRUE(port.Close());
  EXPECT_EQ(watcher.unwatched.size(), 2u);
}

TEST_F(SerialPortTest, HangUpIsNoticedByAReadOrAWriteAlone) {
  for (bool byWrite : {false, true}) {
    SCOPED_TRACE(byWrite ? "write" : "read");
    SerialPort port;
    std::string error;
    port.SetReadEveryMs(5);  // as the logger port: the tick reads it
    ASSERT_TRUE(port.Open(link_, LineFormat{}, &error)) << error;
    pty_.HangUp();
    uint8_t buf[8] = {};
    if (byWrite) {
      EXPECT_EQ(port.Write(buf, sizeof buf), 0u);
    } else {
      EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
    }
    EXPECT_TRUE(port.Vanished());
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Vanished());
    pty_.Reopen();
  }
}

// A device goes away under an open port in two ways: its far end goes (the pty's
// master closes), or the device itself is hung up on the program's side, as the kernel
// hangs up a USB serial adapter that is pulled out (TIOCVHANGUP on the slave; it needs
// CAP_SYS_ADMIN, so that case is skipped without it). Whatever notices it first, the
// watch, the tick's read or a write (waiting or not), the port vanishes and one line
// says why. A write that finds the device gone drops no bytes: the count of dropped
// bytes is of a line too slow for what it is given, which a pulled adapter is not.
TEST_F(SerialPortTest, HangUpIsReportedOnceWithTheDeviceAndTheReason) {
  enum class Gone { MasterClosed, SlaveHungUp };
  enum class By { Watch, Read, Write, WriteWithoutWaiting };
  struct Case {
    const char* name;
    Gone gone;
    By by;
    const char* reason;
  } cases[] = {
      {"master closed, watch", Gone::MasterClosed, By::Watch, "hung up"},
      {"master closed, read", Gone::MasterClosed, By::Read, "hung up"},
      {"master closed, write", Gone::MasterClosed, By::Write, "Input/output error"},
      {"master closed, write without waiting", Gone::MasterClosed, By::WriteWithoutWaiting,
       "Input/output error"},
      {"slave hung up, watch", Gone::SlaveHungUp, By::Watch, "hung up"},
      {"slave hung up, read", Gone::SlaveHungUp, By::Read, "hung up"},
      {"slave hung up, write", Gone::SlaveHungUp, By::Write, "Input/output error"},
      {"slave hung up, write without waiting", Gone::SlaveHungUp, By::WriteWithoutWaiting,
       "Input/output error"},
  };
  for (int readEveryMs : {0, 5})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(readEveryMs == 0 ? ", no rhythm" : ", read every 5 ms"));
      FakeWatcher watcher;
      platform::SetPortWatcher(c.by == By::Watch ? &watcher : nullptr);
      SerialPort port;
      port.SetReadEveryMs(readEveryMs);
      std::string error;
      ASSERT_TRUE(port.Open(link_, LineFormat{}, &error)) << error;
      if (c.gone == Gone::MasterClosed) {
        pty_.HangUp();
      } else {
        int own = ::open(pty_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(own, 0);
        int rc = ::ioctl(own, TIOCVHANGUP);
        int err = errno;
        ::close(own);
        if (rc != 0 && err == EPERM) {
          pty_.Reopen();
          continue;  // no CAP_SYS_ADMIN
        }
        ASSERT_EQ(rc, 0) << std::strerror(err);
      }
      testing::internal::CaptureStderr();
      uint8_t buf[8] = {};
      switch (c.by) {
        case By::Watch:
          EXPECT_EQ(watcher.Pump(2000), 1);
          break;
        case By::Read:
          EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
          break;
        case By::Write:
          EXPECT_EQ(port.Write(buf, sizeof buf), 0u);
          break;
        case By::WriteWithoutWaiting:
          EXPECT_EQ(port.WriteWithoutWaiting(buf, sizeof buf), 0u);
          break;
      }
      EXPECT_TRUE(port.Vanished());
      // Noticed once: what follows finds no device and says nothing more.
      EXPECT_EQ(port.Read(buf, sizeof buf), 0u);
      EXPECT_EQ(port.Write(buf, sizeof buf), 0u);
      EXPECT_EQ(port.WriteWithoutWaiting(buf, sizeof buf), 0u);
      port.Drain();
      EXPECT_EQ(port.DroppedWriteBytes(), 0u) << "a device gone is no line too slow";
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "kvhost: " + link_ + ": " + c.reason + "\n");
      EXPECT_TRUE(watcher.watched.empty());
      EXPECT_TRUE(port.Close());
      pty_.Reopen();
    }
}

TEST_F(SerialPortTest, WatcherIsToldOfEveryDescriptorItMustWatch) {
  FakeWatcher first, second;
  SerialPort port;
  ASSERT_TRUE(port.Open(link_, LineFormat{}));  // before any watcher
  const int fd = port.Fd();

  platform::SetPortWatcher(&first);
  EXPECT_EQ(first.watched.count(fd), 1u);
  platform::SetPortWatcher(&second);
  EXPECT_EQ(first.unwatched, std::vector<int>{fd});
  EXPECT_EQ(second.watched.count(fd), 1u);

  EXPECT_TRUE(port.Close());
  EXPECT_EQ(second.unwatched, std::vector<int>{fd});
  EXPECT_EQ(first.unwatched.size(), 1u);

  ASSERT_TRUE(port.Open(link_, LineFormat{}));
  platform::SetPortWatcher(nullptr);
  EXPECT_EQ(second.unwatched.size(), 2u);
  EXPECT_TRUE(port.Close());
  EXPECT_EQ(second.unwatched.size(), 2u);  // no watcher is told about a port it lost
  EXPECT_EQ(first.watchCalls, 1);
  EXPECT_EQ(second.watchCalls, 2);
}

TEST_F(SerialPortTest, DestroyingAnOpenPortReleasesIt) {
  FakeWatcher watcher;
  platform::SetPortWatcher(&watcher);
  int before = OpenDescriptorCount();
  {
    SerialPort port;
    ASSERT_TRUE(port.Open(link_, LineFormat{}));
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_TRUE(watcher.watched.empty());
  SerialPort again;
  EXPECT_TRUE(again.Open(link_, LineFormat{}));
}

// A real serial device (for example a USB adapter) is also held with TIOCEXCL. Runs
// only when KVHOST_TEST_SERIAL names one: the machine's own ports may be its console.
TEST(SerialPortRealDevice, IsHeldExclusively) {
  const char* device = std::getenv("KVHOST_TEST_SERIAL");
  if (device == nullptr || device[0] == '\0') GTEST_SKIP() << "KVHOST_TEST_SERIAL not set";
  SerialPort port;
  std::string error;
  ASSERT_TRUE(port.Open(device, LineFormat{}, &error)) << error;
  int exclusive = 0;
  ASSERT_EQ(::ioctl(port.Fd(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  SerialPort second;
  EXPECT_FALSE(second.Open(device, LineFormat{}, &error));
  EXPECT_TRUE(port.Close());
  int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(fd);
}

}  // namespace
