// gatesmith-cli mib: writes the SNMP MIB module of a project.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/project_files.h"
#include "core/descfiles/mib.h"
#include "core/tables/table_registry.h"

namespace gs::cli {
namespace {

// The only exit-1 cases are a bad Description and a failed write. Everything else that is refused
// exits with kExitUsage.
const char* const kUsage =
    "usage: gatesmith-cli mib PROJECT -o FILE [--smiv2] [--device-type N]\n"
    "Writes the SNMP MIB module for the project's SNMP_Trap.xml to FILE: a file is replaced (through\n"
    "a link, the file it points to), a FIFO or device is written in place; FILE may not be the\n"
    "project's SNMP_Trap.xml.\n"
    "--smiv2 writes the same objects in a form that strict SMIv2 compilers accept.\n"
    "Each enabled row's Description is its object's name; a Description that is not a valid name\n"
    "(letters and digits, the first a lowercase letter) stops the command, naming the row.\n"
    "Exit status: 0 written, 1 FILE cannot be written or a Description is not a valid name (nothing\n"
    "is written), 2 bad arguments, a PROJECT that is not a folder, or a product without the SNMP\n"
    "MIB step.\n";

int run_mib(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"-o", "--output", "--device-type", "--exe-dir"}, {"--smiv2"}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "mib", "needs exactly one PROJECT folder");
  const auto output = parsed->option("-o") ? parsed->option("-o") : parsed->option("--output");
  // Only a missing -o is refused here. An empty value is passed on to write_mib.
  if (!output) return usage_error(err, "mib", "needs -o FILE");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  // The message names the product by number and software code.
  if (!product->has_step(app::Step::SNMP_MIB))
    return usage_error(err, "mib",
                       "product " + std::to_string(product->device_type) + " (" + std::string(product->sw_code) +
                           ") has no SNMP MIB step");
  const std::filesystem::path project = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "mib", "\"" + project.string() + "\" is not a project folder");

  const auto files = tables::Set_Files(product->device_type, project);
  // The objects come only from SNMP_Trap.xml.
  const auto objects = descfiles::read_mib_objects(files.File_SNMP_Trap);
  // Every Description is checked before anything is written, so a bad one leaves FILE untouched.
  // The reason printed names the row.
  if (const auto invalid = descfiles::invalid_description(objects)) {
    err << "gatesmith-cli mib: " << *invalid << "\n";
    return 1;
  }
  // The same objects are written in either form. Without --smiv2 the Classic dialect is used.
  const auto dialect = parsed->has("--smiv2") ? descfiles::MibDialect::SMIv2 : descfiles::MibDialect::Classic;
  // write_mib receives the trap file's path along with FILE and the lines. It is the only step
  // here that sees both paths.
  const auto error = descfiles::write_mib(*output, descfiles::mib_lines(objects, dialect), files.File_SNMP_Trap);
  if (!error.empty()) {
    err << "gatesmith-cli mib: cannot write " << *output << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
GS_CLI_COMMAND({"mib", "write the SNMP MIB module of a project", run_mib});
}  // namespace gs::cli
