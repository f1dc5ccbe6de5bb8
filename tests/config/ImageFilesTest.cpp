// The .alg and .hdw image files through the main window's buttons and the scripted
// file dialogs, with real files in the harness's temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/FactoryFixture.h"
#include "config/FactorySettings.h"
#include "link/Packets.h"
#include "link/ReceiveStep.h"
#include "monitor/StatusDisplay.h"
#include "sim/SimFactory.h"
#include "support/AppHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Scripted dialogs that run something while a file dialog is open.
class FileDialogs : public testsupport::ScriptedDialogs {
 public:
  // Run inside each ChooseFile call, before the scripted answer is taken, so a test can change the
  // program's state while a file dialog is open.
  std::function<void()> whileChoosing;
  std::optional<std::string> ChooseFile(const toolkit::FileDialogRequest& r) override {
    if (whileChoosing) whileChoosing();
    return ScriptedDialogs::ChooseFile(r);
  }
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
// Truncates, so a shorter file replaces a longer one left under the same name by an earlier case.
void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// resize both pads with 0xEE and cuts: a 44-byte record asked for at 60 gains 16 bytes of 0xEE,
// and a 58-byte one asked for at 44 loses its last 14.
Bytes Padded(Bytes b, size_t size) {
  b.resize(size, 0xEE);
  return b;
}

class ImageFiles : public ::testing::Test {
 protected:
  forms::TForm1& main() { return h.main(); }
  fs::path In(const std::string& name) { return fs::path(h.folder) / name; }
  // Feeds a calibration and a hardware record of default fields to the receive path, after which
  // both CalibrationCurrent and HardwareCurrent read 1 and a save goes ahead without the warning
  // box.
  void MakeCurrent() {
    factorytest::Receive(sim::EncodeCalibration(sim::CalibrationFields()));
    factorytest::Receive(sim::EncodeHardware(sim::HardwareFields()));
    h.Run(1000);
  }

  testsupport::AppHarness h;
  FileDialogs dialogs;  // in place of the harness's own
};

// Each dialog is cancelled, so the check is only on how it was set up; the folder staying empty
// shows that a cancelled save writes nothing.
TEST_F(ImageFiles, EachDialogIsSetUpForItsFile) {
  struct Case {
    toolkit::Button* button;
    bool save;
    const char* title;
    const char* ext;
    const char* filter;
  };
  forms::TForm1& m = main();
  const char* alg = "Analog Calibration (*.alg)|*.alg|All Files (*.*)|*.*";
  const char* hdw = "Hardware Configuration (*.hdw)|*.hdw|All Files (*.*)|*.*";
  const Case cases[] = {
      {m.BTSaveAnalogFile, true, "Save Analog Calibration File", "alg", alg},
      {m.BTLoadAnalogFile, false, "Load Analog Calibration File", "alg", alg},
      {m.BTSaveHardwareFile, true, "Save Hardware Configuration File", "hdw", hdw},
      {m.BTLoadHardwareFile, false, "Load Hardare Configuration File", "hdw", hdw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dialogs.fileRequests.clear();
    c.button->UserClick();  // the unsure-save box answers OK; the dialog is cancelled
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const toolkit::FileDialogRequest& r = dialogs.fileRequests[0];
    EXPECT_EQ(r.save, c.save);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.defaultExt, c.ext);
    EXPECT_EQ(r.filter, c.filter);
    EXPECT_FALSE(r.overwritePrompt);
  }
  EXPECT_TRUE(fs::is_empty(h.folder));
}

// No record has been received, so the save first asks and is answered OK; "design" has no
// extension and the file is made as design.alg, 44 bytes long, its first 12 bytes compared with a
// fixed table.
TEST_F(ImageFiles, SavingTheDesignCalibrationWritesItsRecordUnderTheDefaultExtension) {
  dialogs.QueueFile(In("design").string());
  main().BTSaveAnalogFile->UserClick();
  const Bytes file = ReadFile(In("design.alg"));
  ASSERT_EQ(file.size(), 44u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 12),
            (Bytes{0x06, 0x06, 0x0F, 0x00, 0x01, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x96, 0x00}));
}

