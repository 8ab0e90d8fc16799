// gatesmith-cli products: the catalogue, one line per product in DeviceType order.
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"

namespace gs::cli {
namespace {

// Any positional argument is a usage error, so the only input is the optional --exe-dir.
const char* const kUsage =
    "usage: gatesmith-cli products [--exe-dir DIR]\n"
    "Prints one line per product: DeviceType, model, software code, version, title and\n"
    "description, separated by tabs.\n";

int run_products(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--exe-dir"}, {}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  // Only the first unexpected argument is named.
  if (!parsed->positionals.empty())
    return usage_error(err, "products", "unexpected argument " + parsed->positionals[0]);
  // Each catalogue entry gives one line of six tab-separated fields, with no header line.
  for (const auto& p : app::catalog())
    out << p.device_type << '\t' << p.model << '\t' << p.sw_code << '\t' << p.sw_version << '\t' << p.sw_title << '\t'
        << p.sw_desc << '\n';
  return 0;
}

}  // namespace
GS_CLI_COMMAND({"products", "list the products of the catalogue", run_products});
}  // namespace gs::cli
