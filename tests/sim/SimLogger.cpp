/*
 * Implements the simulated logger: a model of its status and setup, a pty link, and a Service()
 * pass that reads the host's bytes, parses them into commands, records and stop texts, dispatches
 * them to handlers, runs the service steps, then queues due status and data packets and writes
 * what the pacing allows. Every public method takes one recursive mutex, so a handler or step
 * running inside Service() can call back into public methods on the same thread, and the
 * RunInThread() thread can share the object with the test. All outgoing packets pass through
 * QueuePacket(), which drops and counts them while silent or hung up.
 */
#include "sim/SimLogger.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "sim/SimCommands.h"
#include "sim/SimSetup.h"

namespace sim {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Bytes read from the host in one Service() at most, so that it always returns.
constexpr size_t kMaxReadPerService = 1u << 20;

// Rounds towards negative infinity for a positive b, where C++ division truncates towards zero:
// FloorDiv(-1500, 1000) is -(1500 + 999) / 1000 = -2, while -1500 / 1000 is -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The time of the latest record due by `nowMs` in a rhythm of `intervalMs` whose next
// record is due at `*nextMs`, moving `*nextMs` on; -1 when none is due. After a long
// pause only the latest is made: a logger does not send a backlog of old records.
int64_t TakeDue(int64_t nowMs, int intervalMs, int64_t* nextMs) {
  // With interval 1000, next 5000 and now 7300: missed = 2, due = 7000 and next becomes 8000, so
  // the records due at 5000 and 6000 are never made. An interval of zero or less never fires.
  if (intervalMs <= 0 || nowMs < *nextMs) return -1;
  const int64_t missed = (nowMs - *nextMs) / intervalMs;
  const int64_t dueMs = *nextMs + missed * intervalMs;
  *nextMs = dueMs + intervalMs;
  return dueMs;
}

// An empty handler removes the one in place.
template <typename Map, typename Handler>
void SetOrErase(Map& handlers, uint8_t key, Handler handler) {
  // A std::function converts to false when empty, which is what selects erase.
  if (handler)
    handlers[key] = std::move(handler);
  else
    handlers.erase(key);
}

}  // namespace

LoggerModel::LoggerModel() {
  status.state = kStateStandby;
  status.runNumber = -1;
  status.meterType = 2;  // HX-3
  status.loggerId = 1;
  status.voltageNow = 12050;
  status.voltageRunStart = 12200;
  status.voltageRunEnd = 11950;
  status.runStopSwitch = 4;  // disabled
  status.totalMemory = 1 << 30;
  status.freeMemory = 1 << 30;
  status.firmwareWord = FirmwareWord(7, 9, 6, 1, 23);

  setup.mode = 2;  // Real Time Mode
  setup.delaySeconds = 0;
  setup.preFlushSeconds = 10;
  setup.warmupSeconds = 30;
  setup.flushSeconds = 20;
  setup.sampleSeconds = 60;
  setup.intervalSeconds = 3600;
  setup.dataBits.fill(8);  // every port off (baud 0, 8N1) ...
  setup.baud[0] = 9600;    // ... but the host port
  setup.portType[1] = 3;   // ASCII
  setup.baud[1] = 9600;
  setup.cutOff.fill(105);  // 10.5 V
  setup.analogState[1] = 1;
  setup.analogRateHz = 1;
  setup.outputFormat = 1;  // Real Time Data + Status
  setup.fileFormat = 1;    // KV Archive Files
}

// nextStatusMs_ starts at the current time, so the first status record is due on the first
// Service().
SimLogger::SimLogger(platform::Clock& clock, SimOptions options)
    : clock_(clock),
      baud_(options.baud),
      followSetup_(options.followSetup),
      statusIntervalMs_(options.statusIntervalMs),
      nextStatusMs_(clock.UtcMilliseconds()),
      out_(options.baud, clock.UtcMilliseconds() * 1000) {
  pty_.HoldSlave();
  if (!options.link.empty()) pty_.LinkAs(options.link);
  // The host-port entry of the setup takes the simulator's own speed and 8N1, overriding the
  // model's defaults.
  model_.setup.baud[0] = options.baud;
  model_.setup.dataBits[0] = 8;
  model_.setup.parity[0] = 0;
  DataStream stream;
  stream.units = options.dataUnits;
  stream.intervalMs = options.dataIntervalMs;
  stream.dataBytes = options.dataBytes;
  data_.Configure(stream, {});
  data_.Start(clock.UtcMilliseconds());
  // Runs last, so the installers see a fully built object. A later SetHandler on the same code
  // replaces an earlier one.
  InstallDefaultHandlers();
}

