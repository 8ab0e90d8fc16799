// Telegram decoder: acceptance test, fixed header and the data records of an RSP_UD answer.
//
// Choices of this decoder where meters go beyond what it can represent:
// - More than ten DIFEs or VIFEs in a record: the first ten are kept (texts, storage number,
//   tariff, subunit, VIFE chain); the extension bytes after them are read past so that the
//   records that follow still decode, and the record is flagged errata "Non analizabile"
//   because its storage/tariff/subunit or its unit may be incomplete.
// - A record cut short by the end of the block (DIFE or VIFE chain, plain-text unit, LVAR or
//   data bytes missing) is appended with what could be read, flagged errata "Non analizabile"
//   and without a value; it ends the block. Nothing outside the received bytes is ever read,
//   whatever a length or an extension bit claims.
// - Every accepted frame is read with the fixed header of CI 0x72, whatever its CI says.
// - A plain-text VIF (0x7C/0xFC) names the unit; its value is read by the data field like any
//   other record (a 16-bit humidity stays a number and takes the VIFE correction factor).
// - After VIFE 0x7F the rest of the VIFE chain is manufacturer specific: kept in the VIFE text
//   but not read as combinable VIFEs (which would show, say, "Too Many DIFEs" for a phase code).
// - Variable-length values (LVAR): BCD of any length up to 15 bytes is computed; binary numbers
//   of up to 8 bytes are read as signed little-endian integers like the fixed-length ones, longer
//   ones are shown as hexadecimal "0x..." (most significant byte first); floating point numbers of
//   4 and 8 bytes are IEEE single/double, other lengths give 0; ASCII strings are shown as text
//   in reading order (meters send the last character first).
#include <algorithm>
#include <cstring>

#include "core/mbus/tables.h"
#include "core/mbus/telegram.h"
#include "core/mbus/value_text.h"
#include "core/util/text_encoding.h"

namespace gs::mbus {

namespace {

constexpr std::size_t kMaxExtensions = 10;
constexpr std::string_view kNotAnalysable = "Non analizabile";
constexpr char kHex[] = "0123456789ABCDEF";

void append_hex2(std::string& out, std::uint8_t b) {
  out.push_back(kHex[b >> 4]);
  out.push_back(kHex[b & 0x0F]);
}

void append_ext_list(std::string& out, const std::uint8_t* bytes, std::size_t n) {
  out.reserve(out.size() + n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back('$');
    append_hex2(out, bytes[i]);
    out.push_back(' ');
  }
}

void append_uint(std::string& out, std::uint64_t v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buf[--n]);
}

std::int64_t read_signed_le(const std::uint8_t* b, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  if (n < 8 && n > 0 && (b[n - 1] & 0x80) != 0) v |= ~std::uint64_t{0} << (8 * n);
  return static_cast<std::int64_t>(v);
}

void set_signed(ScaledValue& value, std::int64_t v) {
  const bool negative = v < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  value.set_integer(magnitude, negative);
}

// Characters of received bytes (eight-bit text) as UTF-8, in the given order.
void append_bytes_as_text(std::string& out, const std::uint8_t* b, std::size_t n, bool reversed) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = reversed ? b[n - 1 - i] : b[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      const char ch = static_cast<char>(c);
      out.append(util::cp1252_to_utf8(std::string_view(&ch, 1)));
    }
  }
}

// Length and texts of data field 13 from its LVAR byte.
struct VariableLength {
  std::size_t count;
  bool reserved;
};

VariableLength variable_length(std::uint8_t lvar) {
  if (lvar <= 0xBF) return {lvar, false};
  if (lvar <= 0xCF) return {static_cast<std::size_t>(lvar - 0xC0), false};
  if (lvar <= 0xDF) return {static_cast<std::size_t>(lvar - 0xD0), false};
  if (lvar <= 0xEF) return {static_cast<std::size_t>(lvar - 0xE0), false};
  if (lvar <= 0xFA) return {static_cast<std::size_t>(lvar - 0xF0), false};
  return {0, true};
}

