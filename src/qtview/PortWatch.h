// Drains each open serial port as its bytes arrive: one read notifier per descriptor
// on the main thread, so the watch runs in every event loop, a modal box's included.
// The notifier watches an epoll set that holds the descriptor (PollerFor).
#pragma once

#include <chrono>
#include <map>
#include <vector>

#include "platform/SerialPort.h"

class QSocketNotifier;
class QTimer;

namespace qtview {

class PortWatch : public platform::PortWatcher {
 public:
  PortWatch() = default;
  ~PortWatch() override;
  PortWatch(const PortWatch&) = delete;
  PortWatch& operator=(const PortWatch&) = delete;

  void Watch(int fd, platform::SerialPort* port) override;
  // The notifier goes at once: one left on a hung-up descriptor fires without end.
  void Unwatch(int fd) override;
  // Leaves the descriptor out of the loop's poll until `ms` went by without a further
  // Rest: the port is read on a rhythm, and a watched tty would wake the loop's poll in
  // the kernel for every byte it takes in. A Rest while resting only notes its time; a
  // look every 50 ms (or `ms`, when longer) brings the watch back, so it is back between
  // `ms` and 50 ms more after the last one. Restarting a timer at every read of the 5 ms
  // tick cost as much as the read, and a look every tick a wake-up of its own.
  void Rest(int fd, int ms) override;
  bool Watching(int fd) const { return watched_.count(fd) != 0; }
  // Watched, but left out of the loop's poll for now.
  bool Resting(int fd) const;
  int Count() const { return static_cast<int>(watched_.size()); }

 private:
  struct Watched {
    QSocketNotifier* notifier = nullptr;
    platform::SerialPort* port = nullptr;
    int poller = -1;  // the epoll set the notifier watches in the descriptor's place
  };
  std::map<int, Watched> watched_;
  // One per notifier that rested: the look's timer (running while it rests), the time
  // of the last Rest and its `ms`.
  struct RestLook {
    QTimer* timer = nullptr;
    std::chrono::steady_clock::time_point last;
    int ms = 0;
  };
  std::map<int, RestLook> rests_;
  // Notifiers whose drain is running: one unwatched from inside its own drain (a
  // hang-up) is disabled at once and deleted when Qt is done with it.
  std::vector<QSocketNotifier*> draining_;
};

}  // namespace qtview
