// A pseudo-terminal pair for tests and the simulated logger: the program opens the
// slave side by its path (or a symlink to it), the test or simulator holds the master.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class Pty {
 public:
  Pty();  // opens a master; throws std::runtime_error on failure
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  // Makes `link` a symlink to the slave (replacing an old link); removed on destruction.
  void LinkAs(const std::string& link);

  // Keeps a descriptor of the slave open on our side, so that the master does not
  // read EIO while the program has the slave closed. Idempotent.
  void HoldSlave();
  void ReleaseSlave();

  // Writes all bytes to the master (what the program will read).
  void Write(const void* data, size_t count);
  void Write(const std::vector<uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  // Reads what the program wrote, without waiting.
  std::vector<uint8_t> ReadAvailable();
  // Reads until `count` bytes came or `timeoutMs` passed.
  std::vector<uint8_t> ReadFor(size_t count, int timeoutMs);

  // The speed the program set on the slave, in baud (0 when it cannot be read).
  int SlaveBaud() const;

  // Closes the master: the program sees a hang-up. Reopen() makes a new pair and
  // re-points the link, so that the device "comes back".
  void HangUp();
  void Reopen();

 private:
  void OpenMaster();

  int master_ = -1;
  int heldSlave_ = -1;
  std::string slavePath_;
  std::string link_;
};

// Converts a termios speed constant to baud; 0 for an unknown one.
int SpeedToBaud(unsigned speed);
// The termios speed constant of a baud rate; 0 (B0) for an unknown one.
unsigned BaudToSpeed(int baud);

}  // namespace testsupport
