// One serial device, opened raw with termios. Reads never wait (O_NONBLOCK): bytes
// are drained from the device into a bounded user-space buffer (from the event loop's
// descriptor watch and at reads), so that nothing is lost while the program is busy or
// a modal box is open. There is no thread.
//
// The device wakes its watch at the first byte (VMIN 1, VTIME 0) and at a hang-up.
// While the watch listens, its drains take in everything, and a read asks the device
// nothing: a silent line costs the 5 ms tick no system call. A port that its owner reads
// on a rhythm (SetReadEveryMs; the logger port, read by the 5 ms tick) needs no watch
// while input comes: the first input, from the watch or a read, rests the watch
// (PortWatcher::Rest), the reads then drain the device themselves, and the watch comes
// back once two reads' time went by without input. Linux wakes every poll on a tty for
// each byte it takes in, so a watch left listening under a live stream would cost a
// wake-up of the event loop a byte. A hung-up device reads 0 or EIO, which the reads
// see while the watch rests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class Parity { None, Even };

struct LineFormat {
  int baud = 9600;   // 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200
  int dataBits = 8;  // 7 or 8
  Parity parity = Parity::None;
  int stopBits = 1;  // 1 or 2
};

// Bits one byte takes on the wire: start bit, data bits, parity bit, stop bits.
int BitsPerByte(const LineFormat& format);

// The device of COM port n: $KVHOST_COM<n> when set and not empty, else /dev/ttyS<n-1>.
std::string DeviceForCom(int comNumber);

// Writes "kvhost: DEVICE: REASON" as one line to standard error, as serial programs
// report a device they could not open or lost.
void ReportPortError(const std::string& deviceAndReason);

class SerialPort;

// The event loop's side: told when a descriptor is to be watched for input and when
// it no longer is. While it watches a descriptor it calls the port's Drain whenever the
// descriptor is readable (or hung up), in every event loop; a read of the port then
// takes only what those drains took in. qtview installs one; without one, ports are
// drained at every read.
// Unwatch may come from inside a Drain that the watch itself started (a hang-up).
class PortWatcher {
 public:
  virtual ~PortWatcher() = default;
  virtual void Watch(int fd, SerialPort* port) = 0;
  virtual void Unwatch(int fd) = 0;
  // The owner just read input from the port, as it does every so often
  // (SetReadEveryMs): the watch may leave the descriptor out of the event loop's poll
  // while such reads come, and must take it back when `ms` went by without one (at the
  // watch's next look), telling the port so (SerialPort::WatchBack). A watched tty
  // wakes a poll for every byte it takes in. Until WatchBack the port's reads drain the
  // device themselves.
  virtual void Rest(int /*fd*/, int /*ms*/) {}
};
// Installs the watcher (nullptr: none). Ports already open are moved over: the old
// watcher is told to unwatch them and the new one to watch them.
void SetPortWatcher(PortWatcher* watcher);

class SerialPort {
 public:
  // Bytes held between drains before further input is counted as overrun and dropped.
  static constexpr size_t kBufferLimit = 4u << 20;

  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens O_RDWR|O_NOCTTY|O_NONBLOCK|O_CLOEXEC, takes it exclusively (flock, and
  // TIOCEXCL where the device is a real serial port), applies the format raw with
  // no flow control. On any failure the device is closed again, `error` says why
  // ("DEVICE: REASON", the system's reason where the system gave one), and false is
  // returned. An open port is closed first.
  bool Open(const std::string& device, const LineFormat& format, std::string* error = nullptr);
  // False when closing the descriptor reported an error; the port is closed anyway.
  bool Close();
  // How often the owner reads the port, in milliseconds (0: on no rhythm). A port read
  // on a rhythm rests its watch while input comes, for two reads' time (above).
  void SetReadEveryMs(int ms) { readEveryMs_ = ms; }
  bool IsOpen() const { return open_; }
  const std::string& Device() const { return device_; }

  // Moves what the device holds into the user-space buffer, until a read comes back
  // short (the device is empty) or a full buffer's worth came. Called by the watcher
  // whenever the descriptor is readable, and by Read while the watch rests or there is
  // none. A hang-up or EIO stops the watch, closes the descriptor and is
  // reported with ReportPortError; the port still counts as open (it reads as no
  // data) until Close.
  void Drain();
  // The watcher took the descriptor back into its poll after a Rest.
  void WatchBack();
  // Takes up to `room` buffered bytes (after a drain, unless the watch listens: it has
  // drained already); never waits. Bytes that came
  // before a hang-up are still handed out.
  size_t Read(uint8_t* out, size_t room);
  // Drops everything buffered and queued; returns how many bytes were dropped.
  size_t Discard();
  // Writes all bytes unless that takes longer than their wire time plus a margin;
  // the rest is then dropped. Returns the bytes written. A vanished port takes nothing.
  size_t Write(const uint8_t* data, size_t count);
  // Writes what the device's queue takes at once and never waits; the rest is dropped.
  // For a port that is fed more than its line may carry, where a wait would hold the
  // whole program. Returns the bytes written. A vanished port takes nothing.
  size_t WriteWithoutWaiting(const uint8_t* data, size_t count);

  size_t Buffered() const { return count_; }
  // Bytes dropped because the buffer was full, since the last Open.
  uint64_t OverrunBytes() const { return overrun_; }
  // Bytes a write dropped because the device took no more, since the last Open.
  uint64_t DroppedWriteBytes() const { return droppedWrites_; }
  // How many times the port was opened: tells one opening from the next.
  uint64_t Openings() const { return openings_; }
  bool Vanished() const { return open_ && fd_ < 0; }
  int Fd() const { return fd_; }
  const LineFormat& Format() const { return format_; }

 private:
  friend void SetPortWatcher(PortWatcher* watcher);

  bool Configure(std::string* error);
  // Stops the watch, clears TIOCEXCL and closes the descriptor; false when close failed.
  bool DropDescriptor();
  // The device went away while open: reported, and the descriptor dropped.
  void Vanish(const std::string& reason);
  // Returns the bytes taken in (kept or counted as overrun).
  size_t DrainDevice(bool checkHangUp);
  // The writes' loop: while the device is full it waits up to the bytes' wire time and
  // a margin, or not at all when `wait` is false. What is left over is counted as
  // dropped.
  size_t WriteUntil(const uint8_t* data, size_t count, bool wait);
  // A port read on a rhythm took input: its watch may leave the poll (PortWatcher::Rest).
  void RestWatch();
  // Room to read into at the ring's tail; nullptr when the buffer is at its limit.
  uint8_t* TailRoom(size_t* room);
  void Grow();
  void Link();
  void Unlink();

  bool open_ = false;
  int fd_ = -1;
  bool exclusive_ = false;  // TIOCEXCL set by us
  bool watched_ = false;    // the installed watcher was told to watch fd_
  // The watch is in the event loop's poll: every byte the device takes in wakes it, and
  // its drain moves the byte into the buffer.
  bool listening_ = false;
  std::string device_;
  LineFormat format_;
  int readEveryMs_ = 0;

  // Ring buffer: count_ unread bytes from start_; grows up to kBufferLimit.
  std::unique_ptr<uint8_t[]> ring_;
  size_t cap_ = 0;
  size_t start_ = 0;
  size_t count_ = 0;
  uint64_t overrun_ = 0;
  uint64_t droppedWrites_ = 0;
  uint64_t openings_ = 0;

  // Ports holding a descriptor, so that a new watcher can take them over.
  SerialPort* prev_ = nullptr;
  SerialPort* next_ = nullptr;
  bool linked_ = false;
};

}  // namespace platform
