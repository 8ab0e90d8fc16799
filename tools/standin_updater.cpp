// standin-updater: takes the place of an updater program (Net_Flasher, Net_Flasher_Orla,
// Net_Flasher_Pellam, TCP_<model>_Update) so the whole update road can be tried without a gateway.
// Copy or link it beside gatesmith under the updater's name. When started it appends to a log:
//
//   === standin-updater
//   program: <the path it was started as>
//   cwd: <its working folder>
//   argc: <number of arguments after the program>
//   arg 1: <first argument, exactly as received>
//   ...
//   Net_Flasher.xml: present (<n> bytes) | missing
//   <the file's content, when present>
//   === end
//
// Environment:
//   GATESMITH_STANDIN_LOG       log file (default: standin-updater.log beside the program)
//   GATESMITH_STANDIN_EXIT      exit status (default 0)
//   GATESMITH_STANDIN_SLEEP_MS  milliseconds to wait before exiting (default 0), after logging
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (end && *end == '\0') ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // The folder it was started from, as named (a link is not followed: the updater's files are
  // beside the name it runs under).
  const fs::path self = argc > 0 ? fs::path(argv[0]) : fs::path("standin-updater");
  fs::path folder = self.parent_path();
  if (folder.empty()) folder = fs::current_path();

  const char* log_env = std::getenv("GATESMITH_STANDIN_LOG");
  const fs::path log_path = (log_env && *log_env) ? fs::path(log_env) : folder / "standin-updater.log";

  std::ostringstream record;
  std::error_code ec;
  record << "=== standin-updater\n";
  record << "program: " << self.string() << "\n";
  record << "cwd: " << fs::current_path(ec).string() << "\n";
  record << "argc: " << (argc > 0 ? argc - 1 : 0) << "\n";
  for (int i = 1; i < argc; ++i) record << "arg " << i << ": " << argv[i] << "\n";
  const fs::path parameters = folder / "Net_Flasher.xml";
  std::ifstream in(parameters, std::ios::binary);
  if (in) {
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    record << "Net_Flasher.xml: present (" << content.size() << " bytes)\n" << content << "\n";
  } else {
    record << "Net_Flasher.xml: missing\n";
  }
  record << "=== end\n";

  std::ofstream log(log_path, std::ios::binary | std::ios::app);
  if (!log) {
    std::cerr << "standin-updater: cannot write the log " << log_path.string() << "\n";
    return 125;
  }
  log << record.str();
  log.close();

  const long sleep_ms = env_number("GATESMITH_STANDIN_SLEEP_MS", 0);
  if (sleep_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
  return static_cast<int>(env_number("GATESMITH_STANDIN_EXIT", 0));
}
