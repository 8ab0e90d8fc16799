#pragma once
// The coding tables of the M-Bus application layer as data: primary VIF, the extension tables
// behind VIF 0xFD and 0xFB, the combinable VIFEs, the data field codes and the media.
// Every table is expanded at compile time into one entry per 7-bit code, so decoding is a lookup.
#include <array>
#include <cstdint>
#include <string_view>

namespace gs::mbus::tables {

inline constexpr std::int16_t kNoCode = -1;

// How the value of a record follows from its VIF (or its extension code).
enum class ValueRule : std::uint8_t {
  Raw,        // the raw value as it is
  Scaled,     // raw x 10^exponent
  TimePoint,  // date/time text chosen by the data field
  PlainText,  // the unit is a text inside the record; the value follows the data field
  Extension,  // VIF 0x7B/0x7D: the first VIFE selects an entry of the 0xFB/0xFD table
};

struct VifEntry {
  std::string_view text;
  std::int16_t code = kNoCode;  // type_data (primary) or Type_Data_Vife (extension tables)
  std::int8_t exponent = 0;
  ValueRule rule = ValueRule::Raw;
};

// What a combinable VIFE does besides appending its text.
enum class VifeEffect : std::uint8_t {
  None,
  Scale,       // value x 10^exponent
  ExceedDate,  // the value is a date text (data fields 2 and 4)
  Phase,       // the next VIFE names a phase or a counting mode
};

struct VifeEntry {
  std::string_view text;
  std::int16_t code = kNoCode;
  std::int8_t exponent = 0;
  VifeEffect effect = VifeEffect::None;
};

struct DataFieldEntry {
  std::uint8_t length;              // bytes; data field 13 reads its length from LVAR
  std::string_view data_field_str;  // first wording
  std::string_view descdim;         // second wording
};

// Indexed by VIF bits 0..6.
const std::array<VifEntry, 128>& primary_vif();
// Indexed by the first VIFE's bits 0..6 after VIF 0xFD / 0xFB.
const std::array<VifEntry, 128>& extension_fd();
const std::array<VifEntry, 128>& extension_fb();
// Indexed by VIFE bits 0..6.
const std::array<VifeEntry, 128>& combinable_vife();
// Text of the VIFE that follows a VIFE 0x7C (phase / counting mode); empty when unknown.
std::string_view phase_text(std::uint8_t code);
// Description of a time-point VIF (0x6C/0x6D) by data field; empty for other data fields.
std::string_view time_point_text(std::uint8_t data_field);

const std::array<DataFieldEntry, 16>& data_fields();

}  // namespace gs::mbus::tables
