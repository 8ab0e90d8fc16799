#include "core/util/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#define GS_GETPID _getpid
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define GS_GETPID getpid
#endif

namespace gs::util {

namespace fs = std::filesystem;

namespace {

std::string limit_text(std::uintmax_t limit) {
  if (limit % (std::uintmax_t{1} << 20) == 0) return std::to_string(limit >> 20) + " MiB";
  return std::to_string(limit) + " bytes";
}

FileRead not_read(FileRead::Status status, std::string reason) {
  FileRead r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

FileRead too_large(std::uintmax_t limit) {
  return not_read(FileRead::Status::TooLarge, "it is larger than " + limit_text(limit) + ", the most a file may hold");
}

FileRead not_a_file() { return not_read(FileRead::Status::NotAFile, "it is not a regular file"); }

#if !defined(_WIN32)
// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes all of `content` to `fd`; 0 on success, else errno.
int write_all(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}
#endif

// A temporary name beside `file`: ".NAME.tmp<PID>-<n>", n drawn afresh for every name. Names
// planted in advance, or left behind by a writer that died, are then met only by chance and
// skipped; counting up from one start, a run of them could use up every attempt.
fs::path temporary_name(const fs::path& file) {
  thread_local std::mt19937 draw{std::random_device{}()};
  return file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(GS_GETPID()) + "-" +
                               std::to_string(draw() & 0xFFFFFu));
}

// Writes `content` in place into an existing non-regular file (a FIFO, a device): opened for
// writing only, never created, truncated or replaced.
std::string write_in_place(const fs::path& path, std::string_view content) {
#if !defined(_WIN32)
  Fd f;
  do f.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  while (f.fd < 0 && errno == EINTR);
  if (f.fd < 0) return system_error_text(errno);
  if (const int err = write_all(f.fd, content)) return system_error_text(err);
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return system_error_text(errno);
  return {};
#else
  std::FILE* f = _wfopen(path.c_str(), L"r+b");
  if (!f) return system_error_text(errno);
  const bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  const int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) return system_error_text(errno);
  return ok ? std::string() : system_error_text(err ? err : EIO);
#endif
}

}  // namespace

