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
#include <array>
#include <cstring>

#include "core/mbus/tables.h"
#include "core/mbus/telegram.h"
#include "core/mbus/text_builder.h"
#include "core/mbus/value_text.h"
#include "core/util/text_encoding.h"

namespace gs::mbus {

namespace {

constexpr std::size_t kMaxExtensions = 10;
constexpr std::string_view kNotAnalysable = "Non analizabile";
constexpr char kHex[] = "0123456789ABCDEF";

// "$00".."$FF": the DIF texts, so that no DIF text has to be composed.
constexpr std::array<std::array<char, 4>, 256> kDollarHex = [] {
  std::array<std::array<char, 4>, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = {'$', kHex[i >> 4], kHex[i & 0x0F], '\0'};
  return t;
}();

std::string_view dif_text(std::uint8_t b) { return {kDollarHex[b].data(), 3}; }

void append_hex2(TextBuilder& out, std::uint8_t b) {
  out.push_back(kHex[b >> 4]);
  out.push_back(kHex[b & 0x0F]);
}

void append_uint(TextBuilder& out, std::uint64_t v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buf[--n]);
}

// "$xx " per byte, kept in the store.
std::string_view ext_list_text(TextStore& store, const std::uint8_t* bytes, std::size_t n) {
  if (n == 0) return {};
  char* out = store.allocate(4 * n);
  for (std::size_t i = 0; i < n; ++i) {
    out[4 * i] = '$';
    out[4 * i + 1] = kHex[bytes[i] >> 4];
    out[4 * i + 2] = kHex[bytes[i] & 0x0F];
    out[4 * i + 3] = ' ';
  }
  return {out, 4 * n};
}

// Two upper-case hex digits per byte, no separator, kept in the store.
std::string_view hex_text(TextStore& store, const std::uint8_t* bytes, std::size_t n) {
  if (n == 0) return {};
  char* out = store.allocate(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 0x0F];
  }
  return {out, 2 * n};
}

std::int64_t read_signed_le(const std::uint8_t* b, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  if (n < 8 && n > 0 && (b[n - 1] & 0x80) != 0) v |= ~std::uint64_t{0} << (8 * n);
  return static_cast<std::int64_t>(v);
}

void set_signed(ScaledValue& value, std::int64_t v) {
  const bool negative = v < 0;
  const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
  value.set_integer(magnitude, negative);
}

