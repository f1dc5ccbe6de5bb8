// A simulated HX-3 logger on the far side of a real pty: what end-to-end tests and
// people without a logger talk to. It plays only the logger's side of the link: it
// sends a status record every second (and, when asked, a stream of data packets), takes the host's
// command packets and answers the few it knows, and can misbehave on request (noise, bad checksums,
// split packets, silence, a hang-up).
//
// Single-threaded core: Service() does all pending work at once and never waits, so a
// test can drive it between the host's timer ticks with a clock that moves only when
// the test moves it. RunInThread() is there for tests that would rather not.
//
// In an end-to-end test: give it the clock the program uses, point the program's COM
// port at SlavePath() (or at SimOptions::link), and call Service() after every step
// of the clock; read Received() and Commands() to see what the host sent. New
// behaviour goes in as a handler per command code (SetHandler) that answers through
// SendPacket(), which queues behind what is already waiting.
//
// The link's speed: bytes leave no faster than the simulator's own baud allows (ten
// bits a byte, timed by its clock). When the speed the host set on its side of the pty
// differs, the host gets garbage in place of every byte (never a byte 01..08, so never
// a packet) and the host's own bytes are not understood. A pty carries no parity or
// character size (Linux even forces CS8 and clears PARENB on it, so a host that reads
// its settings back sees 8N1): a simulator at 9600 answers a host at 9600 7E1 as well
// as one at 9600 8N1. The host's speed is read with tcgetattr on the slave; on Linux
// the two ends of a pty share the slave's settings, so the speed the host sets is
// the speed we see.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "sim/CommandParser.h"
#include "sim/OutQueue.h"
#include "sim/SimData.h"
#include "sim/SimEncoder.h"
#include "sim/SimFactory.h"
#include "support/Pty.h"

namespace sim {

// Command codes the simulator acts on by default.
inline constexpr uint8_t kCmdStop = 0xA1;
inline constexpr uint8_t kCmdBeginSample = 0xA2;
inline constexpr uint8_t kCmdSetClock = 0xAE;
inline constexpr uint8_t kCmdGetSetup = 0xAC;

// Logger states it moves between.
inline constexpr int16_t kStateSampling = 6;
inline constexpr int16_t kStateStandby = 9;

// What the logger is: the fields of its status record, its setup and its clock.
struct LoggerModel {
  // An HX-3 in standby with firmware 7.09, no run, empty memory, set up for real time
  // with an ASCII instrument on port 1 and its host port at 9600 8N1.
  LoggerModel();

  // status.loggerClock is not used: each record gets the running clock when it is made.
  StatusFields status;
  // What it answers to the get-setup command; a setup record from the host replaces it.
  SetupFields setup;
  // Logger clock minus local wall-clock seconds of the clock given to the simulator.
  int64_t driftSeconds = 0;
  // What SendReply() reports.
  int16_t badFlashCount = 0;
  // Its factory settings: what get-hardware and get-calibration answer.
  HardwareFields hardware;
  CalibrationFields calibration;
};

struct SimOptions {
  int baud = 9600;
  int statusIntervalMs = 1000;  // 0 sends no status records
  // A live stream from the start: a data packet of `dataBytes` bytes every
  // `dataIntervalMs` (0: none) for each of `dataUnits` (empty: the logger ID).
  int dataIntervalMs = 0;
  int dataBytes = 40;
  std::vector<uint8_t> dataUnits;
  std::string link;  // when set, made a symlink to the pty slave
  // A setup record from the host moves the link to the speed it names for the host port.
  bool followSetup = false;
};

class SimLogger {
 public:
  using Handler = std::function<void(const ReceivedCommand&)>;
  // Given a whole record with a good checksum, its type in bytes[0].
  using RecordHandler = std::function<void(const std::vector<uint8_t>&)>;

  // Opens a pty pair and holds its slave. `clock` must outlive the simulator. The
  // model's setup names the simulator's own speed, 8N1, as its host port.
  explicit SimLogger(platform::Clock& clock, SimOptions options = {});
  ~SimLogger();
  SimLogger(const SimLogger&) = delete;
  SimLogger& operator=(const SimLogger&) = delete;

  // Reads the host's bytes, handles its commands, queues what is due and writes what
  // the pacing allows. Never waits.
  void Service();
  // The descriptor to poll for the host's bytes (-1 while hung up).
  int PollFd() const;
  // Calls Service() on a thread of its own, polling at most `pollMs` between calls.
  void RunInThread(int pollMs = 1);
  void Stop();

