#pragma once
// Replacing several files as one: after the call either every file holds its new content or every
// file is as it was. Used where files pair up row by row (a CAN frame file and its frame info).
#include <filesystem>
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

}  // namespace gs::util
