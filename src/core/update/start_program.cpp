/*
 * Starts an external program, waits for it up to a limit, and reports how it ended as a ProgramEnd
 * and a user message. On Windows the arguments are quoted into one command line that the C runtime
 * splits back into the same list. Elsewhere fork and execve are used, and a close-on-exec pipe
 * carries a failed chdir or exec back from the child. Both versions poll every `options.poll`,
 * call `on_wait` between polls, and at `options.limit` stop waiting while leaving the program
 * running.
 */
#include "core/update/start_program.h"

#include <thread>

#include "core/util/files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
// Passed to execve so the child inherits this process's environment.
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace gs::update {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time truncated to whole milliseconds.
Milliseconds since(Clock::time_point start) { return std::chrono::duration_cast<Milliseconds>(Clock::now() - start); }

// An explicit working directory wins; otherwise the program's own folder, or "." for a bare
// program name.
fs::path working_dir_of(const fs::path& program, const StartOptions& options) {
  if (!options.working_dir.empty()) return options.working_dir;
  auto dir = program.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

}  // namespace

// For Killed, `exit_status` holds the signal number. NotStarted falls through to the text in
// `reason`.
std::string describe_program_end(const fs::path& program, const ProgramEnd& end) {
  const std::string name = program.string();
  switch (end.how) {
    case ProgramEnd::How::Exited:
      return "The updater " + name + " exited with status " + std::to_string(end.exit_status) + ".";
    case ProgramEnd::How::Killed:
      return "The updater " + name + " was ended by signal " + std::to_string(end.exit_status) + ".";
    case ProgramEnd::How::StillRunning:
      return "The updater " + name + " is still running after " + std::to_string(end.waited.count()) +
             " ms; no longer waiting for it.";
    case ProgramEnd::How::NotStarted: break;
  }
  return "The updater " + name + " could not be started: " + end.reason;
}

Message update_result_message(const fs::path& program, const ProgramEnd& end) {
  if (end.succeeded())
    return {-1, "The update succeeded. " + describe_program_end(program, end), MessageKind::Information};
  return {-1, "The update failed. " + describe_program_end(program, end), MessageKind::Error};
}

#if defined(_WIN32)

namespace {

// Two passes: the first measures the UTF-16 length, the second fills a buffer of exactly that
// size.
std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Quotes one argument so that the C runtime's argv parsing gives it back unchanged.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != arg.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == arg.end()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
      line += L'"';
    } else {
      line.append(backslashes, L'\\');
      line += *it;
    }
  }
  line += L'"';
}

// FormatMessageW allocates the buffer itself, and it must be freed with LocalFree. Trailing
// newlines and periods are trimmed so the text fits inside a sentence; "error N" is the fallback.
std::string last_error_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::string text;
  if (n && buffer) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(len));
    WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(n), text.data(), len, nullptr, nullptr);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  }
  if (buffer) LocalFree(buffer);
  return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace

// The program path is quoted as well, because it forms the first token that the child's runtime
// reads as argv[0].
std::wstring windows_command_line(const fs::path& program, const std::vector<std::string>& arguments) {
  std::wstring line;
  append_quoted(line, program.wstring());
  for (const auto& a : arguments) {
    line += L' ';
    append_quoted(line, widen(a));
  }
  return line;
}

ProgramEnd Start_Program(const fs::path& program, const std::vector<std::string>& arguments,
                         const StartOptions& options) {
  ProgramEnd end;
  std::wstring line = windows_command_line(program, arguments);
  const std::wstring dir = working_dir_of(program, options).wstring();
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = options.hidden ? SW_HIDE : SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  const auto start = Clock::now();
  // The application name is given explicitly, so the first token of the command line is not used
  // for a search. Handles are not inherited.
  if (!CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                      &pi)) {
    end.how = ProgramEnd::How::NotStarted;
    end.reason = last_error_text(GetLastError());
    return end;
  }
  CloseHandle(pi.hThread);
  end.process_id = static_cast<std::int64_t>(pi.dwProcessId);
  for (;;) {
    // A zero timeout makes this a non-blocking check of whether the process has ended.
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(pi.hProcess, &code);
      end.how = ProgramEnd::How::Exited;
      end.exit_status = static_cast<int>(code);
      break;
    }
    const auto waited = since(start);
    if (waited >= options.limit) {
      end.how = ProgramEnd::How::StillRunning;
      break;
    }
    if (options.on_wait) options.on_wait(waited);
    // The sleep is capped at the time left, so the loop wakes close to the limit.
    std::this_thread::sleep_for(std::min(options.poll, options.limit - since(start)));
  }
  end.waited = since(start);
  CloseHandle(pi.hProcess);
  return end;
}

#else

namespace {

// Reaps a program we stopped waiting for, so it leaves no zombie behind when it ends.
void reap_later(pid_t pid) {
  // The detached thread blocks in waitpid until the child ends, retrying on EINTR.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

ProgramEnd Start_Program(const fs::path& program, const std::vector<std::string>& arguments,
                         const StartOptions& options) {
  ProgramEnd end;
  // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
  const std::string path = program.string();
  const std::string dir = working_dir_of(program, options).string();
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  // These pointers stay valid through exec because `path` and `arguments` outlive the fork.
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child reports a failed chdir or exec through this pipe; it closes on a successful exec.
  int report[2];
  // If pipe2 or fork fails, only `reason` is set on the returned value.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    end.reason = util::system_error_text(errno);
    return end;
  }
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    end.reason = util::system_error_text(errno);
    ::close(report[0]);
    ::close(report[1]);
    return end;
  }
  if (pid == 0) {
    ::close(report[0]);
    int err = 0;
    if (::chdir(dir.c_str()) != 0) {
      err = errno;
    } else {
      ::execve(path.c_str(), argv.data(), environ);
      err = errno;
    }
    // The write result is ignored, since the child can do nothing more. _exit skips atexit
    // handlers and stdio flushing, which belong to the parent.
    [[maybe_unused]] auto n = ::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(report[1]);
  int child_error = 0;
  ssize_t got;
  do {
    // The write end was closed above, so a successful exec shows up here as end-of-file. A failure
    // delivers the child's errno as one int.
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // The failed child is reaped at once, so it leaves no zombie.
  if (got == static_cast<ssize_t>(sizeof child_error)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    end.how = ProgramEnd::How::NotStarted;
    end.reason = util::system_error_text(child_error);
    return end;
  }

  end.process_id = pid;
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while the child is still running.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      if (WIFSIGNALED(status)) {
        end.how = ProgramEnd::How::Killed;
        end.exit_status = WTERMSIG(status);
      } else {
        end.how = ProgramEnd::How::Exited;
        end.exit_status = WEXITSTATUS(status);
      }
      break;
    }
    if (r < 0 && errno != EINTR) {  // someone else reaped it: its status is lost
      end.how = ProgramEnd::How::Exited;
      end.exit_status = -1;
      break;
    }
    const auto waited = since(start);
    if (waited >= options.limit) {
      end.how = ProgramEnd::How::StillRunning;
      reap_later(pid);
      break;
    }
    if (options.on_wait) options.on_wait(waited);
    const auto left = options.limit - since(start);
    // The clamp to zero keeps the sleep from being negative when the limit has just passed.
    std::this_thread::sleep_for(std::max(Milliseconds(0), std::min(options.poll, left)));
  }
  end.waited = since(start);
  return end;
}

#endif

}  // namespace gs::update
