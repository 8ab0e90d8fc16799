/*
 * Decides where a run keeps its folders and prepares them. folder_inputs_of_this_program gathers
 * the executable's folder, the --exe-dir option, XDG_DATA_HOME and the home folder.
 * choose_program_folders turns those into a ProgramFolders: the option first, then the installed
 * layout, then the executable's own folder. prepare_program_folders then creates the owner-only
 * data folder of an installed run and seeds its LANGUAGE folder from the packaged one without
 * overwriting anything. Errors come back as text, since the filesystem calls take error codes
 * rather than throw.
 */
#include "core/project/folders.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace gs::project {

namespace {

// The name of the program's folders under share/ and under the user's data folder.
constexpr const char* kFolderName = "gatesmith";

// share/gatesmith beside the executable's bin folder, when the executable is installed.
std::optional<fs::path> installed_share_dir(const fs::path& executable_dir) {
  // Only a folder named exactly "bin" counts, and its parent must hold share/gatesmith as a
  // folder.
  if (executable_dir.filename() != "bin") return std::nullopt;
  const fs::path share = executable_dir.parent_path() / "share" / kFolderName;
  std::error_code ec;
  if (!fs::is_directory(share, ec)) return std::nullopt;
  return share;
}

std::string environment(const char* name) {
  // An unset variable gives the empty string, so unset and empty look the same to callers.
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string home_of_this_user() {
  std::string home = environment("HOME");
#if defined(_WIN32)
  if (home.empty()) home = environment("USERPROFILE");
#else
  // With HOME unset or empty, the user's password-database entry gives the home folder; any
  // failure of the lookup leaves home empty.
  if (home.empty()) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
#endif
  return home;
}

// Creates `dir` and its missing parents, each readable only by the user (a data folder holds the
// user's projects and settings).
bool create_private_folders(const fs::path& dir, std::error_code& ec) {
  std::vector<fs::path> missing;
  // Walks up from dir while each path is missing, collecting them; the p == parent test stops at a
  // root, and an error from fs::exists also ends the walk.
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  // Creates from the outermost missing folder inward, each set to owner-only access. A failed
  // permissions call is not reported: ec is cleared, and success means only that dir is a folder
  // at the end.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) && ec) return false;
    fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  ec.clear();
  return fs::is_directory(dir, ec);
}

}  // namespace

std::optional<ProgramFolders> choose_program_folders(const FolderInputs& inputs, std::string& error) {
  // --exe-dir wins outright and carries no packaged languages, so the run counts as not installed.
  if (!inputs.exe_dir_option.empty()) return ProgramFolders{inputs.exe_dir_option, {}};
  const auto share = installed_share_dir(inputs.executable_dir);
  if (!share) return ProgramFolders{inputs.executable_dir, {}};

  // A relative XDG_DATA_HOME is not valid and is ignored, as the base-directory rules ask.
  fs::path data_home(inputs.xdg_data_home);
  if (data_home.empty() || !data_home.is_absolute()) {
    if (inputs.home.empty()) {
      error =
          "cannot tell where to keep the projects and settings: neither XDG_DATA_HOME nor HOME is set "
          "(give the folder with --exe-dir)";
      return std::nullopt;
    }
    // E.g. HOME=/home/u with no usable XDG_DATA_HOME gives /home/u/.local/share/gatesmith.
    data_home = fs::path(inputs.home) / ".local" / "share";
  }
  return ProgramFolders{data_home / kFolderName, *share / "LANGUAGE"};
}

FolderInputs folder_inputs_of_this_program(const char* argv0, fs::path exe_dir_option) {
  FolderInputs inputs;
  inputs.executable_dir = executable_dir(argv0);
  inputs.exe_dir_option = std::move(exe_dir_option);
  inputs.xdg_data_home = environment("XDG_DATA_HOME");
  inputs.home = home_of_this_user();
  return inputs;
}

std::string prepare_program_folders(const ProgramFolders& folders) {
  // Runs that are not installed rely on start_up to create their folders.
  if (!folders.installed()) return {};
  const fs::path language_dir = folders.exe_dir / "LANGUAGE";
  std::error_code ec;
  if (!create_private_folders(folders.exe_dir, ec))
    return "cannot create " + folders.exe_dir.string() + (ec ? ": " + ec.message() : "");
  // An existing LANGUAGE folder makes create_directory return false with no error, which is
  // accepted.
  if (!fs::create_directory(language_dir, ec) && ec)
    return "cannot create " + language_dir.string() + ": " + ec.message();

  std::string problems;
  // A directory error ends the loop and is reported after it; per-file errors are collected and
  // the loop goes on. Only regular files are copied, so subfolders are skipped.
  for (fs::directory_iterator it(folders.packaged_language_dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec)) continue;
    const fs::path target = language_dir / it->path().filename();
    // Any entry of that name, even a dangling link, is the user's and stays as it is.
    if (fs::symlink_status(target, file_ec).type() != fs::file_type::not_found) continue;
    if (!fs::copy_file(it->path(), target, fs::copy_options::skip_existing, file_ec) && file_ec)
      problems += (problems.empty() ? "" : "; ") + ("cannot copy " + it->path().string() + ": " + file_ec.message());
  }
  if (ec) problems += (problems.empty() ? "" : "; ") + folders.packaged_language_dir.string() + ": " + ec.message();
  return problems;
}

fs::path executable_dir(const char* argv0) {
#if defined(_WIN32)
  wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
  // A return equal to the buffer size means the path was cut short, so it is not used.
  if (n > 0 && n < 32768) return fs::path(std::wstring(buffer, n)).parent_path();
#else
  std::error_code ec;
  const auto self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
#endif
  std::error_code ec2;
  // Last resort: argv[0] made absolute against the current folder, or "." when argv0 is null,
  // whose parent is the current folder itself.
  return fs::absolute(fs::path(argv0 ? argv0 : "."), ec2).parent_path();
}

}  // namespace gs::project