// Before any record is received each save asks with an OK/Cancel exclamation box and one beep, and
// Cancel ends it before the file dialog; after MakeCurrent neither save asks and each file holds
// exactly the encoded record received.
TEST_F(ImageFiles, AnUnsureSaveAsksFirstAndACurrentOneDoesNot) {
  struct Case {
    toolkit::Button* button;
    const char* what;
  };
  const Case cases[] = {{main().BTSaveAnalogFile, "Analog Calibration"},
                        {main().BTSaveHardwareFile, "Hardware Configuration"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.boxes.clear();
    dialogs.beeps.clear();
    dialogs.QueueAnswer(toolkit::Answer::Cancel);
    c.button->UserClick();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const std::string w = c.what;
    EXPECT_EQ(dialogs.boxes[0].text, "The " + w + " shown on the Host Program may not match the " +
                                         w + " in the Data Logger.\n\nDo you still want to save " +
                                         "the displayed " + w + "?");
    EXPECT_EQ(dialogs.boxes[0].caption, "**** Warning ****");
    EXPECT_EQ(dialogs.boxes[0].buttons, toolkit::Buttons::OKCancel);
    EXPECT_EQ(dialogs.boxes[0].icon, toolkit::Icon::Exclamation);
    EXPECT_EQ(dialogs.beeps, std::vector<toolkit::BeepKind>{toolkit::BeepKind::Exclamation});
    EXPECT_TRUE(dialogs.fileRequests.empty());
  }
  MakeCurrent();
  dialogs.boxes.clear();
  // Queued answers are taken in order: the first by the analog save, the second by the hardware
  // save.
  dialogs.QueueFile(In("a.alg").string());
  dialogs.QueueFile(In("h.hdw").string());
  main().BTSaveAnalogFile->UserClick();
  main().BTSaveHardwareFile->UserClick();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(ReadFile(In("a.alg")), sim::EncodeCalibration(sim::CalibrationFields()));
  EXPECT_EQ(ReadFile(In("h.hdw")), sim::EncodeHardware(sim::HardwareFields()));
}

// A different calibration arrives while the save dialog is open; the file still holds the default
// record while the page shows the new offset, so the saved bytes are taken before the dialog
// opens.
TEST_F(ImageFiles, ASaveWritesWhatWasBuiltBeforeItsDialogOpened) {
  MakeCurrent();
  sim::CalibrationFields other;
  other.offsets.fill(1);
  dialogs.whileChoosing = [&] { factorytest::Receive(sim::EncodeCalibration(other)); };
  dialogs.QueueFile(In("before.alg").string());
  main().BTSaveAnalogFile->UserClick();
  EXPECT_EQ(ReadFile(In("before.alg")), sim::EncodeCalibration(sim::CalibrationFields()));
  EXPECT_EQ(main().MEOffset[0]->Text(), "    1");  // the page changed, not the file
}

// A calibration file is taken when it holds at least the 44-byte record, bytes after it being
// ignored; taking it copies the record into CalibrationPacketBuffer, puts 100 and 1000 in all
// eight offset and scale fields, shows AnalogPanel and sets CalibrationCurrent to 0.
TEST_F(ImageFiles, ACalibrationFileIsTakenOnlyWhenItHoldsAWholeRecord) {
  sim::CalibrationFields f;
  f.offsets.fill(100);
  f.scales.fill(1000);
  const Bytes record = sim::EncodeCalibration(f);
  struct Case {
    size_t size;
    bool taken;
  };
  for (const Case c : {Case{0, false}, Case{43, false}, Case{44, true}, Case{60, true}}) {
    SCOPED_TRACE(c.size);
    // Each case starts without the file the previous case wrote.
    fs::remove_all(In("c.alg"));
    // A taken file of the previous case changed the buffer, the panel and the flag; this puts them
    // back before `before` is read.
    MakeCurrent();
    const Bytes before(kvlink::Receive.CalibrationPacketBuffer.begin(),
                       kvlink::Receive.CalibrationPacketBuffer.end());
    WriteFile(In("c.alg"),
              Padded(Bytes(record.begin(), record.begin() + std::min<size_t>(c.size, 44)), c.size));
    dialogs.QueueFile(In("c.alg").string());
    main().BTLoadAnalogFile->UserClick();
    const Bytes after(kvlink::Receive.CalibrationPacketBuffer.begin(),
                      kvlink::Receive.CalibrationPacketBuffer.end());
    if (c.taken) {
      EXPECT_EQ(after, record);
      for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(main().MEOffset[ch]->Text(), "  100");
        EXPECT_EQ(main().MEScale[ch]->Text(), " 1000");
      }
      EXPECT_TRUE(main().AnalogPanel->Visible());
      EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 0);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_FALSE(main().AnalogPanel->Visible());
      EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);
    }
  }
}