#if !defined(_WIN32)
// One open, one size query and as few reads as the size allows: project files are read on every
// build, and a stream's seeks and buffer cost more than the reading. The file is opened without
// waiting (a FIFO would otherwise wait for a writer) and read only when it is a regular file.
FileRead read_regular_file(const fs::path& path, std::uintmax_t limit) {
  Fd f;
  do f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (f.fd < 0 && errno == EINTR);
  if (f.fd < 0) {
    if (errno == ENOENT) return not_read(FileRead::Status::Missing, "it does not exist");
    if (errno == ENXIO) return not_a_file();  // a socket, or a FIFO without a writer on some systems
    return not_read(FileRead::Status::Unreadable, system_error_text(errno));
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return not_read(FileRead::Status::Unreadable, system_error_text(errno));
  if (!S_ISREG(st.st_mode)) return not_a_file();
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return too_large(limit);

  FileRead r;
  std::string& content = r.content;
  content.resize(static_cast<std::size_t>(st.st_size));
  std::size_t filled = 0;
  char more[4096];
  for (;;) {
    // Past the size (a file that grew while it was read, or one whose size reads as 0 such as many
    // files under /proc), the rest is read piece by piece to its end or to the limit.
    const bool past_size = filled == content.size();
    const ssize_t n = past_size ? ::read(f.fd, more, sizeof more)
                                : ::read(f.fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return not_read(FileRead::Status::Unreadable, system_error_text(errno));
    if (n == 0) break;
    if (filled + static_cast<std::size_t>(n) > limit) return too_large(limit);
    if (past_size) content.append(more, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  content.resize(filled);  // a file that shrank while it was read
  r.status = FileRead::Status::Ok;
  return r;
}
#else
FileRead read_regular_file(const fs::path& path, std::uintmax_t limit) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return not_read(FileRead::Status::Missing, "it does not exist");
  if (!fs::is_regular_file(status)) return not_a_file();
  const auto size = fs::file_size(path, ec);
  if (!ec && size > limit) return too_large(limit);
  std::FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return not_read(FileRead::Status::Unreadable, system_error_text(errno));
  FileRead r;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (r.content.size() + n > limit) {
      std::fclose(f);
      return too_large(limit);
    }
    r.content.append(buf, n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return not_read(FileRead::Status::Unreadable, "the file cannot be read");
  r.status = FileRead::Status::Ok;
  return r;
}
#endif

std::optional<std::string> read_file(const fs::path& path) {
  auto r = read_regular_file(path);
  if (!r.ok()) return std::nullopt;
  return std::move(r.content);
}

std::string system_error_text(int error_number) { return std::generic_category().message(error_number); }

OutputTarget output_target(const fs::path& path) {
  OutputTarget target;
  target.file = path;
  std::error_code ec;
  const auto status = fs::status(path, ec);  // symbolic links followed
  if (fs::is_regular_file(status)) {
    // A link to a file: the file is replaced and the link stays.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
      target.file = fs::canonical(path, ec);
      if (ec) target.error = ec.message();
    }
    return target;
  }
  if (fs::is_directory(status)) {
    target.error = "it is a folder";
    return target;
  }
  if (fs::exists(status)) {
    target.kind = OutputTarget::Kind::InPlace;
    return target;
  }
  if (status.type() != fs::file_type::not_found) {
    target.error = ec ? ec.message() : "it cannot be used";
    return target;
  }
  // Nothing there, or a link to nothing: the file is created where the links lead.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target.file, ec)); ++hops) {
    const auto next = fs::read_symlink(target.file, ec);
    if (ec) break;
    target.file = next.is_absolute() ? next : target.file.parent_path() / next;
  }
  return target;
}

PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept
    : temp_(std::move(other.temp_)), target_(std::move(other.target_)) {
  other.temp_.clear();
}

PendingReplacement& PendingReplacement::operator=(PendingReplacement&& other) noexcept {
  if (this != &other) {
    discard();
    temp_ = std::move(other.temp_);
    target_ = std::move(other.target_);
    other.temp_.clear();
  }
  return *this;
}

void PendingReplacement::discard() {
  if (temp_.empty()) return;
  std::error_code ignore;
  fs::remove(temp_, ignore);
  temp_.clear();
}

std::string PendingReplacement::write(const fs::path& file, std::string_view content, bool sync) {
  discard();
  target_ = file;
  // Created exclusively and never through a link: a name that exists (planted or left behind) is
  // not opened but skipped for another one. Permissions are those of any new file (0666 less the
  // umask).
  fs::path temp;
  int err = EEXIST;
#if !defined(_WIN32)
  Fd f;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    temp = temporary_name(file);
    f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    err = f.fd < 0 ? errno : 0;
    if (err == EINTR) err = EEXIST;  // try again under another name
  }
  if (err) return system_error_text(err);
  temp_ = temp;
  err = write_all(f.fd, content);
  if (!err && sync && ::fsync(f.fd) != 0) err = errno;
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
#else
  int fd = -1;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    temp = temporary_name(file);
    fd = _wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    err = fd < 0 ? errno : 0;
  }
  if (err) return system_error_text(err);
  temp_ = temp;
  std::size_t done = 0;
  while (!err && done < content.size()) {
    const int n = _write(fd, content.data() + done,
                         static_cast<unsigned>(std::min<std::size_t>(content.size() - done, 1u << 30)));
    if (n <= 0)
      err = n < 0 ? errno : EIO;
    else
      done += static_cast<std::size_t>(n);
  }
  if (!err && sync && _commit(fd) != 0) err = errno;
  if (_close(fd) != 0 && !err) err = errno;
#endif
  if (err) {
    discard();
    return system_error_text(err);
  }
  return {};
}

std::string PendingReplacement::commit() {
  if (temp_.empty()) return "nothing was written";
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) {
    discard();
    return ec.message();
  }
  temp_.clear();
  return {};
}

std::string write_file_atomic(const fs::path& path, std::string_view content) {
  const auto target = output_target(path);
  if (!target.error.empty()) return target.error;
  if (target.kind == OutputTarget::Kind::InPlace) return write_in_place(target.file, content);
  PendingReplacement replacement;
  if (auto error = replacement.write(target.file, content, true); !error.empty()) return error;
  return replacement.commit();
}

std::optional<fs::path> output_overwrites_input(const fs::path& output, std::span<const fs::path> inputs) {
  for (const auto& input : inputs) {
    std::error_code ec;
    if (!input.empty() && fs::equivalent(output, input, ec) && !ec) return input;
  }
  return std::nullopt;
}

}  // namespace gs::util
