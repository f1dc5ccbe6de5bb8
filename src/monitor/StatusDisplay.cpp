/*
 * Puts the logger's decoded status record on the main form and keeps what later ticks and other
 * parts of the program need in StatusDisplay. ShowLoggerStatus decodes the stored record, applies
 * the port layout, stores the meter type and state, then fills the identity, run, clock, state,
 * voltage, memory, analog and port displays, and finally clears StatusReceived. The logger clock
 * check is built from the host offset in force before UpdateHostClock runs and from the host time
 * after it. The run/stop label and the bad flash panel are redrawn only when their value changes
 * from the one last applied.
 */
#include "monitor/StatusDisplay.h"

#include <cstdlib>
#include <ctime>

#include "forms/Forms.h"
#include "link/Commands.h"
#include "link/HostClock.h"
#include "link/PortSlots.h"
#include "link/ReceiveStep.h"
#include "monitor/ClockCheck.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace monitor {

StatusDisplayState StatusDisplay;

void SetBadFlashCount(int32_t count) {
  StatusDisplay.BadFlashCount = count;
}

// Codes missing from the switch, such as 1, 11 or 12, fall to the default case: 12 gives "Invalid
// Status 0c".
std::string LoggerStateText(int16_t state) {
  switch (state) {
    case 0:
      return "OFF";
    case 2:
      return "Delay";
    case 3:
      return "Pre-Flush";
    case 4:
      return "Warmup";
    case 5:
      return "Flush";
    case 6:
      return "Sampling";
    case 7:
      return "Clear Memory";
    case 8:
      return "Sleeping";
    case 9:
      return "Standby";
    case 10:
      return "Upload";
    case 13:
      return "Low Voltage";
    case 14:
      return "8 volt Limit";
    case 16:
      return "Manual Switch";
    case 17:
      return "Low Power";
    case 27:
      return "Zero Volt Cutoff";
    case 30:
      return "End of Run";
    default:
      // The code as a 32-bit value in hexadecimal: -1 prints as ffffffff.
      return platform::Format("Invalid Status %02x",
                              static_cast<unsigned>(static_cast<int32_t>(state)));
  }
}

void ResetStatusDisplay() {
  StatusDisplay = {};
}

}  // namespace monitor

