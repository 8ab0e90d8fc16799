// gatesmith-cli build PROJECT: compiles a project into the product's bank files in PROJECT/bin.
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/image/bank_writer.h"
#include "core/image/build.h"
#include "core/project/project_build.h"
#include "core/tables/table_registry.h"
#include "core/util/strings.h"

namespace gs::cli {
namespace {

// This text is what parse_args prints for --help and, after the reason, for a bad argument, so the
// exit statuses it lists must stay in step with the returns of run_build below.
const char* const kUsage =
    "usage: gatesmith-cli build PROJECT [--device-type N] [--strict]\n"
    "Builds the bank files of the product (DeviceType N, default the build's product) from the\n"
    "project folder PROJECT and writes them into PROJECT/bin (created when missing), all or none.\n"
    "Prints one line per written file (\"bank1.bin 26624 bytes\").\n"
    "Warnings go to stderr, one line each (\"warning: ...\"): a value that does not fit its field\n"
    "or table (cut, wrapped or out of range; the bank holds what the line says), a value that is\n"
    "not a number where a default is used, a project without ParGen.xml (the gateway would get\n"
    "the default parameters and the address 0.0.0.0), and every failure that `gatesmith-cli check`\n"
    "reports. The banks are still written.\n"
    "--strict: any warning stops the build: nothing is written and the bin folder stays as it was.\n"
    "Exit status: 0 written; 1 a value that must be an integer is not one, a project file cannot\n"
    "be read, a file could not be written (the bin folder is left as it was), or a warning under\n"
    "--strict; 2 bad usage, or the product's bank layout is not built yet.\n";

// The steps run in a fixed order: parse, exactly one folder, product, folder check, build into
// memory, then the --strict test, and only then the write. A failed build or a --strict warning
// returns before Write_Bank_Files, so PROJECT/bin is never touched. Example: "build a b" has two
// positionals and ends at the usage error.
int run_build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--device-type"}, {"--strict"}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "build", "needs exactly one project folder");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  const std::filesystem::path project = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "build", util::quoted(project.string()) + " is not a project folder");

  const int device_type = product->device_type;
  // build_project fills this image, and Write_Bank_Files only reads it after every check has
  // passed.
  auto image = std::make_unique<image::ParameterImage>();
  const app::LangTable texts;  // the check's messages in English
  const auto built = project::build_project(*image, *product, project, tables::Set_Files(device_type, project), texts);
  // Warnings are printed before the outcome is tested, so a build that stops still shows what came
  // before.
  for (const auto& w : built.warnings) err << "warning: " << w.text << "\n";
  if (!built.built()) {
    err << "gatesmith-cli build: " << built.error.text << "\n";
    // A Stopped outcome gives status 1; any other outcome that is not built gives the usage
    // status.
    return built.status == image::BuildOutcome::Status::Stopped ? 1 : kExitUsage;
  }
  // The test needs the finished warning list. Example: three warnings print "--strict: 3 warnings;
  // no bank file was written." and return 1; a single one says "1 warning".
  if (parsed->has("--strict") && !built.warnings.empty()) {
    err << "gatesmith-cli build: --strict: " << built.warnings.size()
        << (built.warnings.size() == 1 ? " warning" : " warnings") << "; no bank file was written.\n";
    return 1;
  }
  const auto written = image::Write_Bank_Files(*image, device_type, project / "bin");
  if (!written.ok) {
    err << "gatesmith-cli build: " << written.error.text << "\n";
    return 1;
  }
  // Files are listed only after the whole write succeeded, as "bank1.bin 26624 bytes".
  for (const auto& f : written.files) out << f.name << ' ' << f.size << " bytes\n";
  return 0;
}

}  // namespace
// Registers the name, the one-line summary and the runner with the command table.
GS_CLI_COMMAND({"build", "build a project's bank files into its bin folder", run_build});
}  // namespace gs::cli
