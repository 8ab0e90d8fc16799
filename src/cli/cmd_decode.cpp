// gatesmith-cli decode: M-Bus telegrams (hex byte pairs) as a readable listing or as JSON.
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <iterator>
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

struct Telegram {
  std::string file;
  std::vector<std::uint8_t> bytes;
  bool accepted = false;
  bool last_telegram = true;
  mbus::TSlave_MBus meter;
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

// ---- JSON -------------------------------------------------------------------------------------

void json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {  // copy well-formed UTF-8, replace anything else
      std::size_t next = i;
      const char32_t cp = util::next_utf8(text, next);
      if (cp == 0xFFFD && text.substr(i, next - i) != "\xEF\xBF\xBD") {
        out.append("\\ufffd");
        i = next > i + 1 ? next : i + 1;
      } else {
        out.append(text.substr(i, next - i));
        i = next;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out.append(buf);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

void json_key(std::string& out, std::string_view key) {
  json_string(out, key);
  out.push_back(':');
}

void json_field(std::string& out, std::string_view key, std::string_view text) {
  json_key(out, key);
  json_string(out, text);
  out.push_back(',');
}

void json_field(std::string& out, std::string_view key, long long number) {
  json_key(out, key);
  out.append(std::to_string(number));
  out.push_back(',');
}

void json_field(std::string& out, std::string_view key, bool flag) {
  json_key(out, key);
  out.append(flag ? "true" : "false");
  out.push_back(',');
}

void close_object(std::string& out) {
  if (out.back() == ',') out.pop_back();
  out.push_back('}');
}

void json_record(std::string& out, const mbus::TVariable_MBus& r) {
  out.push_back('{');
  json_field(out, "dif", r.DIF);
  json_field(out, "dife", r.DIFE);
  json_field(out, "vif", static_cast<long long>(r.VIF));
  json_field(out, "vife", r.VIFE);
  json_field(out, "data", r.totdati);
  json_field(out, "data_field", r.DataFieldStr);
  json_field(out, "function", r.FunctionFieldStr);
  json_field(out, "storage", static_cast<long long>(r.storage_number));
  json_field(out, "tariff", static_cast<long long>(r.tarif));
  json_field(out, "subunit", static_cast<long long>(r.device));
  json_field(out, "type_data", static_cast<long long>(r.type_data));
  json_field(out, "type_data_vife", static_cast<long long>(r.Type_Data_Vife));
  json_field(out, "casovif", static_cast<long long>(r.casovif));
  json_field(out, "vifvalue", static_cast<long long>(r.vifvalue));
  json_field(out, "description", r.Desc_Type_Data);
  json_field(out, "value", r.ValueStr);
  json_key(out, "value_number");
  // ValueStr of a number is already a valid JSON number ("-12.5", "1E20", "1.5E-7").
  out.append(r.value_is_number ? r.ValueStr : std::string("null"));
  out.push_back(',');
  json_field(out, "errata", r.errata);
  json_field(out, "error", r.sterror);
  close_object(out);
}

std::string json_document(const std::vector<Telegram>& telegrams) {
  std::string out = "[";
  for (std::size_t t = 0; t < telegrams.size(); ++t) {
    const Telegram& tg = telegrams[t];
    if (t > 0) out.push_back(',');
    out.append("\n{");
    json_field(out, "file", tg.file);
    json_field(out, "accepted", tg.accepted);
    if (tg.accepted) {
      const mbus::TSlave_MBus& m = tg.meter;
      json_field(out, "last_telegram", tg.last_telegram);
      json_key(out, "meter");
      out.push_back('{');
      json_field(out, "primary_address", static_cast<long long>(m.Primary_Addresss));
      json_field(out, "secondary_address", m.Secondary_Addresss);
      json_field(out, "manufacturer_code", static_cast<long long>(m.Manufacture));
      json_field(out, "manufacturer", m.descManufacture);
      json_field(out, "version", static_cast<long long>(m.Version));
      json_field(out, "medium_code", static_cast<long long>(m.Medium));
      json_field(out, "medium", m.descmedium);
      json_field(out, "status", static_cast<long long>(m.Status));
      close_object(out);
      out.append(",\"records\":[");
      for (std::size_t i = 0; i < m.List_Var.size(); ++i) {
        out.append(i == 0 ? "\n" : ",\n");
        json_record(out, m.List_Var[i]);
      }
      out.push_back(']');
    }
    close_object(out);
  }
  out.append("\n]\n");
  return out;
}

// ---- Readable listing -------------------------------------------------------------------------

// Meter texts can carry control characters; they are shown as \xNN so that nothing a meter
// sends can steer the terminal.
using util::printable;

std::string listing(const std::vector<Telegram>& telegrams) {
  std::ostringstream out;
  for (std::size_t t = 0; t < telegrams.size(); ++t) {
    const Telegram& tg = telegrams[t];
    if (t > 0) out << '\n';
    out << printable(tg.file) << ": ";
    if (!tg.accepted) {
      out << "not accepted (no valid M-Bus long frame, " << tg.bytes.size() << " bytes)\n";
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

int run_decode(const std::vector<std::string>& args) {
  const auto parsed = parse_args(args, {}, {"--json"}, kUsage);
  if (!parsed) return kExitUsage;
  if (parsed->help) return 0;
  if (parsed->positionals.empty()) return usage_error("decode", "no FILE given");
  const bool json = parsed->has("--json");

  // Every input is read and checked before anything is written.
  std::vector<Telegram> telegrams;
  bool input_error = false;
  for (const auto& file : parsed->positionals) {
    auto read = read_telegram_text(file);
    if (!read.error.empty()) {
      std::cerr << "gatesmith-cli decode: " << printable(file) << " " << read.error << "\n";
      input_error = true;
      continue;
    }
    Telegram tg;
    tg.file = file;
    tg.bytes = std::move(read.bytes);
    telegrams.push_back(std::move(tg));
  }
  if (input_error) return kExitUsage;

  mbus::DecodeOptions options;
  options.decimal_separator = json ? "." : user_decimal_separator();
  set_decoding_time(options);
  bool all_accepted = true;
  for (auto& tg : telegrams) {
    tg.accepted = mbus::Is_Long_Frame(tg.bytes);
    if (!tg.accepted) {
      all_accepted = false;
      continue;
    }
    mbus::Slave_List list;
    const auto result = mbus::Add_Wired_Slave(list, -1, tg.bytes, options);
    tg.last_telegram = result.last_telegram;
    tg.meter = std::move(list[static_cast<std::size_t>(result.index)]);
  }

  const std::string text = json ? json_document(telegrams) : listing(telegrams);
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "gatesmith-cli decode: cannot write the output\n";
    return 1;
  }
  return all_accepted ? 0 : 1;
}

}  // namespace
GS_CLI_COMMAND({"decode", "decode M-Bus telegrams (hex byte pairs) as a listing or as JSON", run_decode});
}  // namespace gs::cli
