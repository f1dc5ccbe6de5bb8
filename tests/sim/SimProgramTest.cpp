// The kvlogger-sim program as a person or a script runs it: a child process, its link,
// its first line, its statuses, and its end on a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/HostEnd.h"
#include "sim/SimEncoder.h"
#include "support/WaitUntil.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      std::vector<char*> argv;
      std::string path = KVLOGGER_SIM_PATH;
      argv.push_back(path.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
  }

  // One line of its standard output, without the newline; empty after `timeoutMs`.
  std::string ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t nl = buffered_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffered_.substr(0, nl);
        buffered_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      struct pollfd p {
        out_, POLLIN, 0
      };
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return {};
      buffered_.append(buf, static_cast<size_t>(n));
    }
  }

  // Its exit code, or -1 when it did not end normally within `timeoutMs`.
  int WaitExit(int timeoutMs) {
    int status = 0;
    if (!testsupport::WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; },
                                timeoutMs))
      return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Signal(int sig) { ::kill(pid_, sig); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
};

class SimProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvsim-prog-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(SimProgramTest, ServesOnItsLinkUntilSignalled) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const std::string link = dir_ + "/logger";
    Child child(
        {"--link", link, "--bare", "--status-interval-ms", "200", "--state", "6", "--verbose"});
    const std::string first = child.ReadLine(10000);
    ASSERT_EQ(first.rfind("serving on " + link + " (pty /dev/pts/", 0), 0u) << first;
    EXPECT_TRUE(first.ends_with(") at 9600")) << first;

    simtest::HostEnd host(link, 9600);
    const Bytes got = host.ReadFor(2 * 132 + 131, 5000);
    const auto statuses = simtest::FindPackets(got, 3, 132);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(simtest::Le16(statuses.back().bytes, 4), 6);

    host.Write(sim::EncodeCommand(0xAC, 0, 0));
    EXPECT_EQ(child.ReadLine(5000), "command AC arg32=0 arg16=0");

    child.Signal(sig);
    EXPECT_EQ(child.WaitExit(5000), 0);
    struct stat st;
    EXPECT_NE(::lstat(link.c_str(), &st), 0) << "the link outlived the program";
  }
}

// Without switches it is a deployed logger; --bare takes away its ports and runs.
TEST_F(SimProgramTest, IsADeployedLoggerUnlessToldBare) {
  for (bool bare : {false, true}) {
    SCOPED_TRACE(bare);
    const std::string link = dir_ + "/logger";
    std::vector<std::string> args = {"--link", link};
    if (bare) args.push_back("--bare");
    Child child(args);
    ASSERT_EQ(child.ReadLine(10000).rfind("serving on ", 0), 0u);

    simtest::HostEnd host(link, 9600);
    // The first status may have left before the host set its speed: garbage.
    const auto statuses = simtest::FindPackets(host.ReadFor(2 * 132 + 131, 5000), 3, 132);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(simtest::Le16(statuses.back().bytes, 22), bare ? 0 : 0x00FF);

    host.Write(sim::EncodeCommand(0xB8, 0, 0));  // the directory
    // Statuses may come between the entries.
    const auto entries = simtest::FindPackets(host.ReadFor(3 * 64 + 2 * 132, 3000), 5, 64);
    EXPECT_EQ(entries.size(), bare ? 0u : 3u);

    // Begin Sample: a record of the instruments' lines every second.
    host.Write(sim::EncodeCommand(0xA2, 0, 0));
    const Bytes got = host.ReadFor(4000, 2500);
    const std::string text(got.begin(), got.end());
    EXPECT_EQ(text.find("$GPGGA,") != std::string::npos, !bare);
    child.Signal(SIGTERM);
    EXPECT_EQ(child.WaitExit(5000), 0);
  }
}

TEST_F(SimProgramTest, RefusesWhatItCannotServe) {
  const std::string file = dir_ + "/notes.txt";
  std::ofstream(file) << "keep me\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--link", file},                            // a file of someone's, not a link
      {"--baud", "9600"},                          // no link at all
      {"--link", dir_ + "/l", "--baud", "1234"},   // no such speed
      {"--link", dir_ + "/l", "--firmware", "7"},  // version without minor
      {"--link", dir_ + "/l", "--split", "0"},
      {"--link", dir_ + "/l", "--frobnicate"},
  };
  for (const auto& args : cases) {
    Child child(args);
    EXPECT_EQ(child.WaitExit(10000), 2) << args.back();
  }
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "keep me");
  struct stat st;
  EXPECT_NE(::lstat((dir_ + "/l").c_str(), &st), 0);
}

}  // namespace
