#pragma once
// Write_Bank_Files: the product's bank files from the built buffers into the project's bin folder.
// All or nothing: every file is first written in full to a temporary file beside its target, and
// only when all of them were written are they renamed over the targets; on a failure the
// temporary files are removed, the bin folder keeps its earlier files, and the outcome says which
// file failed and why. Files of an earlier build that the product does not write stay untouched.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/image/param_image.h"
#include "core/message.h"

namespace gs::image {

struct WrittenFile {
  std::string name;
  std::size_t size = 0;
};

struct WriteOutcome {
  bool ok = false;
  std::vector<WrittenFile> files;  // the files written, in the product's order (when ok)
  Message error;                   // which file failed and why (when not ok)
};

// `bin_dir` is Project_Dir + "bin"; it is created when missing.
WriteOutcome Write_Bank_Files(const ParameterImage& image, int device_type, const std::filesystem::path& bin_dir);

}  // namespace gs::image