// Characters of received bytes (eight-bit text, Windows-1252) as UTF-8, in the given order.
void append_bytes_as_text(TextBuilder& out, const std::uint8_t* b, std::size_t n, bool reversed) {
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

// Data length of data field 13 from its LVAR byte; LVAR 0xFB..0xFF are reserved.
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

void set_variable_texts(TVariable_MBus& r, TextStore& store, std::uint8_t lvar, std::size_t count) {
  if (lvar > 0xFA) {
    r.DataFieldStr = "Variable Length - Reserved";
    r.descdim = "Variable length: Reserved";
    return;
  }
  TextBuilder a;
  TextBuilder b;
  if (lvar <= 0xBF) {
    a.append("Variable Length - ASCII String with ");
    append_uint(a, count);
    a.append("characters");
    b.append("Variable length: ASCII string with ");
    append_uint(b, count);
    b.append(" characters");
  } else if (lvar <= 0xDF) {
    const bool positive = lvar <= 0xCF;
    a.append(positive ? "Variable Length - Positive BCD Number with " : "Variable Length - Negative BCD Number with ");
    append_uint(a, count * 2);
    a.append(" digits");
    b.append(positive ? "Variable length: Positive BCD number with " : "Variable length: Negative BCD number with ");
    append_uint(b, count);
    b.append(" *2 digits");
  } else if (lvar <= 0xEF) {
    a.append("Variable Length - Binary Number with ");
    append_uint(a, count);
    a.append(" Bytes");
    b.append("Variable length: Binary number with ");
    append_uint(b, count);
    b.append(" bytes");
  } else {
    a.append("Variable Length - Floating Point Number with ");
    append_uint(a, count);
    a.append(" Bytes");
    b.append("Variable length: Floating Point number with ");
    append_uint(b, count);
    b.append(" bytes");
  }
  r.DataFieldStr = store.store(a.view());
  r.descdim = store.store(b.view());
}

// What was read of one record before it is turned into a TVariable_MBus. Left uninitialised
// on purpose: next_record() sets every member (reset()) before it reads a record.
struct RawRecord {
  std::uint8_t dif;
  std::uint8_t difes[kMaxExtensions];  // the first ndife are set
  std::size_t ndife;
  bool has_vif;
  std::uint8_t vif;
  std::uint8_t vifes[kMaxExtensions];  // the first nvife are set
  std::size_t nvife;
  const std::uint8_t* unit_text;  // plain-text VIF unit, as received
  std::size_t unit_len;
  bool has_lvar;
  std::uint8_t lvar;
  const std::uint8_t* data;
  std::size_t data_len;      // bytes present
  std::size_t declared_len;  // bytes the data field asks for
  bool too_many_extensions;
  bool truncated;

  void reset() {
    dif = 0;
    ndife = 0;
    has_vif = false;
    vif = 0;
    nvife = 0;
    unit_text = nullptr;
    unit_len = 0;
    has_lvar = false;
    lvar = 0;
    data = nullptr;
    data_len = 0;
    declared_len = 0;
    too_many_extensions = false;
    truncated = false;
  }
};

enum class Step : std::uint8_t {
  Append,            // a record was read
  Skip,              // an idle filler or a record without data: nothing to add
  End,               // the block ends here
  EndMoreTelegrams,  // the block ends with DIF 0x1F: more records in the next telegram
};

// Reads the record at position p of the block into `raw` and moves p past it. Every byte is
// read only after checking that it was received.
Step next_record(std::span<const std::uint8_t> block, std::size_t& p, RawRecord& raw) {
  const std::uint8_t* const b = block.data();
  const std::size_t n = block.size();
  if (p >= n) return Step::End;
  raw.reset();
  raw.dif = b[p++];
  const std::uint8_t dif = raw.dif;
  const std::uint8_t df = dif & 0x0F;

  // Manufacturer specific data to the end of the block: nothing more to decode.
  if (dif == 0x0F) return Step::End;
  if (dif == 0x1F) return Step::EndMoreTelegrams;
  if (dif == 0x2F) return Step::Skip;  // idle filler
  // Special functions other than the above (0x7F is the global readout request) and
  // selection for readout cannot be analysed: the rest of the block is not decoded.
  if ((dif & 0x8F) == 0x0F) return Step::End;
  if (df == 8) return Step::End;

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
    if (raw.vif == 0x7E || raw.vif == 0xFE) return Step::End;  // "any VIF": a readout selection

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
  if (df == 15) return raw.truncated ? Step::End : Step::Skip;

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
  // A record cut short is still shown (flagged), and nothing after it can be read.
  return Step::Append;
}

struct BlockTexts {
  std::shared_ptr<TextStore> store;
  std::string_view datagiorno;
  std::string_view tempo;
};

void fill_record(TVariable_MBus& r, const RawRecord& raw, const BlockTexts& texts, const DecodeOptions& options) {
  TextStore& store = *texts.store;
  r.text_store = texts.store;
  const std::uint8_t df = raw.dif & 0x0F;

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

  r.DIF = dif_text(raw.dif);
  r.DIFE = ext_list_text(store, raw.difes, raw.ndife);
  r.numdife = static_cast<std::uint32_t>(raw.ndife);

  r.VIF = raw.vif;
  r.VIFE = ext_list_text(store, raw.vifes, raw.nvife);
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
  if (raw.unit_len > 0) {
    TextBuilder unit;
    append_bytes_as_text(unit, raw.unit_text, raw.unit_len, true);
    r.VIF_ASCII = store.store(unit.view());
  }

  // Data field texts and length.
  r.nbyte = static_cast<std::uint32_t>(raw.declared_len);
  if (df == 13) {
    if (raw.has_lvar) set_variable_texts(r, store, raw.lvar, raw.declared_len);
  } else {
    const auto& field = tables::data_fields()[df];
    r.DataFieldStr = field.data_field_str;
    r.descdim = field.descdim;
  }

  r.totdati = hex_text(store, raw.data, raw.data_len);
  std::uint64_t first8 = 0;  // data bytes 0..7, little-endian
  for (std::size_t i = 0; i < raw.data_len && i < 8; ++i) first8 |= std::uint64_t{raw.data[i]} << (8 * i);
  r.dato_A = static_cast<std::uint32_t>(first8);
  r.dato_B = static_cast<std::uint32_t>(first8 >> 32);

  r.datagiorno = texts.datagiorno;
  r.tempo = texts.tempo;

  const bool reserved_lvar = df == 13 && raw.has_lvar && variable_length(raw.lvar).reserved;
  if (reserved_lvar || raw.truncated || raw.too_many_extensions) {
    r.errata = true;
    r.sterror = kNotAnalysable;
  }

  if (raw.has_vif) {
    Decode_Record_Value(r, raw.vif, std::span(raw.vifes, raw.nvife), std::span(raw.data, raw.data_len), raw.lvar, df,
                        options);
  }
  if (raw.truncated) {  // the value bytes did not all arrive
    r.ValueStr = {};
    r.value_is_number = false;
  }
}

}  // namespace

