// gatesmith-cli check PROJECT: the checks the editors run on OK, over a project folder.
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/project/project_check.h"

namespace gs::cli {
namespace {

const char* const kUsage =
    "usage: gatesmith-cli check PROJECT [--device-type N] [--language NAME] [--exe-dir DIR]\n"
    "Loads every project file the product has and that exists, as its editor does, and runs the\n"
    "check the editor runs on OK. Prints one line per failing file, \"FILE: MESSAGE\", with the\n"
    "text the editor's message box would show (English unless --language names LANGUAGE/NAME.lng).\n"
    "Exit status: 0 every file passes, 1 some file fails, 2 PROJECT is not a folder or bad arguments.\n";

// A message box may break its text over lines; a failure is printed on one line, each break (LF,
// CR, or the two together in either order) as one blank.
std::string on_one_line(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      line += c;
      continue;
    }
    line += ' ';
    if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c) ++i;
  }
  return line;
}

int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--device-type", "--language", "--exe-dir"}, {}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (!language_option_ok(*parsed, "check", err)) return kExitUsage;
  if (parsed->positionals.size() != 1) return usage_error(err, "check", "needs exactly one project folder");
  const std::filesystem::path project = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_directory(project, ec))
    return usage_error(err, "check", project.string() + " is not a folder");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;

  app::LangTable texts;
  if (auto language = parsed->option("--language"))
    texts = app::build_lang_table(exe_dir_of(*parsed) / "LANGUAGE", *language);

  const auto failures = project::check_project(*product, project, texts);
  for (const auto& f : failures) out << f.file_name << ": " << on_one_line(f.message.text) << '\n';
  return failures.empty() ? 0 : 1;
}

}  // namespace
GS_CLI_COMMAND({"check", "run the editors' checks over a project folder", run_check});
}  // namespace gs::cli
