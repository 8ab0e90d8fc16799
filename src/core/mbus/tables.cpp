/*
 * Builds the M-Bus coding tables as constant arrays of 128 entries, one per 7-bit code, from short
 * row lists in which each row names a range of codes that share a code number, a rule or effect
 * and an exponent formula. expand and expand_vife run at compile time: they fill every slot with a
 * fallback entry, then let each row overwrite the slots of its range, picking the text and
 * computing the exponent code by code. The accessor functions hand out references to these arrays,
 * so decoding a VIF, VIFE or data field is one index. Phase and time-point texts depend on a
 * following byte or on the data field rather than on the code alone, so two small switch lookups
 * supply them instead.
 */
#include "core/mbus/tables.h"

#include <initializer_list>

namespace gs::mbus::tables {

namespace {

// One row of a coding table: the codes first..last share a rule. The description is texts[0]
// for the whole row when the row has one text, otherwise texts[code - first]. The exponent is
// (code & exp_mask) + exp_offset. With code_step the row's code grows by one per code.
struct Row {
  // Inclusive bounds of the row's range; expand fills every slot from first through last, so a
  // one-code row has first equal to last.
  std::uint8_t first;
  std::uint8_t last;
  // Written unchanged into every slot of the range, since Row has no step: all eight Energy Wh
  // codes 0x00..0x07 carry code 0. kNoCode marks codes that have no list index.
  std::int16_t code;
  ValueRule rule;
  // Selects the code bits that hold the exponent; a mask of 0 makes the exponent the bare offset
  // for every code of the row.
  std::uint8_t exp_mask;
  // Added to the masked bits. Energy Wh (mask 7, offset -3): VIF 0x03 gives (3 & 7) - 3 = 0, a raw
  // value in Wh, while VIF 0x07 gives 4, raw x 10^4 Wh.
  std::int8_t exp_offset;
  // Either one text shared by the whole range or one text per code in order; pick chooses between
  // them.
  std::initializer_list<std::string_view> texts;
};

// Same layout as Row for the combinable VIFE table, with a step flag for the code and a VifeEffect
// in place of a ValueRule.
struct VifeRow {
  std::uint8_t first;
  std::uint8_t last;
  std::int16_t code;
  // When true the stored code rises by one per code from first: the " - Per ..." row 0x20..0x27
  // starting at 70 gives 0x22 the code 72, and the 0x2C..0x38 row starting at 80 ends at 80 + 12 =
  // 92, just below the 0x39 row's 93. When false every code of the range shares the row's code.
  bool code_step;
  // What the VIFE does to the value besides appending its text to the description.
  VifeEffect effect;
  std::uint8_t exp_mask;
  std::int8_t exp_offset;
  std::initializer_list<std::string_view> texts;
};

// A single text is one wording for the whole range and is returned for any index. Otherwise the
// text at the code's offset within the range is returned, and an offset past the end of the list
// yields an empty view. For the On Time row 0x20..0x23, code 0x22 has offset 2 and gets "On Time
// Hours".
constexpr std::string_view pick(const std::initializer_list<std::string_view>& texts, std::size_t i) {
  if (texts.size() == 1) return *texts.begin();
  return i < texts.size() ? texts.begin()[i] : std::string_view{};
}

// Every slot starts as the fallback, so codes that no row names still decode to an entry; then
// each row overwrites its slots in the order the rows are listed, so a code named by two rows
// would keep the later row's entry.
constexpr std::array<VifEntry, 128> expand(std::initializer_list<Row> rows, VifEntry fallback) {
  std::array<VifEntry, 128> table{};
  for (auto& e : table) e = fallback;
  for (const Row& r : rows) {
    for (unsigned c = r.first; c <= r.last; ++c) {
      // The text index is the code's offset from the row's first code. The exponent is computed in
      // int and narrowed to int8: Electric Units Volts in the 0xFD table (mask 0x0F, offset -9)
      // gives code 0x40 the exponent -9 and code 0x4F the exponent 15 - 9 = 6.
      table[c] = VifEntry{pick(r.texts, c - r.first), r.code, static_cast<std::int8_t>((c & r.exp_mask) + r.exp_offset),
                          r.rule};
    }
  }
  // Returned by value; in a constant-initialised table this copy happens at compile time.
  return table;
}

// Same fill-then-overwrite pass as expand, carrying the row's effect instead of a rule and, for
// stepped rows, a code that changes per slot.
constexpr std::array<VifeEntry, 128> expand_vife(std::initializer_list<VifeRow> rows, VifeEntry fallback) {
  std::array<VifeEntry, 128> table{};
  for (auto& e : table) e = fallback;
  for (const VifeRow& r : rows) {
    for (unsigned c = r.first; c <= r.last; ++c) {
      // With code_step the code is the row's base plus the code's offset in the range; without it
      // every code gets the base. The sum is narrowed back to int16.
      const auto code = static_cast<std::int16_t>(r.code_step ? r.code + (c - r.first) : r.code);
      // Exponent as in expand: the multiplicative correction row 0x70..0x77 (mask 7, offset -6)
      // gives 0x73 the exponent 3 - 6 = -3, matching its text 10^(-3); the additive row 0x78..0x7B
      // (mask 3, offset -3) gives 0x7A the exponent 2 - 3 = -1.
      table[c] = VifeEntry{pick(r.texts, c - r.first), code, static_cast<std::int8_t>((c & r.exp_mask) + r.exp_offset),
                           r.effect};
    }
  }
  return table;
}

// Short names for the value rules so each row keeps the table layout. The primary table's rows
// cover every code 0x00..0x7F, so its default VifEntry fallback is overwritten in every slot.
// Temperature rows use mask 3 with offset -3: VIF 0x5A gives (0x5A & 3) - 3 = -1, a raw value x
// 10^-1 °C. The time-point codes 0x6C/0x6D and the extension codes 0x7B/0x7D carry an empty text,
// their description coming from time_point_text or from the extension tables.
constexpr auto R = ValueRule::Raw;
// In the 0xFB table, rows with mask 1 span two codes: Power MW 0x28..0x29 with offset -1 gives
// exponents -1 and 0. Codes that the 0xFB rows skip, such as 0x06 and 0x07, keep the "Reserved"
// fallback with kNoCode.
constexpr auto S = ValueRule::Scaled;

// Primary VIF, bits 0..6. The code is type_data, the index of the "Type of Data" list.
constexpr std::array<VifEntry, 128> kPrimary = expand(
    {
        {0x00, 0x07, 0, S, 7, -3, {"Energy Wh"}},
        {0x08, 0x0F, 1, S, 7, 0, {"Energy J"}},
        {0x10, 0x17, 2, S, 7, -6, {"Volume m3"}},
        {0x18, 0x1F, 3, S, 7, -3, {"Mass kg"}},
        {0x20, 0x23, 4, R, 0, 0, {"On Time Seconds", "On Time Minutes", "On Time Hours", "On Time Days"}},
        {0x24,
         0x27,
         5,
         R,
         0,
         0,
         {"Operating Time Seconds", "Operating Time Minutes", "Operating Time Hours", "Operating Time Days"}},
        {0x28, 0x2F, 6, S, 7, -3, {"Power W"}},
        {0x30, 0x37, 7, S, 7, 0, {"Power J/h"}},
        {0x38, 0x3F, 8, S, 7, -6, {"Volume Flow m3/h"}},
        {0x40, 0x47, 9, S, 7, -7, {"Volume Flow ext. m3/min"}},
        {0x48, 0x4F, 10, S, 7, -9, {"Volume Flow ext. m3/s"}},
        {0x50, 0x57, 11, S, 7, -3, {"Mass Flow kg/h"}},
        {0x58, 0x5B, 12, S, 3, -3, {"Flow Temperature \u00B0C"}},
        {0x5C, 0x5F, 13, S, 3, -3, {"Return Temperature \u00B0C"}},
        {0x60, 0x63, 14, S, 3, -3, {"Temperature Difference K"}},
        {0x64, 0x67, 15, S, 3, -3, {"External Temperature \u00B0C"}},
        {0x68, 0x6B, 16, S, 3, -3, {"Pressure bar"}},
        {0x6C, 0x6D, 20, ValueRule::TimePoint, 0, 0, {""}},
        {0x6E, 0x6E, 22, R, 0, 0, {"Units for H.C.A."}},
        {0x6F, 0x6F, kNoCode, R, 0, 0, {""}},
        {0x70,
         0x73,
         17,
         R,
         0,
         0,
         {"Averaging Duration Seconds", "Averaging Duration Minutes", "Averaging Duration Hours",
          "Averaging Duration Days"}},
        {0x74,
         0x77,
         18,
         R,
         0,
         0,
         {"Actuality Duration Seconds", "Actuality Duration Minutes", "Actuality Duration Hours",
          "Actuality Duration Days"}},
        {0x78, 0x78, 23, R, 0, 0, {"Fabrication No"}},
        {0x79, 0x79, 24, R, 0, 0, {"Identification"}},
        {0x7A, 0x7A, 25, R, 0, 0, {"Bus Address"}},
        {0x7B, 0x7B, 19, ValueRule::Extension, 0, 0, {""}},
        {0x7C, 0x7C, 21, ValueRule::PlainText, 0, 0, {"Vif in following String"}},
        {0x7D, 0x7D, 19, ValueRule::Extension, 0, 0, {""}},
        {0x7E, 0x7E, kNoCode, R, 0, 0, {"Any VIF"}},
        {0x7F, 0x7F, kNoCode, R, 0, 0, {"Manufacturer Specific"}},
    },
    VifEntry{});

// Extension table behind VIF 0xFD. The code is Type_Data_Vife: 1..125 are the indexes of the
// editor's "VIFE" list, 126 and up exist only here.
constexpr std::array<VifEntry, 128> kExtensionFD = expand(
    {
        {0x00, 0x03, 1, S, 3, -3, {"Credit of (currency units)"}},
        {0x04, 0x07, 2, S, 3, -3, {"Debit of (currency units)"}},
        {0x08, 0x08, 3, R, 0, 0, {"Unique message Identification"}},
        {0x09, 0x09, 4, R, 0, 0, {"Device Type"}},
        {0x0A, 0x0A, 5, R, 0, 0, {"Manufacturer"}},
        {0x0B, 0x0B, 6, R, 0, 0, {"Parameter Set Identification"}},
        {0x0C, 0x0C, 7, R, 0, 0, {"Model Version"}},
        {0x0D, 0x0D, 8, R, 0, 0, {"Hardware Version Number"}},
        {0x0E, 0x0E, 9, R, 0, 0, {"Metrology (Firmware) Version Number"}},
        {0x0F, 0x0F, 10, R, 0, 0, {"Other Software Version Number"}},
        {0x10, 0x10, 11, R, 0, 0, {"Customer LOcation"}},
        {0x11, 0x11, 12, R, 0, 0, {"Customer"}},
        {0x12, 0x12, 13, R, 0, 0, {"Access Code User"}},
        {0x13, 0x13, 14, R, 0, 0, {"Access Code Operator"}},
        {0x14, 0x14, 15, R, 0, 0, {"Access Code System Operator"}},
        {0x15, 0x15, 16, R, 0, 0, {"Access Code Developer"}},
        {0x16, 0x16, 17, R, 0, 0, {"Password"}},
        {0x17, 0x17, 18, R, 0, 0, {"Error Flag (Binary)"}},
        {0x18, 0x18, 19, R, 0, 0, {"Error Mask"}},
        {0x19, 0x19, 126, R, 0, 0, {"Security Key"}},
        {0x1A, 0x1A, 20, R, 0, 0, {"Digital Output (Binary)"}},
        {0x1B, 0x1B, 21, R, 0, 0, {"Digital Input (Binary)"}},
        {0x1C, 0x1C, 22, R, 0, 0, {"Baudrate [Baud]"}},
        {0x1D, 0x1D, 23, R, 0, 0, {"Responce Delay Time [Bit-Times]"}},
        {0x1E, 0x1E, 24, R, 0, 0, {"Retry"}},
        {0x1F, 0x1F, 127, R, 0, 0, {"Remote Control (Device Specific e.g. Gas Value)"}},
        {0x20, 0x20, 25, R, 0, 0, {"First Storage Number for Cyclic Storage"}},
        {0x21, 0x21, 26, R, 0, 0, {"Last Storage Number for Cyclic Storage"}},
        {0x22, 0x22, 27, R, 0, 0, {"Size of Storage Block"}},
        {0x24,
         0x27,
         28,
         R,
         0,
         0,
         {"Storage Interval Second(s)", "Storage Interval Minute(s)", "Storage Interval Hour(s)",
          "Storage Interval Day(s)"}},
        {0x28, 0x28, 29, R, 0, 0, {"Storage Interval Month(s)"}},
        {0x29, 0x29, 30, R, 0, 0, {"Storage Interval Year(s)"}},
        {0x2A, 0x2A, 128, R, 0, 0, {"Operator Specific Data"}},
        {0x2B, 0x2B, 129, R, 0, 0, {"Time Point Second (0 to 59)"}},
        {0x2C,
         0x2F,
         31,
         R,
         0,
         0,
         {"Duration Since Last Readout Second(s)", "Duration Since Last Readout Minute(s)",
          "Duration Since Last Readout Hour(s)", "Duration Since Last Readout Day(s)"}},
        {0x30, 0x30, 32, R, 0, 0, {"Start (Date/Time) of Tariff"}},
        {0x31,
         0x33,
         33,
         R,
         0,
         0,
         {"Duration of Tariff Minute(s)", "Duration of Tariff Hour(s)", "Duration of Tariff Day(s)"}},
        {0x34,
         0x37,
         34,
         R,
         0,
         0,
         {"Period of Tariff Second(s)", "Period of Tariff Minute(s)", "Period of Tariff Hour(s)",
          "Period of Tariff Day(s)"}},
        {0x38, 0x38, 35, R, 0, 0, {"Period of Tariff Month(s)"}},
        {0x39, 0x39, 36, R, 0, 0, {"Period of Tariff Year(s)"}},
        {0x3A, 0x3A, 37, R, 0, 0, {"Dimensionless / No VIF"}},
        {0x3B, 0x3B, 130, R, 0, 0, {"Data Container for Wireless M-Bus Protocol"}},
        {0x3C,
         0x3F,
         131,
         R,
         0,
         0,
         {"Period of Nominal Data Transmissions Second(s)", "Period of Nominal Data Transmissions Minute(s)",
          "Period of Nominal Data Transmissions Hour(s)", "Period of Nominal Data Transmissions Day(s)"}},
        {0x40, 0x4F, 38, S, 0x0F, -9, {"Electric Units Volts"}},
        {0x50, 0x5F, 39, S, 0x0F, -12, {"Electric Units A"}},
        {0x60, 0x60, 40, R, 0, 0, {"Reset Counter"}},
        {0x61, 0x61, 41, R, 0, 0, {"Cumulation Counter"}},
        {0x62, 0x62, 42, R, 0, 0, {"Control Signal"}},
        {0x63, 0x63, 43, R, 0, 0, {"Day of Week"}},
        {0x64, 0x64, 44, R, 0, 0, {"Week Number"}},
        {0x65, 0x65, 45, R, 0, 0, {"Time Point of Day Change"}},
        {0x66, 0x66, 46, R, 0, 0, {"State of Parameter Activation"}},
        {0x67, 0x67, 47, R, 0, 0, {"Special Supplier Information"}},
        {0x68,
         0x6B,
         48,
         R,
         0,
         0,
         {"Duration Since Last Cumulation Hour(s)", "Duration Since Last Cumulation Day(s)",
          "Duration Since Last Cumulation Month(s)", "Duration Since Last Cumulation Year(s)"}},
        {0x6C,
         0x6F,
         49,
         R,
         0,
         0,
         {"Operating Time Battery Hour(s)", "Operating Time Battery Day(s)", "Operating Time Battery Month(s)",
          "Operating Time Battery Year(s)"}},
        {0x70, 0x70, 50, R, 0, 0, {"Date and Time of Battery Change"}},
        {0x71, 0x71, 132, R, 0, 0, {"RF Level Units: dBm"}},
        {0x72, 0x72, 133, R, 0, 0, {"Daylight Savings (Beginning, Ending, Deviation) Data Type K"}},
        {0x73, 0x73, 134, R, 0, 0, {"Listening Window Management Data Type L"}},
        {0x74, 0x74, 135, R, 0, 0, {"Remaining Battery Life Time (Days)"}},
        {0x75, 0x75, 136, R, 0, 0, {"Number Times the Meter Was Stopped"}},
    },
    VifEntry{"Reserved", kNoCode, 0, R});  // 0x23 and 0x76..0x7F

// Extension table behind VIF 0xFB.
constexpr std::array<VifEntry, 128> kExtensionFB = expand(
    {
        {0x00, 0x01, 51, S, 1, -1, {"Energy MWh"}},
        {0x02, 0x03, 137, S, 1, 0, {"Reactive Energy kVARh"}},
        {0x04, 0x05, 138, S, 1, 0, {"Apparent Energy kVAh"}},
        {0x08, 0x09, 52, S, 1, -1, {"Energy GJ"}},
        {0x0C, 0x0F, 139, S, 3, -1, {"Energy MCal"}},
        {0x10, 0x11, 53, S, 1, 2, {"Volume m3"}},
        {0x14, 0x17, 140, S, 3, -3, {"Reactive Power kVAR"}},
        {0x18, 0x19, 54, S, 1, 2, {"Volume t"}},
        {0x1A, 0x1B, 141, S, 1, -1, {"Relative Humidity %"}},
        {0x20, 0x20, 142, R, 0, 0, {"Volume Feet 3"}},
        {0x21, 0x21, 55, R, 0, 0, {"Volume 0,1 Feet 3"}},
        {0x22, 0x22, 56, R, 0, 0, {"Volume 0,1 American Gallon"}},
        {0x23, 0x23, 57, R, 0, 0, {"Volume 1 American Gallon"}},
        {0x24, 0x24, 58, R, 0, 0, {"Volume Flow 0,001 American Gallon/min"}},
        {0x25, 0x25, 59, R, 0, 0, {"Volume Flow 1 American Gallon/min"}},
        {0x26, 0x26, 60, R, 0, 0, {"Volume Flow 1 American Gallon/h"}},
        {0x28, 0x29, 61, S, 1, -1, {"Power MW"}},
        {0x2A, 0x2A, 143, R, 0, 0, {"Phase U-U (Volt. to Volt.)"}},
        {0x2B, 0x2B, 144, R, 0, 0, {"Phase U-I (Volt. to Current)"}},
        {0x2C, 0x2F, 145, S, 3, -3, {"Frequency Hz"}},
        {0x30, 0x31, 62, S, 1, -1, {"Power GJ/h"}},
        {0x34, 0x37, 146, S, 3, -3, {"Apparent Power kVA"}},
        {0x58, 0x5B, 63, S, 3, -3, {"Flow Temperature \u00B0F"}},
        {0x5C, 0x5F, 64, S, 3, -3, {"Return Temperature \u00B0F"}},
        {0x60, 0x63, 65, S, 3, -3, {"Temperature Difference \u00B0F"}},
        {0x64, 0x67, 66, S, 3, -3, {"External Temperature \u00B0F"}},
        {0x70, 0x73, 67, S, 3, -3, {"Cold / Warm Temperature Limit \u00B0F"}},
        {0x74, 0x77, 68, S, 3, -3, {"Cold / Warm Temperature Limit \u00B0C"}},
        {0x78, 0x7F, 69, S, 7, -3, {"Cum. Max. of Active Power W"}},
    },
    VifEntry{"Reserved", kNoCode, 0, R});

// Short name for the VIFE rows with no effect. In the combinable table the 0x7C row has an empty
// text and the Phase effect, so its wording comes from phase_text applied to the VIFE that follows
// it. Codes no row names, such as 0x08..0x0A, keep " - Reserved" with kNoCode, and pairs such as
// 0x40 and 0x48 share code 97 and differ only in text.
constexpr auto N = VifeEffect::None;

// Combinable VIFEs (bits 0..6): the text each appends to the description.
constexpr std::array<VifeEntry, 128> kCombinable = expand_vife(
    {
        {0x00, 0x00, 108, false, N, 0, 0, {" - None"}},
        {0x01, 0x01, 109, false, N, 0, 0, {" - Too Many DIFEs"}},
        {0x02, 0x02, 110, false, N, 0, 0, {" - Storage Number not Implemented"}},
        {0x03, 0x03, 111, false, N, 0, 0, {" - Unit Number not Implemented"}},
        {0x04, 0x04, 112, false, N, 0, 0, {" - Tariff Number not Implemented"}},
        {0x05, 0x05, 113, false, N, 0, 0, {" - Function not Implemented"}},
        {0x06, 0x06, 114, false, N, 0, 0, {" - Data Class not Implemented"}},
        {0x07, 0x07, 115, false, N, 0, 0, {" - Data Size not Implemented"}},
        {0x0B, 0x0B, 116, false, N, 0, 0, {" - Too Many VIFEs"}},
        {0x0C, 0x0C, 117, false, N, 0, 0, {" - Illegal VIF-Group"}},
        {0x0D, 0x0D, 118, false, N, 0, 0, {" - Illegal VIF-Exponent"}},
        {0x0E, 0x0E, 119, false, N, 0, 0, {" - VIF / DIF Mismatch"}},
        {0x0F, 0x0F, 120, false, N, 0, 0, {" - Unimplemented Action"}},
        {0x15, 0x15, 121, false, N, 0, 0, {" - No Data Available (Undefined Value)"}},
        {0x16, 0x16, 122, false, N, 0, 0, {" - Data Overflow"}},
        {0x17, 0x17, 123, false, N, 0, 0, {" - Data Underflow"}},
        {0x18, 0x18, 124, false, N, 0, 0, {" - Data Error"}},
        {0x1C, 0x1C, 125, false, N, 0, 0, {" - Premature End of Record"}},
        {0x20,
         0x27,
         70,
         true,
         N,
         0,
         0,
         {" - Per Second", " - Per Minute", " - Per Hour", " - Per Day", " - Per Week", " - Per Month", " - Per Year",
          " - Per Revolution / Measurement"}},
        {0x28,
         0x29,
         78,
         false,
         N,
         0,
         0,
         {" - Increment per Input Pulse on Input Channel 0", " - Increment per Input Pulse on Input Channel 1"}},
        {0x2A,
         0x2B,
         79,
         false,
         N,
         0,
         0,
         {" - Increment per Output Pulse on Output Channel 0", " - Increment per Output Pulse on Output Channel 1"}},
        {0x2C,
         0x38,
         80,
         true,
         N,
         0,
         0,
         {" - Per Liter", " - Per m3", " - Per kg", " - Per K (Kelvin)", " - Per kWh", " - Per GJ", " - Per kW",
          " - Per (K*l)(Kelvin * Litre)", " - Per V (Volt)", " - Per (A) (Ampere)", " - Multiplied by s",
          " - Multiplied by s / V", " - Multiplied by s / A"}},
        {0x39, 0x39, 93, false, N, 0, 0, {" - Start Date (/Time) of"}},
        {0x3A,
         0x3A,
         94,
         false,
         N,
         0,
         0,
         {" - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted "
          "Unit"}},
        {0x3B,
         0x3B,
         95,
         false,
         N,
         0,
         0,
         {" - Accumulation Only if Positive Contributions (Forward Flow Contribution)"}},
        {0x3C,
         0x3C,
         96,
         false,
         N,
         0,
         0,
         {" - Accumulation of abs Value Only if Negative Contributions (Backward Flow)"}},
        {0x3D, 0x3D, 147, false, N, 0, 0, {" - Reserved for Alternate non-metric Unit System (according to Annex C)"}},
        {0x3E, 0x3E, 148, false, N, 0, 0, {" - Value at Base Conditions"}},
        {0x40, 0x40, 97, false, N, 0, 0, {" - Lower Limit Value"}},
        {0x48, 0x48, 97, false, N, 0, 0, {" - Upper Limit Value"}},
        {0x41, 0x41, 98, false, N, 0, 0, {" - # of Exceeds of Lower Limit"}},
        {0x49, 0x49, 98, false, N, 0, 0, {" - # of Exceeds of Upper Limit"}},
        {0x42,
         0x43,
         99,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of First Lower Limit Exceed", " - Date(/Time) of End of First Lower Limit Exceed"}},
        {0x46,
         0x47,
         99,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of Last Lower Limit Exceed", " - Date(/Time) of End of Last Lower Limit Exceed"}},
        {0x4A,
         0x4B,
         99,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of First Upper Limit Exceed", " - Date(/Time) of End of First Upper Limit Exceed"}},
        {0x4E,
         0x4F,
         99,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of Last Upper Limit Exceed", " - Date(/Time) of End of Last Upper Limit Exceed"}},
        {0x50,
         0x5F,
         100,
         false,
         N,
         0,
         0,
         {" - Duration 00 of First Lower Limit Exceed", " - Duration 01 of First Lower Limit Exceed",
          " - Duration 02 of First Lower Limit Exceed", " - Duration 03 of First Lower Limit Exceed",
          " - Duration 00 of Last Lower Limit Exceed", " - Duration 01 of Last Lower Limit Exceed",
          " - Duration 02 of Last Lower Limit Exceed", " - Duration 03 of Last Lower Limit Exceed",
          " - Duration 00 of First Upper Limit Exceed", " - Duration 01 of First Upper Limit Exceed",
          " - Duration 02 of First Upper Limit Exceed", " - Duration 03 of First Upper Limit Exceed",
          " - Duration 00 of Last Upper Limit Exceed", " - Duration 01 of Last Upper Limit Exceed",
          " - Duration 02 of Last Upper Limit Exceed", " - Duration 03 of Last Upper Limit Exceed"}},
        {0x60,
         0x67,
         101,
         false,
         N,
         0,
         0,
         {" - Duration 00 of First", " - Duration 01 of First", " - Duration 02 of First", " - Duration 03 of First",
          " - Duration 00 of Last", " - Duration 01 of Last", " - Duration 02 of Last", " - Duration 03 of Last"}},
        {0x68, 0x68, 149, false, N, 0, 0, {" - Value During Lower Limit Exceed"}},
        {0x6C, 0x6C, 149, false, N, 0, 0, {" - Value During Upper Limit Exceed"}},
        {0x69, 0x69, 150, false, N, 0, 0, {" - Leakage Values"}},
        {0x6D, 0x6D, 151, false, N, 0, 0, {" - Overflow Values"}},
        {0x6A,
         0x6B,
         102,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of First", " - Date(/Time) of End of First"}},
        {0x6E,
         0x6F,
         102,
         false,
         VifeEffect::ExceedDate,
         0,
         0,
         {" - Date(/Time) of Begin of Last", " - Date(/Time) of End of Last"}},
        {0x70,
         0x77,
         103,
         false,
         VifeEffect::Scale,
         7,
         -6,
         {" - Moltiplicative Correction Factor: 10^(-6)", " - Moltiplicative Correction Factor: 10^(-5)",
          " - Moltiplicative Correction Factor: 10^(-4)", " - Moltiplicative Correction Factor: 10^(-3)",
          " - Moltiplicative Correction Factor: 10^(-2)", " - Moltiplicative Correction Factor: 10^(-1)",
          " - Moltiplicative Correction Factor: 10^(0)", " - Moltiplicative Correction Factor: 10^(1)"}},
        {0x78,
         0x7B,
         104,
         false,
         VifeEffect::Scale,
         3,
         -3,
         {" - Additive Correction Constant: 10^(-3) * Unit of VIF",
          " - Additive Correction Constant: 10^(-2) * Unit of VIF",
          " - Additive Correction Constant: 10^(-1) * Unit of VIF",
          " - Additive Correction Constant: 10^(0) * Unit of VIF"}},
        {0x7C, 0x7C, kNoCode, false, VifeEffect::Phase, 0, 0, {""}},
        {0x7D, 0x7D, 105, false, VifeEffect::Scale, 0, 3, {" - Multiplicative Cerrection Factor: 10^(3)"}},
        {0x7E, 0x7E, 106, false, N, 0, 0, {" - Future Value"}},
        {0x7F, 0x7F, 107, false, N, 0, 0, {" - Next VIFEs and Data of This Block Are Manufacturer Specific"}},
    },
    VifeEntry{" - Reserved", kNoCode, 0, N});

// Indexed by the 4-bit data field code: code 0x0B is 6 digit BCD in 3 bytes and 0x0E is 12 digit
// BCD in 6 bytes. Code 5, the 32-bit real, has the same 4-byte length as the 32-bit integer at
// code 4. No data, selection for readout and special function are listed with length 0, and each
// entry carries two wordings for the same field.
constexpr std::array<DataFieldEntry, 16> kDataFields = {{
    {0, "", "No data"},
    {1, "8 Bit Integer", "8 Bit Integer"},
    {2, "16 Bit Integer", "16 Bit Integer"},
    {3, "24 Bit Integer", "24 Bit Integer"},
    {4, "32 Bit Integer", "32 Bit Integer"},
    {4, "32 Bit Real", "32 Bit real"},
    {6, "48 Bit Integer", "48 Bit Integer"},
    {8, "64 Bit Integer", "64 Bit Integer"},
    {0, "", "Selection for Readout"},
    {1, "2 Digit BCD", "2 digit BCD"},
    {2, "4 Digit BCD", "4 digit BCD"},
    {3, "6 Digit BCD", "6 digit BCD"},
    {4, "8 Digit BCD", "8 digit BCD"},
    {0, "", ""},  // variable length: texts and length from LVAR
    {6, "12 Digit BCD", "12 digit BCD"},
    {0, "Special Function", ""},
}};

}  // namespace

// Each accessor returns a reference to a namespace-scope constant array, so the reference stays
// valid for the whole run of the program and no table is copied per call.
const std::array<VifEntry, 128>& primary_vif() { return kPrimary; }
const std::array<VifEntry, 128>& extension_fd() { return kExtensionFD; }
const std::array<VifEntry, 128>& extension_fb() { return kExtensionFB; }
const std::array<VifeEntry, 128>& combinable_vife() { return kCombinable; }
// The data field table has sixteen entries, one for each value of the 4-bit data field code.
const std::array<DataFieldEntry, 16>& data_fields() { return kDataFields; }

// Only eight codes have a text: 0x01..0x07 name a phase or a pair of phases and 0x10 the absolute
// count. Every other value, 0x00 and 0x08..0x0F included, falls to the default and returns an
// empty view.
std::string_view phase_text(std::uint8_t code) {
  switch (code) {
    case 0x01: return " - At Phase L1";
    case 0x02: return " - At Phase L2";
    case 0x03: return " - At Phase L3";
    case 0x04: return " - At Neutral (N)";
    case 0x05: return " - Between Phase L1 and L2";
    case 0x06: return " - Between Phase L2 and L3";
    case 0x07: return " - Between Phase L3 and L1";
    case 0x10:
      return " - Accumulation of abs. Value for Both Positive and Negative Contribution "
             "(Absolute Count)";
    default: return {};
  }
}

// Keyed by data field only, which also fixes the length in kDataFields: 2 is a 2-byte date, 3 a
// 3-byte extended time point, 4 a 4-byte date and time, 6 a 6-byte extended date and time. Because
// the VIF is not an argument, 0x6C and 0x6D get the same text for the same data field, and any
// other data field returns an empty view.
std::string_view time_point_text(std::uint8_t data_field) {
  switch (data_field) {
    case 2: return "Time Point Date (Type G)";
    case 4: return "Time Point Date and Time (Type F)";
    case 3: return "Time Point Extended Time Point (Type J)";
    case 6: return "Time Point Extended Date and Time Point (Type I)";
    default: return {};
  }
}

}  // namespace gs::mbus::tables