namespace forms {

namespace {

// Millivolts to volts with one decimal in a field four wide: 3700 gives " 3.7 V".
std::string Volts(int16_t millivolts) {
  return platform::Format("%4.1f V", millivolts * 0.001);
}

// Bit 0 is printed first, and a space follows bit 3. Bits 5 (binary 101) give "Power: 1010 0000".
// Only the low eight bits are shown.
std::string PowerText(int16_t bits) {
  std::string text = "Power: ";
  for (int bit = 0; bit < 8; ++bit) {
    if (bit == 4) text += ' ';
    text += (bits >> bit) & 1 ? '1' : '0';
  }
  return text;
}

struct MeterTexts {
  const char* clearMemory;
  const char* getDirectory;
  const char* shortName;
};

// Meter types 1..3 index the table. Any other type gives nullptr, so the caller leaves the
// captions and the short name as they were.
const MeterTexts* MeterTextsFor(int16_t meterType) {
  static const MeterTexts kTexts[] = {
      {"Clear QM2+ Memory", "Get QM2+ Directory", "QM2+"},
      {"Clear HX-3 Memory", "Get HX-3 Directory", "HX-3"},
      {"Clear Vestro Memory", "Get Vestro Directory", "Vestro"},
  };
  if (meterType < 1 || meterType > 3) return nullptr;
  return &kTexts[meterType - 1];
}

// 3725 seconds gives hours 1, minutes 2, seconds 5, shown as " 1:02:05". 125 seconds has no hours
// and is shown as " 2:05".
std::string TimeLeftText(uint32_t t) {
  const unsigned long hours = t / 3600, minutes = (t % 3600) / 60, seconds = t % 60;
  if (hours > 0)
    return platform::Format("%2ld:%02ld:%02ld", static_cast<long>(hours),
                            static_cast<long>(minutes), static_cast<long>(seconds));
  return platform::Format("%2ld:%02ld", static_cast<long>(minutes), static_cast<long>(seconds));
}

// Whole kilobytes, truncated: 1536 bytes gives "1 K".
std::string KiloText(int64_t bytes) {
  return platform::Format("%ld K", static_cast<long>(bytes / 1024));
}

// The logger's identity: its ID in the logger ID dialog, its firmware, its meter's texts.
void ShowLoggerIdentity(TForm1& f, const monitor::StatusRecord& s) {
  if (MuxIDForm) {
    MuxIDForm->LBCurrentMuxID->SetCaption(platform::Format("Current Logger ID:  %3d", s.loggerId));
    // A logger ID outside 1..254 opens the logger ID dialog again on every status that carries it.
    if (s.loggerId < 1 || s.loggerId > 254) MuxIDForm->Show();
  }

  const uint32_t firmware = s.firmwareVersionWord;
  // The top 4 bits are the major number and the next 8 bits the minor number. For example,
  // 0x61000000 gives major 6 and minor 16, so 616 is below 700 and the warning shows "6.16".
  const unsigned major = firmware >> 28, minor = (firmware >> 20) & 0xFF;
  if (major * 100 + minor < 700 && monitor::StatusDisplay.FirmwareWarned == 0) {
    // The flag is set even when Form2 does not exist, so the warning is tried at most once until
    // ResetStatusDisplay.
    monitor::StatusDisplay.FirmwareWarned = 1;
    if (Form2) {
      Form2->Label1->SetCaption(platform::Format(
          "This Host Program is incompatible with Firmware Version %4.2f", major + minor / 100.0));
      Form2->Show();
    }
  }

  // This reads LoggerMeterType, which ShowLoggerStatus sets from this same record just before the
  // call.
  if (const MeterTexts* m = MeterTextsFor(monitor::StatusDisplay.LoggerMeterType)) {
    f.BTClearMemory->SetCaption(m->clearMemory);
    f.BTGetDirectory->SetCaption(m->getDirectory);
    monitor::StatusDisplay.LoggerShortName = m->shortName;
  }
}

void ShowRunTexts(TForm1& f, const monitor::StatusRecord& s) {
  // A negative run number leaves the caption bare. Run 7 shows "Run Number:  007".
  f.LBRunNumber->SetCaption(s.runNumber < 0 ? std::string("Run Number:")
                                            : platform::Format("Run Number:  %03d", s.runNumber));
  int64_t runSize = 0;  // ten 32-bit sizes can overflow 32 bits
  // Sizes 1..10 are added and entry 0 is left out. Entry 9 is also shown separately as the analog
  // file size.
  for (int k = 1; k <= 10; ++k) runSize += s.fileSizes[k];
  f.LBRunSize->SetCaption(
      platform::Format("Run File Size:  %ld K", static_cast<long>(runSize / 1024)));
  f.LBPower->SetCaption(PowerText(s.powerBits));
}

// The logger's clock in the status group and the sleep dialog, and its drift.
void ShowLoggerClock(TForm1& f, const monitor::ClockCheck& clock) {
  f.LBDandT->SetColor(toolkit::Color::clBtnFace);
  std::tm shown{};
  // The logger's UTC seconds are broken down in the C library's local zone. The sleep dialog's
  // time and date change only when this succeeds.
  if (platform::LocalTime(clock.LoggerUtcSeconds, &shown)) {
    char text[64], time[16], date[16];
    std::strftime(text, sizeof text, "%m/%d/%y   %H:%M:%S", &shown);
    std::strftime(time, sizeof time, "%H:%M:%S", &shown);
    std::strftime(date, sizeof date, "%m/%d/%y", &shown);
    f.LBDandT->SetCaption(text);
    if (SleepForm) {
      SleepForm->SleepTime->SetCaption(time);
      SleepForm->SleepDate->SetCaption(date);
    }
  } else {
    // A clock the C library cannot break down.
    f.LBDandT->SetCaption("?\?/?\?/??   ?\?:?\?:??");
  }

  // The drift label is hidden unless the clock check asks for it, and its text is rebuilt only
  // while it is shown.
  f.LBDrift->SetVisible(clock.ShowDrift);
  if (clock.ShowDrift) f.LBDrift->SetCaption(monitor::DriftText(clock));
}

void ShowStateVoltsAndMemory(TForm1& f, const monitor::StatusRecord& s) {
  f.LBOperation->SetColor(toolkit::Color::clBtnFace);
  f.LBOperation->SetCaption(monitor::LoggerStateText(monitor::StatusDisplay.CurrentLoggerState));
  f.LBTimeLeft->SetCaption(TimeLeftText(s.timeLeft));
  f.LBCurrentV->SetCaption(Volts(s.voltageNow));
  f.LBStartV->SetCaption(Volts(s.voltageRunStart));
  f.LBEndV->SetCaption(Volts(s.voltageRunEnd));
  f.LBFreeDisk->SetCaption(KiloText(s.freeMemory));
  f.LBTotalDisk->SetCaption(KiloText(s.totalMemory));
}

}  // namespace

// value() throws std::bad_optional_access if the stored bytes are not exactly 132 long.
void TForm1::ShowLoggerStatus() {
  // The store is always one whole record.
  const monitor::StatusRecord s = monitor::DecodeStatusRecord(kvlink::Receive.LoggerStatus).value();

  LoggerStatusGB->SetColor(toolkit::Color::clBtnFace);
  LoggerStatusGB->SetHeight(280);
  LBDandT->SetVisible(true);
  kvlink::HostClock.LoggerClockFreshness = 2;

  // The layout runs before the meter type is stored, so it takes the record's meter type as an
  // argument rather than from StatusDisplay.
  ApplyStatusPortLayout(s.meterType, s.serialPortMask, s.analogMask, s.pumpMask, s.powerBits);
  ShowRunStopSwitch(s.runStopSwitchState);
  monitor::StatusDisplay.LoggerMeterType = s.meterType;
  // This is stored before ShowStateVoltsAndMemory, which reads CurrentLoggerState for the
  // operation caption.
  monitor::StatusDisplay.CurrentLoggerState = s.loggerState;
  ShowLoggerIdentity(*this, s);
  ShowRunTexts(*this, s);

  // The logger's clock is read back with the offset that the last host clock update
  // left, and compared with the host clock after this tick's update.
  monitor::ClockCheckInput in;
  in.LoggerLocalSeconds = s.loggerClock;
  in.HostUtcOffset = kvlink::HostClock.HostUtcOffset;
  UpdateHostClock();
  in.HostUtcSeconds = kvlink::HostClock.HostUtcSeconds;
  in.UpdateNowAsked = MenuUpdateTimeNow->Checked();
  in.AutoUpdateOn = MenuAutoTimeUpdate->Checked();
  const monitor::ClockCheck clock = monitor::CheckLoggerClock(in);
  // "Update time now" is a one-shot request: it is unchecked as soon as the set-clock command is
  // sent, so the next status does not send it again.
  if (clock.SetLoggerClock) {
    MenuUpdateTimeNow->SetChecked(false);
    // The PC's local wall-clock seconds, as refreshed above; the wire takes 32 bits.
    kvlink::SendCommandWithArgs(
        kvlink::kLoggerSlot, kvlink::CmdSetClock, 0,
        static_cast<int32_t>(static_cast<uint32_t>(kvlink::HostClock.HostLocalSeconds)));
  }
  ShowLoggerClock(*this, clock);

  ShowStateVoltsAndMemory(*this, s);
  ShowAnalogValues(s.analogInputs, s.fileSizes[9]);
  ShowPortRates(s.portRate, s.fileSizes);

  // The flag is cleared only after every display has been filled from this record.
  kvlink::Receive.StatusReceived = 0;
}

// The label is redrawn only when the code changes, and ShownRunStopState starts at -1 so the first
// status always applies. Code 0 hides the label. Any positive code shows it, with 3 and codes
// above 4 reading "Error". A negative code sets the error text but leaves visibility as it was.
void TForm1::ShowRunStopSwitch(int16_t code) {
  if (code == monitor::StatusDisplay.ShownRunStopState) return;
  monitor::StatusDisplay.ShownRunStopState = code;
  if (code > 0) LBRunStop->SetVisible(true);
  switch (code) {
    case 0:
      LBRunStop->SetVisible(false);
      break;
    case 1:
      LBRunStop->SetCaption("Run/Stop Switch: STOP");
      break;
    case 2:
      LBRunStop->SetCaption("Run/Stop Switch: RUN");
      break;
    case 4:
      LBRunStop->SetCaption("Run/Stop Switch: Disabled");
      break;
    default:
      LBRunStop->SetCaption("Run/Stop Switch:  Error");
      break;
  }
}

// ShownBadFlashCount starts at -2, so the first call applies even a count of 0. FormResize re-lays
// out the form because the panel's visibility may have changed.
void TForm1::ShowFlashPanel() {
  if (monitor::StatusDisplay.BadFlashCount == monitor::StatusDisplay.ShownBadFlashCount) return;
  FlashPanel->SetVisible(monitor::StatusDisplay.BadFlashCount != 0);
  FormResize(nullptr);
  monitor::StatusDisplay.ShownBadFlashCount = monitor::StatusDisplay.BadFlashCount;
}

void TForm1::MenuAutoTimeUpdateClick(Control*) {
  MenuAutoTimeUpdate->SetChecked(!MenuAutoTimeUpdate->Checked());
}

void TForm1::MenuUpdateTimeNowClick(Control*) {
  MenuUpdateTimeNow->SetChecked(true);
}

// The menu item and both time source controls toggle together, so they always match.
void TForm1::MooredTimeUpdatesClick(Control*) {
  const bool show = !MenuMooredTimeUpdate->Checked();
  MenuMooredTimeUpdate->SetChecked(show);
  TimeSourceLB->SetVisible(show);
  TimeSourceCB->SetVisible(show);
}

}  // namespace forms