void set_variable_texts(TVariable_MBus& r, std::uint8_t lvar, std::size_t count) {
  std::string& a = r.DataFieldStr;
  std::string& b = r.descdim;
  if (lvar <= 0xBF) {
    a = "Variable Length - ASCII String with ";
    append_uint(a, count);
    a += "characters";
    b = "Variable length: ASCII string with ";
    append_uint(b, count);
    b += " characters";
  } else if (lvar <= 0xDF) {
    const bool positive = lvar <= 0xCF;
    a = positive ? "Variable Length - Positive BCD Number with "
                 : "Variable Length - Negative BCD Number with ";
    append_uint(a, count * 2);
    a += " digits";
    b = positive ? "Variable length: Positive BCD number with "
                 : "Variable length: Negative BCD number with ";
    append_uint(b, count);
    b += " *2 digits";
  } else if (lvar <= 0xEF) {
    a = "Variable Length - Binary Number with ";
    append_uint(a, count);
    a += " Bytes";
    b = "Variable length: Binary number with ";
    append_uint(b, count);
    b += " bytes";
  } else if (lvar <= 0xFA) {
    a = "Variable Length - Floating Point Number with ";
    append_uint(a, count);
    a += " Bytes";
    b = "Variable length: Floating Point number with ";
    append_uint(b, count);
    b += " bytes";
  } else {
    a = "Variable Length - Reserved";
    b = "Variable length: Reserved";
  }
}

// What was read of one record before it is turned into a TVariable_MBus.
struct RawRecord {
  std::uint8_t dif = 0;
  std::uint8_t difes[kMaxExtensions] = {};
  std::size_t ndife = 0;
  bool has_vif = false;
  std::uint8_t vif = 0;
  std::uint8_t vifes[kMaxExtensions] = {};
  std::size_t nvife = 0;
  const std::uint8_t* unit_text = nullptr;  // plain-text VIF unit, as received
  std::size_t unit_len = 0;
  bool has_lvar = false;
  std::uint8_t lvar = 0;
  const std::uint8_t* data = nullptr;
  std::size_t data_len = 0;       // bytes present
  std::size_t declared_len = 0;   // bytes the data field asks for
  bool too_many_extensions = false;
  bool truncated = false;
};

