// The M-Bus telegram decoder on hand-made frames and data blocks: acceptance, fixed header,
// record coding (DIF/DIFE/VIF/VIFE/data fields), stop and skip rules, value texts, and the
// bounds of what a lying telegram can make the decoder read.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "core/mbus/value_text.h"
#include "mbus_test_support.h"

namespace {

using gs::mbus::TVariable_MBus;

using gs::test::frame;
using gs::test::hex;

// Turns one record field, named as in TVariable_MBus, into text so a table case can check any
// field by name. Numbers go through std::to_string, flags become "1" or "0", and text fields are
// copied. A name in neither map records a failure and returns an empty string, so a misspelt key
// cannot pass quietly.
std::string field(const TVariable_MBus& r, std::string_view name) {
  const std::map<std::string_view, std::string> numbers = {
      {"storage_number", std::to_string(r.storage_number)},
      {"tarif", std::to_string(r.tarif)},
      {"device", std::to_string(r.device)},
      {"type_data", std::to_string(r.type_data)},
      {"Type_Data_Vife", std::to_string(r.Type_Data_Vife)},
      {"casovif", std::to_string(r.casovif)},
      {"vifvalue", std::to_string(r.vifvalue)},
      {"PrinVIFE", std::to_string(r.PrinVIFE)},
      {"VIF", std::to_string(r.VIF)},
      {"nbyte", std::to_string(r.nbyte)},
      {"numdife", std::to_string(r.numdife)},
      {"dato_A", std::to_string(r.dato_A)},
      {"dato_B", std::to_string(r.dato_B)},
      {"dimension", std::to_string(r.dimension)},
      {"function_fild", std::to_string(r.function_fild)},
      {"errata", r.errata ? "1" : "0"},
      {"Is_BCD", r.Is_BCD ? "1" : "0"},
      {"value_is_number", r.value_is_number ? "1" : "0"},
  };
  if (auto it = numbers.find(name); it != numbers.end()) return it->second;
  const std::map<std::string_view, std::string_view> texts = {
      {"DIF", r.DIF},
      {"DIFE", r.DIFE},
      {"VIFE", r.VIFE},
      {"totdati", r.totdati},
      {"VIF_ASCII", r.VIF_ASCII},
      {"Desc_Type_Data", r.Desc_Type_Data},
      {"ValueStr", r.ValueStr},
      {"DataFieldStr", r.DataFieldStr},
      {"descdim", r.descdim},
      {"FunctionFieldStr", r.FunctionFieldStr},
      {"sterror", r.sterror},
  };
  if (auto it = texts.find(name); it != texts.end()) return std::string(it->second);
  ADD_FAILURE() << "unknown field " << name;
  return {};
}

// One hand-made data block, the number of records it must yield, whether it is the meter's last
// telegram, and field checks on those records.
struct BlockCase {
  const char* what;
  const char* block;    // the data records, hex
  std::size_t records;  // records the block yields
  bool last_telegram;   // false when the block ended with DIF 0x1F
  // "Field" checks record 0, "N.Field" record N.
  std::vector<std::pair<std::string, std::string>> expect;
};

// The text the cases expect after " - " when VIFE 0x3B follows the VIF, whether alone or behind
// another code.
const char* const kPositive = "Accumulation Only if Positive Contributions (Forward Flow Contribution)";

// The cases fall into these groups: plain records and their value texts, DIF and VIF extensions,
// variable-length data under data field 13, stop and skip rules, and blocks whose counts or
// lengths run past their bytes. In 0D 78 03 43 42 41 the three ASCII bytes arrive last character
// first, so totdati keeps 434241 while ValueStr reads ABC.
std::vector<BlockCase> block_cases() {
  using S = std::string;
  // Worked numbers: in 0C 13 78 56 34 12 the data bytes read last first give 12345678 (dato_A
  // 305419896 is 0x12345678), and VIF 0x13 scales by 10^-3 to 12345.678. In the 64-bit case the
  // low and high words land in dato_A and dato_B as 0xFFFFFFFF and 0x7FFFFFFF, and 2^63 - 1 prints
  // with 15 significant digits as 9.22337203685478E18. In 02 FD 48 E6 08 the bytes E6 08 make
  // 2278, shown as 227.8.
  return {
      {"8-digit BCD volume",
       "0C 13 78 56 34 12",
       1,
       true,
       {{"Desc_Type_Data", "Volume m3"},
        {"ValueStr", "12345.678"},
        {"value_is_number", "1"},
        {"Is_BCD", "1"},
        {"DataFieldStr", "8 Digit BCD"},
        {"descdim", "8 digit BCD"},
        {"totdati", "78563412"},
        {"nbyte", "4"},
        {"type_data", "2"},
        {"DIF", "$0C"},
        {"DIFE", ""},
        {"VIF", "19"},
        {"vifvalue", "19"},
        {"casovif", "0"},
        {"dato_A", "305419896"},
        {"dato_B", "0"},
        {"dimension", "12"},
        {"FunctionFieldStr", "Istantaneous value"},
        {"errata", "0"},
        {"sterror", ""}}},
      {"BCD sign nibble", "0C 03 12 34 56 F7", 1, true, {{"ValueStr", "-7563412"}, {"Desc_Type_Data", "Energy Wh"}}},
      {"16-bit flow temperature -1",
       "02 5B FF FF",
       1,
       true,
       {{"Desc_Type_Data", "Flow Temperature \u00B0C"},
        {"ValueStr", "-1"},
        {"type_data", "12"},
        {"DataFieldStr", "16 Bit Integer"},
        {"Is_BCD", "0"}}},
      {"type F date and time",
       "04 6D 1E 0A 2F 1C",
       1,
       true,
       {{"Desc_Type_Data", "Time Point Date and Time (Type F)"},
        {"ValueStr", "15/12/09 10:30"},
        {"value_is_number", "0"},
        {"type_data", "20"}}},
      {"type G date",
       "02 6C 2F 1C",
       1,
       true,
       {{"Desc_Type_Data", "Time Point Date (Type G)"}, {"ValueStr", "15/12/09"}}},
      {"type J time",
       "03 6D 05 1E 0A",
       1,
       true,
       {{"Desc_Type_Data", "Time Point Extended Time Point (Type J)"}, {"ValueStr", "10:30:05"}}},
      {"type I date with day name",
       "06 6D 05 1E 2A 2F 1C 00",
       1,
       true,
       {{"Desc_Type_Data", "Time Point Extended Date and Time Point (Type I)"},
        {"ValueStr", "Monday 15/12/09 10:30:05"}}},
      {"time point with another data field", "01 6D 07", 1, true, {{"Desc_Type_Data", ""}, {"ValueStr", "7"}}},
      {"subunit from a DIFE",
       "84 40 13 00 00 00 00",
       1,
       true,
       {{"storage_number", "0"}, {"tarif", "0"}, {"device", "1"}, {"DIFE", "$40 "}, {"numdife", "1"}}},
      {"storage from DIF bit 6 and DIFE",
       "C4 01 13 00 00 00 00",
       1,
       true,
       {{"storage_number", "3"}, {"tarif", "0"}, {"device", "0"}}},
      {"two DIFEs, last one most significant",
       "84 B1 42 13 00 00 00 00",
       1,
       true,
       {{"storage_number", "66"}, {"tarif", "3"}, {"device", "2"}, {"DIFE", "$B1 $42 "}, {"numdife", "2"}}},
      {"0xFD error flag",
       "01 FD 17 05",
       1,
       true,
       {{"Desc_Type_Data", "Error Flag (Binary)"},
        {"Type_Data_Vife", "18"},
        {"casovif", "1"},
        {"type_data", "19"},
        {"vifvalue", "23"},
        {"PrinVIFE", "23"},
        {"VIFE", "$17 "},
        {"ValueStr", "5"}}},
      {"0xFD volts scaled",
       "02 FD 48 E6 08",
       1,
       true,
       {{"Desc_Type_Data", "Electric Units Volts"}, {"Type_Data_Vife", "38"}, {"ValueStr", "227.8"}}},
      {"0xFB relative humidity",
       "02 FB 1A 2C 01",
       1,
       true,
       {{"Desc_Type_Data", "Relative Humidity %"}, {"Type_Data_Vife", "141"}, {"casovif", "2"}, {"ValueStr", "30"}}},
      {"0x7B without extension",
       "01 7B 05",
       1,
       true,
       {{"type_data", "19"}, {"Desc_Type_Data", ""}, {"vifvalue", "-1"}, {"casovif", "0"}, {"ValueStr", "5"}}},
      {"reserved 0xFD code leaves the code to the chain",
       "01 FD A3 3B 05",
       1,
       true,
       {{"Desc_Type_Data", S("Reserved - ") + kPositive}, {"Type_Data_Vife", "95"}}},
      {"0xFD code is never replaced by the chain",
       "01 FD 97 3B 05",
       1,
       true,
       {{"Desc_Type_Data", S("Error Flag (Binary) - ") + kPositive}, {"Type_Data_Vife", "18"}}},
      {"VIF 0x93 with VIFE 0x3B",
       "04 93 3B 01 00 00 00",
       1,
       true,
       {{"Desc_Type_Data", S("Volume m3 - ") + kPositive},
        {"Type_Data_Vife", "95"},
        {"vifvalue", "147"},
        {"ValueStr", "0.001"}}},
      {"correction factor 10^3",
       "02 93 7D 01 00",
       1,
       true,
       {{"Desc_Type_Data", "Volume m3 - Multiplicative Cerrection Factor: 10^(3)"},
        {"Type_Data_Vife", "105"},
        {"ValueStr", "1"}}},
      {"phase after VIFE 0x7C",
       "02 FD C8 FC 01 E6 08",
       1,
       true,
       {{"Desc_Type_Data", "Electric Units Volts - At Phase L1"}, {"Type_Data_Vife", "38"}, {"ValueStr", "227.8"}}},
      {"VIFEs after 0x7F are the maker's",
       "04 AB FF 01 02 00 00 00",
       1,
       true,
       {{"Desc_Type_Data", "Power W - Next VIFEs and Data of This Block Are Manufacturer Specific"},
        {"Type_Data_Vife", "107"},
        {"VIFE", "$FF $01 "},
        {"ValueStr", "2"}}},
      {"limit-exceed date VIFE",
       "02 A8 42 2F 1C",
       1,
       true,
       {{"Desc_Type_Data", "Power W - Date(/Time) of Begin of First Lower Limit Exceed"},
        {"Type_Data_Vife", "99"},
        {"ValueStr", "15/12/09"}}},
      {"manufacturer specific VIF",
       "01 FF 01 05",
       1,
       true,
       {{"casovif", "100"}, {"vifvalue", "-1"}, {"Desc_Type_Data", "Manufacturer Specific"}, {"ValueStr", "5"}}},
      {"plain-text unit, numeric value",
       "02 FC 03 48 52 25 74 34 12",
       1,
       true,
       {{"VIF_ASCII", "%RH"},
        {"casovif", "101"},
        {"type_data", "21"},
        {"vifvalue", "-1"},
        {"Desc_Type_Data", "Vif in following String - Moltiplicative Correction Factor: 10^(-2)"},
        {"Type_Data_Vife", "103"},
        {"ValueStr", "46.6"}}},
      {"no data", "00 13", 1, true, {{"ValueStr", "0"}, {"DataFieldStr", ""}, {"descdim", "No data"}, {"nbyte", "0"}}},
      {"function fields",
       "14 13 01 00 00 00 24 13 01 00 00 00 34 13 01 00 00 00",
       3,
       true,
       {{"FunctionFieldStr", "Maximum value"},
        {"1.FunctionFieldStr", "Minimum value"},
        {"2.FunctionFieldStr", "Value during error state"},
        {"2.function_fild", "3"}}},
      {"32-bit real", "05 2E 00 00 C0 3F", 1, true, {{"DataFieldStr", "32 Bit Real"}, {"ValueStr", "1500"}}},
      {"32-bit real NaN", "05 03 00 00 C0 7F", 1, true, {{"ValueStr", "NAN"}, {"value_is_number", "0"}}},
      {"64-bit integer",
       "07 03 FF FF FF FF FF FF FF 7F",
       1,
       true,
       {{"ValueStr", "9.22337203685478E18"}, {"dato_A", "4294967295"}, {"dato_B", "2147483647"}}},
      // Variable length (data field 13).
      {"LVAR 0xFC is reserved",
       "0D 13 FC 04 13 01 00 00 00",
       2,
       true,
       {{"errata", "1"},
        {"sterror", "Non analizabile"},
        {"descdim", "Variable length: Reserved"},
        {"DataFieldStr", "Variable Length - Reserved"},
        {"totdati", ""},
        {"nbyte", "0"},
        {"1.ValueStr", "0.001"}}},
      {"LVAR ASCII in reading order",
       "0D 78 03 43 42 41",
       1,
       true,
       {{"ValueStr", "ABC"},
        {"value_is_number", "0"},
        {"DataFieldStr", "Variable Length - ASCII String with 3characters"},
        {"descdim", "Variable length: ASCII string with 3 characters"},
        {"totdati", "434241"}}},
      {"LVAR negative BCD",
       "0D 03 D2 34 12",
       1,
       true,
       {{"ValueStr", "-1234"},
        {"DataFieldStr", "Variable Length - Negative BCD Number with 4 digits"},
        {"descdim", "Variable length: Negative BCD number with 2 *2 digits"}}},
      {"LVAR BCD of ten bytes", "0D 03 CA 01 00 00 00 00 00 00 00 00 10", 1, true, {{"ValueStr", "1E19"}}},
      {"LVAR binary of two bytes",
       "0D 03 E2 FE FF",
       1,
       true,
       {{"ValueStr", "-2"}, {"DataFieldStr", "Variable Length - Binary Number with 2 Bytes"}}},
      {"LVAR binary of nine bytes",
       "0D 03 E9 01 02 03 04 05 06 07 08 09",
       1,
       true,
       {{"ValueStr", "0x090807060504030201"}, {"value_is_number", "0"}}},
      {"LVAR real of four bytes",
       "0D 03 F4 00 00 C0 3F",
       1,
       true,
       {{"ValueStr", "1.5"}, {"descdim", "Variable length: Floating Point number with 4 bytes"}}},
      // Stops and skips.
      {"DIF 0x1F ends the block, more telegrams follow", "04 13 01 00 00 00 1F 01 02", 1, false, {}},
      {"DIF 0x0F ends the block", "04 13 01 00 00 00 0F 04 13 01 00 00 00", 1, true, {}},
      {"only idle fillers", "2F 2F 2F", 0, true, {}},
      {"global readout request ends the block", "7F 04 13 01 00 00 00", 0, true, {}},
      {"selection for readout ends the block", "04 13 01 00 00 00 08 13 04 13 01 00 00 00", 1, true, {}},
      {"VIF 0x7E ends the block", "04 7E 01 00 00 00 04 13 01 00 00 00", 0, true, {}},
      {"DIF with extension and data field 15 is skipped",
       "8F 00 13 04 13 01 00 00 00",
       1,
       true,
       {{"ValueStr", "0.001"}}},
      // Telegrams that lie: more than ten extensions, lengths that run past the end.
      {"eleven DIFEs: ten kept, record flagged, next record decoded",
       "84 80 80 80 80 80 80 80 80 80 80 00 13 01 00 00 00 04 13 02 00 00 00",
       2,
       true,
       {{"errata", "1"}, {"numdife", "10"}, {"ValueStr", "0.001"}, {"1.ValueStr", "0.002"}, {"1.errata", "0"}}},
      {"eleven VIFEs: ten kept, record flagged, next record decoded",
       "04 93 80 80 80 80 80 80 80 80 80 80 00 01 00 00 00 04 13 02 00 00 00",
       2,
       true,
       {{"errata", "1"},
        {"Desc_Type_Data", "Volume m3 - None - None - None - None - None - None - None - None - None - None"},
        {"ValueStr", "0.001"},
        {"1.ValueStr", "0.002"}}},
      {"data bytes cut off",
       "04 13 01 00",
       1,
       true,
       {{"errata", "1"},
        {"sterror", "Non analizabile"},
        {"Desc_Type_Data", "Volume m3"},
        {"ValueStr", ""},
        {"value_is_number", "0"},
        {"totdati", "0100"},
        {"nbyte", "4"}}},
      {"DIFE chain runs off the end",
       "84 80",
       1,
       true,
       {{"errata", "1"}, {"DIFE", "$80 "}, {"Desc_Type_Data", ""}, {"type_data", "65535"}}},
      {"VIFE chain runs off the end", "04 93 80", 1, true, {{"errata", "1"}, {"ValueStr", ""}}},
      {"plain-text length runs off the end", "02 FC 09 41 42", 1, true, {{"errata", "1"}, {"VIF_ASCII", "BA"}}},
      {"LVAR runs off the end", "0D 78 10 41 42", 1, true, {{"errata", "1"}, {"ValueStr", ""}, {"totdati", "4142"}}},
      {"LVAR byte missing", "0D 78", 1, true, {{"errata", "1"}, {"DataFieldStr", ""}}},
  };
}

// In these cases Decode_Data_Block returns false just for the block that ends with DIF 0x1F.
// Blocks ending in 0x0F, a readout request, VIF 0x7E, or simply running out of bytes all return
// true.
TEST(MbusDecodeDataBlock, RecordsStopsAndBounds) {
  for (const auto& c : block_cases()) {
    SCOPED_TRACE(c.what);
    // Exactly the block's bytes in their own buffer, so that a sanitizer sees any read past it.
    const auto bytes = hex(c.block);
    std::vector<TVariable_MBus> records;
    EXPECT_EQ(gs::mbus::Decode_Data_Block(records, bytes), c.last_telegram);
    ASSERT_EQ(records.size(), c.records);
    for (const auto& [key, expected] : c.expect) {
      std::size_t index = 0;
      std::string name = key;
      // A key of the form N.Field checks record N, so "2.function_fild" reads record 2's
      // function_fild; a plain key reads record 0.
      if (const auto dot = key.find('.'); dot != std::string::npos) {
        index = std::stoul(key.substr(0, dot));
        name = key.substr(dot + 1);
      }
      // ASSERT, so a bad index stops the case before records is indexed out of range.
      ASSERT_LT(index, records.size()) << key;
      EXPECT_EQ(field(records[index], name), expected) << key;
    }
  }
}

// DecodeOptions pass through to the records: the separator replaces the point in numeric texts
// only, and the two time strings are copied onto each record as given.
TEST(MbusDecodeDataBlock, DecimalSeparatorAndDecodingTimeComeFromTheCaller) {
  gs::mbus::DecodeOptions options;
  options.decimal_separator = ",";
  options.datagiorno = "31.12.2024";
  options.tempo = "23:59:58";
  const auto bytes = hex("0C 13 78 56 34 12 04 6D 1E 0A 2F 1C");
  std::vector<TVariable_MBus> records;
  gs::mbus::Decode_Data_Block(records, bytes, options);
  ASSERT_EQ(records.size(), 2u);
  // 12345.678 becomes 12345,678 and still counts as a number.
  EXPECT_EQ(records[0].ValueStr, "12345,678");
  EXPECT_TRUE(records[0].value_is_number);
  // Date and time texts keep their own separators.
  EXPECT_EQ(records[1].ValueStr, "15/12/09 10:30");
  EXPECT_EQ(records[0].datagiorno, "31.12.2024");
  EXPECT_EQ(records[1].tempo, "23:59:58");
}

// frame("2F") is the smallest accepted long frame: 22 bytes with a single record byte.
TEST(MbusFrame, AcceptanceTest) {
  const auto good = frame("2F");
  ASSERT_EQ(good.size(), 22u);
  EXPECT_TRUE(gs::mbus::Is_Long_Frame(good));
  // Each check mutates a copy of the good frame, so the cases do not affect one another.
  auto check = [&](auto change) {
    auto f = good;
    change(f);
    return gs::mbus::Is_Long_Frame(f);
  };
  // Bytes 0 and 3 must keep their start value; 0x10 at either one is rejected.
  EXPECT_FALSE(check([](auto& f) { f[0] = 0x10; }));
  EXPECT_FALSE(check([](auto& f) { f[3] = 0x10; }));
  EXPECT_FALSE(check([](auto& f) { f[2] = 0x11; }));           // L fields differ
  EXPECT_FALSE(check([](auto& f) { f.back() = 0x17; }));       // stop byte
  EXPECT_FALSE(check([](auto& f) { f[f.size() - 2] ^= 1; }));  // checksum
  EXPECT_FALSE(check([](auto& f) { f[10] ^= 1; }));            // a byte under the checksum
  // The checksum still matches after this change, so the L bytes lie outside the bytes it sums.
  EXPECT_TRUE(check([](auto& f) { f[1] = f[2] = 0x40; }));     // L is not compared with the length
  // 21 bytes: header, checksum and stop byte but no record byte.
  auto short_frame = good;
  // Index 19 is the single record byte of the 22-byte frame.
  short_frame.erase(short_frame.begin() + 19);
  // Subtracting that byte from the checksum keeps the checksum right for what remains, so only the
  // length can cause the rejection.
  short_frame[short_frame.size() - 2] = static_cast<std::uint8_t>(short_frame[short_frame.size() - 2] - 0x2F);
  EXPECT_EQ(short_frame.size(), 21u);
  EXPECT_FALSE(gs::mbus::Is_Long_Frame(short_frame));
  // An empty span is rejected too.
  EXPECT_FALSE(gs::mbus::Is_Long_Frame({}));
}

// An index of -1 adds a new meter and returns its index. 1F alone means more telegrams follow, and
// 2F alone is a filler that ends the block; neither produces a record.
TEST(MbusFrame, TwentyTwoByteFrameDecodesItsOneRecordByte) {
  gs::mbus::Slave_List list;
  const auto more = gs::mbus::Add_Wired_Slave(list, -1, frame("1F"));
  EXPECT_EQ(more.index, 0);
  EXPECT_FALSE(more.last_telegram);
  const auto filler = gs::mbus::Add_Wired_Slave(list, -1, frame("2F"));
  EXPECT_EQ(filler.index, 1);
  EXPECT_TRUE(filler.last_telegram);
  EXPECT_TRUE(list[0].List_Var.empty());
  EXPECT_TRUE(list[1].List_Var.empty());
}

// From the cases: the four ID bytes, read last first, give the secondary address with leading zero
// pairs dropped down to two digits, so 78 56 34 12 gives 12345678 and 00 00 00 00 gives 00. The
// first two header bytes give the manufacturer code, 2D 2C giving 0x2C2D, and the fourth gives the
// medium, 0x0C giving 12.
TEST(MbusFrame, FixedHeader) {
  struct Case {
    const char* id;
    const char* man_ver_med;
    const char* secondary;
    std::uint32_t manufacturer;
    const char* letters;
    std::uint32_t medium;
    const char* medium_text;
  };
  const Case cases[] = {
      {"01 00 00 00", "21 04 01 07", "01", 0x0421, "AAA", 7, "Water"},
      {"78 56 34 12", "2D 2C 22 02", "12345678", 0x2C2D, "KAM", 2, "Electricity"},
      {"00 00 00 00", "00 00 00 0C", "00", 0, "???", 12, "Heat (inlet) "},
      {"34 12 00 00", "20 04 00 10", "1234", 0x0420, "AA?", 16, "Other"},
      {"FF FF FF FF", "FF 7F 00 16", "FFFFFFFF", 0x7FFF, "???", 22, "Cold Water"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    gs::mbus::Slave_List list;
    // 250 becomes the meter's primary address.
    gs::mbus::Add_Wired_Slave(list, -1, frame("2F", c.id, c.man_ver_med, 250));
    ASSERT_EQ(list.size(), 1u);
    const auto& m = list[0];
    EXPECT_EQ(m.Primary_Addresss, 250);
    EXPECT_EQ(m.Secondary_Addresss, c.secondary);
    EXPECT_EQ(m.Manufacture, c.manufacturer);
    EXPECT_EQ(m.descManufacture, c.letters);
    EXPECT_EQ(m.Medium, c.medium);
    EXPECT_EQ(m.descmedium, c.medium_text);
  }
}

// Passing an existing index appends the new telegram's records to that meter; a final telegram
// without 1F returns last_telegram true.
TEST(MbusFrame, FurtherTelegramsOfAMeterAppendTheirRecords) {
  gs::mbus::Slave_List list;
  const auto first = gs::mbus::Add_Wired_Slave(list, -1, frame("04 13 01 00 00 00 1F"));
  EXPECT_FALSE(first.last_telegram);
  // The second telegram carries another header: the entry keeps the first one's.
  const auto second = gs::mbus::Add_Wired_Slave(list, first.index, frame("04 13 02 00 00 00", "99 99 99 99"));
  EXPECT_EQ(second.index, first.index);
  EXPECT_TRUE(second.last_telegram);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Secondary_Addresss, "12345678");
  ASSERT_EQ(list[0].List_Var.size(), 2u);
  EXPECT_EQ(list[0].List_Var[1].ValueStr, "0.002");
}

// Record texts are owned with the records: the list and its copy can both go while the kept
// records still read correctly.
TEST(MbusRecord, TextsOutliveTheMeterListAndSurviveCopies) {
  std::vector<TVariable_MBus> kept;
  {
    gs::mbus::Slave_List list;
    gs::mbus::Add_Wired_Slave(list, -1, frame("84 40 93 3B 78 56 34 12 0D 78 03 43 42 41"));
    gs::mbus::Slave_List copy = list;  // a copy shares the texts
    list.clear();
    // Copies the records out of the copy before both lists go away at the end of the block.
    kept = copy[0].List_Var;
  }
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].DIFE, "$40 ");
  EXPECT_EQ(kept[0].VIFE, "$3B ");
  EXPECT_EQ(kept[0].totdati, "78563412");
  EXPECT_EQ(kept[0].Desc_Type_Data, std::string("Volume m3 - ") + kPositive);
  EXPECT_EQ(kept[1].ValueStr, "ABC");
  // A text of the caller's own, kept with the record.
  std::string mine = "edited";
  // keep_text stores the caller's text with the record, so later changes to mine do not reach
  // ValueStr, and the text survives the move below.
  kept[1].ValueStr = kept[1].keep_text(mine);
  mine.assign("changed");
  const TVariable_MBus moved = std::move(kept[1]);
  EXPECT_EQ(moved.ValueStr, "edited");
}

