#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/OutputFile.h"
#include "platform/RecordFile.h"
#include "platform/TextFile.h"
#include "support/EndsWithin.h"
#include "support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;
using platform::OutputFile;

class TextFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvhost-textfile-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Names in the folder: a failed save must leave no temporary file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  struct Refusal {
    std::string path;
    platform::OpenRefusal why;
    std::string error;          // after "PATH: "
    bool saveReplaces = false;  // a whole-file save puts a file in its place
  };
  // A FIFO, a folder, a device (by its own name and by a link) and a symlink loop, made
  // in the folder, and how an open of each is refused.
  std::vector<Refusal> MakeUnopenable() const {
    EXPECT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_symlink(Path("loop2"), Path("loop"));
    fs::create_symlink(Path("loop"), Path("loop2"));
    using platform::OpenRefusal;
    return {
        {Path("fifo"), OpenRefusal::NotRegular, "not a regular file (a FIFO)"},
        {Path("folder"), OpenRefusal::NotRegular, "not a regular file (a folder)"},
        {"/dev/zero", OpenRefusal::NotRegular, "not a regular file (a device)"},
        {Path("zero"), OpenRefusal::NotRegular, "not a regular file (a device)"},
        {Path("loop"), OpenRefusal::NotRegular, "not a regular file (a symlink loop)", true},
    };
  }

  std::string dir_;
};

