#include "core/image/bank_writer.h"

#include <cerrno>
#include <cstdio>

#include "core/image/families.h"
#include "core/util/files.h"

namespace gs::image {

namespace {

// Writes `bytes` to a new file; empty on success, else the reason. The banks are derived from the
// project and rebuilt by every build before they are handed to the updater, so they are not forced
// to the disk (that costs more than the whole build); a write error, a full disk among them, is
// still seen here, before any bank is replaced.
std::string write_whole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return util::system_error_text(errno);
  int err = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) err = errno ? errno : EIO;
  if (!err && std::fflush(f) != 0) err = errno ? errno : EIO;
  if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
  return err ? util::system_error_text(err) : std::string();
}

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

  struct Pending {
    std::filesystem::path temp, target;
  };
  std::vector<Pending> pending;
  // A failed build leaves the folder as it found it: the temporary files go, and so does a bin
  // folder this build created (only while it is empty: remove() leaves a folder with files).
  auto discard = [&pending, &bin_dir, created_bin] {
    for (const auto& p : pending) {
      std::error_code ignore;
      std::filesystem::remove(p.temp, ignore);
    }
    std::error_code ignore;
    if (created_bin) std::filesystem::remove(bin_dir, ignore);
  };

  WriteOutcome out;
  for (const auto& file : files) {
    const auto target = bin_dir / std::string(file.name);
    const auto& buffer = image.buffer(file.buffer);
    const auto bytes = file.fixed_length ? buffer.first(file.fixed_length) : buffer.bytes();
    // A folder (or anything but a file) in the target's place would make its rename fail after
    // others were renamed already: refuse before anything is replaced.
    if (std::filesystem::exists(target, ec) && !std::filesystem::is_regular_file(target, ec)) {
      discard();
      return failure(std::string(file.name) + " cannot be written in " + bin_dir.string() +
                     ": something other than a file has that name." + kept);
    }
    Pending p{util::temporary_sibling(target), target};
    const std::string reason = write_whole(p.temp, bytes);
    pending.push_back(p);
    if (!reason.empty()) {
      discard();
      return failure(std::string(file.name) + " cannot be written in " + bin_dir.string() + ": " + reason + "." + kept);
    }
    out.files.push_back({std::string(file.name), bytes.size()});
  }

  for (std::size_t i = 0; i < pending.size(); ++i) {
    std::filesystem::rename(pending[i].temp, pending[i].target, ec);
    if (ec) {
      std::string done;
      for (std::size_t j = 0; j < i; ++j) done += (j ? ", " : "") + out.files[j].name;
      const std::string reason = ec.message();
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
      discard();
      return failure(out.files[i].name + " cannot be replaced in " + bin_dir.string() + ": " + reason + "." +
                     (done.empty() ? kept : " Already replaced: " + done + "; build again before updating."));
    }
  }
  out.ok = true;
  return out;
}

}  // namespace gs::image