void fill_record(TVariable_MBus& r, const RawRecord& raw, const DecodeOptions& options) {
  const std::uint8_t df = raw.dif & 0x0F;
  const auto& field = tables::data_fields()[df];

  r.dimension = df;
  r.function_fild = static_cast<std::uint16_t>((raw.dif >> 4) & 0x03);
  r.FunctionFieldStr = Function_Field_Text(r.function_fild);
  r.Is_BCD = df == 9 || df == 10 || df == 11 || df == 12 || df == 14;

  // Storage, tariff and subunit, built from the last DIFE to the first.
  std::uint64_t storage = 0;
  std::uint32_t tariff = 0;
  std::uint32_t subunit = 0;
  for (std::size_t i = raw.ndife; i-- > 0;) {
    const std::uint8_t d = raw.difes[i];
    subunit = subunit * 2 + ((d >> 6) & 0x01);
    tariff = tariff * 4 + ((d >> 4) & 0x03);
    storage = storage * 16 + (d & 0x0F);
  }
  storage = storage * 2 + ((raw.dif >> 6) & 0x01);
  r.storage_number = static_cast<std::int64_t>(storage);
  r.tarif = tariff;
  r.device = static_cast<std::uint16_t>(subunit);

  r.DIF.assign(1, '$');
  append_hex2(r.DIF, raw.dif);
  r.DIFE.clear();
  append_ext_list(r.DIFE, raw.difes, raw.ndife);
  r.numdife = static_cast<std::uint32_t>(raw.ndife);

  r.VIF = raw.vif;
  r.VIFE.clear();
  append_ext_list(r.VIFE, raw.vifes, raw.nvife);
  r.PrinVIFE = raw.nvife > 0 ? raw.vifes[0] : 0;
  r.vifvalue = -1;
  r.casovif = VifClass::Primary;
  if (raw.has_vif) {
    const std::uint8_t v = raw.vif;
    if (v == 0xFB || v == 0xFD) {
      r.casovif = v == 0xFB ? VifClass::ExtensionFB : VifClass::ExtensionFD;
      if (raw.nvife > 0) r.vifvalue = raw.vifes[0];
    } else if (v == 0x7C || v == 0xFC) {
      r.casovif = VifClass::PlainTextVif;
    } else if (v == 0x7F || v == 0xFF) {
      r.casovif = VifClass::ManufacturerVif;
    } else if (v != 0x7B && v != 0x7D) {
      r.vifvalue = v;
    }
  }
  r.VIF_ASCII.clear();
  if (raw.unit_text != nullptr) append_bytes_as_text(r.VIF_ASCII, raw.unit_text, raw.unit_len, true);

  // Data field texts and length.
  r.nbyte = static_cast<std::uint32_t>(raw.declared_len);
  if (df == 13) {
    if (raw.has_lvar) {
      set_variable_texts(r, raw.lvar, raw.declared_len);
    } else {
      r.DataFieldStr.clear();
      r.descdim.clear();
    }
  } else {
    r.DataFieldStr = field.data_field_str;
    r.descdim = field.descdim;
  }

  r.totdati.clear();
  r.totdati.reserve(raw.data_len * 2);
  for (std::size_t i = 0; i < raw.data_len; ++i) append_hex2(r.totdati, raw.data[i]);
  std::uint8_t eight[8] = {};
  std::memcpy(eight, raw.data, std::min<std::size_t>(raw.data_len, 8));
  r.dato_A = static_cast<std::uint32_t>(eight[0]) | static_cast<std::uint32_t>(eight[1]) << 8 |
             static_cast<std::uint32_t>(eight[2]) << 16 | static_cast<std::uint32_t>(eight[3]) << 24;
  r.dato_B = static_cast<std::uint32_t>(eight[4]) | static_cast<std::uint32_t>(eight[5]) << 8 |
             static_cast<std::uint32_t>(eight[6]) << 16 | static_cast<std::uint32_t>(eight[7]) << 24;

  r.datagiorno = options.datagiorno;
  r.tempo = options.tempo;

  r.errata = false;
  r.sterror.clear();
  const bool reserved_lvar = df == 13 && raw.has_lvar && variable_length(raw.lvar).reserved;
  if (reserved_lvar || raw.truncated || raw.too_many_extensions) {
    r.errata = true;
    r.sterror = kNotAnalysable;
  }

  if (raw.has_vif) {
    Decode_Record_Value(r, raw.vif, std::span(raw.vifes, raw.nvife),
                        std::span(raw.data, raw.data_len), raw.lvar, df, options);
  } else {
    r.type_data = 0xFFFF;
    r.Type_Data_Vife = 0;
    r.Desc_Type_Data.clear();
    r.ValueStr.clear();
    r.value_is_number = false;
  }
  if (raw.truncated) {  // the value bytes did not all arrive
    r.ValueStr.clear();
    r.value_is_number = false;
  }
}

}  // namespace

bool Is_Long_Frame(std::span<const std::uint8_t> f) {
  const std::size_t n = f.size();
  if (n <= 21) return false;
  if (f[0] != 0x68 || f[3] != 0x68 || f[1] != f[2] || f[n - 1] != 0x16) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 4; i < n - 2; ++i) sum = static_cast<std::uint8_t>(sum + f[i]);
  return sum == f[n - 2];
}

void Read_Fixed_Header(TSlave_MBus& s, std::span<const std::uint8_t> f) {
  auto at = [&](std::size_t i) -> std::uint32_t { return i < f.size() ? f[i] : 0u; };
  s.Primary_Addresss = static_cast<std::uint16_t>(at(5));
  const std::uint32_t id = at(7) | at(8) << 8 | at(9) << 16 | at(10) << 24;
  s.Secondary_Addresss.clear();
  char buf[8];
  int n = 0;
  std::uint32_t v = id;
  do {
    buf[n++] = kHex[v & 0x0F];
    v >>= 4;
  } while (v != 0);
  if (n < 2) buf[n++] = '0';
  while (n > 0) s.Secondary_Addresss.push_back(buf[--n]);
  s.Manufacture = at(11) | at(12) << 8;
  s.Version = at(13);
  s.Medium = at(14);
  s.Status = at(16);
  s.descManufacture = Trova_Man(s.Manufacture);
  s.descmedium = Medium_Text(s.Medium);
}

