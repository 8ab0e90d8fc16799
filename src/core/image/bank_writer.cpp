#include "core/image/bank_writer.h"

#include "core/image/families.h"
#include "core/util/files.h"

namespace gs::image {

namespace {

WriteOutcome failure(const std::string& text) {
  WriteOutcome out;
  out.error = Message{-1, text, MessageKind::Error};
  return out;
}

}  // namespace

WriteOutcome Write_Bank_Files(const ParameterImage& image, int device_type, const std::filesystem::path& bin_dir) {
  const auto files = bank_files(device_type);
  if (files.empty()) return failure("DeviceType " + std::to_string(device_type) + " writes no bank file.");
  const std::string kept = " No bank file was changed.";

  std::error_code ec;
  bool created_bin = false;
  if (!std::filesystem::is_directory(bin_dir, ec)) {
    if (std::filesystem::exists(bin_dir, ec))
      return failure("The bin folder " + bin_dir.string() + " cannot be used: it is not a folder." + kept);
    std::filesystem::create_directories(bin_dir, ec);
    if (ec) return failure("The bin folder " + bin_dir.string() + " cannot be created: " + ec.message() + "." + kept);
    created_bin = true;
  }

  // The banks are derived from the project and rebuilt by every build before they are handed to
  // the updater, so they are not forced to the disk (that costs more than the whole build); a write
  // error, a full disk among them, is still seen here, before any bank is replaced.
  std::vector<util::PendingReplacement> pending;
  pending.reserve(files.size());
  // A failed build leaves the folder as it found it: the temporary files go, and so does a bin
  // folder this build created (only while it is empty: remove() leaves a folder with files).
  auto tidy_failure = [&pending, &bin_dir, created_bin](const std::string& text) {
    pending.clear();
    std::error_code ignore;
    if (created_bin) std::filesystem::remove(bin_dir, ignore);
    return failure(text);
  };
  WriteOutcome out;
  for (const auto& file : files) {
    const auto target = util::output_target(bin_dir / std::string(file.name));
    const auto& buffer = image.buffer(file.buffer);
    const auto bytes = file.fixed_length ? buffer.first(file.fixed_length) : buffer.bytes();
    // Anything but a file (or a link to one) in the target's place is refused before anything is
    // replaced: a folder would make its rename fail after others were renamed already, and a
    // device or FIFO written in place could not be taken back.
    if (!target.error.empty() || target.kind != util::OutputTarget::Kind::Replace)
      return failure(std::string(file.name) + " cannot be written in " + bin_dir.string() +
                     ": something other than a file has that name." + kept);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string reason = pending.emplace_back().write(target.file, text, false);
    if (!reason.empty())
      return tidy_failure(std::string(file.name) + " cannot be written in " + bin_dir.string() + ": " + reason + "." +
                          kept);
    out.files.push_back({std::string(file.name), bytes.size()});
  }

  for (std::size_t i = 0; i < pending.size(); ++i) {
    const std::string reason = pending[i].commit();
    if (!reason.empty()) {
      std::string done;
      for (std::size_t j = 0; j < i; ++j) done += (j ? ", " : "") + out.files[j].name;
      return tidy_failure(out.files[i].name + " cannot be replaced in " + bin_dir.string() + ": " + reason + "." +
                          (done.empty() ? kept : " Already replaced: " + done + "; build again before updating."));
    }
  }
  out.ok = true;
  return out;
}

}  // namespace gs::image
