// Drains each open serial port as its bytes arrive: one read notifier per descriptor
// on the main thread, so the watch runs in every event loop, a modal box's included.
#pragma once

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
  // Leaves the descriptor out of the loop's poll for `ms` (a timer takes it back):
  // the port is read on a rhythm, and a watched tty would wake the loop's poll in the
  // kernel for every byte it takes in.
  void Rest(int fd, int ms) override;
  bool Watching(int fd) const { return notifiers_.count(fd) != 0; }
  // Watched, but left out of the loop's poll for now.
  bool Resting(int fd) const;
  int Count() const { return static_cast<int>(notifiers_.size()); }

 private:
  std::map<int, QSocketNotifier*> notifiers_;
  // One per resting notifier: enables it again unless another read restarts it.
  std::map<int, QTimer*> rests_;
  // Notifiers whose drain is running: one unwatched from inside its own drain (a
  // hang-up) is disabled at once and deleted when Qt is done with it.
  std::vector<QSocketNotifier*> draining_;
};

}  // namespace qtview
