/*
 * Lists serial ports by trying to open each candidate 1..256 and closing it at once. A port that
 * opens, or that refuses because it is busy or access is denied, counts as present.
 */
#include "core/util/serial_ports.h"

#include <cerrno>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gs::util {

std::vector<std::string> Com_Port_List() {
  std::vector<std::string> ports;
  for (int n = 1; n <= 256; ++n) {
#if defined(_WIN32)
    const std::string name = "\\\\.\\COM" + std::to_string(n);
    // Share mode 0 asks for exclusive use, so a port held elsewhere fails with access denied and
    // is still listed.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      ports.push_back(std::to_string(n));
    } else if (GetLastError() == ERROR_ACCESS_DENIED) {
      ports.push_back(std::to_string(n));
    }
#else
    const std::string name = "/dev/ttyS" + std::to_string(n - 1);
    // O_NONBLOCK keeps open from waiting on modem lines, and O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      ::close(fd);
      ports.push_back(std::to_string(n));
    } else if (errno == EBUSY || errno == EACCES) {
      ports.push_back(std::to_string(n));
    }
#endif
  }
  return ports;
}

}  // namespace gs::util
