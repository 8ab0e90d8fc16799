/*
 * Replaces a group of files by first keeping the current bytes of each target in memory, then
 * writing the targets one by one with write_file_atomic. At the first failed write, the files
 * written before it are put back from what was kept, and a message is returned. Nothing is written
 * unless every existing file could be read first.
 */
#include "core/util/file_set.h"

#include <optional>

#include "core/util/files.h"

namespace gs::util {

std::string replace_files_together(const std::vector<FileReplacement>& files) {
  // The bytes each file holds now, to put back; nothing for a file that does not exist.
  std::vector<std::optional<std::string>> former;
  former.reserve(files.size());
  for (const auto& file : files) {
    std::error_code ec;
    // exists returns false when the check itself fails, so such a file is treated as absent and
    // would be removed on rollback.
    if (!std::filesystem::exists(file.path, ec)) {
      former.emplace_back();
      continue;
    }
    auto bytes = read_file(file.path);
    // A file that exists but cannot be read could not be put back: touch nothing.
    if (!bytes) return "The file " + file.path.string() + " cannot be read, so it is not replaced.";
    former.push_back(std::move(bytes));
  }

  // Files after index i are never touched and files[i] was not replaced, so only indices 0 to i-1
  // need putting back.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto error = write_file_atomic(files[i].path, files[i].content);
    if (error.empty()) continue;
    std::string message = "The file " + files[i].path.string() + " cannot be written: " + error;
    std::string not_restored;
    for (std::size_t j = 0; j < i; ++j) {
      std::error_code ec;
      const bool restored = former[j] ? write_file_atomic(files[j].path, *former[j]).empty()
                                      : std::filesystem::remove(files[j].path, ec) && !ec;
      if (!restored) not_restored += (not_restored.empty() ? "" : ", ") + files[j].path.string();
    }
    if (!not_restored.empty()) message += ". These files could not be put back as they were: " + not_restored;
    return message;
  }
  return {};
}

std::string replace_table_and_partner(const std::filesystem::path& table_file, const std::string& table,
                                      const std::filesystem::path& partner_file,
                                      const std::optional<std::string>& partner) {
  std::vector<FileReplacement> files;
  // With a partner, the partner is written first, so a failed table write restores it. Without a
  // partner, only the table is written.
  if (partner) files.push_back({partner_file, *partner});
  files.push_back({table_file, table});
  return replace_files_together(files);
}

}  // namespace gs::util
