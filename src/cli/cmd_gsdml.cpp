// gatesmith-cli gsdml: writes the PROFINET device description (GSDML) of a project, or prints the
// file name the "PROFINET XML" step would give it.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/descfiles/gsdml.h"
#include "core/tables/table_registry.h"

namespace gs::cli {
namespace {

// kExitUsage also covers a user part that gsdml_user_part_problem rejects, so such a TEXT exits
// with 2.
const char* const kUsage =
    "usage: gatesmith-cli gsdml PROJECT -o FILE [--device-type N]\n"
    "       gatesmith-cli gsdml PROJECT --print-name [--user-part TEXT] [--device-type N]\n"
    "-o FILE writes the PROFINET device description (GSDML) of the project to exactly FILE, replacing\n"
    "it whole (through a link, the file it points to; a FIFO or device is written in place). The\n"
    "cyclic data lengths and the station name come from the project's ParGen.xml (the J1939 and\n"
    "NMEA 2000 products count the rows of their frame files).\n"
    "--print-name prints the file name the \"PROFINET XML\" step builds, with TEXT as its user part\n"
    "and today's local date, and writes nothing.\n"
    "Exit status: 0 done, 1 FILE cannot be written or the station name holds other than letters,\n"
    "digits, \"-\" and \".\" (nothing is written), 2 bad arguments (also a TEXT holding \"/\" or \"\\\"),\n"
    "a PROJECT that is not a folder, or a product without the PROFINET XML step.\n";

int run_gsdml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --exe-dir is accepted so that product_of and the other shared helpers see the same options as
  // the other commands.
  const auto parsed = parse_args(args, {"-o", "--output", "--device-type", "--user-part", "--exe-dir"},
                                 {"--print-name"}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "gsdml", "needs exactly one PROJECT folder");
  const auto output = parsed->option("-o") ? parsed->option("-o") : parsed->option("--output");
  const bool print_name = parsed->has("--print-name");
  // Exactly one mode is allowed: print_name equal to output.has_value() means both were given or
  // neither was.
  if (print_name == output.has_value()) return usage_error(err, "gsdml", "needs either -o FILE or --print-name");
  // --user-part only affects the printed name, so it is refused in -o mode rather than ignored.
  if (!print_name && parsed->option("--user-part"))
    return usage_error(err, "gsdml", "--user-part goes with --print-name");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  // Both conditions must hold: the catalogue step and has_gsdml for the device type. A product
  // failing either one gets the same message.
  if (!product->has_step(app::Step::PROFINET_XML) || !descfiles::has_gsdml(product->device_type))
    return usage_error(err, "gsdml",
                       "product " + std::to_string(product->device_type) + " (" + std::string(product->sw_code) +
                           ") has no PROFINET XML step");
  const std::filesystem::path project = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "gsdml", "\"" + project.string() + "\" is not a project folder");

  // The name mode returns before Set_Files, so no table is read and nothing is written.
  if (print_name) {
    // A missing --user-part becomes the empty string, which is then checked like any other TEXT.
    const auto user_part = parsed->option("--user-part").value_or("");
    if (auto problem = descfiles::gsdml_user_part_problem(product->device_type, user_part))
      return usage_error(err, "gsdml", *problem);
    // The name uses today's local date, so the same arguments can print different names on
    // different days.
    out << descfiles::GSDML_File_Name(product->device_type, user_part, descfiles::local_today()) << "\n";
    return 0;
  }
  const auto files = tables::Set_Files(product->device_type, project);
  // Write_GSDML reads the tables and writes FILE itself. Its error text is printed as it is,
  // without a "cannot write" prefix.
  const auto error = descfiles::Write_GSDML(*output, product->device_type, files);
  if (!error.empty()) {
    err << "gatesmith-cli gsdml: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
GS_CLI_COMMAND({"gsdml", "write the PROFINET device description (GSDML) of a project", run_gsdml});
}  // namespace gs::cli
