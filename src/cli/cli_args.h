#pragma once
// Option parsing shared by the subcommands: "--name value" options, flags and positionals.
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/app/lang_table.h"

namespace gs::app {
struct CatalogEntry;
}

namespace gs::project {
struct FolderInputs;
}

namespace gs::cli {

// Called once by main(): the program's place and environment, from which exe_dir_of chooses.
void set_program_folder_inputs(const project::FolderInputs& inputs);

struct ParsedArgs {
  std::map<std::string, std::string> options;  // "--exe-dir" -> value
  std::set<std::string> flags;                 // "--json"
  std::vector<std::string> positionals;
  bool help = false;

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::optional<std::string> option(const std::string& name) const;
};

// Parses `args`; `with_value` lists the options that take a value, `flags` those that do not.
// "-" alone is a positional. --help prints `usage` to `out`; on a bad argument prints the reason
// and `usage` to `err` and returns nothing.
std::optional<ParsedArgs> parse_args(const std::vector<std::string>& args, const std::set<std::string>& with_value,
                                     const std::set<std::string>& flags, const std::string& usage, std::ostream& out,
                                     std::ostream& err);

// The folder of MASTER, PROJECTS, LANGUAGE and Gatesmith.xml: --exe-dir DIR, else the folder the
// program's place gives (core/project/folders.h). Throws std::runtime_error with the reason when
// an installed program has no folder to use.
std::filesystem::path exe_dir_of(const ParsedArgs& args);
// --device-type N, or the build's product. Prints the reason to `err` and returns nullptr when N
// names no product.
const app::CatalogEntry* product_of(const ParsedArgs& args, std::ostream& err);

// --language NAME, when given, names a language file in LANGUAGE: a plain file name, as a project's
// name is. Prints the reason to `err` and returns false when it is a path.
bool language_option_ok(const ParsedArgs& args, const std::string& command, std::ostream& err);

// The language table the program would show: LANGUAGE/NAME.lng for --language NAME, else the
// language saved in Gatesmith.xml (a settings file that cannot be read is reported to `err` and
// English is used), over the built-in English texts.
app::LangTable language_table_of(const ParsedArgs& args, const std::string& command, std::ostream& err);

// Prints "gatesmith-cli <command>: <text>" to `err` and returns the usage exit status.
int usage_error(std::ostream& err, const std::string& command, const std::string& text);

}  // namespace gs::cli
