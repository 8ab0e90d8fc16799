#pragma once
// Start_Program: starts a program from an argument list (never through a shell, so nothing typed
// into a field can become a command), then waits until it ends, polling its state, for at most
// a time limit. Used to hand over to the updater.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/message.h"

namespace gs::update {

using Milliseconds = std::chrono::milliseconds;

constexpr Milliseconds kUpdaterWaitLimit{150000};
constexpr Milliseconds kUpdaterPollStep{10};

struct StartOptions {
  Milliseconds limit = kUpdaterWaitLimit;  // stop waiting after this long; the program keeps running
  Milliseconds poll = kUpdaterPollStep;    // how often the program's state is checked
  bool hidden = false;                     // start without a window (Windows); ignored elsewhere
  // Working folder of the program; empty: the program's own folder.
  std::filesystem::path working_dir;
  // Called after each check while the program still runs, with the time waited so far. The desktop
  // program shows the elapsed time and runs its event loop here (its controls are disabled meanwhile).
  std::function<void(Milliseconds waited)> on_wait;
};

struct ProgramEnd {
  enum class How {
    Exited,        // the program ended by itself; `exit_status` is its status
    Killed,        // the program was ended by a signal; `exit_status` is the signal number
    StillRunning,  // the limit passed; the program goes on running on its own
    NotStarted,    // the program could not be started; `reason` is the system's reason
  };
  How how = How::NotStarted;
  int exit_status = 0;
  std::string reason;
  Milliseconds waited{0};
  std::int64_t process_id = 0;  // of the started program (0 when it did not start)

  bool succeeded() const { return how == How::Exited && exit_status == 0; }
};

// Starts `program` (a full path; no search in PATH) with `arguments` (argv[1..], each passed as one
// argument exactly as given) and waits as described above.
ProgramEnd Start_Program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const StartOptions& options = {});

// One line for the user: how the program ended ("... exited with status 0", "... could not be
// started: No such file or directory", ...).
std::string describe_program_end(const std::filesystem::path& program, const ProgramEnd& end);

// The result of an update for the user: success (information) only when the updater exited with
// status 0; a non-zero status, a signal, the time limit or a failed start is an error saying that
// the update failed and how.
Message update_result_message(const std::filesystem::path& program, const ProgramEnd& end);

#if defined(_WIN32)
// The Windows command line that hands `arguments` to a program's argv unchanged.
std::wstring windows_command_line(const std::filesystem::path& program, const std::vector<std::string>& arguments);
#endif

}  // namespace gs::update
