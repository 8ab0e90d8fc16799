// gatesmith-cli text N: one entry of the language table, built as the program's start-up does.
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/lang_table.h"
#include "core/util/strings.h"

namespace gs::cli {
namespace {

const char* const kUsage =
    "usage: gatesmith-cli text N [--language NAME] [--exe-dir DIR]\n"
    "Prints entry N (0..1999) of the language table in UTF-8: the built-in English texts overlaid\n"
    "by LANGUAGE/NAME.lng (NAME defaults to the language in Gatesmith.xml, else English).\n";

// Returns 0 after printing, or after help, which returns before the positional arguments are
// checked. Any bad option, argument count or index returns kExitUsage.
int run_text(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--language", "--exe-dir"}, {}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (!language_option_ok(*parsed, "text", err)) return kExitUsage;
  if (parsed->positionals.size() != 1) return usage_error(err, "text", "needs exactly one index");
  // The index must parse as a decimal and lie in 0 .. Lang_Table_Size - 1. A value equal to the
  // table size, or a negative one, is refused like text that does not parse.
  const auto index = util::parse_decimal(parsed->positionals[0]);
  if (!index || *index < 0 || *index >= app::Lang_Table_Size)
    return usage_error(err, "text", "the index must be a number from 0 to 1999");
  const auto table = language_table_of(*parsed, "text", err);
  // The range check above guarantees the value fits the table before the cast to int.
  out << table.text(static_cast<int>(*index)) << '\n';
  return 0;
}

}  // namespace
// The static registration runs before main, so "text" is already in commands() when main looks up
// the command name.
GS_CLI_COMMAND({"text", "print one text of the language table", run_text});
}  // namespace gs::cli