// A hardware file must hold the 58-byte record; when taken it sets LoggerMeterType and the serial
// edit from the file, shows HardwarePanel and sets HardwareCurrent to 0, and in both outcomes
// HardwareReceived reads 0.
TEST_F(ImageFiles, AHardwareFileIsTakenOnlyWhenItHoldsAWholeRecord) {
  sim::HardwareFields f;
  f.meterType = 3;
  f.serialNumber = 321;
  const Bytes record = sim::EncodeHardware(f);
  struct Case {
    size_t size;
    bool taken;
  };
  for (const Case c : {Case{0, false}, Case{57, false}, Case{58, true}, Case{60, true}}) {
    SCOPED_TRACE(c.size);
    MakeCurrent();
    // Set after MakeCurrent so a refused file leaves 2, which differs from the file's 3.
    monitor::StatusDisplay.LoggerMeterType = 2;
    WriteFile(In("h.hdw"),
              Padded(Bytes(record.begin(), record.begin() + std::min<size_t>(c.size, 58)), c.size));
    dialogs.QueueFile(In("h.hdw").string());
    main().BTLoadHardwareFile->UserClick();
    EXPECT_EQ(monitor::StatusDisplay.LoggerMeterType, c.taken ? 3 : 2);
    EXPECT_EQ(main().SNEdit->Text(), c.taken ? "321" : "1");
    EXPECT_EQ(main().HardwarePanel->Visible(), c.taken);
    EXPECT_EQ(config::FactorySettings.HardwareCurrent, c.taken ? 0 : 1);
    EXPECT_EQ(kvlink::Receive.HardwareReceived, 0);
  }
}

// Every file shorter than its record, down to an empty one, is refused with a box that
// names it and both sizes, and changes nothing; a longer one is read as far as its
// record and taken without a word.
TEST_F(ImageFiles, AFileShorterThanItsRecordIsRefusedWithItsSizes) {
  struct Kind {
    const char* name;
    Bytes record;
    toolkit::Button* button;
    const char* what;
  };
  const Kind kinds[] = {
      {"c.alg", sim::EncodeCalibration(sim::CalibrationFields()), main().BTLoadAnalogFile,
       "an Analog Calibration file"},
      {"h.hdw", sim::EncodeHardware(sim::HardwareFields()), main().BTLoadHardwareFile,
       "a Hardware Configuration file"},
  };
  MakeCurrent();
  for (const Kind& k : kinds) {
    const size_t size = k.record.size();
    // Cuts from an empty file up to the record plus two bytes of 0xEE; for the .alg, cut 43 must
    // say it holds 43 bytes of the record's 44, and cut 1 uses the singular "byte".
    for (size_t cut = 0; cut <= size + 2; ++cut) {
      SCOPED_TRACE(testing::Message() << k.name << " of " << cut << " bytes");
      Bytes file = Padded(k.record, size + 2);
      file.resize(cut);
      WriteFile(In(k.name), file);
      dialogs.boxes.clear();
      dialogs.QueueFile(In(k.name).string());
      k.button->UserClick();
      if (cut >= size) {
        EXPECT_TRUE(dialogs.boxes.empty());
        // Exactly one of the two flags drops to 0 when its file is taken, so their sum is 1.
        EXPECT_EQ(
            config::FactorySettings.CalibrationCurrent + config::FactorySettings.HardwareCurrent, 1)
            << "taken: its page is no longer current";
        // Restores both flags and the pages before the next cut.
        MakeCurrent();
        continue;
      }
      ASSERT_EQ(dialogs.boxes.size(), 1u);
      EXPECT_EQ(dialogs.boxes[0].caption, "File Error");
      EXPECT_EQ(dialogs.boxes[0].text, "The file " + In(k.name).string() + " is too short for " +
                                           k.what + ": it holds " + std::to_string(cut) +
                                           (cut == 1 ? " byte" : " bytes") + " of the record's " +
                                           std::to_string(size) + ". Nothing was loaded.");
      EXPECT_FALSE(main().AnalogPanel->Visible());
      EXPECT_FALSE(main().HardwarePanel->Visible());
      EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);
      EXPECT_EQ(config::FactorySettings.HardwareCurrent, 1);
    }
  }
}

// A folder, a missing file and, for a non-root user, an unreadable file each leave
// CalibrationPacketBuffer and CalibrationCurrent as they were.
TEST_F(ImageFiles, WhatCannotBeReadChangesNothing) {
  MakeCurrent();
  fs::create_directories(In("folder.alg"));
  std::vector<std::string> paths{In("folder.alg").string(), In("missing.alg").string()};
  Bytes garbage(44);
  // 44 bytes of a fixed arithmetic pattern, i * 37 + 11 kept to its low byte.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  if (::geteuid() != 0) {  // root reads any file
    WriteFile(In("locked.alg"), garbage);
    // With no permissions the file exists but cannot be opened by this user.
    fs::permissions(In("locked.alg"), fs::perms::none);
    paths.push_back(In("locked.alg").string());
  }
  const Bytes before(kvlink::Receive.CalibrationPacketBuffer.begin(),
                     kvlink::Receive.CalibrationPacketBuffer.end());
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    dialogs.QueueFile(p);
    main().BTLoadAnalogFile->UserClick();
    EXPECT_EQ(Bytes(kvlink::Receive.CalibrationPacketBuffer.begin(),
                    kvlink::Receive.CalibrationPacketBuffer.end()),
              before);
    EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);
  }
  // Only the folder, which is there but no file, says so.
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].caption, "File Not Loaded");
  EXPECT_EQ(dialogs.boxes[0].text, In("folder.alg").string() + ": not a regular file (a folder)");
}

