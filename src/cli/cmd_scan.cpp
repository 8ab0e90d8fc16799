// gatesmith-cli scan: one scan of a wired M-Bus network through a gateway in analyzer mode, as the
// Scan & Decode window's Start Scan runs it, with the meter list as JSON and the export into
// M_Bus.xml.
#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/lang_table.h"
#include "core/mbus/scan_engine.h"
#include "core/mbus/scan_export.h"
#include "core/mbus/telegram_json.h"
#include "core/util/strings.h"

namespace gs::cli {
namespace {

// Exit 2 is returned before the engine runs, so a bad command line sends nothing to the gateway.
const char* const kUsage =
    "usage: gatesmith-cli scan --gateway ADDRESS [--port N] [--secondary] [--baud N] [--parity none|even|odd]\n"
    "                          [--app-reset] [--snd-nke] [--cut-after N] [--fix-c-field 0|1] [--stop-after A]\n"
    "                          [--json] [--export FILE --device-type 10|21 [--append] [--check-bcd]]\n"
    "Scans the M-Bus network behind the gateway at ADDRESS (IPv4), UDP port N (10000): by primary\n"
    "address 0..250, or by secondary address with --secondary. --baud: 300 600 1200 2400 4800 9600\n"
    "19200 38400 (2400); --parity (even); --app-reset / --snd-nke before each meter; --cut-after N\n"
    "telegrams at most per meter (3); --fix-c-field 0 (0x5X) or 1 (0x7X) instead of alternating the FCB;\n"
    "--stop-after A stops a primary scan after address A. Progress goes to standard error; --json\n"
    "prints the meters found as a JSON array. --export FILE writes the meters as M_Bus.xml of product\n"
    "10 or 21, replacing FILE or, with --append, adding to it; --check-bcd ticks \"Check BCD to int\".\n"
    "Exit 0: the scan ended; 1: the gateway did not answer, refused, or stayed in analyzer mode;\n"
    "2: bad command line (nothing sent).\n";

// The order matters: export_options stores a baud rate as its position here, for example 2400
// gives index 3.
constexpr std::array<std::uint32_t, 8> kBaudRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
// The position is the parity value stored in the settings: none is 0, even is 1, odd is 2.
constexpr std::array<const char*, 3> kParities = {"none", "even", "odd"};

// Holds the engine's settings plus the choices only this command uses. stop_after stays -1 when no
// stop address is given, and device_type stays 0 without --export.
struct ScanCommand {
  mbus::ScanSettings settings;
  int stop_after = -1;
  bool json = false;
  std::filesystem::path export_file;
  int device_type = 0;
  bool append = false;
  bool check_bcd = false;
};

// Returns nothing both when the option is absent and when its text is not a decimal inside
// low..high. Callers check presence first to tell the two apart. For example, --port 70000 gives
// nothing and is refused.
std::optional<long long> whole(const ParsedArgs& args, const std::string& name, long long low, long long high) {
  const auto text = args.option(name);
  if (!text) return std::nullopt;
  const auto value = util::parse_decimal(*text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return *value;
}

// Reads the command line; prints the reason and returns nothing on bad usage.
std::optional<ScanCommand> read_command(const ParsedArgs& args, std::ostream& err) {
  ScanCommand c;
  // bad prints the reason and yields std::nullopt, which each caller returns as an empty command.
  auto bad = [&](const std::string& why) {
    usage_error(err, "scan", why);
    return std::nullopt;
  };
  const auto gateway = args.option("--gateway");
  if (!gateway) return bad("--gateway ADDRESS is needed");
  c.settings.IP_Address = *gateway;
  // Without --port the Port default of the settings is kept.
  if (args.option("--port")) {
    const auto port = whole(args, "--port", 1, 65535);
    if (!port) return bad("--port takes 1 to 65535");
    c.settings.Port = static_cast<std::uint16_t>(*port);
  }
  c.settings.ScanType = args.has("--secondary") ? mbus::TScanType::saSecondaryAddress
                                                : mbus::TScanType::saPrimaryAddress;
  if (const auto baud = args.option("--baud")) {
    // The range check comes before the list check, so a value such as 4000 passes the first and is
    // refused by the second.
    const auto value = whole(args, "--baud", 1, 38400);
    if (!value || std::find(kBaudRates.begin(), kBaudRates.end(), *value) == kBaudRates.end())
      return bad("--baud takes 300, 600, 1200, 2400, 4800, 9600, 19200 or 38400");
    c.settings.Baudrate = static_cast<std::uint32_t>(*value);
  }
  if (const auto parity = args.option("--parity")) {
    const auto it = std::find(kParities.begin(), kParities.end(), *parity);
    if (it == kParities.end()) return bad("--parity takes none, even or odd");
    // The stored parity is the value's position in kParities.
    c.settings.Parity = static_cast<int>(it - kParities.begin());
  }
  c.settings.App_Reset = args.has("--app-reset");
  c.settings.SND_NKE = args.has("--snd-nke");
  if (args.option("--cut-after")) {
    // The upper bound is the largest int, so the cast to int cannot overflow.
    const auto value = whole(args, "--cut-after", 0, 2147483647);
    if (!value) return bad("--cut-after takes a whole number from 0");
    c.settings.Cut_After = static_cast<int>(*value);
  }
  if (args.option("--fix-c-field")) {
    const auto value = whole(args, "--fix-c-field", 0, 1);
    if (!value) return bad("--fix-c-field takes 0 (0x5X) or 1 (0x7X)");
    // The pair marks the C field as fixed and holds the chosen value, 0 or 1.
    c.settings.c_field = {true, static_cast<int>(*value)};
  }
  if (args.option("--stop-after")) {
    // This check needs ScanType, which is set above, so a secondary scan refuses --stop-after
    // whatever its value.
    if (c.settings.ScanType != mbus::TScanType::saPrimaryAddress) return bad("--stop-after is for primary scans");
    const auto value = whole(args, "--stop-after", 0, mbus::kLastPrimaryAddress);
    if (!value) return bad("--stop-after takes a primary address 0 to 250");
    c.stop_after = static_cast<int>(*value);
  }
  c.json = args.has("--json");
  if (const auto file = args.option("--export")) {
    c.export_file = *file;
    // An empty --export "" is refused here.
    if (c.export_file.empty()) return bad("--export needs a file name");
    if (!args.option("--device-type")) return bad("--export needs --device-type 10 or 21");
    // The range 10..21 admits other numbers, so the second test keeps only 10 and 21. For example,
    // 15 is refused.
    const auto type = whole(args, "--device-type", 10, 21);
    if (!type || (*type != 10 && *type != 21)) return bad("--device-type takes 10 or 21 (the products with a scan)");
    c.device_type = static_cast<int>(*type);
    c.append = args.has("--append");
    c.check_bcd = args.has("--check-bcd");
  } else if (args.option("--device-type") || args.has("--append") || args.has("--check-bcd")) {
    return bad("--device-type, --append and --check-bcd go with --export FILE");
  }
  return c;
}

// Copies the scan settings and the export choices into the form Save_XML_Conf_Wired takes.
mbus::TSaveConfXML export_options(const ScanCommand& c) {
  mbus::TSaveConfXML o;
  o.Append = c.append ? 1 : 0;
  // Device type 10 gives code 11. Only 21 can reach the other branch, and it gives 20.
  o.XML_Code_Dev = c.device_type == 10 ? 11 : 20;
  // The baud rate is stored as its position in kBaudRates, for example 9600 gives 5.
  o.Index_Baud = static_cast<int>(std::find(kBaudRates.begin(), kBaudRates.end(), c.settings.Baudrate) -
                                  kBaudRates.begin());
  o.Index_Par = c.settings.Parity;
  // A secondary scan stores 1 and a primary scan stores 0.
  o.Node_ID_Type = c.settings.ScanType == mbus::TScanType::saSecondaryAddress ? 1 : 0;
  o.SND_NKE = c.settings.SND_NKE ? 1 : 0;
  o.Reset_App = c.settings.App_Reset ? 1 : 0;
  o.Cut_After = c.settings.Cut_After;
  o.File_Name = c.export_file;
  return o;
}

// The command line is parsed and validated first. The engine then runs the scan and calls report
// for each event. Afterwards the outcome sets the status, the meters are printed, and the export
// happens only after a completed scan.
int run_scan(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  const auto args = parse_args(raw,
                               {"--gateway", "--port", "--baud", "--parity", "--cut-after", "--fix-c-field",
                                "--stop-after", "--export", "--device-type"},
                               {"--secondary", "--app-reset", "--snd-nke", "--json", "--append", "--check-bcd"}, kUsage,
                               out, err);
  if (!args) return kExitUsage;
  if (args->help) return 0;
  if (!args->positionals.empty()) return usage_error(err, "scan", "unexpected argument " + args->positionals.front());
  const auto command = read_command(*args, err);
  if (!command) return kExitUsage;

  mbus::TMBusScanDecode engine;
  // Both texts are looked up once and passed to every progress line.
  const std::string start_secondary = app::english_default(1227);
  const std::string finish_secondary = app::english_default(1228);
  const int stop_after = command->stop_after;
  // The engine calls report for each event. Each line is flushed, so progress shows on stderr
  // while the scan runs.
  auto report = [&](int event, std::uint32_t value, int flag, int kind) {
    if (const auto line = mbus::scan_report_line(event, value, flag, kind, start_secondary, finish_secondary))
      err << *line << '\n' << std::flush;
    // For event 2 with kind 1, a value equal to stop_after stops the scan from inside the
    // callback. A stop_after of -1 never matches, because of the >= 0 test.
    if (event == 2 && kind == 1 && stop_after >= 0 && value == static_cast<std::uint32_t>(stop_after))
      engine.Stop_Scan();
  };
  std::string error;
  const auto outcome = engine.run(command->settings, report, error);
  // A run that returns no outcome is reported as a usage error with the engine's text, exit
  // kExitUsage.
  if (!outcome) return usage_error(err, "scan", error);

  // The meter list is read even after a gateway failure, so --json still prints whatever was
  // collected.
  const mbus::Slave_List& meters = engine.Wired_Slave_List();
  int status = 0;
  // A gateway failure sets status 1 but does not return, so the meter output below still happens.
  if (outcome->FResult == mbus::ScanResult::GatewayFailed) {
    err << app::english_default(1229) << " (" << outcome->failure << ")\n";
    status = 1;
  }
  if (outcome->analyzer_left_on) {
    err << "gatesmith-cli scan: the gateway did not confirm leaving analyzer mode after 3 attempts; it may still be "
           "in analyzer mode\n";
    status = 1;
  }
  // Dropped late answers and foreign datagrams are only warnings and do not change the status.
  if (outcome->late_answers_dropped > 0)
    err << "gatesmith-cli scan: " << outcome->late_answers_dropped
        << " late answers from the gateway were ignored (each request takes its first answer)\n";
  if (outcome->foreign_datagrams_dropped > 0)
    err << "gatesmith-cli scan: " << outcome->foreign_datagrams_dropped
        << " datagrams from other senders than the gateway were ignored\n";

  // JSON is printed for every outcome. The plain count is printed only for a completed scan.
  if (command->json)
    out << mbus::scanned_meters_json(meters, engine.telegram_counts());
  else if (outcome->FResult == mbus::ScanResult::Completed)
    out << meters.size() << (meters.size() == 1 ? " meter" : " meters") << " found\n";

  // The export needs a completed scan and at least one meter. Otherwise FILE is left as it was.
  if (!command->export_file.empty() && outcome->FResult == mbus::ScanResult::Completed && !meters.empty()) {
    const auto options = export_options(*command);
    const auto saved = mbus::Save_XML_Conf_Wired(meters, options, command->check_bcd);
    if (!saved.saved) {
      err << "gatesmith-cli scan: " << command->export_file.string() << " was not written: " << saved.error << '\n';
      // A failed export returns 1 at once, whatever status was set above.
      return 1;
    }
    err << "Exported " << saved.added << (saved.added == 1 ? " meter" : " meters") << " into "
        << command->export_file.string() << '\n';
    // The notes are worded from a default-constructed LangTable.
    for (const auto& note : mbus::export_notes(saved, options, app::LangTable{})) err << note << '\n';
  }
  // The status is 0 unless the gateway failed or analyzer mode was not confirmed off.
  return status;
}

}  // namespace
GS_CLI_COMMAND({"scan", "scan a wired M-Bus network through a gateway in analyzer mode", run_scan});
}  // namespace gs::cli