TextStore::TextStore(std::size_t first_chunk) : chunk_size_(std::max<std::size_t>(first_chunk, 64)) {}

char* TextStore::allocate_in_new_chunk(std::size_t n) {
  // The chunks already handed out never move.
  const std::size_t size = std::max(chunk_size_, n);
  chunks_.push_back(std::unique_ptr<char[]>(new char[size]));
  chunk_size_ = std::min<std::size_t>(chunk_size_ * 2, 64 * 1024);
  char* at = chunks_.back().get();
  next_ = at + n;
  left_ = size - n;
  return at;
}

std::string_view TextStore::store(std::string_view text) {
  const std::size_t n = text.size();
  if (n == 0) return {};
  char* at = allocate(n);
  const char* from = text.data();
  // Most texts are a few bytes long: copy them with fixed-size moves instead of a library call.
  if (n >= 8 && n <= 16) {
    std::memcpy(at, from, 8);
    std::memcpy(at + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(at, from, 4);
    std::memcpy(at + n - 4, from + n - 4, 4);
  } else if (n < 4) {
    at[0] = from[0];
    at[n / 2] = from[n / 2];
    at[n - 1] = from[n - 1];
  } else {
    std::memcpy(at, from, n);
  }
  return {at, n};
}

std::string_view TVariable_MBus::keep_text(std::string_view text) {
  if (!text_store) text_store = std::make_shared<TextStore>();
  return text_store->store(text);
}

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
  // The texts of the block's records share one store, sized for the usual case.
  BlockTexts texts;
  texts.store = std::make_shared<TextStore>(block.size() * 6 + 96);
  texts.datagiorno = texts.store->store(options.datagiorno);
  texts.tempo = texts.store->store(options.tempo);

  // Records are scanned in batches first, so that the list grows at most once per batch; it grows
  // by doubling, so a telegram of any number of records costs time in proportion to their number.
  constexpr std::size_t kBatch = 32;
  RawRecord batch[kBatch];
  std::size_t p = 0;
  for (;;) {
    std::size_t count = 0;
    Step step = Step::Append;
    bool ended = false;
    while (count < kBatch) {
      step = next_record(block, p, batch[count]);
      if (step == Step::Skip) continue;
      if (step != Step::Append) {
        ended = true;
        break;
      }
      if (batch[count++].truncated) {
        step = Step::End;
        ended = true;
        break;
      }
    }
    if (records.capacity() < records.size() + count)
      records.reserve(std::max(records.size() + count, 2 * records.capacity()));
    for (std::size_t i = 0; i < count; ++i) fill_record(records.emplace_back(), batch[i], texts, options);
    if (ended) return step != Step::EndMoreTelegrams;
  }
}

