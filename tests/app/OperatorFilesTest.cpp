// Whatever the operator names in an open or a save dialog, or puts at "last.kvh" in the
// start-up folder: a FIFO, a folder, a device or a symlink loop is refused without
// waiting, with a warning; a save replaces none of them but the loop, which a whole-file
// save replaces as it would any symlink.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "datafiles/Recording.h"
#include "link/ReceiveStep.h"
#include "support/AppHarness.h"
#include "support/EndsWithin.h"
#include "support/NotRegularFiles.h"

namespace {

using testsupport::AppHarness;
using testsupport::EndsWithin;

constexpr unsigned kBoundSeconds = 10;

using testsupport::kNotRegularFiles;
using testsupport::NotRegularFile;

// A whole-file save puts a file in a symlink loop's place, as it would for any symlink.
bool SavedOver(const NotRegularFile& s) {
  return std::string(s.kind) == "a symlink loop";
}
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

struct Dialog {
  const char* name;
  std::function<void(forms::TForm1&)> click;
  const char* caption;  // of the warning for a name that is no regular file
};

const Dialog kDialogs[] = {
    {"host setup file", [](forms::TForm1& m) { m.LoadHostSetupFile->UserClick(); },
     "Host Setup File Not Loaded"},
    {"archive to replay", [](forms::TForm1& m) { m.ReplayArchiveBT->UserClick(); },
     "Replay Not Started"},
    {"run file to parse", [](forms::TForm1& m) { m.BTExtract->UserClick(); },
     "Run File Not Extracted"},
    {"calibration image", [](forms::TForm1& m) { m.BTLoadAnalogFile->UserClick(); },
     "File Not Loaded"},
    {"hardware image", [](forms::TForm1& m) { m.BTLoadHardwareFile->UserClick(); },
     "File Not Loaded"},
};

TEST(OperatorFiles, NoOpenDialogWaitsOnWhatIsNoRegularFile) {
  for (const NotRegularFile& s : kNotRegularFiles) {
    AppHarness h;
    // The name ends in a run number, so that the extraction looks further than the name.
    const std::string path = h.folder + "/thing.001";
    s.make(path);
    for (const Dialog& d : kDialogs) {
      SCOPED_TRACE(std::string(d.name) + " given " + s.kind);
      h.dialogs.boxes.clear();
      const auto calibration = kvlink::Receive.CalibrationPacketBuffer;
      const auto hardware = kvlink::Receive.HardwarePacketBuffer;
      auto choose = [&] {
        h.dialogs.QueueFile(path);
        d.click(h.main());
      };
      ASSERT_TRUE(EndsWithin(kBoundSeconds, choose)) << "the open waited";
      choose();
      ASSERT_EQ(h.dialogs.boxes.size(), 1u);
      EXPECT_EQ(h.dialogs.boxes[0].caption, d.caption);
      EXPECT_NE(h.dialogs.boxes[0].text.find(path + ": not a regular file (" + s.kind + ")"),
                std::string::npos)
          << h.dialogs.boxes[0].text;
      // Nothing started, nothing shown.
      EXPECT_EQ(datafiles::Recording.CurrentRecordingType, datafiles::kRecordingOff);
      EXPECT_EQ(kvlink::Receive.CalibrationPacketBuffer, calibration);
      EXPECT_EQ(kvlink::Receive.HardwarePacketBuffer, hardware);
    }
  }
}

struct SaveDialog {
  Dialog dialog;
  bool wholeFile;  // a whole-file save (to a temporary file renamed over the name)
};

const SaveDialog kSaveDialogs[] = {
    {{"host setup file", [](forms::TForm1& m) { m.StoreHostSetupFile->UserClick(); },
      "Host Setup File Not Saved"},
     true},
    {{"calibration image", [](forms::TForm1& m) { m.BTSaveAnalogFile->UserClick(); }, "File Error"},
     true},
    {{"hardware image", [](forms::TForm1& m) { m.BTSaveHardwareFile->UserClick(); }, "File Error"},
     true},
    {{"continuous archive", [](forms::TForm1& m) { m.BTRecordArchive->UserClick(); },
      "Archive File Error"},
     false},
};

TEST(OperatorFiles, NoSaveDialogWaitsOnOrReplacesWhatIsNoRegularFile) {
  for (const NotRegularFile& s : kNotRegularFiles) {
    for (const SaveDialog& save : kSaveDialogs) {
      const Dialog& d = save.dialog;
      SCOPED_TRACE(std::string(d.name) + " given " + s.kind);
      AppHarness h;
      const std::string path = h.folder + "/thing.001";
      s.make(path);
      auto choose = [&] {
        h.dialogs.QueueFile(path);
        d.click(h.main());
      };
      ASSERT_TRUE(EndsWithin(kBoundSeconds, choose)) << "the save waited";
      // Made again: the save in the child may have put a file in its place.
      std::filesystem::remove_all(path);
      std::filesystem::remove_all(path + ".back");
      s.make(path);
      h.dialogs.boxes.clear();
      choose();
      EXPECT_EQ(datafiles::Recording.CurrentRecordingType, datafiles::kRecordingOff);
      if (SavedOver(s) && save.wholeFile) {
        for (const auto& box : h.dialogs.boxes) EXPECT_NE(box.caption, d.caption) << box.text;
        EXPECT_TRUE(IsRegularFile(path));
        continue;
      }
      // (The image saves ask first whether the page is what the logger holds.)
      ASSERT_FALSE(h.dialogs.boxes.empty());
      EXPECT_EQ(h.dialogs.boxes.back().caption, d.caption);
      EXPECT_NE(h.dialogs.boxes.back().text.find(path + ": not a regular file (" + s.kind + ")"),
                std::string::npos)
          << h.dialogs.boxes.back().text;
      EXPECT_FALSE(IsRegularFile(path));
    }
  }
}

TEST(OperatorFiles, ALastKvhThatIsNoRegularFileDoesNotHoldUpTheStart) {
  for (const NotRegularFile& s : kNotRegularFiles) {
    SCOPED_TRACE(s.kind);
    auto prepare = [&](const std::string& folder) { s.make(folder + "/last.kvh"); };
    ASSERT_TRUE(EndsWithin(kBoundSeconds, [&] {
      AppHarness h("UTC", testsupport::kDefaultStartMs, prepare);
    })) << "the start waited";
    AppHarness h("UTC", testsupport::kDefaultStartMs, prepare);
    ASSERT_EQ(h.dialogs.boxes.size(), 1u);
    EXPECT_EQ(h.dialogs.boxes[0].caption, "Host Setup File Not Loaded");
    EXPECT_NE(
        h.dialogs.boxes[0].text.find("last.kvh: not a regular file (" + std::string(s.kind) + ")"),
        std::string::npos)
        << h.dialogs.boxes[0].text;
    // Nor the exit, which saves the settings there: it says they were not saved, or, over
    // a symlink loop, saves them in its place.
    h.dialogs.boxes.clear();
    ASSERT_TRUE(EndsWithin(kBoundSeconds, [&] { h.main().Exit1->UserClick(); }))
        << "the exit waited";
    h.main().Exit1->UserClick();
    if (SavedOver(s)) {
      EXPECT_EQ(h.dialogs.boxes.size(), 1u);  // "EXIT Program?" alone
      EXPECT_TRUE(IsRegularFile(h.folder + "/last.kvh"));
      continue;
    }
    ASSERT_EQ(h.dialogs.boxes.size(), 2u);  // "EXIT Program?", then the save's warning
    EXPECT_EQ(h.dialogs.boxes[1].caption, "Host Setup File Not Saved");
    EXPECT_NE(h.dialogs.boxes[1].text.find("last.kvh: not a regular file"), std::string::npos)
        << h.dialogs.boxes[1].text;
    EXPECT_FALSE(IsRegularFile(h.folder + "/last.kvh"));
  }
}

}  // namespace
