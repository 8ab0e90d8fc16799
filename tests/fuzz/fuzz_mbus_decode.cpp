// libFuzzer target: the M-Bus telegram decoder on arbitrary bytes (a meter's answer is whatever
// arrived on the wire). Runs the whole-frame path for any length, the data-block path, the
// record-value step with an over-long VIFE list, and the hex-text reader; then reads every text
// of every record (also through copies that outlive the originals) so that the sanitizers see
// any read outside the received bytes or of a freed text. The JSON document of what was decoded
// (with an input name taken from the bytes) must be valid JSON.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "core/mbus/telegram_json.h"

namespace {

std::size_t touch(std::string_view text) {
  std::size_t sum = 0;
  for (const char c : text) sum += static_cast<unsigned char>(c);
  return sum;
}

std::size_t touch(const gs::mbus::TVariable_MBus& r) {
  // A number text holds digits, at most one sign and separator, and an exponent mark only.
  if (r.value_is_number) {
    if (r.ValueStr.empty()) std::abort();
    for (const char c : r.ValueStr)
      if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',' || c == 'E')) std::abort();
  }
  if (r.totdati.size() % 2 != 0 || r.totdati.size() > 2 * static_cast<std::size_t>(r.nbyte)) std::abort();
  if (r.errata != !r.sterror.empty()) std::abort();
  return touch(r.sterror) + touch(r.descdim) + touch(r.VIFE) + touch(r.DIF) + touch(r.DIFE) + touch(r.totdati) +
         touch(r.VIF_ASCII) + touch(r.datagiorno) + touch(r.tempo) + touch(r.Desc_Type_Data) + touch(r.ValueStr) +
         touch(r.FunctionFieldStr) + touch(r.DataFieldStr);
}

// A strict reading of the JSON grammar over the writer's output: one value and nothing after it;
// strings without raw control characters, with valid escapes and UTF-8 sequences of the right
// length; numbers in JSON's form (no leading zeros, no bare "." or "E").
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : s_(text) {}
  bool document() { return value() && pos_ == s_.size(); }

 private:
  bool value() {
    skip_space();
    if (pos_ >= s_.size()) return false;
    bool ok = false;
    switch (s_[pos_]) {
      case '[': ok = array(); break;
      case '{': ok = object(); break;
      case '"': ok = string(); break;
      case 't': ok = word("true"); break;
      case 'f': ok = word("false"); break;
      case 'n': ok = word("null"); break;
      default: ok = number();
    }
    skip_space();
    return ok;
  }
  bool array() {
    ++pos_;
    skip_space();
    if (eat(']')) return true;
    do {
      if (!value()) return false;
    } while (eat(','));
    return eat(']');
  }
  bool object() {
    ++pos_;
    skip_space();
    if (eat('}')) return true;
    do {
      skip_space();
      if (pos_ >= s_.size() || s_[pos_] != '"' || !string()) return false;
      skip_space();
      if (!eat(':') || !value()) return false;
    } while (eat(','));
    return eat('}');
  }
  bool string() {
    ++pos_;
    while (pos_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (pos_ >= s_.size()) return false;
        const char e = s_[pos_++];
        if (e == 'u') {
          for (int i = 0; i < 4; ++i)
            if (pos_ >= s_.size() || !is_hex(s_[pos_++])) return false;
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      } else if (c >= 0x80) {
        const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) return false;
        for (int i = 0; i < extra; ++i)
          if (pos_ >= s_.size() || (static_cast<unsigned char>(s_[pos_++]) & 0xC0) != 0x80) return false;
      }
    }
    return false;
  }
  bool number() {
    eat('-');
    if (!eat('0') && !digits()) return false;
    if (eat('.') && !digits()) return false;
    if (eat('e') || eat('E')) {
      if (!eat('+')) eat('-');
      if (!digits()) return false;
    }
    return true;
  }
  bool digits() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }
  bool word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  bool eat(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void skip_space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  static bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  std::string_view s_;
  std::size_t pos_ = 0;
};

volatile std::size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  gs::mbus::DecodeOptions options;
  options.decimal_separator = size % 2 == 0 ? "." : ",";
  options.datagiorno = "01/02/2024";
  options.tempo = "10:20:30";
  std::size_t sum = 0;

  // Whole frame, accepted or not: the header and block reading must hold for any length.
  (void)gs::mbus::Is_Long_Frame(bytes);
  std::vector<gs::mbus::TVariable_MBus> copies;
  {
    gs::mbus::Slave_List list;
    const auto first = gs::mbus::Add_Wired_Slave(list, -1, bytes, options);
    gs::mbus::Add_Wired_Slave(list, first.index, bytes, options);  // a second telegram of the meter
    for (const auto& m : list) {
      sum += touch(m.Secondary_Addresss) + touch(m.descManufacture) + touch(m.descmedium);
      for (const auto& r : m.List_Var) sum += touch(r);
      copies.insert(copies.end(), m.List_Var.begin(), m.List_Var.end());
    }
  }
  for (const auto& r : copies) sum += touch(r);  // the meter list is gone; the copies must hold

  // The bytes as a data block on their own.
  std::vector<gs::mbus::TVariable_MBus> records;
  (void)gs::mbus::Decode_Data_Block(records, bytes, options);
  for (const auto& r : records) sum += touch(r);

  // One record value from arbitrary parts, with more VIFEs than a record keeps.
  if (size >= 3) {
    gs::mbus::TVariable_MBus r;
    const std::size_t nvife = std::min<std::size_t>(data[1] % 16, size - 3);
    gs::mbus::Decode_Record_Value(r, data[0], bytes.subspan(3, nvife), bytes.subspan(3 + nvife), data[2],
                                  static_cast<std::uint8_t>(data[1] >> 4), options);
    sum += touch(r.Desc_Type_Data) + touch(r.ValueStr);
  }

  // The same bytes read as a telegram written in hex.
  if (auto parsed = gs::mbus::parse_hex_bytes(std::string_view(reinterpret_cast<const char*>(data), size))) {
    gs::mbus::Slave_List list;
    gs::mbus::Add_Wired_Slave(list, -1, *parsed, options);
    for (const auto& r : list.front().List_Var) sum += touch(r);
  }

  // The JSON document of the bytes as a telegram, and of the same bytes read as hex text; the
  // writer needs "." as the decimal separator.
  {
    gs::mbus::DecodeOptions json_options = options;
    json_options.decimal_separator = ".";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<gs::mbus::DecodedTelegram> telegrams;
    telegrams.push_back(gs::mbus::decode_telegram(std::string(text.substr(0, 16)), bytes, json_options));
    if (auto parsed = gs::mbus::parse_hex_bytes(text))
      telegrams.push_back(gs::mbus::decode_telegram("hex", *parsed, json_options));
    const std::string json = gs::mbus::telegrams_json(telegrams);
    if (!JsonChecker(json).document()) std::abort();
    sum += json.size();
  }

  g_sink = sum;
  return 0;
}
