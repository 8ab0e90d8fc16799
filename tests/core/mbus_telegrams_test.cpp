// The decoder on recorded meter answers (tests/fixtures/mbus, see LICENSE-frames there):
// every meter telegram decodes, and the values of the ordinary quantities agree with the
// independent reading stored beside each telegram (NAME.norm.xml, values in base units);
// every malformed telegram ends cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "core/util/files.h"
#include "core/util/xml.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFrames = fs::path(GS_FIXTURES_DIR) / "mbus";

std::vector<fs::path> files_in(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == extension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> read_telegram(const fs::path& file) {
  const auto text = gs::util::read_file(file);
  EXPECT_TRUE(text.has_value()) << file;
  auto bytes = gs::mbus::parse_hex_bytes(text.value_or(""));
  EXPECT_TRUE(bytes.has_value()) << file;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// Telegrams whose last record is cut short on purpose of our rules; the reason is the value.
const std::map<std::string, std::string> kCutShort = {
    {"manual_frame2", "CI 0x73 frame of 25 bytes read with the 12-byte header"},
    {"sen_pollusonic_2", "CI 0x73 frame of 25 bytes read with the 12-byte header"},
    {"example_binary16_lvar", "LVAR 0xF0 is a floating point number of 0 bytes: the bytes after it are records"},
};

// The second opinion's quantity and the start of our description for the same record.
const std::map<std::string, std::string> kOrdinary = {
    {"Energy", "Energy "},
    {"Volume", "Volume m3"},
    {"Mass", "Mass kg"},
    {"Power", "Power "},
    {"Volume flow", "Volume Flow "},
    {"Mass flow", "Mass Flow "},
    {"Flow temperature", "Flow Temperature "},
    {"Return temperature", "Return Temperature "},
    {"External temperature", "External Temperature "},
    {"Temperature difference", "Temperature Difference "},
    {"Pressure", "Pressure "},
    {"Voltage", "Electric Units Volts"},
    {"Current", "Electric Units A"},
};

bool has_hex_digit_nibble(std::string_view hex_text) {
  return hex_text.find_first_of("ABCDEF") != std::string_view::npos;
}

TEST(MbusRecordedTelegrams, DecodeAndAgreeWithTheSecondOpinion) {
  const auto files = files_in(kFrames / "meters", ".hex");
  ASSERT_EQ(files.size(), 51u);
  std::size_t compared = 0;
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(name);
    const auto bytes = read_telegram(file);
    ASSERT_TRUE(gs::mbus::Is_Long_Frame(bytes));
    gs::mbus::Slave_List list;
    gs::mbus::Add_Wired_Slave(list, -1, bytes);
    ASSERT_EQ(list.size(), 1u);
    const auto& records = list[0].List_Var;

    for (std::size_t i = 0; i < records.size(); ++i) {
      const bool may_be_cut = kCutShort.count(name) != 0 && i + 1 == records.size();
      EXPECT_TRUE(!records[i].errata || may_be_cut) << "record " << i << ": " << records[i].Desc_Type_Data;
    }
    if (kCutShort.count(name) != 0) {
      EXPECT_TRUE(!records.empty() && records.back().errata) << kCutShort.at(name);
      continue;  // the second opinion reads these differently on purpose
    }

    gs::util::XmlDocument norm;
    const fs::path norm_file = kFrames / "meters" / (name + ".norm.xml");
    ASSERT_TRUE(norm.load_file(norm_file).ok()) << norm_file;
    const pugi::xml_node data = norm.document().child("MBusData");
    ASSERT_TRUE(data) << norm_file;
    for (const auto& rec : data.children("DataRecord")) {
      const std::string quantity = rec.child_value("Quantity");
      const auto ordinary = kOrdinary.find(quantity);
      if (ordinary == kOrdinary.end()) continue;
      const std::size_t id = std::strtoul(rec.attribute("id").value(), nullptr, 10);
      ASSERT_LT(id, records.size()) << quantity;
      const auto& ours = records[id];
      SCOPED_TRACE("record " + std::to_string(id) + " " + quantity);
      EXPECT_EQ(ours.Desc_Type_Data.substr(0, ordinary->second.size()), ordinary->second);
      // Our BCD takes nibbles A..F at face value; the second opinion maps them otherwise.
      if (ours.Is_BCD && has_hex_digit_nibble(ours.totdati)) continue;
      ASSERT_TRUE(ours.value_is_number) << ours.ValueStr;
      const double theirs = std::strtod(rec.child_value("Value"), nullptr);
      const double value = std::strtod(std::string(ours.ValueStr).c_str(), nullptr);
      // The second opinion writes six decimals.
      EXPECT_NEAR(value, theirs, 5e-7 + 1e-12 * std::fabs(theirs)) << ours.ValueStr;
      ++compared;
    }
  }
  EXPECT_GT(compared, 350u);  // the comparison really ran over the ordinary values
}

TEST(MbusRecordedTelegrams, MalformedTelegramsEndCleanly) {
  const auto files = files_in(kFrames / "malformed", ".hex");
  ASSERT_FALSE(files.empty());
  std::set<std::string> accepted;
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(name);
    const auto text = gs::util::read_file(file);
    ASSERT_TRUE(text.has_value());
    const auto bytes = gs::mbus::parse_hex_bytes(*text);
    if (!bytes) {
      EXPECT_EQ(name, "manual_frame1");  // a lone "D" among the byte pairs
      continue;
    }
    // Accepted or not, the frame goes through the whole decoder; the sanitizer build watches
    // that nothing outside the bytes is read.
    const bool ok = gs::mbus::Is_Long_Frame(*bytes);
    gs::mbus::Slave_List list;
    const auto result = gs::mbus::Add_Wired_Slave(list, -1, *bytes);
    ASSERT_EQ(list.size(), 1u);
    if (!ok) continue;
    accepted.insert(name);
    const auto& records = list[0].List_Var;
    if (name.rfind("premature_end", 0) == 0 || name == "too_long_var_vif") {
      // The last record is cut off: shown, flagged, without a value.
      ASSERT_FALSE(records.empty());
      EXPECT_TRUE(records.back().errata);
      EXPECT_EQ(records.back().sterror, "Non analizabile");
      EXPECT_TRUE(records.back().ValueStr.empty());
    }
    if (name == "too_many_dife" || name == "too_many_vife") {
      ASSERT_FALSE(records.empty());
      EXPECT_TRUE(records.back().errata);
      EXPECT_EQ(records.back().ValueStr, "218370");
    }
    if (name == "svm_f22_telegram2") {
      EXPECT_TRUE(records.empty());
      EXPECT_FALSE(result.last_telegram);
    }
  }
  // The frames above that pass the acceptance test (so their records were really decoded).
  const std::set<std::string> expected_accepted = {
      "invalid_length2",       "premature_end_of_data1", "premature_end_of_data2",
      "premature_end_of_dif1", "premature_end_of_dif2",  "premature_end_of_var_vif1",
      "premature_end_of_vif1", "svm_f22_telegram2",      "too_long_var_vif",
      "too_many_dife",         "too_many_vife"};
  EXPECT_EQ(accepted, expected_accepted);
}

}  // namespace
