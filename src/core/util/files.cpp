#include "core/util/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#define GS_GETPID _getpid
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define GS_GETPID getpid
#endif

namespace gs::util {

#if !defined(_WIN32)
// One open, one size query and as few reads as the size allows: project files are read on every
// build, and a stream's seeks and buffer cost more than the reading.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string content;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) content.resize(static_cast<std::size_t>(st.st_size));
  std::size_t filled = 0;
  char more[4096];
  for (;;) {
    // Past the size (a file that grew while it was read, or one without a size such as a pipe),
    // the rest is read piece by piece to its end.
    const bool past_size = filled == content.size();
    const ssize_t n = past_size ? ::read(fd, more, sizeof more) : ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (past_size) content.append(more, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  content.resize(filled);  // a file that shrank while it was read
  return content;
}
#else
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the whole file when its size is known (project files reach some 100 KB); a stream
  // without a size is read to its end.
  std::string content;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0 && in) {
    content.resize(static_cast<std::size_t>(size));
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (!in.eof()) content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    in.clear();
    in.seekg(0, std::ios::beg);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) return std::nullopt;
  return content;
}
#endif

std::filesystem::path temporary_sibling(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  auto name = path.filename().string();
  name = "." + name + ".tmp" + std::to_string(GS_GETPID()) + "-" + std::to_string(counter++);
  return path.parent_path() / name;
}

std::string system_error_text(int error_number) {
  return std::generic_category().message(error_number);
}

std::string write_file_atomic(const std::filesystem::path& path, std::string_view content) {
  const auto tmp = temporary_sibling(path);
  std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
  if (!f) return system_error_text(errno);
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  int err = ok ? 0 : errno;
  if (ok && std::fflush(f) != 0) {
    ok = false;
    err = errno;
  }
#if !defined(_WIN32)
  if (ok && ::fsync(fileno(f)) != 0) {
    ok = false;
    err = errno;
  }
#endif
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return system_error_text(err ? err : EIO);
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignore;
    std::filesystem::remove(tmp, ignore);
    return ec.message();
  }
  return {};
}

}  // namespace gs::util
