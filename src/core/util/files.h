#pragma once
// File helpers: whole-file reads and atomic replacement of a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gs::util {

// Reads the whole file; nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Replaces `path` with `content` atomically: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target. On any failure the old
// file is left as it was, the temporary file is removed, and the reason is returned.
// Returns an empty string on success.
std::string write_file_atomic(const std::filesystem::path& path, std::string_view content);

// A temporary name beside `path` that no other writer uses at the same moment.
std::filesystem::path temporary_sibling(const std::filesystem::path& path);

// Text of the last system error (errno), for messages.
std::string system_error_text(int error_number);

}  // namespace gs::util