// Joins the service thread before any member is destroyed, so the thread never runs Service() on a
// dying object.
SimLogger::~SimLogger() {
  Stop();
}

void SimLogger::InstallDefaultHandlers() {
  handlers_[kCmdSetClock] = [this](const ReceivedCommand& c) {
    const int64_t utcMs = clock_.UtcMilliseconds();
    // Drift is the host's time minus local wall seconds now; a host time of 1600000000 against a
    // local 1705316400 gives a drift of -105316400.
    model_.driftSeconds = c.arg32 - platform::LocalWallSeconds(FloorDiv(utcMs, 1000));
  };
  handlers_[kCmdBeginSample] = [this](const ReceivedCommand&) {
    model_.status.state = kStateSampling;
  };
  InstallSetupHandlers(*this);
  InstallFactoryHandlers(*this);
  InstallCommandAnswers(*this, clock_);
}

int64_t SimLogger::NowUs() const {
  return clock_.UtcMilliseconds() * 1000;
}

int64_t SimLogger::LoggerClockAt(int64_t utcMs) const {
  return platform::LocalWallSeconds(FloorDiv(utcMs, 1000)) + model_.driftSeconds;
}

// The order matters: commands are handled and steps run before anything is queued, so a state
// change shows in the record queued in the same pass.
void SimLogger::Service() {
  Lock lock(mu_);
  if (hungUp_) {
    // Unplugged, the logger keeps its rhythm: what falls due meanwhile is lost.
    RunServiceSteps();
    QueueDueStatus(clock_.UtcMilliseconds());
    return;
  }
  // A mismatch does not stop reading. The bytes are still taken and logged, and outgoing bytes are
  // garbled.
  const bool speedMatches = HostBaud() == baud_;
  ReadHost(speedMatches);
  RunServiceSteps();
  if (hungUp_) return;  // a handler or a step may have hung up
  const int64_t nowUs = NowUs();
  // What was already waiting goes first, so that it does not count as a backlog
  // that holds back the record falling due now.
  out_.WriteDue(pty_.MasterFd(), nowUs, !speedMatches, &stats_);
  QueueDueStatus(nowUs / 1000);
  QueueDueData(nowUs / 1000);
  out_.WriteDue(pty_.MasterFd(), nowUs, !speedMatches, &stats_);
}

void SimLogger::RunServiceSteps() {
  for (const auto& step : steps_) step();
}

void SimLogger::ReadHost(bool speedMatches) {
  uint8_t buf[4096];
  size_t total = 0;
  // The cap bounds one pass even if the host writes without pause.
  while (!hungUp_ && total < kMaxReadPerService) {
    const ssize_t n = ::read(pty_.MasterFd(), buf, sizeof buf);
    if (n <= 0) break;  // EAGAIN: nothing more; EIO: no one on the slave side
    total += static_cast<size_t>(n);
    received_.insert(received_.end(), buf, buf + n);
    if (!speedMatches) {
      // Bytes at the wrong speed are noise to a UART.
      parser_.Reset();
      continue;
    }
    for (const HostItem& item : parser_.Parse(std::span<const uint8_t>(buf, n))) {
      TakeHostItem(item);
      // A hang-up from a handler discards the rest of this chunk's parsed items, and the outer
      // loop then ends.
      if (hungUp_) break;
    }
  }
}

void SimLogger::TakeHostItem(const HostItem& item) {
  switch (item.kind) {
    case HostItem::Kind::kCommand: {
      const ReceivedCommand& c = item.command;
      // Recorded before the observer and handler run, so a handler sees its own command in
      // Commands().
      commands_.push_back(c);
      if (observer_) observer_(c);
      auto it = handlers_.find(c.code);
      if (it != handlers_.end() && it->second) it->second(c);
      break;
    }
    case HostItem::Kind::kRecord: {
      records_.push_back(item.bytes);
      auto it = recordHandlers_.find(item.bytes[0]);
      if (it != recordHandlers_.end() && it->second) it->second(item.bytes);
      break;
    }
    case HostItem::Kind::kStopText:
      // Either text ends sampling: on a 7E1 link it comes in place of the stop command.
      stopTexts_.emplace_back(item.bytes.begin(), item.bytes.end());
      model_.status.state = kStateStandby;
      break;
  }
}

