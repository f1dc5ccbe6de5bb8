// One serial device, opened raw with termios. Reads never wait (O_NONBLOCK): bytes
// are drained from the device into a bounded user-space buffer (from the event loop's
// descriptor watch and at every read), so that nothing is lost while the program is
// busy or a modal box is open. There is no thread.
//
// The watch wakes the program for every byte (VMIN 1, VTIME 0), unless the port's
// owner reads it on a rhythm (SetReadEveryMs; the logger port, read by the 5 ms tick):
// VMIN is then two reads' worth of input at the port's speed (ten milliseconds for the
// tick), 1 to 64 bytes: above 64 Linux hands a non-blocking read only 64 bytes at a time.
// Linux reports a tty readable to poll only once VMIN bytes wait, while a non-blocking
// read still takes whatever is there. The reads take what has come, and each that finds
// input rests the watch until two reads' time goes by without input (PortWatcher::Rest):
// Linux wakes every poll on a tty for each byte it takes in, VMIN or not. A silent line
// wakes nothing, and its watch stays. The watch drains the port when the reads fall
// behind. A hang-up wakes the watch whatever VMIN (POLLHUP), and a hung-up device reads
// 0 or EIO, which the reads see while it rests.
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
// it no longer is. qtview installs one; without one, ports are drained at every read.
// Unwatch may come from inside a Drain that the watch itself started (a hang-up).
class PortWatcher {
 public:
  virtual ~PortWatcher() = default;
  virtual void Watch(int fd, SerialPort* port) = 0;
  virtual void Unwatch(int fd) = 0;
  // The owner just read input from the port, as it does every so often
  // (SetReadEveryMs): the watch may leave the descriptor out of the event loop's poll
  // while such reads come, and must take it back when `ms` went by without one (at the
  // watch's next look). A watched tty wakes a poll for every byte it takes in, VMIN or
  // not, even when poll then finds too little to report.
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
  // How often the owner reads the port, in milliseconds (0: on no rhythm); taken by
  // the next Open. It decides VMIN (above).
  void SetReadEveryMs(int ms) { readEveryMs_ = ms; }
  bool IsOpen() const { return open_; }
  const std::string& Device() const { return device_; }

  // Moves what the device holds into the user-space buffer, until a read comes back
  // short (the device is empty) or a full buffer's worth came. Called by the watcher
  // and by Read. A hang-up or EIO stops the watch, closes the descriptor and is
  // reported with ReportPortError; the port still counts as open (it reads as no
  // data) until Close.
  void Drain();
  // Takes up to `room` buffered bytes (after a drain); never waits. Bytes that came
  // before a hang-up are still handed out.
  size_t Read(uint8_t* out, size_t room);
  // Drops everything buffered and queued; returns how many bytes were dropped.
  size_t Discard();
  // Writes all bytes unless that takes longer than their wire time plus a margin;
  // the rest is then dropped. Returns the bytes written. A vanished port takes nothing.
  size_t Write(const uint8_t* data, size_t count);

  size_t Buffered() const { return count_; }
  // Bytes dropped because the buffer was full, since the last Open.
  uint64_t OverrunBytes() const { return overrun_; }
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
  void DrainDevice(bool checkHangUp);
  // Room to read into at the ring's tail; nullptr when the buffer is at its limit.
  uint8_t* TailRoom(size_t* room);
  void Grow();
  void Link();
  void Unlink();

  bool open_ = false;
  int fd_ = -1;
  bool exclusive_ = false;  // TIOCEXCL set by us
  bool watched_ = false;    // the installed watcher was told to watch fd_
  std::string device_;
  LineFormat format_;
  int readEveryMs_ = 0;

  // Ring buffer: count_ unread bytes from start_; grows up to kBufferLimit.
  std::unique_ptr<uint8_t[]> ring_;
  size_t cap_ = 0;
  size_t start_ = 0;
  size_t count_ = 0;
  uint64_t overrun_ = 0;

  // Ports holding a descriptor, so that a new watcher can take them over.
  SerialPort* prev_ = nullptr;
  SerialPort* next_ = nullptr;
  bool linked_ = false;
};

}  // namespace platform
