// gatesmith-cli flasher: the hand-off to the updater that "Execute update firmware" performs.
#include <ostream>
#include <system_error>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/update/flasher.h"
#include "core/update/start_program.h"

namespace fs = std::filesystem;

namespace gs::cli {
namespace {

// kExitUsage covers argument problems. The usage text ties exit 0 to the updater itself ending
// with 0.
const char* const kUsage =
    "usage: gatesmith-cli flasher PROJECT --ip ADDRESS [--firmware] [--read-firmware] [--project]\n"
    "                             [--read-project] [--device-type N] [--exe-dir DIR] [--print]\n"
    "Hands the configuration PROJECT (a name under DIR/PROJECTS, or a project folder) to the\n"
    "product's updater, as the update window's \"Execute update firmware\" does. The four flags are\n"
    "the four option boxes; an absent flag is an unchecked box. ADDRESS is passed on exactly as given.\n"
    "Parameter-file products: writes DIR/Net_Flasher.xml and starts the updater without arguments;\n"
    "command-line products: starts the product's updater with its argument list. Waits for the\n"
    "updater (at most 150000 ms) and reports how it ended; exit status 0 only when it ran and\n"
    "exited with 0, 1 when it could not be started, failed or is still running. The firmware image\n"
    "(MASTER) and the project's banks (bin, written by build) that the updater is given must exist,\n"
    "else nothing is started (exit status 1).\n"
    "--print writes nothing and starts nothing: it prints the Net_Flasher.xml document (followed by\n"
    "a line end), or for a command-line product the updater's arguments, one per line.\n";

// A configuration name under PROJECTS, else the path of a project folder.
std::optional<fs::path> project_folder(const std::string& project, const fs::path& exe_dir) {
  // With ec, both is_directory and absolute report failure instead of throwing.
  std::error_code ec;
  // A valid configuration name is tried under exe_dir/PROJECTS first, so it takes precedence over
  // a same-named relative folder. For example, "Plant1" with exe_dir /opt/gs gives
  // /opt/gs/PROJECTS/Plant1 when that folder exists.
  if (app::is_valid_project_name(project) && fs::is_directory(exe_dir / "PROJECTS" / project, ec))
    return exe_dir / "PROJECTS" / project;
  // Otherwise the argument is taken as a folder path and made absolute. An empty argument is
  // refused before any filesystem call.
  if (!project.empty() && fs::is_directory(project, ec)) return fs::absolute(project, ec);
  return std::nullopt;
}

// All argument checks finish before anything is printed, written or started. --print then returns
// early, and only the real run checks the images, writes Net_Flasher.xml or builds arguments, and
// starts the updater.
int run_flasher(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--ip", "--device-type", "--exe-dir"},
                                 {"--firmware", "--read-firmware", "--project", "--read-project", "--print"}, kUsage,
                                 out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "flasher", "needs exactly one PROJECT");
  const auto address = parsed->option("--ip");
  if (!address) return usage_error(err, "flasher", "needs --ip ADDRESS");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  std::error_code ec;
  // exe_dir is made absolute, so the updater, MASTER and PROJECTS paths built from it do not
  // depend on the current directory.
  const fs::path exe_dir = fs::absolute(exe_dir_of(*parsed), ec);
  const auto project_dir = project_folder(parsed->positionals[0], exe_dir);
  if (!project_dir)
    return usage_error(err, "flasher",
                       "no configuration \"" + parsed->positionals[0] + "\" in " + (exe_dir / "PROJECTS").string() +
                           " and no such folder");

  update::UpdateRequest request;
  request.product = product;
  request.exe_dir = exe_dir;
  request.master_dir = exe_dir / "MASTER";
  request.project_dir = *project_dir;
  // The address goes into the request unchecked.
  request.address = *address;
  // An absent flag gives false, the same as an unchecked box in the update window.
  request.options.firmware = parsed->has("--firmware");
  request.options.read_firmware = parsed->has("--read-firmware");
  request.options.project = parsed->has("--project");
  request.options.read_project = parsed->has("--read-project");

  // The product's hand-off kind chooses one of two paths: write Net_Flasher.xml and start without
  // arguments, or pass an argument list.
  const bool parameter_file = update::hand_off_of(product->device_type) == update::HandOff::ParameterFile;
  // For parameter-file products this stays empty, so Start_Program gets no arguments.
  std::vector<std::string> arguments;
  // --print returns before check_update_images, so it prints even when the firmware image or banks
  // are missing.
  if (parsed->has("--print")) {
    if (parameter_file) {
      out << update::net_flasher_document(request).to_string() << '\n';
    } else {
      for (const auto& a : update::updater_arguments(request)) out << a << '\n';
    }
    return 0;
  }
  // The images the updater is to write must be there (the banks come from `build`).
  if (const auto missing = update::check_update_images(request)) {
    err << "gatesmith-cli flasher: " << missing->text << "\n";
    return 1;
  }
  if (parameter_file) {
    // This path is used only in the messages. write_net_flasher_xml takes the request, not this
    // path.
    const auto file = update::net_flasher_file(exe_dir);
    if (const auto error = update::write_net_flasher_xml(request); !error.empty()) {
      err << "gatesmith-cli flasher: cannot write " << file.string() << ": " << error << "\n";
      return 1;
    }
    out << "Wrote " << file.string() << "\n";
  } else {
    arguments = update::updater_arguments(request);
  }
  const auto program = update::updater_path(exe_dir, *product);
  // std::endl flushes, so this line appears before the wait in Start_Program begins.
  out << "Starting " << program.string() << " and waiting for it to end" << std::endl;
  const auto end = update::Start_Program(program, arguments);
  const auto text = update::describe_program_end(program, end);
  // succeeded() is the only exit-0 case. A failed start, a non-zero exit or an updater still
  // running goes to err with status 1.
  if (end.succeeded()) {
    out << text << "\n";
    return 0;
  }
  err << "gatesmith-cli flasher: " << text << "\n";
  return 1;
}

}  // namespace
GS_CLI_COMMAND({"flasher", "write Net_Flasher.xml or the command line and start the product's updater", run_flasher});
}  // namespace gs::cli
