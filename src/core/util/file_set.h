#pragma once
// Replacing several files as one: after the call either every file holds its new content or every
// file is as it was. Used where files pair up row by row (a CAN frame file and its frame info).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gs::util {

struct FileReplacement {
  std::filesystem::path path;
  std::string content;
};

// Writes the files in order, each replaced atomically (write_file_atomic). When one cannot be
// written, the files already replaced get their former bytes back (a file that did not exist is
// removed again) and the reason is returned, naming the file; when even that fails, the message
// names the files left changed. Empty on success.
std::string replace_files_together(const std::vector<FileReplacement>& files);

// A table file and the file that pairs with its rows by position, together: the partner first
// (only when it has new content), then the table.
std::string replace_table_and_partner(const std::filesystem::path& table_file, const std::string& table,
                                      const std::filesystem::path& partner_file,
                                      const std::optional<std::string>& partner);

}  // namespace gs::util
