// gatesmith-cli dump-bank FILE: a readable listing of a bank file.
#include <filesystem>
#include <ostream>

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/app/catalog.h"
#include "core/image/bank_dump.h"
#include "core/util/files.h"

namespace gs::cli {
namespace {

// --device-type picks the product that dump_bank is given, and the file name picks the layout
// within it.
const char* const kUsage =
    "usage: gatesmith-cli dump-bank FILE [--device-type N] [--show-secrets]\n"
    "Lists a bank file (bank1.bin, bank2.bin, ...) as the product's firmware reads it: the general\n"
    "block field by field (offset, name, value) with its checksum (\"ok\" or the expected value),\n"
    "and the used records of each table, at most as many as the table holds (bytes beyond are\n"
    "counted). The file's name selects its layout.\n"
    "The SNMPv3 pass phrases are shown as their length only; --show-secrets shows them.\n";

// Order: parse, one file, product, then the file check. A path that is missing or is a folder is a
// usage error. A file that exists but cannot be read returns 1, and a dump that is not listed
// returns the usage status.
int run_dump_bank(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {"--device-type"}, {"--show-secrets"}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.size() != 1) return usage_error(err, "dump-bank", "needs exactly one bank file");
  const auto* product = product_of(*parsed, err);
  if (!product) return kExitUsage;
  const std::filesystem::path file = parsed->positionals[0];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return usage_error(err, "dump-bank", "\"" + file.string() + "\" is not a file");
  const auto read = util::read_regular_file(file);
  if (!read.ok()) {
    err << "gatesmith-cli dump-bank: \"" << file.string() << "\" cannot be read: " << read.reason << "\n";
    return 1;
  }
  const auto& content = read.content;
  // The span views the read content without copying it; content lives until the end of the
  // function, past the dump_bank call.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  // Only the file name, not its folder, is passed, since the name selects the layout.
  const auto dump = image::dump_bank(bytes, file.filename().string(), product->device_type,
                                     parsed->has("--show-secrets"));
  // Any status other than Listed is reported with the dump's own text through usage_error.
  if (dump.status != image::DumpOutcome::Status::Listed) return usage_error(err, "dump-bank", dump.error.text);
  out << dump.text;
  return 0;
}

}  // namespace
// Registers dump-bank with the command table.
GS_CLI_COMMAND({"dump-bank", "list the contents of a bank file", run_dump_bank});
}  // namespace gs::cli