AddResult Add_Wired_Slave(Slave_List& list, int index, std::span<const std::uint8_t> frame,
                          const DecodeOptions& options) {
  AddResult result;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    list.emplace_back();
    Read_Fixed_Header(list.back(), frame);
    index = static_cast<int>(list.size() - 1);
  }
  result.index = index;
  // Data records run from byte 19 to the byte before the checksum.
  if (frame.size() >= 22) {
    result.last_telegram = Decode_Data_Block(list[static_cast<std::size_t>(index)].List_Var,
                                             frame.subspan(19, frame.size() - 21), options);
  }
  return result;
}

bool Decode_Data_Block(std::vector<TVariable_MBus>& records, std::span<const std::uint8_t> block,
                       const DecodeOptions& options) {
  const std::uint8_t* const b = block.data();
  const std::size_t n = block.size();
  std::size_t p = 0;
  while (p < n) {
    RawRecord raw;
    raw.dif = b[p++];
    const std::uint8_t dif = raw.dif;
    const std::uint8_t df = dif & 0x0F;

    // Manufacturer specific data to the end of the block: nothing more to decode.
    if (dif == 0x0F) return true;
    if (dif == 0x1F) return false;  // more records follow in the next telegram
    if (dif == 0x2F) continue;      // idle filler
    // Special functions other than the above (0x7F is the global readout request) and
    // selection for readout cannot be analysed: the rest of the block is not decoded.
    if ((dif & 0x8F) == 0x0F) return true;
    if (df == 8) return true;

    // DIFEs: the chain goes on while the extension bit is set.
    bool ext = (dif & 0x80) != 0;
    while (ext && p < n) {
      const std::uint8_t d = b[p++];
      if (raw.ndife < kMaxExtensions) {
        raw.difes[raw.ndife++] = d;
      } else {
        raw.too_many_extensions = true;
      }
      ext = (d & 0x80) != 0;
    }
    raw.truncated = ext || p >= n;  // chain cut off, or no VIF

    if (!raw.truncated) {
      raw.vif = b[p++];
      raw.has_vif = true;
      if (raw.vif == 0x7E || raw.vif == 0xFE) return true;  // "any VIF": a readout selection

      // Plain-text VIF: a length byte and the unit text come before the VIFEs.
      if ((raw.vif & 0x7F) == 0x7C) {
        if (p >= n) {
          raw.truncated = true;
        } else {
          const std::size_t len = b[p++];
          raw.unit_text = b + p;
          raw.unit_len = std::min(len, n - p);
          p += raw.unit_len;
          raw.truncated = raw.unit_len < len;
        }
      }
      ext = (raw.vif & 0x80) != 0;
      while (!raw.truncated && ext && p < n) {
        const std::uint8_t v = b[p++];
        if (raw.nvife < kMaxExtensions) {
          raw.vifes[raw.nvife++] = v;
        } else {
          raw.too_many_extensions = true;
        }
        ext = (v & 0x80) != 0;
      }
      if (ext) raw.truncated = true;
    }

    // A data field 15 with the extension bit set carries no data: skip it.
    if (df == 15) {
      if (raw.truncated) return true;
      continue;
    }

    if (!raw.truncated) {
      std::size_t len = tables::data_fields()[df].length;
      if (df == 13) {
        if (p >= n) {
          raw.truncated = true;
          len = 0;
        } else {
          raw.lvar = b[p++];
          raw.has_lvar = true;
          len = variable_length(raw.lvar).count;
        }
      }
      raw.declared_len = len;
      raw.data = b + p;
      raw.data_len = std::min(len, n - p);
      p += raw.data_len;
      if (raw.data_len < len) raw.truncated = true;
    }

    fill_record(records.emplace_back(), raw, options);
    if (raw.truncated) return true;
  }
  return true;
}