TEST_F(TextFileTest, WriterEndsEveryLineInCrLf) {
  const std::string path = Path("run.txt");
  OutputFile w;
  ASSERT_TRUE(w.Open(path, platform::WriteMode::Truncate));
  EXPECT_TRUE(w.WriteLine("Port 1:"));
  EXPECT_TRUE(w.WriteLine(""));
  EXPECT_TRUE(w.Write("12.5,"));
  EXPECT_TRUE(w.WriteLine("7"));
  std::string error;
  EXPECT_TRUE(w.Close(&error)) << error;
  EXPECT_EQ(Contents(path), "Port 1:\r\n\r\n12.5,7\r\n");

  ASSERT_TRUE(w.Open(path, platform::WriteMode::Append));
  EXPECT_TRUE(w.WriteLine("more"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(Contents(path), "Port 1:\r\n\r\n12.5,7\r\nmore\r\n");

  ASSERT_TRUE(w.Open(path, platform::WriteMode::Truncate));
  EXPECT_TRUE(w.WriteLine("new"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(Contents(path), "new\r\n");

  std::string text;
  platform::AppendCrLfLine(&text, "a");
  platform::AppendCrLfLine(&text, "");
  EXPECT_EQ(text, "a\r\n\r\n");
}

TEST_F(TextFileTest, WriterReportsErrorsAndKeepsTheFirst) {
  OutputFile w;
  std::string error;
  const std::string nowhere = Path("missing-folder/run.txt");
  EXPECT_FALSE(w.Open(nowhere, platform::WriteMode::Truncate, &error));
  EXPECT_NE(error.find(nowhere), std::string::npos) << error;
  EXPECT_FALSE(w.WriteLine("lost"));
  EXPECT_FALSE(w.Close());

  // A disk that takes nothing more: the buffered lines fail when they go out, and the
  // failure is not swallowed by the close.
  const std::string full = Path("full.txt");
  testsupport::FileSizeLimit noRoom(0);
  ASSERT_TRUE(w.Open(full, platform::WriteMode::Truncate, &error)) << error;
  EXPECT_TRUE(w.Ok());
  w.WriteLine("first");
  EXPECT_FALSE(w.Flush());
  EXPECT_FALSE(w.Ok());
  EXPECT_FALSE(w.WriteLine("second"));
  EXPECT_FALSE(w.Close(&error));
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;

  ASSERT_TRUE(w.Open(full, platform::WriteMode::Truncate));
  w.WriteLine("only at close");
  EXPECT_FALSE(w.Close(&error));
  EXPECT_NE(error.find(full), std::string::npos) << error;
}

// Bytes go out as they are, counted; a file handed to another writer, or replaced by
// an empty one, is closed with what it had buffered, as a reset of the module state that
// holds it does.
TEST_F(TextFileTest, OutputFileWritesBytesAsTheyAreAndKeepsThemWhenGivenOver) {
  const std::string path = Path("run.dat");
  const std::vector<uint8_t> bytes{'\n', '\r', 0, 0xFF, 'a', '\n'};
  OutputFile w;
  ASSERT_TRUE(w.Open(path, platform::WriteMode::Truncate));
  EXPECT_TRUE(w.Write(bytes));
  EXPECT_TRUE(w.Write("text"));
  EXPECT_EQ(w.Length(), 10);
  OutputFile taker = std::move(w);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_TRUE(taker.WriteLine(""));
  EXPECT_EQ(taker.Length(), 12);
  taker = OutputFile();  // closed here, not lost
  EXPECT_FALSE(taker.IsOpen());
  EXPECT_EQ(Contents(path), std::string("\n\r\0\xff"
                                        "a\ntext\r\n",
                                        12));

  ASSERT_TRUE(taker.Open(path, platform::WriteMode::Append));
  EXPECT_EQ(taker.Length(), 0) << "counted from the open";
  taker.Write("+");
  EXPECT_TRUE(taker.Close());
  EXPECT_EQ(Contents(path).size(), 13u);
}

// A record that the disk refuses leaves the file as long as before it, whether nothing
// or part of it went; the next record goes at the end, even of a file opened emptied.
TEST_F(TextFileTest, ARecordIsAppendedWholeOrCutBack) {
  const std::string path = Path("run.arc");
  Put(path, "old contents");
  std::string error;
  const int fd = platform::OpenRecordFile(path, platform::WriteMode::Truncate, &error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_EQ(Contents(path), "");
  auto append = [fd](const std::string& record) {
    return platform::AppendRecord(
        fd, std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
  };
  EXPECT_TRUE(append("0123456789"));
  struct Case {
    const char* what;
    rlim_t limit;
  };
  for (const Case c : {Case{"at the file's end", 10}, Case{"inside the record", 14}}) {
    SCOPED_TRACE(c.what);
    platform::AppendResult result;
    {
      testsupport::FileSizeLimit full(c.limit);
      result = append("abcdefgh");
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, EFBIG);
    EXPECT_FALSE(result.partLeft);
    EXPECT_EQ(Contents(path), "0123456789");
  }
  // The failed write moved the offset past the cut; the record still goes at the end.
  ::lseek(fd, 100, SEEK_SET);
  EXPECT_TRUE(append("ab"));
  EXPECT_EQ(Contents(path), "0123456789ab");
  ::close(fd);

  const int again = platform::OpenRecordFile(path, platform::WriteMode::Append, &error);
  ASSERT_GE(again, 0) << error;
  EXPECT_TRUE(platform::AppendRecord(again, std::span<const uint8_t>()));
  int closing = again;
  platform::CloseRecordFile(&closing);
  EXPECT_EQ(closing, -1);
  EXPECT_EQ(Contents(path), "0123456789ab");

  EXPECT_EQ(platform::MeasureRecordFile(path), 12);
  EXPECT_EQ(platform::MeasureRecordFile(Path("new.arc")), 0);
  EXPECT_TRUE(fs::is_regular_file(Path("new.arc"))) << "created when missing";
  EXPECT_EQ(platform::MeasureRecordFile(Path("nowhere/new.arc")), std::nullopt);
}

TEST_F(TextFileTest, AtomicSaveWritesExactlyTheBytes) {
  const std::string path = Path("last.kvh");
  const std::string bytes("line\r\n\0\xff binary", 15);
  mode_t oldMask = ::umask(022);
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomic(path, bytes, &error)) << error;
  EXPECT_EQ(Contents(path), bytes);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A replaced file keeps its mode.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(path, "second", &error)) << error;
  EXPECT_EQ(Contents(path), "second");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::umask(oldMask);

  ASSERT_TRUE(platform::WriteFileAtomic(path, "", &error)) << error;
  EXPECT_EQ(Contents(path), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"last.kvh"});
}

TEST_F(TextFileTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
  std::string error;

  // The folder is a regular file (read-only folders do not stop root).
  Put(Path("plain"), "x");
  EXPECT_FALSE(platform::WriteFileAtomic(Path("plain/last.kvh"), "new", &error));
  EXPECT_NE(error.find("plain/last.kvh"), std::string::npos) << error;
  EXPECT_EQ(Contents(Path("plain")), "x");

  // The target is a folder that is not empty: no file to replace.
  fs::create_directory(Path("taken"));
  Put(Path("taken/inside"), "kept");
  error.clear();
  EXPECT_FALSE(platform::WriteFileAtomic(Path("taken"), "new", &error));
  EXPECT_NE(error.find("not a regular file (a folder)"), std::string::npos) << error;
  EXPECT_EQ(Contents(Path("taken/inside")), "kept");

  // The write fails half way (a file size limit binds root too).
  Put(Path("last.kvh"), "old contents");
  error.clear();
  bool saved_ok = false;
  {
    testsupport::FileSizeLimit small(4096);
    saved_ok = platform::WriteFileAtomic(Path("last.kvh"), std::string(100000, 'n'), &error);
  }
  EXPECT_FALSE(saved_ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Contents(Path("last.kvh")), "old contents");

  EXPECT_EQ(Names(), (std::vector<std::string>{"last.kvh", "plain", "taken"}));
}

TEST_F(TextFileTest, ReadWholeFileGivesTheBytesOrSaysWhy) {
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Put(Path("data.bin"), big);
  std::string out, error;
  ASSERT_TRUE(platform::ReadWholeFile(Path("data.bin"), &out, &error)) << error;
  EXPECT_EQ(out, big);

  out = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(Path("absent.kvh"), &out, &error));
  EXPECT_TRUE(out.empty());
  EXPECT_NE(error.find("absent.kvh"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;

  out = "stale";
  EXPECT_FALSE(platform::ReadWholeFile(dir_, &out, &error));
  EXPECT_TRUE(out.empty());
}

}  // namespace

// What is no regular file is refused at once and named; a regular one comes back with
// blocking reads and close-on-exec.
TEST_F(TextFileTest, OnlyARegularFileIsOpenedAndNothingWaits) {
  Put(Path("plain"), "x");
  std::vector<Refusal> cases = MakeUnopenable();
  cases.push_back({Path("absent"), platform::OpenRefusal::CannotOpen,
                   "cannot open: No such file or directory"});
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    platform::OpenRefusal why = platform::OpenRefusal::None;
    EXPECT_EQ(platform::OpenRegularFile(c.path, &error, &why), -1);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(error, c.path + ": " + c.error);
  }
  platform::OpenRefusal why = platform::OpenRefusal::NotRegular;
  const int fd = platform::OpenRegularFile(Path("plain"), nullptr, &why);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(why, platform::OpenRefusal::None);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
}

// Opening for writing: whatever is at the name and is no regular file is refused before
// it is opened, emptied or written, and nothing waits (a FIFO with no reader would hold
// a blocking open for ever); a whole-file save does not replace it either. A regular
// file is emptied, appended to or kept as asked, and comes back blocking and
// close-on-exec.
TEST_F(TextFileTest, OnlyARegularFileIsWrittenAndNothingWaits) {
  std::vector<Refusal> cases = MakeUnopenable();
  cases.push_back({Path("nowhere/file"), platform::OpenRefusal::CannotOpen,
                   "cannot open: No such file or directory"});
  using platform::WriteMode;
  constexpr WriteMode kModes[] = {WriteMode::Truncate, WriteMode::Append, WriteMode::Keep};
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.path);
    auto everyWriter = [&] {
      for (WriteMode mode : kModes) {
        const int fd = platform::OpenFileForWriting(c.path, mode, nullptr);
        if (fd >= 0) ::close(fd);
        if (std::FILE* f = platform::OpenStreamForWriting(c.path, mode, nullptr)) std::fclose(f);
      }
      // (A save replaces a symlink loop, as it would any symlink: only the others.)
      if (c.why != platform::OpenRefusal::NotRegular || c.saveReplaces) return;
      platform::WriteFileAtomic(c.path, "new", nullptr);
      OutputFile w;
      if (w.Open(c.path, platform::WriteMode::Truncate)) w.Close();
      for (WriteMode mode : {WriteMode::Truncate, WriteMode::Append}) {
        int fd = platform::OpenRecordFile(c.path, mode, nullptr);
        platform::CloseRecordFile(&fd);
      }
      platform::MeasureRecordFile(c.path);
    };
    ASSERT_TRUE(testsupport::EndsWithin(10, everyWriter)) << "an open waited";
    for (WriteMode mode : kModes) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
      std::string error;
      platform::OpenRefusal why = platform::OpenRefusal::None;
      EXPECT_EQ(platform::OpenFileForWriting(c.path, mode, &error, &why), -1);
      EXPECT_EQ(why, c.why);
      EXPECT_EQ(error, c.path + ": " + c.error);
      error.clear();
      EXPECT_EQ(platform::OpenStreamForWriting(c.path, mode, &error, &why), nullptr);
      EXPECT_EQ(error, c.path + ": " + c.error);
    }
    if (c.why != platform::OpenRefusal::NotRegular || c.saveReplaces) continue;
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomic(c.path, "new", &error));
    EXPECT_EQ(error, c.path + ": " + c.error);
    OutputFile w;
    EXPECT_FALSE(w.Open(c.path, platform::WriteMode::Truncate, &error));
    EXPECT_EQ(error, c.path + ": " + c.error);
    EXPECT_EQ(platform::OpenRecordFile(c.path, WriteMode::Append, &error), -1);
    EXPECT_EQ(error, c.path + ": " + c.error);
    EXPECT_EQ(platform::MeasureRecordFile(c.path), std::nullopt);
  }
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
  EXPECT_TRUE(fs::is_empty(Path("folder")));

  const std::string plain = Path("plain");
  auto written = [&](WriteMode mode, const char* bytes) {
    const int fd = platform::OpenFileForWriting(plain, mode, nullptr);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(::write(fd, bytes, std::strlen(bytes)), static_cast<ssize_t>(std::strlen(bytes)));
    ::close(fd);
    return Contents(plain);
  };
  const mode_t oldMask = ::umask(027);
  EXPECT_EQ(written(WriteMode::Truncate, "first"), "first");
  struct stat st;
  ASSERT_EQ(::stat(plain.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ::umask(oldMask);
  EXPECT_EQ(written(WriteMode::Append, "+more"), "first+more");
  EXPECT_EQ(written(WriteMode::Keep, "F"), "First+more");
  EXPECT_EQ(written(WriteMode::Truncate, "new"), "new");
}

// A save killed between its write and its rename leaves "NAME.tmp.XXXXXX": the next save
// of that name removes it, and nothing else, nor the temporary file of a save still
// under way (which holds its lock).
TEST_F(TextFileTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const std::vector<std::string> kept{"last.kvh.tmp.AB", "last.kvh.tmp.ABC-12", "last.kvh.tmp.held",
                                      "last.kvhx.tmp.Ab12Cd", "other.kvh.tmp.Ab12Cd"};
  for (const std::string& name : kept) Put(Path(name), "old");
  for (const char* name : {"last.kvh.tmp.Ab12Cd", "last.kvh.tmp.zzzzzz"}) Put(Path(name), "half");
  fs::create_directory(Path("last.kvh.tmp.folder"));
  // A save under way in another process holds the lock on its file.
  Put(Path("last.kvh.tmp.Busy00"), "writing");
  const int busy = ::open(Path("last.kvh.tmp.Busy00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  // A real save killed after its write: the child stops before the rename.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string name = Path("last.kvh") + ".tmp.XXXXXX";
    const int fd = ::mkstemp(name.data());
    ::flock(fd, LOCK_EX);
    (void)!::write(fd, "killed", 6);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomic(Path("last.kvh"), "new", &error)) << error;
  EXPECT_EQ(Contents(Path("last.kvh")), "new");
  std::vector<std::string> want = kept;
  want.insert(want.end(), {"last.kvh", "last.kvh.tmp.Busy00", "last.kvh.tmp.folder"});
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Names(), want);
  ::close(busy);
  // Its lock gone, the next save takes that one too.
  ASSERT_TRUE(platform::WriteFileAtomic(Path("last.kvh"), "newer", &error)) << error;
  want.erase(std::find(want.begin(), want.end(), "last.kvh.tmp.Busy00"));
  EXPECT_EQ(Names(), want);
}
