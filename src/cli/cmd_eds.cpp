// gatesmith-cli eds: writes the CANopen EDS of a project.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/descfiles/description_file.h"
#include "core/descfiles/eds.h"
#include "core/tables/table_registry.h"

namespace gs::cli {
namespace {

// The exit codes documented here match run_eds's returns: 1 after a failed read or write,
// kExitUsage (2) for every argument, product or folder problem.
const char* const kUsage =
    "usage: gatesmith-cli eds PROJECT -o FILE [--device-type N]\n"
    "Writes the CANopen electronic data sheet (EDS) for the project's PDO_CANopen.xml and\n"
    "SDO_Server_CANopen.xml to exactly FILE (no extension is added), replacing it whole: a file is\n"
    "replaced (through a link, the file it points to), a FIFO or device is written in place.\n"
    "Windows-1252, CR LF line ends; the creation and modification time are the local time now.\n"
    "A table file that does not pass its editor's check (as `gatesmith-cli check` reports it) or\n"
    "cannot be read, or an SDO object whose SubIndex is read and written with two sizes, stops the\n"
    "command with its reason.\n"
    "Exit status: 0 written, 1 nothing written (FILE cannot be written, or the reason above),\n"
    "2 bad arguments, a PROJECT that is not a folder, or a product without the EDS step.\n";

// The checks run in a fixed order: arguments, output name, product, EDS step, project folder. Only
// after all of them pass are the tables read, so no usage problem can leave a partial file. A read
// error stops before the write, so nothing is written.
int run_eds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"-o", "--output", "--device-type"}, {}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "eds", "needs exactly one PROJECT folder");
  // When both -o and --output are given, -o wins. An empty value is refused the same way as a
  // missing one.
  const auto output = parsed->option("-o") ? parsed->option("-o") : parsed->option("--output");
  if (!output || output->empty()) return usage_error(err, "eds", "needs -o FILE");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  // The message names the product by number and software code, for example "product 12 (ABC) has
  // no EDS step".
  if (!product->has_step(app::Step::CANopen_EDS))
    return usage_error(
        err, "eds",
        "product " + std::to_string(product->device_type) + " (" + std::string(product->sw_code) + ") has no EDS step");
  const std::filesystem::path project = parsed->positionals[0];
  // Passing ec makes is_directory report failure instead of throwing, so an unreadable or missing
  // path is simply "not a project folder".
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "eds", "\"" + project.string() + "\" is not a project folder");

  const auto files = tables::Set_Files(product->device_type, project);
  const app::LangTable texts;  // the checks' messages in English
  // The content and the error come back together. Any non-empty error text means the tables failed
  // a check or could not be read.
  const auto read = descfiles::read_project_eds_content(*product, files, texts);
  if (!read.error.empty()) {
    err << "gatesmith-cli eds: " << read.error << "\n";
    return 1;
  }
  // The clock is read once and the same time is passed into the EDS lines.
  const auto lines = descfiles::eds_lines(product->device_type, read.content, descfiles::local_clock_now());
  // The two table files the EDS is built from go to the writer along with the lines.
  const std::filesystem::path sources[] = {files.File_PDO_CANopen, files.File_SDO_Server_CANopen};
  // An empty error string means the file was written.
  const auto error = descfiles::write_description_file(*output, lines, sources);
  if (!error.empty()) {
    err << "gatesmith-cli eds: cannot write " << *output << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
GS_CLI_COMMAND({"eds", "write the CANopen EDS of a project", run_eds});
}  // namespace gs::cli