// The rhythm moves on even when the record is then skipped, so a host that stops reading loses
// records rather than collecting a backlog.
void SimLogger::QueueDueStatus(int64_t nowMs) {
  const int64_t dueMs = TakeDue(nowMs, statusIntervalMs_, &nextStatusMs_);
  if (dueMs < 0) return;
  if (out_.StatusWaiting()) return;  // the host is not taking them; keep one in the queue
  StatusFields f = model_.status;
  // Stamped with the time it fell due, not the time it is written.
  f.loggerClock = static_cast<int32_t>(LoggerClockAt(dueMs));
  QueuePacket(EncodeStatus(f), dueMs * 1000, true);
}

void SimLogger::QueueDueData(int64_t nowMs) {
  const auto unit = static_cast<uint8_t>(model_.status.loggerId);
  auto stampAt = [this](int64_t dueMs) { return static_cast<int32_t>(LoggerClockAt(dueMs)); };
  int64_t dueMs = nowMs;
  // The call sets dueMs once before the loop, so every packet from this pass shares one ready
  // time.
  for (auto& packet : data_.TakeDue(nowMs, unit, stampAt, &dueMs))
    QueuePacket(std::move(packet), dueMs * 1000, false);
}

void SimLogger::StartData(const DataStream& stream, const DataFaults& faults) {
  Lock lock(mu_);
  data_.Configure(stream, faults);
  data_.Start(clock_.UtcMilliseconds());
}

void SimLogger::StopData() {
  Lock lock(mu_);
  data_.Stop();
}

std::vector<SentRecord> SimLogger::DataLog() const {
  Lock lock(mu_);
  return data_.Log();
}

void SimLogger::ClearDataLog() {
  Lock lock(mu_);
  data_.ClearLog();
}

// A packet that Push() refuses is counted as dropped, the same as one dropped for silence or a
// hang-up.
void SimLogger::QueuePacket(std::vector<uint8_t> packet, int64_t readyUs, bool isStatus) {
  if (faults_.silent || hungUp_ || !out_.Push(std::move(packet), readyUs, faults_, isStatus))
    ++stats_.packetsDropped;
}

int SimLogger::PollFd() const {
  Lock lock(mu_);
  return hungUp_ ? -1 : pty_.MasterFd();
}

// A second call while the thread runs does nothing. Each turn services, then waits up to pollMs
// for host bytes, or sleeps while hung up because there is no descriptor.
void SimLogger::RunInThread(int pollMs) {
  if (thread_.joinable()) return;
  stopThread_ = false;
  thread_ = std::thread([this, pollMs] {
    while (!stopThread_) {
      Service();
      const int fd = PollFd();
      if (fd >= 0) {
        struct pollfd p {
          fd, POLLIN, 0
        };
        ::poll(&p, 1, pollMs);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
      }
    }
  });
}

