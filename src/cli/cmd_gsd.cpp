// gatesmith-cli gsd: writes the PROFIBUS GSD of a project.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/descfiles/description_file.h"
#include "core/descfiles/gsd.h"
#include "core/tables/table_registry.h"

namespace gs::cli {
namespace {

// Exit 1 covers read and write failures, and kExitUsage covers the argument, folder and product
// checks in run_gsd.
const char* const kUsage =
    "usage: gatesmith-cli gsd PROJECT -o NAME [--device-type N] [--language NAME] [--exe-dir DIR]\n"
    "Writes the PROFIBUS GSD for the input and output lengths of the project's ParGen.xml. NAME is\n"
    "the name chosen in the save dialog: the file is NAME when it ends in \".gsd\" (letter case\n"
    "ignored), otherwise NAME + \".gsd\"; it is replaced whole (Windows-1252, CR LF line ends).\n"
    "Messages are English unless --language names LANGUAGE/NAME.lng.\n"
    "Exit status: 0 written, 1 nothing written (no ParGen.xml, a ParGen.xml that cannot be read or\n"
    "whose lengths are outside 0..244, or a file that cannot be written), 2 bad arguments, a\n"
    "PROJECT that is not a folder, or a product without the GSD step.\n";

int run_gsd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"-o", "--output", "--device-type", "--language", "--exe-dir"}, {}, kUsage, out,
                                 err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  // --language is checked right after help, so a bad language name is reported before any other
  // argument problem.
  if (!language_option_ok(*parsed, "gsd", err)) return kExitUsage;
  if (parsed->positionals.size() != 1) return usage_error(err, "gsd", "needs exactly one PROJECT folder");
  // When both are given, -o wins. An empty NAME is refused like a missing one.
  const auto output = parsed->option("-o") ? parsed->option("-o") : parsed->option("--output");
  if (!output || output->empty()) return usage_error(err, "gsd", "needs -o NAME");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  if (!product->has_step(app::Step::PROFIBUS_GSD))
    return usage_error(
        err, "gsd",
        "product " + std::to_string(product->device_type) + " (" + std::string(product->sw_code) + ") has no GSD step");
  const std::filesystem::path project = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "gsd", "\"" + project.string() + "\" is not a project folder");

  // texts stays the default English table unless --language is given. In that case it is built
  // from the LANGUAGE folder under the executable directory.
  app::LangTable texts;
  if (auto language = parsed->option("--language"))
    texts = app::build_lang_table(exe_dir_of(*parsed) / "LANGUAGE", *language);
  const auto files = tables::Set_Files(product->device_type, project);
  // Only ParGen.xml is read. Any status other than Ok stops the command with the message text,
  // worded from texts.
  const auto read = descfiles::read_gsd_lengths(product->device_type, files.File_ParGen, texts);
  if (read.status != descfiles::GsdRead::Status::Ok) {
    err << "gatesmith-cli gsd: " << read.message.text << "\n";
    return 1;
  }
  // gsd_file_path applies the save-dialog naming, for example "Out" gives "Out.gsd" while
  // "Out.GSD" is kept as given.
  const auto file = descfiles::gsd_file_path(*output);
  // ParGen.xml is the only source file handed to the writer.
  const std::filesystem::path sources[] = {files.File_ParGen};
  // The lines are built from the device type and the lengths read above, then written in one call.
  const auto error = descfiles::write_description_file(file, descfiles::gsd_lines(product->device_type, read.lengths),
                                                       sources);
  if (!error.empty()) {
    err << "gatesmith-cli gsd: cannot write " << file.string() << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
GS_CLI_COMMAND({"gsd", "write the PROFIBUS GSD of a project", run_gsd});
}  // namespace gs::cli
