// gatesmith-cli diag: one button of the Advanced Functions window per run, against a running
// Modbus master gateway over UDP.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/app/settings.h"
#include "core/tables/table_registry.h"
#include "core/update/diag_client.h"
#include "core/update/diag_project.h"
#include "core/update/diag_protocol.h"
#include "core/util/json_text.h"
#include "core/util/strings.h"

namespace gs::cli {
namespace {

namespace fs = std::filesystem;
using update::DiagCode;

const char* const kUsage =
    "usage: gatesmith-cli diag ACTION [ARG...] [--ip ADDRESS] [--project DIR] [--port N] [--local-port N]\n"
    "                          [--timeout MS] [--device-type N] [--exe-dir DIR] [--json]\n"
    "One button of the Advanced Functions window (DeviceType 4 and 25):\n"
    "  status                      Read Status: prints the status of every poll\n"
    "  errors                      Read Errors: prints the error counter of every poll\n"
    "  transparent                 Read Status of the transparent mode\n"
    "  write-status [P...]         Write Status: the polls P (1..1024) Disable, all others Enable\n"
    "  transparent enable|disable  Write Status of the transparent mode\n"
    "  slave ID enable|disable     Command B5: the polls of Modbus slave ID (1..247)\n"
    "  poll N enable|disable       Command B6: poll N (1..256; the command reaches the first 256 polls)\n"
    "Polls are numbered from 1, as status and errors print them and the window's grid shows them.\n"
    "The gateway: --ip ADDRESS, else the PROFINET address of DIR/ParGen.xml, else 192.168.0.5;\n"
    "--port its UDP port (5000); --local-port the port used here (5000; 0: any free port).\n"
    "Reads wait --timeout MS (2000) for the answer from that address and port. Descriptions come from\n"
    "DIR/ModbusM_SetAccess.xml. Exit 0: answer printed or write sent; 1: no answer in time or a socket\n"
    "failure; 2: bad command line or product (nothing sent).\n";

// Each of these takes the next argument as its value. --json is the only flag, and --help or -h
// ends the scan.
const std::set<std::string> kValueOptions = {"--ip",      "--project",     "--port",   "--local-port",
                                             "--timeout", "--device-type", "--exe-dir"};

// diag splits its own command line because options may stand between the action's words. A
// repeated option keeps its last value.
struct DiagCommandLine {
  std::map<std::string, std::string> options;
  std::vector<std::string> words;  // the action and its arguments
  bool json = false;
  bool help = false;
};

// Options may come before or after the action; everything that is not an option is a word of the
// action, so "-1" reaches the argument checks (and their messages) as typed.
std::optional<DiagCommandLine> split_command_line(const std::vector<std::string>& args, std::ostream& err) {
  DiagCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help returns at once, so the arguments after it are not checked, even bad ones.
    if (a == "--help" || a == "-h") {
      line.help = true;
      return line;
    }
    if (a == "--json") {
      line.json = true;
    } else if (kValueOptions.count(a)) {
      // An option that is the last argument has no value to take.
      if (i + 1 >= args.size()) {
        usage_error(err, "diag", "option " + a + " needs a value");
        return std::nullopt;
      }
      line.options[a] = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      usage_error(err, "diag", "unknown option " + a);
      return std::nullopt;
    } else {
      line.words.push_back(a);
    }
  }
  return line;
}

// What one run sends, and for a read the code of the answer it waits for.
struct DiagRequest {
  update::DiagBytes datagram;
  std::optional<DiagCode> answer;
};

// Only the exact lower-case words match. Anything else gives nothing, which the callers turn into
// their own message.
std::optional<bool> enable_word(const std::string& word) {
  if (word == "enable") return true;
  if (word == "disable") return false;
  return std::nullopt;
}

// The request of the action, or nothing after printing why to `err`.
std::optional<DiagRequest> request_of(const std::vector<std::string>& words, const app::LangTable& texts,
                                      std::ostream& err) {
  // Prints the usage line and gives nothing, so every rejecting branch can return bad(...)
  // directly.
  auto bad = [&err](const std::string& why) -> std::optional<DiagRequest> {
    usage_error(err, "diag", why);
    return std::nullopt;
  };
  if (words.empty()) return bad("needs an ACTION (status, errors, transparent, write-status, slave, poll)");
  const std::string& action = words[0];
  // The number of arguments after the action; "slave 3 enable" gives 2.
  const std::size_t given = words.size() - 1;
  // A read carries the code of the answer to wait for. Writes carry none, which makes run_diag
  // return right after sending.
  auto read = [](DiagCode code) { return DiagRequest{update::diag_read_request(code), code}; };
  if (action == "status" || action == "errors") {
    if (given != 0) return bad(action + " takes no argument");
    return read(action == "status" ? DiagCode::ReadStatus : DiagCode::ReadErrors);
  }
  if (action == "transparent") {
    if (given == 0) return read(DiagCode::ReadTransparent);
    // words[1] is read only when there is exactly one argument. With two, enable stays empty and
    // the message is printed.
    const auto enable = given == 1 ? enable_word(words[1]) : std::nullopt;
    if (!enable) return bad("transparent takes nothing (read) or one of enable, disable");
    return DiagRequest{update::diag_write_transparent_request(*enable), std::nullopt};
  }
  if (action == "write-status") {
    // The polls are numbered from 1 on the command line but held from 0: "write-status 3 7" sets
    // entries 2 and 6. With no P, every poll stays Enable, and a repeated P only sets its entry
    // again.
    std::vector<bool> disabled(update::kDiagPollRows, false);
    for (std::size_t i = 1; i < words.size(); ++i) {
      const auto poll = util::parse_decimal(words[i]);
      // The range is tested before indexing. "0", "1025" or "x" are rejected before anything is
      // built.
      if (!poll || *poll < 1 || *poll > update::kDiagPollRows)
        return bad("poll \"" + words[i] + "\" is not a number from 1 to 1024");
      disabled[static_cast<std::size_t>(*poll - 1)] = true;
    }
    return DiagRequest{update::diag_write_status_request(disabled), std::nullopt};
  }
  if (action == "slave" || action == "poll") {
    if (given != 2) return bad(action + " takes " + (action == "slave" ? "ID" : "N") + " and enable or disable");
    const bool slave = action == "slave";
    const auto number = slave ? update::diag_slave_id(words[1]) : update::diag_poll_number(words[1]);
    // A number that does not parse is reported with a text from the language table rather than a
    // usage line, as the slave or poll check would show it.
    if (!number) {
      err << texts.text(slave ? 853 : update::kDiagPollNumberMessage) << "\n";
      return std::nullopt;
    }
    const auto enable = enable_word(words[2]);
    if (!enable) return bad("\"" + words[2] + "\" is neither enable nor disable");
    return DiagRequest{slave ? update::diag_slave_command_request(*number, *enable)
                             : update::diag_poll_command_request(*number, *enable),
                       std::nullopt};
  }
  return bad("unknown action \"" + action + "\"");
}

// An absent option gives the fallback without a range test. A given one must parse and lie in
// [low, high]: --port 0 fails against low 1, while --local-port 0 passes.
std::optional<std::int64_t> option_number(const DiagCommandLine& line, const std::string& name, std::int64_t fallback,
                                          std::int64_t low, std::int64_t high) {
  const auto it = line.options.find(name);
  if (it == line.options.end()) return fallback;
  const auto value = util::parse_decimal(it->second);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// A transparent answer prints a single label. Status and error answers print one row per poll that
// diag_poll_values returns.
void print_answer(DiagCode code, const update::DiagBytes& answer, const std::vector<std::string>& descriptions,
                  const app::LangTable& texts, bool json, std::ostream& out, std::ostream& err) {
  // Rows past the end of the description list get an empty description, so a missing or short
  // ModbusM_SetAccess file still prints every poll.
  auto description = [&descriptions](std::size_t row) {
    return row < descriptions.size() ? descriptions[row] : std::string();
  };
  std::string text;
  if (code == DiagCode::ReadTransparent) {
    const bool enabled = update::diag_transparent_enabled(answer);
    const std::string& label = texts.text(enabled ? 852 : 851);
    if (!json) {
      out << label << "\n";
      return;
    }
    // In JSON the label goes out next to the status word, so a reader gets the same text as the
    // plain listing.
    text = "{\"transparent_mode\": ";
    util::append_json_string(text, update::diag_status_word(!enabled));
    text += ", \"label\": ";
    util::append_json_string(text, label);
    out << text << "}\n";
    return;
  }
  // One row per poll of the gateway: its number, the value and the description.
  const auto polls = update::diag_poll_values(code, answer);
  const std::vector<std::string>& values = polls.values;
  // The notice goes to standard error and the truncated rows are still printed, so the exit status
  // stays 0.
  if (polls.answer_longer())
    err << "gatesmith-cli diag: the answer was longer than the gateway's " << update::kDiagPollRows
        << " polls (it spoke of " << polls.polls_in_answer << "); only polls 1 to " << values.size() << " are shown\n";
  if (!json) {
    // Tab-separated fields: the poll number from 1, the value, then the description.
    for (std::size_t i = 0; i < values.size(); ++i) out << i + 1 << '\t' << values[i] << '\t' << description(i) << '\n';
    return;
  }
  const bool status = code == DiagCode::ReadStatus;
  text = status ? "{\"polls\": [" : "{\"counters\": [";
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Every object after the first is preceded by a comma.
    text += i ? ", {\"poll\": " : "{\"poll\": ";
    text += std::to_string(i + 1);
    if (status) {
      text += ", \"status\": ";
      util::append_json_string(text, values[i]);
    } else {
      // Error counters go in unquoted as JSON numbers, while status values are quoted strings.
      text += ", \"errors\": " + values[i];
    }
    text += ", \"description\": ";
    util::append_json_string(text, description(i));
    text += "}";
  }
  text += "]";
  // A longer answer says how many polls it spoke of, as the message on standard error does.
  if (polls.answer_longer()) text += ", \"polls_in_answer\": " + std::to_string(polls.polls_in_answer);
  out << text << "}\n";
}

// Every check of the product, the options, the folder and the action comes before the socket is
// opened, so a bad command line sends nothing and exits with the usage status.
int run_diag(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto line = split_command_line(args, err);
  if (!line) return kExitUsage;
  if (line->help) {
    out << kUsage;
    return 0;
  }
  // product_of and language_table_of take ParsedArgs, so only the two options they read are copied
  // over. With no --language, the table comes from the saved settings.
  ParsedArgs product_args;
  for (const char* name : {"--device-type", "--exe-dir"})
    if (auto it = line->options.find(name); it != line->options.end()) product_args.options[name] = it->second;
  const auto* product = product_of(product_args, err);
  if (!product) return kExitUsage;
  const auto pages = product->software_pages();
  // Only a product that lists the Advanced Functions page can be asked. Others stop here.
  if (std::find(pages.begin(), pages.end(), app::SoftwarePage::AdvancedFunctions) == pages.end())
    return usage_error(err, "diag",
                       "DeviceType " + std::to_string(product->device_type) + " has no Advanced Functions");

  const auto port = option_number(*line, "--port", update::kDiagPort, 1, 65535);
  if (!port) return usage_error(err, "diag", "--port takes a number from 1 to 65535");
  const auto local_port = option_number(*line, "--local-port", update::kDiagPort, 0, 65535);
  if (!local_port) return usage_error(err, "diag", "--local-port takes a number from 0 to 65535");
  // The timeout must be at least one millisecond.
  const auto timeout = option_number(*line, "--timeout", update::kDiagDefaultTimeoutMs, 1, 0x7FFFFFFF);
  if (!timeout) return usage_error(err, "diag", "--timeout takes a positive number of milliseconds");
  fs::path project_dir;
  if (auto it = line->options.find("--project"); it != line->options.end()) {
    project_dir = it->second;
    std::error_code ec;
    // --project is optional, but when it is given it must name an existing folder.
    if (!fs::is_directory(project_dir, ec))
      return usage_error(err, "diag", "--project " + it->second + " is not a folder");
  }

  const auto texts = language_table_of(product_args, "diag", err);
  const auto request = request_of(line->words, texts, err);
  if (!request) return kExitUsage;

  // Without --project, a default ProjectFiles is passed on both for the address lookup and for the
  // descriptions.
  const auto files = project_dir.empty() ? app::ProjectFiles{} : tables::Set_Files(product->device_type, project_dir);
  std::string host;
  if (auto it = line->options.find("--ip"); it != line->options.end())
    host = it->second;
  else
    host = update::diag_device_address(files.File_ParGen);

  std::string error;
  // The range check above keeps local_port within std::uint16_t.
  auto socket = update::DiagSocket::open(static_cast<std::uint16_t>(*local_port), error);
  if (!socket) {
    err << "gatesmith-cli diag: " << error << "\n";
    return 1;
  }
  // The peer that send resolved is the one wait_for_answer matches, together with the expected
  // code.
  const auto peer = socket->send(host, static_cast<std::uint16_t>(*port), request->datagram, error);
  if (!peer) {
    err << "gatesmith-cli diag: " << error << "\n";
    return 1;
  }
  // Writes end here with status 0. No answer is awaited.
  if (!request->answer) return 0;
  const std::chrono::milliseconds wait{*timeout};
  const auto answer = socket->wait_for_answer({*peer, *request->answer}, wait);
  if (!answer) {
    err << "gatesmith-cli diag: " << update::diag_no_answer_text(*peer, wait) << "\n";
    return 1;
  }
  // A transparent answer needs no poll descriptions, so ModbusM_SetAccess is read only for status
  // and error answers.
  const auto descriptions = request->answer == DiagCode::ReadTransparent
                                ? std::vector<std::string>{}
                                : update::diag_poll_descriptions(files.File_ModbusM_SetAccess, texts);
  print_answer(*request->answer, *answer, descriptions, texts, line->json, out, err);
  return 0;
}

}  // namespace
// Registers diag with the command table.
GS_CLI_COMMAND({"diag", "one request of the Advanced Functions to a Modbus master gateway over UDP", run_diag});
}  // namespace gs::cli
