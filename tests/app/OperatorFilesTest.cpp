// Whatever the operator names in an open or a save dialog, or puts at "last.kvh" in the
// start-up folder: a FIFO, a folder, a device or a symlink loop is refused without
// waiting, with a warning where the name is there but no file; a save replaces none of
// them.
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

namespace {

using testsupport::AppHarness;
using testsupport::EndsWithin;

constexpr unsigned kBoundSeconds = 10;

// What is at a name, made in `folder`; every name ends in a run number, so that the
// extraction looks further than the name.
struct NotRegular {
  const char* kind;
  std::function<std::string(const std::string& folder)> make;
  bool warned;  // refused as no regular file (a symlink loop cannot even be looked at)
};

const NotRegular kNotRegulars[] = {
    {"FIFO",
     [](const std::string& f) {
       const std::string p = f + "/fifo.001";
       if (::mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("no mkfifo");
       return p;
     },
     true},
    {"folder",
     [](const std::string& f) {
       std::filesystem::create_directory(f + "/folder.001");
       return f + "/folder.001";
     },
     true},
    {"device",
     [](const std::string& f) {
       std::filesystem::create_symlink("/dev/zero", f + "/zero.001");
       return f + "/zero.001";
     },
     true},
    {"symlink loop",
     [](const std::string& f) {
       std::filesystem::create_symlink(f + "/loop.002", f + "/loop.001");
       std::filesystem::create_symlink(f + "/loop.001", f + "/loop.002");
       return f + "/loop.001";
     },
     false},
};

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
  for (const NotRegular& s : kNotRegulars) {
    AppHarness h;
    const std::string path = s.make(h.folder);
    for (const Dialog& d : kDialogs) {
      SCOPED_TRACE(std::string(d.name) + " given a " + s.kind);
      h.dialogs.boxes.clear();
      const auto calibration = kvlink::Receive.CalibrationPacketBuffer;
      const auto hardware = kvlink::Receive.HardwarePacketBuffer;
      auto choose = [&] {
        h.dialogs.QueueFile(path);
        d.click(h.main());
      };
      ASSERT_TRUE(EndsWithin(kBoundSeconds, choose)) << "the open waited";
      choose();
      if (s.warned) {
        ASSERT_EQ(h.dialogs.boxes.size(), 1u);
        EXPECT_EQ(h.dialogs.boxes[0].caption, d.caption);
        EXPECT_NE(h.dialogs.boxes[0].text.find(path + ": not a regular file ("), std::string::npos)
            << h.dialogs.boxes[0].text;
      } else {
        EXPECT_TRUE(h.dialogs.boxes.empty());
      }
      // Nothing started, nothing shown.
      EXPECT_EQ(datafiles::Recording.CurrentRecordingType, datafiles::kRecordingOff);
      EXPECT_EQ(kvlink::Receive.CalibrationPacketBuffer, calibration);
      EXPECT_EQ(kvlink::Receive.HardwarePacketBuffer, hardware);
    }
  }
}

const Dialog kSaveDialogs[] = {
    {"host setup file", [](forms::TForm1& m) { m.StoreHostSetupFile->UserClick(); },
     "Host Setup File Not Saved"},
    {"calibration image", [](forms::TForm1& m) { m.BTSaveAnalogFile->UserClick(); }, "File Error"},
    {"hardware image", [](forms::TForm1& m) { m.BTSaveHardwareFile->UserClick(); }, "File Error"},
    {"continuous archive", [](forms::TForm1& m) { m.BTRecordArchive->UserClick(); },
     "Archive File Error"},
};

TEST(OperatorFiles, NoSaveDialogWaitsOnOrReplacesWhatIsNoRegularFile) {
  for (const NotRegular& s : kNotRegulars) {
    if (!s.warned) continue;  // a save replaces a symlink loop as it would any symlink
    AppHarness h;
    const std::string path = s.make(h.folder);
    for (const Dialog& d : kSaveDialogs) {
      SCOPED_TRACE(std::string(d.name) + " given a " + s.kind);
      h.dialogs.boxes.clear();
      auto choose = [&] {
        h.dialogs.QueueFile(path);
        d.click(h.main());
      };
      ASSERT_TRUE(EndsWithin(kBoundSeconds, choose)) << "the save waited";
      choose();
      // (The image saves ask first whether the page is what the logger holds.)
      ASSERT_FALSE(h.dialogs.boxes.empty());
      EXPECT_EQ(h.dialogs.boxes.back().caption, d.caption);
      EXPECT_NE(h.dialogs.boxes.back().text.find(path + ": not a regular file ("),
                std::string::npos)
          << h.dialogs.boxes.back().text;
      EXPECT_FALSE(std::filesystem::is_regular_file(path));
      EXPECT_EQ(datafiles::Recording.CurrentRecordingType, datafiles::kRecordingOff);
    }
  }
}

TEST(OperatorFiles, ALastKvhThatIsNoRegularFileDoesNotHoldUpTheStart) {
  for (const NotRegular& s : kNotRegulars) {
    SCOPED_TRACE(s.kind);
    auto prepare = [&](const std::string& folder) {
      const std::string made = s.make(folder);
      std::filesystem::rename(made, folder + "/last.kvh");
    };
    ASSERT_TRUE(EndsWithin(kBoundSeconds, [&] {
      AppHarness h("UTC", testsupport::kDefaultStartMs, prepare);
    })) << "the start waited";
    AppHarness h("UTC", testsupport::kDefaultStartMs, prepare);
    if (s.warned) {
      ASSERT_EQ(h.dialogs.boxes.size(), 1u);
      EXPECT_EQ(h.dialogs.boxes[0].caption, "Host Setup File Not Loaded");
      EXPECT_NE(h.dialogs.boxes[0].text.find("not a regular file"), std::string::npos);
    } else {
      EXPECT_TRUE(h.dialogs.boxes.empty());
    }
    if (!s.warned) continue;
    // Nor the exit, which saves the settings there: it says they were not saved.
    h.dialogs.boxes.clear();
    ASSERT_TRUE(EndsWithin(kBoundSeconds, [&] { h.main().Exit1->UserClick(); }))
        << "the exit waited";
    h.main().Exit1->UserClick();
    ASSERT_EQ(h.dialogs.boxes.size(), 2u);  // "EXIT Program?", then the save's warning
    EXPECT_EQ(h.dialogs.boxes[1].caption, "Host Setup File Not Saved");
    EXPECT_NE(h.dialogs.boxes[1].text.find("last.kvh: not a regular file"), std::string::npos)
        << h.dialogs.boxes[1].text;
    EXPECT_FALSE(std::filesystem::is_regular_file(h.folder + "/last.kvh"));
  }
}

}  // namespace
