/*
 * Turns a command's argument list into options with values, flags and positionals, then derives
 * from them the program folder, the product entry and the language table that commands work with.
 * main() must store the program's folder inputs through set_program_folder_inputs before
 * exe_dir_of or language_table_of run, since both start from that stored copy. Problems are
 * written to the caller's error stream; usage_error also yields kExitUsage for the caller to
 * return.
 */
#include "cli/cli_args.h"

#include <stdexcept>

#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/app/settings.h"
#include "core/project/folders.h"
#include "core/util/strings.h"

namespace gs::cli {

namespace {
project::FolderInputs g_program;  // this program's place and environment, set once by main()
}

void set_program_folder_inputs(const project::FolderInputs& inputs) { g_program = inputs; }

std::optional<std::string> ParsedArgs::option(const std::string& name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

// --help or -h prints usage and returns at once, so later arguments, even unknown options, are
// never checked. An option in with_value takes the next argument as its value, even when that
// argument begins with '-'. A repeated value option keeps its last value, and a repeated flag is
// stored once. A lone "-" or an empty string is a positional.
std::optional<ParsedArgs> parse_args(const std::vector<std::string>& args, const std::set<std::string>& with_value,
                                     const std::set<std::string>& flags, const std::string& usage, std::ostream& out,
                                     std::ostream& err) {
  ParsedArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      parsed.help = true;
      out << usage;
      return parsed;
    }
    if (a.size() > 1 && a[0] == '-' && a != "-") {
      if (with_value.count(a)) {
        if (i + 1 >= args.size()) {
          err << "gatesmith-cli: option " << a << " needs a value\n" << usage;
          return std::nullopt;
        }
        parsed.options[a] = args[++i];
      } else if (flags.count(a)) {
        parsed.flags.insert(a);
      } else {
        err << "gatesmith-cli: unknown option " << a << "\n" << usage;
        return std::nullopt;
      }
      continue;
    }
    parsed.positionals.push_back(a);
  }
  return parsed;
}

std::filesystem::path exe_dir_of(const ParsedArgs& args) {
  project::FolderInputs inputs = g_program;
  // Only the folder option is overridden; the rest of the stored inputs are used unchanged.
  if (auto dir = args.option("--exe-dir")) inputs.exe_dir_option = *dir;
  std::string error;
  const auto folders = project::choose_program_folders(inputs, error);
  // Failure to choose the folders becomes an exception carrying the chooser's message.
  if (!folders) throw std::runtime_error(error);
  return folders->exe_dir;
}

// Without --device-type the build's own device type is used. Both a non-number and an unknown type
// print a message and return nullptr.
const app::CatalogEntry* product_of(const ParsedArgs& args, std::ostream& err) {
  int device_type = GATESMITH_BUILD_DEVICE_TYPE;
  if (auto text = args.option("--device-type")) {
    const auto value = util::parse_decimal(*text);
    if (!value) {
      err << "gatesmith-cli: --device-type needs a number, not \"" << *text << "\"\n";
      return nullptr;
    }
    device_type = static_cast<int>(*value);
  }
  const auto* entry = app::find_product(device_type);
  if (!entry) err << "gatesmith-cli: no product has DeviceType " << device_type << "\n";
  return entry;
}

bool language_option_ok(const ParsedArgs& args, const std::string& command, std::ostream& err) {
  const auto language = args.option("--language");
  // A missing --language option passes this check.
  if (!language || app::is_plain_folder_name(*language)) return true;
  usage_error(err, command,
              "--language takes the name of a language file in LANGUAGE, not a path: \"" + *language + "\"");
  return false;
}

app::LangTable language_table_of(const ParsedArgs& args, const std::string& command, std::ostream& err) {
  const auto exe_dir = exe_dir_of(args);
  std::string language;
  // An explicit --language wins. Otherwise the name comes from Gatesmith.xml beside the program. A
  // problem reading that file is reported but does not stop the command, which then goes on with
  // the language_name that load_settings returned.
  if (auto option = args.option("--language")) {
    language = *option;
  } else {
    std::string problem;
    language = app::load_settings(exe_dir / "Gatesmith.xml", problem).language_name;
    if (!problem.empty()) err << "gatesmith-cli " << command << ": " << problem << "\n";
  }
  return app::build_lang_table(exe_dir / "LANGUAGE", language);
}

int usage_error(std::ostream& err, const std::string& command, const std::string& text) {
  err << "gatesmith-cli " << command << ": " << text << "\n";
  return kExitUsage;
}

}  // namespace gs::cli
