// gatesmith-cli: the headless face of the configurator.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/project/folders.h"
#include "core/util/files.h"

namespace gs::cli {

bool register_command(Command command) {
  auto& list = const_cast<std::vector<Command>&>(commands());
  list.push_back(std::move(command));
  return true;
}

const std::vector<Command>& commands() {
  static std::vector<Command> list;
  return list;
}
}  // namespace gs::cli

namespace {
void print_overview(std::ostream& out) {
  out << "usage: gatesmith-cli <command> [options]\n       gatesmith-cli --version\n\ncommands:\n";
  for (const auto& c : gs::cli::commands()) out << "  " << c.name << "\t" << c.summary << "\n";
  out << "\n'gatesmith-cli <command> --help' describes a command.\n";
}

// Whatever is still buffered goes out now, while a failure can still change the exit status: a
// listing that did not reach a full disk or a closed pipe is a failure, not a success.
bool output_written(const std::string& command) {
  std::cout.flush();
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && std::cout && !std::ferror(stdout)) return true;
  std::cerr << "gatesmith-cli" << (command.empty() ? "" : " " + command) << ": cannot write the output"
            << (error ? ": " + gs::util::system_error_text(error) : std::string()) << "\n";
  return false;
}

// The command's status; when its output was not written, at least its failure status.
int finish(int status, const std::string& command = {}, int failure_status = 1) {
  if (output_written(command)) return status;
  return std::max(status, failure_status);
}
}  // namespace

int main(int argc, char** argv) {
  gs::cli::set_program_folder_inputs(gs::project::folder_inputs_of_this_program(argc > 0 ? argv[0] : nullptr, {}));
  if (argc < 2) {
    print_overview(std::cout);
    return finish(gs::cli::kExitUsage);
  }
  const std::string name = argv[1];
  if (name == "--version") {
    std::cout << "gatesmith-cli " << GATESMITH_VERSION << " (DeviceType " << GATESMITH_BUILD_DEVICE_TYPE << ")\n";
    return finish(0);
  }
  if (name == "--help" || name == "-h" || name == "help") {
    print_overview(std::cout);
    return finish(0);
  }
  for (const auto& c : gs::cli::commands()) {
    if (c.name != name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    int status = c.failure_status;
    try {
      status = c.run(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
      std::cerr << "gatesmith-cli " << name << ": " << e.what() << "\n";
    }
    return finish(status, name, c.failure_status);
  }
  std::cerr << "gatesmith-cli: unknown command \"" << name << "\"\n";
  print_overview(std::cout);
  return finish(gs::cli::kExitUsage);
}