void Decode_Record_Value(TVariable_MBus& r, std::uint8_t vif, std::span<const std::uint8_t> vifes,
                         std::span<const std::uint8_t> data, std::uint8_t lvar, std::uint8_t data_field,
                         const DecodeOptions& options) {
  using tables::ValueRule;
  if (vifes.size() > kMaxExtensions) vifes = vifes.first(kMaxExtensions);
  data_field &= 0x0F;
  if (!r.text_store) r.text_store = std::make_shared<TextStore>();
  TextStore& store = *r.text_store;

  const tables::VifEntry& primary = tables::primary_vif()[vif & 0x7F];
  r.type_data = primary.code == tables::kNoCode ? 0xFFFF : static_cast<std::uint16_t>(primary.code);
  r.Type_Data_Vife = 0;
  r.ValueStr = {};
  r.value_is_number = false;

  std::string_view base = primary.text;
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
      base = x.text;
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
    base = tables::time_point_text(data_field);
  }

  // Combinable VIFEs: each appends its text to the description.
  bool exceed_date = false;
  if (chain && chain_start < vifes.size()) {
    TextBuilder desc;
    desc.append(base);
    const auto& combinable = tables::combinable_vife();
    for (std::size_t i = chain_start; i < vifes.size(); ++i) {
      const tables::VifeEntry& e = combinable[vifes[i] & 0x7F];
      desc.append(e.text);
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
            desc.append(tables::phase_text(vifes[i] & 0x7F));
          }
          break;
        case tables::VifeEffect::None: break;
      }
      if ((vifes[i] & 0x80) == 0) break;
    }
    r.Desc_Type_Data = desc.view().size() == base.size() ? base : store.store(desc.view());
  } else {
    r.Desc_Type_Data = base;
  }

  const std::uint8_t* d = data.data();
  const std::size_t have = data.size();
  TextBuilder out;

  // Dates and times.
  if (rule == ValueRule::TimePoint || exceed_date) {
    const bool time_point = rule == ValueRule::TimePoint;
    if (data_field == 2 && have >= 2) {
      append_date_g(out, data);
    } else if (data_field == 4 && have >= 4) {
      append_date_f(out, data);
    } else if (time_point && data_field == 3 && have >= 3) {
      append_time_j(out, data);
    } else if (time_point && data_field == 6 && have >= 6) {
      append_date_i(out, data);
    }
    if (!out.empty()) {
      r.ValueStr = store.store(out.view());
      return;
    }
  }

  ScaledValue value;
  value.exponent = exponent;
  const std::size_t need = data_field == 13 ? variable_length(lvar).count : tables::data_fields()[data_field].length;
  if (have < need) return;  // the value did not arrive whole
  switch (data_field) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7: set_signed(value, read_signed_le(d, need)); break;
    case 5: {
      const auto bits = static_cast<std::uint32_t>(read_signed_le(d, 4));
      float f;
      std::memcpy(&f, &bits, sizeof f);
      value.set_real(f);
      break;
    }
    case 9:
    case 10:
    case 11:
    case 12:
    case 14: set_bcd(value, data.first(need), false); break;
    case 13:
      if (lvar <= 0xBF) {  // ASCII text, sent last character first
        append_bytes_as_text(out, d, need, true);
        r.ValueStr = store.store(out.view());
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
          r.ValueStr = store.store(out.view());
          return;
        }
      } else if (lvar <= 0xFA && need == 4) {
        const auto bits = static_cast<std::uint32_t>(read_signed_le(d, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        value.set_real(f);
      } else if (lvar <= 0xFA && need == 8) {
        const auto bits = static_cast<std::uint64_t>(read_signed_le(d, 8));
        double x;
        std::memcpy(&x, &bits, sizeof x);
        value.set_real(x);
      }
      break;
    default: break;  // no data: 0
  }
  r.value_is_number = append_general(out, value, options.decimal_separator);
  r.ValueStr = store.store(out.view());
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
      "Other",
      "Other",
      "Other",
      "Other",
      "Other",
      "Other",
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
  TextBuilder s;
  unsigned magnitude = static_cast<unsigned>(n);
  if (n < 0) {
    s.push_back('-');
    magnitude = 0u - magnitude;
  }
  append_two_digits(s, magnitude);
  return std::string(s.view());
}

std::string_view Function_Field_Text(unsigned function_field) {
  static constexpr std::string_view kTexts[4] = {"Istantaneous value", "Maximum value", "Minimum value",
                                                 "Value during error state"};
  return kTexts[function_field & 3];
}

}  // namespace gs::mbus
