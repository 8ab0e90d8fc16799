#pragma once
// File helpers: bounded whole-file reads of project and settings files, and the one way every
// writer puts a file in place (atomic replacement of a regular file, in-place writing of anything
// else).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gs::util {

// The most a project, settings or language file may hold: far above any real project (the largest
// tables stay below a few MB), low enough that a file linked to a device never fills the memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

struct FileRead {
  enum class Status {
    Ok,
    Missing,     // nothing of that name (a link to nothing included)
    NotAFile,    // a folder, a FIFO, a device: never opened for reading, so never waited on
    TooLarge,    // more than the limit
    Unreadable,  // the system refused (permissions, I/O error)
  };
  Status status = Status::Missing;
  std::string content;  // when Ok
  std::string reason;   // why it was not read, for messages ("it is not a regular file", ...)

  bool ok() const { return status == Status::Ok; }
};

// Reads a regular file (symlinks followed) of at most `limit` bytes.
FileRead read_regular_file(const std::filesystem::path& path, std::uintmax_t limit = kMaxFileBytes);

// The same, for callers that only tell "read" from "not read".
std::optional<std::string> read_file(const std::filesystem::path& path);

// Writes `content` to `path` the way every output of the program is written:
// - a regular file, or nothing yet, is replaced atomically: the bytes go to a temporary file
//   created exclusively in the same folder, are flushed to disk, and the temporary file is renamed
//   over the target; on any failure the old file stays as it was and no temporary file is left;
// - a symbolic link is followed: the file it points to is written by these rules, the link stays;
// - anything else that exists (a FIFO, a device such as /dev/null, a terminal) is opened and
//   written in place, never replaced; a folder is refused.
// Returns an empty string on success, else the reason.
std::string write_file_atomic(const std::filesystem::path& path, std::string_view content);

// Where an output named `path` goes.
struct OutputTarget {
  enum class Kind {
    Replace,  // a regular file or a new one: replaced atomically
    InPlace,  // an existing non-regular file (FIFO, device): opened and written as it is
  };
  Kind kind = Kind::Replace;
  std::filesystem::path file;  // the file itself, symbolic links followed (Replace), or `path` (InPlace)
  std::string error;           // why nothing can be written there (a folder, a path the system refuses)
};
OutputTarget output_target(const std::filesystem::path& path);

// A temporary file beside a target, renamed over it by commit() or removed when dropped. For
// writers that replace several files together: write every one, then commit every one.
class PendingReplacement {
 public:
  PendingReplacement() = default;
  PendingReplacement(const PendingReplacement&) = delete;
  PendingReplacement& operator=(const PendingReplacement&) = delete;
  PendingReplacement(PendingReplacement&& other) noexcept;
  PendingReplacement& operator=(PendingReplacement&& other) noexcept;
  ~PendingReplacement() { discard(); }

  // Creates the temporary file exclusively beside `file` (another name when one is taken: a name
  // planted by someone else, a link among them, is never opened) and writes `content`. With
  // `sync` the bytes are forced to the disk. Empty on success, else the reason (nothing is left).
  std::string write(const std::filesystem::path& file, std::string_view content, bool sync);
  // Renames the temporary file over the target. Empty on success, else the reason.
  std::string commit();
  // Removes the temporary file, if any.
  void discard();

 private:
  std::filesystem::path temp_, target_;
};

// The input among `inputs` that `output` names (the same file, by any path), if any: a command
// never overwrites what it reads.
std::optional<std::filesystem::path> output_overwrites_input(const std::filesystem::path& output,
                                                             std::span<const std::filesystem::path> inputs);

// Text of the last system error (errno), for messages.
std::string system_error_text(int error_number);

}  // namespace gs::util