void Decode_Record_Value(TVariable_MBus& r, std::uint8_t vif, std::span<const std::uint8_t> vifes,
                         std::span<const std::uint8_t> data, std::uint8_t lvar,
                         std::uint8_t data_field, const DecodeOptions& options) {
  using tables::ValueRule;
  if (vifes.size() > kMaxExtensions) vifes = vifes.first(kMaxExtensions);
  data_field &= 0x0F;

  const tables::VifEntry& primary = tables::primary_vif()[vif & 0x7F];
  r.type_data = primary.code == tables::kNoCode ? 0xFFFF : static_cast<std::uint16_t>(primary.code);
  r.Type_Data_Vife = 0;
  r.Desc_Type_Data.assign(primary.text);
  r.ValueStr.clear();
  r.value_is_number = false;

  bool code_set = false;
  int exponent = 0;
  ValueRule rule = primary.rule;
  std::size_t chain_start = 0;
  bool chain = (vif & 0x80) != 0 && vif != 0xFE && vif != 0xFF;

  if (rule == ValueRule::Extension) {
    rule = ValueRule::Raw;
    chain = false;
    if ((vif & 0x80) != 0 && !vifes.empty()) {
      const auto& table = (vif & 0x7F) == 0x7D ? tables::extension_fd() : tables::extension_fb();
      const tables::VifEntry& x = table[vifes[0] & 0x7F];
      r.Desc_Type_Data.assign(x.text);
      if (x.code != tables::kNoCode) {
        r.Type_Data_Vife = x.code;
        code_set = true;
      }
      rule = x.rule;
      exponent = x.exponent;
      chain_start = 1;
      chain = (vifes[0] & 0x80) != 0;
    }
  } else if (rule == ValueRule::Scaled) {
    exponent = primary.exponent;
  } else if (rule == ValueRule::TimePoint) {
    r.Desc_Type_Data.assign(tables::time_point_text(data_field));
  }

  bool exceed_date = false;
  if (chain) {
    const auto& combinable = tables::combinable_vife();
    for (std::size_t i = chain_start; i < vifes.size(); ++i) {
      const tables::VifeEntry& e = combinable[vifes[i] & 0x7F];
      r.Desc_Type_Data.append(e.text);
      if (e.code != tables::kNoCode && !code_set) {
        r.Type_Data_Vife = e.code;
        code_set = true;
      }
      // VIFE 0x7F: whatever follows in the chain is manufacturer specific and has no
      // standard meaning, so it is not read as combinable VIFEs.
      if ((vifes[i] & 0x7F) == 0x7F) break;
      switch (e.effect) {
        case tables::VifeEffect::Scale: exponent += e.exponent; break;
        case tables::VifeEffect::ExceedDate: exceed_date = true; break;
        case tables::VifeEffect::Phase:
          if ((vifes[i] & 0x80) != 0 && i + 1 < vifes.size()) {
            ++i;
            r.Desc_Type_Data.append(tables::phase_text(vifes[i] & 0x7F));
          }
          break;
        case tables::VifeEffect::None: break;
      }
      if ((vifes[i] & 0x80) == 0) break;
    }
  }

  const std::uint8_t* d = data.data();
  const std::size_t have = data.size();
  std::string& out = r.ValueStr;

  // Dates and times.
  if (rule == ValueRule::TimePoint || exceed_date) {
    const bool time_point = rule == ValueRule::TimePoint;
    if (data_field == 2 && have >= 2) return append_date_g(out, data);
    if (data_field == 4 && have >= 4) return append_date_f(out, data);
    if (time_point && data_field == 3 && have >= 3) return append_time_j(out, data);
    if (time_point && data_field == 6 && have >= 6) return append_date_i(out, data);
  }

  ScaledValue value;
  value.exponent = exponent;
  const std::size_t need = data_field == 13 ? variable_length(lvar).count
                                            : tables::data_fields()[data_field].length;
  if (have < need) return;  // the value did not arrive whole
  switch (data_field) {
    case 1: case 2: case 3: case 4: case 6: case 7:
      set_signed(value, read_signed_le(d, need));
      break;
    case 5: {
      std::uint32_t bits = static_cast<std::uint32_t>(read_signed_le(d, 4));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      value.set_real(f);
      break;
    }
    case 9: case 10: case 11: case 12: case 14:
      set_bcd(value, data.first(need), false);
      break;
    case 13:
      if (lvar <= 0xBF) {  // ASCII text, sent last character first
        append_bytes_as_text(out, d, need, true);
        return;
      }
      if (lvar <= 0xCF) {
        set_bcd(value, data.first(need), false);
      } else if (lvar <= 0xDF) {
        set_bcd(value, data.first(need), true);
      } else if (lvar <= 0xEF) {
        if (need <= 8) {
          set_signed(value, read_signed_le(d, need));
        } else {
          out.append("0x");
          for (std::size_t i = need; i-- > 0;) append_hex2(out, d[i]);
          return;
        }
      } else if (lvar <= 0xFA && need == 4) {
        std::uint32_t bits = static_cast<std::uint32_t>(read_signed_le(d, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        value.set_real(f);
      } else if (lvar <= 0xFA && need == 8) {
        std::uint64_t bits = static_cast<std::uint64_t>(read_signed_le(d, 8));
        double x;
        std::memcpy(&x, &bits, sizeof x);
        value.set_real(x);
      }
      break;
    default:
      break;  // no data: 0
  }
  r.value_is_number = append_general(out, value, options.decimal_separator);
}

std::string Trova_Man(std::uint32_t num) {
  std::string s(3, '?');
  for (int i = 0; i < 3; ++i) {
    const unsigned c = ((num >> (10 - 5 * i)) & 0x1F) + 64;
    if (c >= 'A' && c <= 'Z') s[static_cast<std::size_t>(i)] = static_cast<char>(c);
  }
  return s;
}

std::string_view Medium_Text(std::uint32_t code) {
  static constexpr std::string_view kMedia[] = {
      "Other",
      "Oil",
      "Electricity",
      "Gas",
      "Heat (outlet)",
      "Steam",
      "Hot Water",
      "Water",
      "Heat Cost Allocator.",
      "Compressed Air",
      "Cooling load meter (outlet)",
      "Cooling load meter (inlet)",
      "Heat (inlet) ",
      "Heat/Cooling load meter",
      "Bus/System",
      "Unknown Medium",
      "Other", "Other", "Other", "Other", "Other", "Other",
      "Cold Water",
      "Dual Water",
      "Pressure",
      "A/D Converter",
  };
  return code < std::size(kMedia) ? kMedia[code] : "Other";
}

std::int64_t BCD_To_Int(std::span<const std::uint8_t> bytes, std::size_t n) {
  n = std::min(n, bytes.size());
  ScaledValue v;
  set_bcd(v, bytes.first(n), false);
  std::uint64_t m = 0;
  for (int i = 0; i < v.ndigits; ++i) {
    const unsigned digit = static_cast<unsigned>(v.digits[i] - '0');
    if (m > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10) {  // beyond 64 bits: saturate
      return v.negative ? INT64_MIN : INT64_MAX;
    }
    m = m * 10 + digit;
  }
  return v.negative ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m);
}

std::string Two_Digits(int n) {
  std::string s;
  unsigned magnitude = static_cast<unsigned>(n);
  if (n < 0) {
    s.push_back('-');
    magnitude = 0u - magnitude;
  }
  append_two_digits(s, magnitude);
  return s;
}

std::string_view Function_Field_Text(unsigned function_field) {
  static constexpr std::string_view kTexts[4] = {"Istantaneous value", "Maximum value",
                                                 "Minimum value", "Value during error state"};
  return kTexts[function_field & 3];
}

}  // namespace gs::mbus
