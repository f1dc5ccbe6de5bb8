// The calibration (.alg) and hardware (.hdw) image files: each holds one record, byte
// for byte as on the wire, and nothing else. A save writes what the page shows; a load
// shows the file and leaves the page not current, sending nothing.
#include <string>
#include <vector>

#include "config/CalibrationRecord.h"
#include "config/FactorySettings.h"
#include "config/HardwareRecord.h"
#include "forms/Forms.h"
#include "link/Packets.h"
#include "link/ReceiveStep.h"
#include "link/Warning.h"
#include "platform/Format.h"
#include "platform/TextFile.h"

namespace forms {

namespace {

constexpr char kCalibrationFilter[] = "Analog Calibration (*.alg)|*.alg|All Files (*.*)|*.*";
constexpr char kHardwareFilter[] = "Hardware Configuration (*.hdw)|*.hdw|All Files (*.*)|*.*";

void SetUpDialog(toolkit::FileDialog& dialog, const std::string& title,
                 const std::string& defaultExt, const std::string& filter) {
  dialog.Title = title;
  // "*.alg": the dialogs take the extension without its pattern.
  dialog.DefaultExt = defaultExt.substr(defaultExt.find_first_not_of("*."));
  dialog.Filter = filter;
}

// Asks before saving a page that may not match the logger; true to go on.
bool ConfirmUnsureSave(const std::string& what) {
  toolkit::Beep(toolkit::BeepKind::Exclamation);
  return toolkit::MessageBox("The " + what + " shown on the Host Program may not match the " +
                                 what + " in the Data Logger.\n\nDo you still want to save the " +
                                 "displayed " + what + "?",
                             "**** Warning ****", toolkit::Buttons::OKCancel,
                             toolkit::Icon::Exclamation) == toolkit::Answer::OK;
}

// A record is what its own marker (the type byte twice) and checksum say it is: a
// file of another kind, of blank flash or with a byte changed is not taken.
bool IsWholeRecord(std::span<const char> bytes, uint8_t packetType) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  return bytes.size() >= 4 && p[0] == packetType && p[1] == packetType &&
         kvlink::PacketChecksumOk(p, bytes.size());
}

const char* FileKind(uint8_t packetType) {
  return packetType == kvlink::kHardwarePacket ? "a Hardware Configuration file"
                                               : "an Analog Calibration file";
}

}  // namespace

void TForm1::SaveBinaryBlock(const std::string& title, const std::string& defaultExt,
                             std::vector<uint8_t> record, const std::string& filter) {
  SetUpDialog(*SaveGenericDlg, title, defaultExt, filter);
  if (!SaveGenericDlg->Execute()) return;
  const std::string path = SaveGenericDlg->FileName;
  std::string error;
  if (!platform::WriteFileAtomic(path, std::string(record.begin(), record.end()), &error))
    kvlink::ShowWarning("File Error", "The file " + path + " could not be saved: " + error);
}

int16_t TForm1::LoadBinaryBlock(const std::string& title, const std::string& defaultExt,
                                std::span<uint8_t> record, const std::string& filter,
                                uint8_t packetType) {
  SetUpDialog(*OpenGenericDlg, title, defaultExt, filter);
  if (!OpenGenericDlg->Execute()) return 0;
  std::string scratch, error;
  platform::OpenRefusal why;
  if (!platform::ReadFileHead(OpenGenericDlg->FileName, record.size(), &scratch, &error, &why)) {
    // A FIFO or a device chosen here would never give its bytes: refused, and said so.
    if (why == platform::OpenRefusal::NotRegular) kvlink::ShowWarning("File Not Loaded", error);
    return 0;
  }
  // Read no further than the record, so a shorter read is a shorter file.
  if (scratch.size() < record.size()) {
    kvlink::ShowWarning("File Error",
                        platform::Format("The file %s is too short for %s: it holds %s of the "
                                         "record's %zu. Nothing was loaded.",
                                         OpenGenericDlg->FileName.c_str(), FileKind(packetType),
                                         platform::CountOf(scratch.size(), "byte", "bytes").c_str(),
                                         record.size()));
    return 0;
  }
  if (!IsWholeRecord(scratch, packetType)) {
    kvlink::ShowWarning("File Error", "The file " + OpenGenericDlg->FileName + " is not " +
                                          FileKind(packetType) +
                                          ": its record's marker or checksum is wrong. Nothing "
                                          "was loaded.");
    return 0;
  }
  std::copy(scratch.begin(), scratch.end(), record.begin());
  return 1;
}

void TForm1::BTSaveAnalogFileClick(Control* sender) {
  if (config::FactorySettings.CalibrationCurrent == 0 && !ConfirmUnsureSave("Analog Calibration"))
    return;
  BuildAnalogCalPacket(sender);
  const auto& built = kvlink::Receive.CalibrationPacketBuffer;
  SaveBinaryBlock("Save Analog Calibration File", "*.alg",
                  std::vector<uint8_t>(built.begin(), built.end()), kCalibrationFilter);
}

void TForm1::BTLoadAnalogFileClick(Control* sender) {
  if (!LoadBinaryBlock("Load Analog Calibration File", "*.alg",
                       kvlink::Receive.CalibrationPacketBuffer, kCalibrationFilter,
                       kvlink::kCalibrationPacket))
    return;
  ShowReceivedAnalogCal();
  AnalogSetupChange(sender);
}

void TForm1::BTSaveHardwareFileClick(Control* sender) {
  if (config::FactorySettings.HardwareCurrent == 0 && !ConfirmUnsureSave("Hardware Configuration"))
    return;
  BuildHardwarePacket(sender);
  const auto& built = kvlink::Receive.HardwarePacketBuffer;
  SaveBinaryBlock("Save Hardware Configuration File", "*.hdw",
                  std::vector<uint8_t>(built.begin(), built.end()), kHardwareFilter);
}

void TForm1::BTLoadHardwareFileClick(Control* sender) {
  if (!LoadBinaryBlock("Load Hardare Configuration File", "*.hdw",
                       kvlink::Receive.HardwarePacketBuffer, kHardwareFilter,
                       kvlink::kHardwarePacket))
    return;
  StoreReceivedHardwareSetup();
  ShowReceivedHardwareSetup();
  HardwareSetupChange(sender);
}

}  // namespace forms
