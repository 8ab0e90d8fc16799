// gatesmith-cli decode: M-Bus telegrams (hex byte pairs) as a readable listing or as JSON.
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

#include "cli/cli_args.h"
#include "cli/command.h"
#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "core/mbus/telegram_json.h"
#include "core/util/files.h"
#include "core/util/strings.h"
#include "core/util/text_encoding.h"

namespace gs::cli {
namespace {

const char* const kUsage =
    "usage: gatesmith-cli decode [--json] FILE...\n"
    "Decodes M-Bus meter answers (RSP_UD long frames). Each FILE holds one telegram as\n"
    "hexadecimal byte pairs separated by white space; '-' reads standard input.\n"
    "Without --json: a readable listing per telegram (meter line, then one line per record:\n"
    "storage, tariff, subunit, function, description, value), values with the user's decimal\n"
    "separator. With --json: one JSON array, one object per FILE in the given order.\n"
    "Exit status: 0 every telegram is a valid long frame, 1 some are not, 2 a FILE cannot be\n"
    "read or holds something other than hex byte pairs.\n";

// An input, read: its name and bytes.
struct Input {
  std::string file;
  std::vector<std::uint8_t> bytes;
};

// The decimal separator of the user's locale, asked for explicitly so that nothing else in the
// program depends on the process locale.
std::string user_decimal_separator() {
  std::string sep = ".";
#if defined(_WIN32)
  wchar_t buf[8] = {};
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8);
  if (n > 1) {
    sep.clear();
    for (int i = 0; i < n - 1; ++i) util::append_utf8(sep, static_cast<char32_t>(buf[i]));
  }
#else
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    if (radix != nullptr && *radix != '\0') sep = radix;
    freelocale(loc);
  }
#endif
  // Only a well-formed UTF-8 separator is used (our output is UTF-8).
  for (std::size_t i = 0; i < sep.size();) {
    if (util::next_utf8(sep, i) == 0xFFFD) return ".";
  }
  return sep;
}

// The moment of decoding for the records' date and time fields (not part of the output).
void set_decoding_time(mbus::DecodeOptions& options) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  options.datagiorno = buf;
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  options.tempo = buf;
}

// ---- Readable listing -------------------------------------------------------------------------

// Meter texts can carry control characters; they are shown as \xNN so that nothing a meter
// sends can steer the terminal.
using util::printable;

std::string listing(const std::vector<Input>& inputs, const std::vector<mbus::DecodedTelegram>& telegrams) {
  std::ostringstream out;
  for (std::size_t t = 0; t < telegrams.size(); ++t) {
    const mbus::DecodedTelegram& tg = telegrams[t];
    if (t > 0) out << '\n';
    out << printable(tg.file) << ": ";
    if (!tg.accepted) {
      out << "not accepted (no valid M-Bus long frame, " << inputs[t].bytes.size() << " bytes)\n";
      continue;
    }
    const mbus::TSlave_MBus& m = tg.meter;
    out << m.List_Var.size() << (m.List_Var.size() == 1 ? " record" : " records") << '\n';
    char status[8];
    std::snprintf(status, sizeof status, "$%02X", static_cast<unsigned>(m.Status & 0xFF));
    out << "Primary Address = " << m.Primary_Addresss << " - Secondary Address = " << m.Secondary_Addresss
        << " - Manufacturer = " << m.descManufacture << "(" << m.Manufacture << ") - Version = " << m.Version
        << " - Type = " << m.Medium << " " << m.descmedium << " - Status = " << status << '\n';
    for (const auto& r : m.List_Var) {
      out << "  Storage " << r.storage_number << ", Tariff " << r.tarif << ", Unit " << r.device << ", "
          << r.FunctionFieldStr << ", " << printable(r.Desc_Type_Data);
      if (!r.VIF_ASCII.empty()) out << " [" << printable(r.VIF_ASCII) << "]";
      out << ": " << printable(r.ValueStr);
      if (r.errata) out << " (" << r.sterror << ")";
      out << '\n';
    }
    if (!tg.last_telegram) out << "  (more records follow in the next telegram)\n";
  }
  return out.str();
}

// ---- Input -----------------------------------------------------------------------------------

struct TelegramText {
  std::vector<std::uint8_t> bytes;
  std::string error;  // what is wrong with the input, after its name
};

// Reads one input ("-": standard input) a block at a time, up to the first character that cannot
// belong to byte pairs and at most util::kMaxFileBytes, so that a binary, endless or blocking
// source (a device, a pipe that never ends) is given up as soon as it shows what it is.
TelegramText read_telegram_text(const std::string& file) {
  TelegramText out;
  const bool standard_input = file == "-";
  std::FILE* in = standard_input ? stdin : std::fopen(file.c_str(), "rb");
  if (!in) {
    out.error = "cannot be read: " + util::system_error_text(errno);
    return out;
  }
  mbus::HexBytesReader reader;
  std::uintmax_t total = 0;
  bool pairs = true;
  bool too_long = false;
  char block[65536];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, in);
    if (n == 0) break;
    total += n;
    if (total > util::kMaxFileBytes) {
      too_long = true;
      break;
    }
    if (!reader.feed(std::string_view(block, n))) {
      pairs = false;
      break;
    }
  }
  const bool failed = std::ferror(in) != 0;
  const int failure = errno;
  if (!standard_input) std::fclose(in);
  auto bytes = pairs ? reader.finish() : std::nullopt;
  if (too_long)
    out.error = "holds more than " + std::to_string(util::kMaxFileBytes >> 20) + " MiB: no telegram is that long";
  else if (failed)
    out.error = "cannot be read: " + util::system_error_text(failure);
  else if (!bytes)
    out.error = "holds something other than hex byte pairs";
  else
    out.bytes = std::move(*bytes);
  return out;
}

int run_decode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto parsed = parse_args(args, {}, {"--json"}, kUsage, out, err);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.empty()) return usage_error(err, "decode", "no FILE given");
  const bool json = parsed->has("--json");

  // Every input is read and checked before anything is written.
  std::vector<Input> inputs;
  bool input_error = false;
  for (const auto& file : parsed->positionals) {
    auto read = read_telegram_text(file);
    if (!read.error.empty()) {
      err << "gatesmith-cli decode: " << printable(file) << " " << read.error << "\n";
      input_error = true;
      continue;
    }
    inputs.push_back({file, std::move(read.bytes)});
  }
  if (input_error) return kExitUsage;

  mbus::DecodeOptions options;
  options.decimal_separator = json ? "." : user_decimal_separator();
  set_decoding_time(options);
  std::vector<mbus::DecodedTelegram> telegrams;
  telegrams.reserve(inputs.size());
  bool all_accepted = true;
  for (const auto& input : inputs) {
    telegrams.push_back(mbus::decode_telegram(input.file, input.bytes, options));
    all_accepted = all_accepted && telegrams.back().accepted;
  }

  const std::string text = json ? mbus::telegrams_json(telegrams) : listing(inputs, telegrams);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    err << "gatesmith-cli decode: cannot write the output\n";
    return 1;
  }
  return all_accepted ? 0 : 1;
}

}  // namespace
GS_CLI_COMMAND({"decode", "decode M-Bus telegrams (hex byte pairs) as a listing or as JSON", run_decode});
}  // namespace gs::cli