// A full-length file that is not such a record, by its own marker and checksum, is
// refused with a warning, and the page stays as it was.
TEST_F(ImageFiles, AFileThatIsNotARecordIsRefusedWithAWarning) {
  // Each kind is tried with six files of exactly its record's length; every one must give the same
  // File Error box and leave both buffers, the offset and serial texts, both panels and both flags
  // as MakeCurrent left them.
  struct Kind {
    const char* name;
    Bytes record;
    Bytes other;  // the other kind's record
    toolkit::Button* button;
    const char* what;
  };
  const Bytes calibration = sim::EncodeCalibration(sim::CalibrationFields());
  const Bytes hardware = sim::EncodeHardware(sim::HardwareFields());
  const Kind kinds[] = {
      {"c.alg", calibration, hardware, main().BTLoadAnalogFile, "an Analog Calibration file"},
      {"h.hdw", hardware, calibration, main().BTLoadHardwareFile, "a Hardware Configuration file"},
  };
  for (const Kind& k : kinds) {
    const size_t size = k.record.size();
    Bytes random(size);
    for (size_t i = 0; i < size; ++i) random[i] = static_cast<uint8_t>(i * 37 + 11);
    Bytes flipped = k.record;
    // One bit of a byte inside the record changes while the marker stays.
    flipped[10] ^= 0x04;
    Bytes otherMarker = k.record;
    // The first two bytes are replaced, and SealPacket then makes the checksum agree, so only the
    // marker is wrong.
    otherMarker[0] = otherMarker[1] = 0x01;
    kvlink::SealPacket(otherMarker.data(), otherMarker.size());  // its checksum right
    Bytes badSum = k.record;
    // The top bit of the last byte is flipped, with the marker kept.
    badSum[size - 1] ^= 0x80;
    // The other kind's record made this kind's length: the 58-byte hardware record cut to 44 for
    // the .alg, the 44-byte calibration padded with 0xEE to 58 for the .hdw.
    const Bytes otherKind = Padded(k.other, size);
    const std::pair<const char*, Bytes> files[] = {
        {"blank flash", Bytes(size, 0xFF)}, {"random bytes", random},
        {"a flipped byte", flipped},        {"another marker", otherMarker},
        {"a wrong checksum", badSum},       {"the other kind's file", otherKind},
    };
    for (const auto& [what, bytes] : files) {
      SCOPED_TRACE(testing::Message() << k.name << ", " << what);
      MakeCurrent();
      dialogs.boxes.clear();
      const Bytes calBefore(kvlink::Receive.CalibrationPacketBuffer.begin(),
                            kvlink::Receive.CalibrationPacketBuffer.end());
      const Bytes hwBefore(kvlink::Receive.HardwarePacketBuffer.begin(),
                           kvlink::Receive.HardwarePacketBuffer.end());
      const std::string offset = main().MEOffset[1]->Text(), serial = main().SNEdit->Text();
      WriteFile(In(k.name), bytes);
      dialogs.QueueFile(In(k.name).string());
      k.button->UserClick();
      ASSERT_EQ(dialogs.boxes.size(), 1u);
      EXPECT_EQ(dialogs.boxes[0].caption, "File Error");
      EXPECT_EQ(dialogs.boxes[0].text, "The file " + In(k.name).string() + " is not " + k.what +
                                           ": its record's marker or checksum is wrong. "
                                           "Nothing was loaded.");
      EXPECT_EQ(Bytes(kvlink::Receive.CalibrationPacketBuffer.begin(),
                      kvlink::Receive.CalibrationPacketBuffer.end()),
                calBefore);
      EXPECT_EQ(Bytes(kvlink::Receive.HardwarePacketBuffer.begin(),
                      kvlink::Receive.HardwarePacketBuffer.end()),
                hwBefore);
      EXPECT_EQ(main().MEOffset[1]->Text(), offset);
      EXPECT_EQ(main().SNEdit->Text(), serial);
      EXPECT_FALSE(main().AnalogPanel->Visible());
      EXPECT_FALSE(main().HardwarePanel->Visible());
      EXPECT_EQ(config::FactorySettings.CalibrationCurrent, 1);
      EXPECT_EQ(config::FactorySettings.HardwareCurrent, 1);
    }
  }
}

// The chosen path lies in folders that do not exist; the save gives a File Error box and makes no
// folder.
TEST_F(ImageFiles, ASaveThatFailsSaysSo) {
  MakeCurrent();
  dialogs.QueueFile(In("no/such/folder/x.alg").string());
  main().BTSaveAnalogFile->UserClick();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].caption, "File Error");
  EXPECT_FALSE(fs::exists(In("no")));
}

}  // namespace