// Fourteen VIFEs of 0x80 are given, but only ten appear as None in the description; the value
// still decodes from the one data byte.
TEST(MbusRecord, DecodeRecordValueKeepsAtMostTenVifes) {
  TVariable_MBus r;
  const std::vector<std::uint8_t> vifes(14, 0x80);
  const std::vector<std::uint8_t> data = {0x01};
  gs::mbus::Decode_Record_Value(r, 0x93, vifes, data, 0, 1);
  EXPECT_EQ(r.Desc_Type_Data, "Volume m3 - None - None - None - None - None - None - None - None - None - None");
  EXPECT_EQ(r.ValueStr, "0.001");
  // Data shorter than its field: no value, and nothing read past the bytes given.
  gs::mbus::Decode_Record_Value(r, 0x13, {}, data, 0, 4);
  EXPECT_EQ(r.ValueStr, "");
  EXPECT_FALSE(r.value_is_number);
}

// Trova_Man reads three 5-bit groups, high group first, with 1 giving A. So 0x6A50 splits into 26,
// 18 and 16, giving ZRP. A group of 0, or of 31 as in 0x7FFF, gives ?.
TEST(MbusHelpers, TrovaManMediumTwoDigitsBcd) {
  EXPECT_EQ(gs::mbus::Trova_Man(0x0421), "AAA");
  EXPECT_EQ(gs::mbus::Trova_Man(0x0001), "??A");
  EXPECT_EQ(gs::mbus::Trova_Man(0x6A50), "ZRP");
  // Codes without a listed text, including 16, 21, 26 and larger ones, fall back to Other; the
  // expected texts keep their trailing blank and full stop.
  const std::pair<std::uint32_t, const char*> media[] = {{0, "Other"},          {1, "Oil"},
                                                         {4, "Heat (outlet)"},  {8, "Heat Cost Allocator."},
                                                         {12, "Heat (inlet) "}, {15, "Unknown Medium"},
                                                         {16, "Other"},         {21, "Other"},
                                                         {22, "Cold Water"},    {23, "Dual Water"},
                                                         {24, "Pressure"},      {25, "A/D Converter"},
                                                         {26, "Other"},         {255, "Other"},
                                                         {0x10000, "Other"}};
  for (const auto& [code, text] : media) EXPECT_EQ(gs::mbus::Medium_Text(code), text) << code;
  // Two_Digits pads to two digits and leaves longer numbers whole.
  EXPECT_EQ(gs::mbus::Two_Digits(7), "07");
  EXPECT_EQ(gs::mbus::Two_Digits(12), "12");
  EXPECT_EQ(gs::mbus::Two_Digits(127), "127");
  const std::vector<std::uint8_t> bcd = {0x12, 0x34, 0x56, 0xF7};
  // BCD_To_Int reads n bytes last first, and an F as the top nibble makes the result negative.
  // With 4 bytes that gives -7563412; with 3 the sign byte is left out and 563412 remains.
  EXPECT_EQ(gs::mbus::BCD_To_Int(bcd, 4), -7563412);
  EXPECT_EQ(gs::mbus::BCD_To_Int(bcd, 3), 563412);
  EXPECT_EQ(gs::mbus::BCD_To_Int(bcd, 9), -7563412);  // n beyond the bytes given
  const std::vector<std::uint8_t> hex_nibbles = {0xAB};
  EXPECT_EQ(gs::mbus::BCD_To_Int(hex_nibbles, 1), 111);  // 11 + 10 x 10: nibbles at face value
}

