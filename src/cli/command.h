#pragma once
// gatesmith-cli subcommands: each lives in its own cmd_<name>.cpp and registers itself with
// GS_CLI_COMMAND. The shared option parsing is in cli_args.h.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gs::cli {

struct Command {
  std::string name;
  std::string summary;  // one line for the overview of `gatesmith-cli --help`
  // Runs the command over the arguments after its name. It prints its answer to `out` and its
  // warnings and reasons to `err`, never to the process's streams itself (main passes std::cout
  // and std::cerr; a test may pass string streams).
  std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
  // Exit status when the command cannot finish its work for a reason of its own (an internal
  // error, output that cannot be written); a command whose status 1 means an answer (ping's
  // "Device Not Found!") uses another.
  int failure_status = 1;
};

bool register_command(Command command);
const std::vector<Command>& commands();

// Exit status of bad usage (unknown option, missing argument, wrong folder).
constexpr int kExitUsage = 2;

}  // namespace gs::cli

#define GS_CLI_CONCAT_(a, b) a##b
#define GS_CLI_CONCAT(a, b) GS_CLI_CONCAT_(a, b)
#define GS_CLI_COMMAND(...) \
  static const bool GS_CLI_CONCAT(gs_cli_registered_, __LINE__) = ::gs::cli::register_command(__VA_ARGS__)