  // The slave's path; a new one after ComeBack().
  std::string SlavePath() const;
  int Baud() const;
  // The link's speed from now on (a setup naming another host-port speed, --follow-setup).
  void SetBaud(int baud);
  bool FollowsSetup() const { return followSetup_; }
  // The speed the host set on its end of the pty; 0 when unknown or hung up.
  int HostBaud() const;
  void SetStatusIntervalMs(int ms);

  LoggerModel Model() const;
  void SetModel(const LoggerModel& model);
  void Update(const std::function<void(LoggerModel&)>& change);
  void SetState(int16_t state);
  void SetDriftSeconds(int64_t drift);
  void SetFirmware(unsigned major, unsigned minor);  // keeps the build date
  // The logger's clock now: local wall-clock seconds plus drift.
  int64_t LoggerClock() const;

  // Queues a packet (its checksum already in place); the faults apply to it.
  void SendPacket(std::vector<uint8_t> packet);
  void SendReply(int16_t badFlashCount);
  void SendReply() { SendReply(Model().badFlashCount); }
  // Queues a status record now, out of the regular rhythm.
  void SendStatusNow();

  // What the simulator does on a command code; replaces the previous handler (an
  // empty function removes it). Handlers run inside Service() and may call any method.
  void SetHandler(uint8_t code, Handler handler);
  // The handler of a code, empty when none: for a feature that adds to what it does.
  Handler HandlerFor(uint8_t code) const;
  // Runs at every Service(), after the host's commands are handled and before what
  // is due is queued, hung up or not: behaviour that goes on over time (a wake-up, a
  // restart) looks at the clock here. Steps run in the order they were added.
  void AddServiceStep(std::function<void()> step);
  // Told of every command received, before its handler runs.
  void SetCommandObserver(Handler observer);
  // What the simulator does with a record of a type the host sends whole (setup 1,
  // calibration 6, hardware 7, test port 10); replaces the previous handler (an empty function
  // removes it).
  void SetRecordHandler(uint8_t type, RecordHandler handler);

  // Every byte the host sent, as read, and the commands parsed from them.
  std::vector<uint8_t> Received() const;
  void ClearReceived();
  std::vector<ReceivedCommand> Commands() const;
  void ClearCommands();
  // The whole records with a good checksum, and the stop texts, the host sent.
  std::vector<std::vector<uint8_t>> Records() const;
  void ClearRecords();
  std::vector<std::string> StopTexts() const;

  void SetFaults(const Faults& faults);
  Faults GetFaults() const;
  // Closes the master: the host sees the device vanish. Queued bytes are lost.
  void HangUp();
  // A new pty pair, the link re-pointed at it, the slave held again.
  void ComeBack();
  bool IsHungUp() const;

  // The data stream from now on, in place of the one running (first records at once).
  void StartData(const DataStream& stream, const DataFaults& faults = {});
  void StopData();
  // Every data record sent since the start (or the last ClearDataLog).
  std::vector<SentRecord> DataLog() const;
  void ClearDataLog();

  SimStats Stats() const;
  size_t QueuedBytes() const;

 private:
  int64_t NowUs() const;
  int64_t LoggerClockAt(int64_t utcMs) const;
  void ReadHost(bool speedMatches);
  void RunServiceSteps();
  void QueueDueStatus(int64_t nowMs);
  void QueueDueData(int64_t nowMs);
  void QueuePacket(std::vector<uint8_t> packet, int64_t readyUs, bool isStatus);
  void InstallDefaultHandlers();
  void TakeHostItem(const HostItem& item);

  platform::Clock& clock_;
  int baud_;
  const bool followSetup_;
  mutable std::recursive_mutex mu_;
  testsupport::Pty pty_;
  bool hungUp_ = false;

  LoggerModel model_;
  Faults faults_;
  int statusIntervalMs_;
  int64_t nextStatusMs_;
  SimData data_;

  CommandParser parser_;
  std::map<uint8_t, Handler> handlers_;
  std::map<uint8_t, RecordHandler> recordHandlers_;
  Handler observer_;
  std::vector<std::function<void()>> steps_;
  std::vector<uint8_t> received_;
  std::vector<ReceivedCommand> commands_;
  std::vector<std::vector<uint8_t>> records_;
  std::vector<std::string> stopTexts_;

  OutQueue out_;
  SimStats stats_;

  std::thread thread_;
  std::atomic<bool> stopThread_{false};
};

}  // namespace sim
