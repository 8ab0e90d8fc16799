// gatesmith-cli ping: the update window's ping of a gateway from the command line.
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/lang_table.h"
#include "core/update/icmp_ping.h"

namespace gs::cli {
namespace {

// The three outcomes map to exit codes 0, 1 and 2. That is why the command is registered with
// kExitUsage as its extra value.
const char* const kUsage =
    "usage: gatesmith-cli ping ADDRESS [--language NAME] [--exe-dir DIR]\n"
    "Sends ICMP echo requests of 1024 bytes to the dotted IPv4 ADDRESS, each waiting 400 ms for its\n"
    "reply, until two have been answered or 10 s have passed, and prints the update window's status\n"
    "text: \"Device Found!\" (exit 0), \"Device Not Found!\" (exit 1) or \"Error!!! Check the Ip\n"
    "Address\" with the reason on stderr (exit 2). Needs an unprivileged ICMP socket\n"
    "(net.ipv4.ping_group_range) or the right to open a raw socket.\n";

int run_ping(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--language", "--exe-dir"}, {}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (!language_option_ok(*parsed, "ping", err)) return kExitUsage;
  if (parsed->positionals.size() != 1) return usage_error(err, "ping", "needs exactly one ADDRESS");
  // The language table is built only after all argument checks pass.
  const auto texts = language_table_of(*parsed, "ping", err);

  // ping_device blocks until it has an answer, has timed out, or has failed.
  const auto result = update::ping_device(parsed->positionals[0]);
  switch (result.status) {
    // Found and NotFound each print their status text to out and return at once.
    case update::PingStatus::Found: out << texts.text(82) << '\n'; return 0;
    case update::PingStatus::NotFound: out << texts.text(83) << '\n'; return 1;
    // Error falls through to the shared tail below.
    case update::PingStatus::Error: break;
  }
  // An error prints its status text to out like the other outcomes, and the reason goes to err.
  out << texts.text(84) << '\n';
  err << "gatesmith-cli ping: " << result.error << "\n";
  return 2;
}

}  // namespace
// Status 1 is the answer "Device Not Found!": anything that stops the ping itself is status 2.
GS_CLI_COMMAND({"ping", "ping a gateway as the update window does", run_ping, kExitUsage});
}  // namespace gs::cli