// Callable more than once: after the first join the thread is no longer joinable.
void SimLogger::Stop() {
  stopThread_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string SimLogger::SlavePath() const {
  Lock lock(mu_);
  return pty_.SlavePath();
}

int SimLogger::Baud() const {
  Lock lock(mu_);
  return baud_;
}

void SimLogger::SetBaud(int baud) {
  Lock lock(mu_);
  // The out queue's pacing changes together with the simulator's own speed.
  out_.SetBaud(baud);
  baud_ = baud;
}

int SimLogger::HostBaud() const {
  Lock lock(mu_);
  return hungUp_ ? 0 : pty_.SlaveBaud();
}

void SimLogger::SetStatusIntervalMs(int ms) {
  Lock lock(mu_);
  statusIntervalMs_ = ms;
  // The next record falls one interval from now, not at once. A negative interval is clamped only
  // here, and TakeDue() never fires for it.
  nextStatusMs_ = clock_.UtcMilliseconds() + std::max(ms, 0);
}

LoggerModel SimLogger::Model() const {
  Lock lock(mu_);
  return model_;
}

void SimLogger::SetModel(const LoggerModel& model) {
  Lock lock(mu_);
  model_ = model;
}

// The change runs with the mutex held, so it must not wait on the service thread.
void SimLogger::Update(const std::function<void(LoggerModel&)>& change) {
  Lock lock(mu_);
  change(model_);
}

void SimLogger::SetState(int16_t state) {
  Lock lock(mu_);
  model_.status.state = state;
}

void SimLogger::SetDriftSeconds(int64_t drift) {
  Lock lock(mu_);
  model_.driftSeconds = drift;
}

void SimLogger::SetFirmware(unsigned major, unsigned minor) {
  Lock lock(mu_);
  // Keeps the low 20 bits and replaces the rest with FirmwareWord(major, minor, 0, 0, 0).
  const uint32_t date = model_.status.firmwareWord & 0x000FFFFFu;
  model_.status.firmwareWord = FirmwareWord(major, minor, 0, 0, 0) | date;
}

int64_t SimLogger::LoggerClock() const {
  Lock lock(mu_);
  return LoggerClockAt(clock_.UtcMilliseconds());
}

void SimLogger::SendPacket(std::vector<uint8_t> packet) {
  Lock lock(mu_);
  // Ready now, but it still leaves after everything already queued.
  QueuePacket(std::move(packet), NowUs(), false);
}

void SimLogger::SendReply(int16_t badFlashCount) {
  SendPacket(EncodeReply(badFlashCount));
}

// Leaves nextStatusMs_ alone, so the regular rhythm is unchanged, and skips the StatusWaiting()
// check that QueueDueStatus() applies.
void SimLogger::SendStatusNow() {
  Lock lock(mu_);
  const int64_t nowUs = NowUs();
  StatusFields f = model_.status;
  f.loggerClock = static_cast<int32_t>(LoggerClockAt(nowUs / 1000));
  QueuePacket(EncodeStatus(f), nowUs, true);
}

void SimLogger::SetHandler(uint8_t code, Handler handler) {
  Lock lock(mu_);
  SetOrErase(handlers_, code, std::move(handler));
}

SimLogger::Handler SimLogger::HandlerFor(uint8_t code) const {
  Lock lock(mu_);
  auto it = handlers_.find(code);
  // Returns a copy, so a feature can wrap the existing handler and install the wrapper.
  return it == handlers_.end() ? Handler() : it->second;
}

void SimLogger::AddServiceStep(std::function<void()> step) {
  Lock lock(mu_);
  steps_.push_back(std::move(step));
}

void SimLogger::SetCommandObserver(Handler observer) {
  Lock lock(mu_);
  observer_ = std::move(observer);
}

void SimLogger::SetRecordHandler(uint8_t type, RecordHandler handler) {
  Lock lock(mu_);
  SetOrErase(recordHandlers_, type, std::move(handler));
}

std::vector<std::vector<uint8_t>> SimLogger::Records() const {
  Lock lock(mu_);
  return records_;
}

void SimLogger::ClearRecords() {
  Lock lock(mu_);
  records_.clear();
}

std::vector<std::string> SimLogger::StopTexts() const {
  Lock lock(mu_);
  return stopTexts_;
}

std::vector<uint8_t> SimLogger::Received() const {
  Lock lock(mu_);
  return received_;
}

void SimLogger::ClearReceived() {
  Lock lock(mu_);
  received_.clear();
}

std::vector<ReceivedCommand> SimLogger::Commands() const {
  Lock lock(mu_);
  return commands_;
}

void SimLogger::ClearCommands() {
  Lock lock(mu_);
  commands_.clear();
}

void SimLogger::SetFaults(const Faults& faults) {
  Lock lock(mu_);
  faults_ = faults;
  // Turning silence on also empties what is already queued, so nothing leaves after the call.
  if (faults_.silent) out_.Clear(NowUs());
}

Faults SimLogger::GetFaults() const {
  Lock lock(mu_);
  return faults_;
}

// A second call does nothing. Resetting the parser keeps a partial packet from joining bytes read
// after ComeBack().
void SimLogger::HangUp() {
  Lock lock(mu_);
  if (hungUp_) return;
  pty_.HangUp();
  hungUp_ = true;
  out_.Clear(NowUs());
  parser_.Reset();
}

void SimLogger::ComeBack() {
  Lock lock(mu_);
  if (!hungUp_) return;
  // A new pty pair, so the slave path changes. The queue is cleared again as of now before the
  // host reconnects.
  pty_.Reopen();
  pty_.HoldSlave();
  hungUp_ = false;
  out_.Clear(NowUs());
}

bool SimLogger::IsHungUp() const {
  Lock lock(mu_);
  return hungUp_;
}

SimStats SimLogger::Stats() const {
  Lock lock(mu_);
  return stats_;
}

size_t SimLogger::QueuedBytes() const {
  Lock lock(mu_);
  return out_.Bytes();
}

}  // namespace sim