// append_general writes magnitude times ten to the exponent with at most 15 significant digits.
// The text stays plain down to 0.0001 and up to 15 integer digits, and switches to E form
// otherwise. So 1 at -5 gives 1E-5, and 9999999999999995 rounds to 15 digits as 1E16.
TEST(MbusValueText, ShortestGeneralFormWithFifteenDigits) {
  struct Case {
    std::uint64_t magnitude;
    bool negative;
    int exponent;
    const char* text;
  };
  const Case cases[] = {
      {0, false, -3, "0"},
      {1234, false, -3, "1.234"},
      {1200, false, -3, "1.2"},
      {5, false, 3, "5000"},
      {25, true, -1, "-2.5"},
      {1, false, -4, "0.0001"},
      {1, false, -5, "1E-5"},
      {11, false, -6, "1.1E-5"},
      {999999999999999, false, 0, "999999999999999"},
      {1, false, 15, "1E15"},
      {1234567890123456, false, 0, "1.23456789012346E15"},
      {9999999999999995, false, 0, "1E16"},
      {1234567890123456789, false, -3, "1.23456789012346E15"},
      {9223372036854775808u, true, 0, "-9.22337203685478E18"},
  };
  for (const auto& c : cases) {
    gs::mbus::ScaledValue v;
    // Magnitude and sign are given separately, so a magnitude of 2^63 with the sign set reaches
    // the most negative 64-bit value.
    v.set_integer(c.magnitude, c.negative);
    v.exponent = c.exponent;
    gs::mbus::TextBuilder out;
    EXPECT_TRUE(gs::mbus::append_general(out, v, "."));
    EXPECT_EQ(out.view(), c.text) << c.magnitude << "e" << c.exponent;
  }
  struct RealCase {
    double value;
    int exponent;
    const char* text;
    bool number;
  };
  // A float 0.1 widened to double prints as 0.100000001490116, fifteen digits of the double. -0.0
  // prints as 0. Infinities print as INF and -INF with a false return, marking them as not
  // numbers.
  const RealCase reals[] = {
      {static_cast<double>(0.1f), 0, "0.100000001490116", true},
      {-0.0, 0, "0", true},
      {1.5, 3, "1500", true},
      {std::numeric_limits<double>::infinity(), 0, "INF", false},
      {-std::numeric_limits<double>::infinity(), 0, "-INF", false},
  };
  for (const auto& c : reals) {
    gs::mbus::ScaledValue v;
    v.set_real(c.value);
    v.exponent = c.exponent;
    gs::mbus::TextBuilder out;
    EXPECT_EQ(gs::mbus::append_general(out, v, "."), c.number);
    EXPECT_EQ(out.view(), c.text) << c.value;
  }
}

// parse_hex_bytes takes two-digit pairs in either case, separated by any white space. Blank input
// gives an empty vector, while an odd digit, run-together pairs, non-hex digits, commas or an 0x
// prefix give no value at all.
TEST(MbusHexText, BytePairsSeparatedByWhiteSpace) {
  EXPECT_EQ(gs::mbus::parse_hex_bytes("68 0a\tFf\r\n16\n"), (std::vector<std::uint8_t>{0x68, 0x0A, 0xFF, 0x16}));
  EXPECT_EQ(gs::mbus::parse_hex_bytes("  "), std::vector<std::uint8_t>{});
  for (const char* bad : {"6", "68 1", "6816", "68 GG", "68,16", "0x68"})
    EXPECT_FALSE(gs::mbus::parse_hex_bytes(bad).has_value()) << bad;
}

}  // namespace
