/*
 * Builds the PROFIBUS GSD text of a converter product. read_gsd_lengths reads the input and output
 * byte counts from ParGen.xml, reports a missing or unreadable file or any count outside 0..244,
 * and orders the two counts by product. gsd_lines then writes the framed header, fixed lists,
 * keywords and baud rates, the slave values derived from the lengths, one module per chunk of at
 * most 64 bytes in each direction, and one slot per module. Every helper only appends to the
 * caller's line vector, so the call order in gsd_lines is the order of the file.
 */
#include "core/descfiles/gsd.h"

#include <cstdio>
#include <string_view>

#include "core/descfiles/maker_identity.h"
#include "core/params/key_names.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/texts.h"
#include "core/util/xml.h"

namespace gs::descfiles {

namespace {

// Texts that differ per product; ident_number is written after "0x".
struct GsdProduct {
  std::string_view title;
  std::string_view model_code;
  std::string_view order_number;
  std::string_view ident_number;  // the PROFIBUS identification number, four hexadecimal digits
  int title_stars;                // asterisks before the title in the header
};

// Product 3's texts serve every product but 23.
const GsdProduct& gsd_product(int device_type) {
  static const GsdProduct p3{"PROFINET / PROFIBUS Slave - Converter", "GW-QAD", "GW-QAD-A1", "0B3D", 21};
  static const GsdProduct p23{"PROFIBUS Slave / SNMP Agent - Converter", "GW-QAX", "GW-QAX-A1", "0C17", 20};
  // Every device type but 23 gets p3.
  return device_type == 23 ? p23 : p3;
}

// The lengths the Set Communication check accepts (texts 173 and 174): a PROFIBUS DP slave
// exchanges at most 244 bytes each way, and a GSD beyond that would describe modules no master
// can configure.
constexpr int kMaxLength = 244;
// Each direction is cut into modules of this many bytes, the last one taking the rest.
constexpr int kModuleBytes = 64;
constexpr std::size_t kFrameWidth = 85;  // the closing "*" of a framed comment line is its 85th character

// Ceiling division: 64 gives 1, 65 gives 2 and 244 gives 4, while 0 or less gives no module.
int module_count(int length) { return length > 0 ? (length + kModuleBytes - 1) / kModuleBytes : 0; }

// Masks to the low byte, so the result is always two digits: 63 gives "3F" and 256 gives "00".
std::string hex2(int value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(value) & 0xFFu);
  return buf;
}

// Only lengthens; text already at or beyond width comes back unchanged.
std::string padded(std::string text, std::size_t width, char fill) {
  if (text.size() < width) text.append(width - text.size(), fill);
  return text;
}

// Pads ";*" plus the text to 84 characters and adds "*", so text of up to 82 characters puts the
// star in column 85, and longer text pushes it further right.
std::string framed(std::string_view text) { return padded(";*" + std::string(text), kFrameWidth - 1, ' ') + "*"; }
std::string framed_blank() { return framed(""); }
// 3 + 80 + 2 characters, also ending in column 85.
std::string framed_rule() { return ";* " + std::string(80, '=') + " *"; }

// Three lines: a rule of ";" and "=" up to width, the title line filled with "=" to the same
// width, then the rule again.
void banner(std::vector<std::string>& l, std::string_view title, std::size_t width) {
  const std::string rule = padded(";", width, '=');
  l.push_back(rule);
  l.push_back(padded(";==== " + std::string(title) + " ", width, '='));
  l.push_back(rule);
}

void empty_lines(std::vector<std::string>& l, int count) { l.insert(l.end(), static_cast<std::size_t>(count), ""); }

void header(std::vector<std::string>& l, const GsdProduct& p) {
  l.push_back(";");
  // ";", then title_stars asterisks, the title, and asterisks up to 85 characters.
  l.push_back(padded(";" + std::string(static_cast<std::size_t>(p.title_stars), '*') + " " + std::string(p.title) + " ",
                     kFrameWidth, '*'));
  l.push_back(framed_rule());
  l.push_back(framed_blank());
  l.push_back(framed(" Vendor:   " + std::string(kVendorName)));
  const std::string indent(11, ' ');
  for (const auto& line : kContactLines) l.push_back(framed(indent + std::string(line)));
  l.push_back(framed(indent + "Tel. : " + std::string(kContactPhone)));
  l.push_back(framed(indent + "FAX. : " + std::string(kContactFax)));
  l.push_back(framed(indent + "eMail: " + std::string(kContactEmail)));
  l.push_back(framed_blank());
  l.push_back(framed_rule());
  l.push_back(framed_blank());
  l.push_back(framed(" Function:       " + std::string(p.title)));
  l.push_back(framed_blank());
  l.push_back(framed_blank());
  l.push_back(framed(" Order Number : " + std::string(p.order_number)));
  l.push_back(framed_blank());
  l.push_back(framed_blank());
  // The closing line is also 85 characters wide.
  l.push_back(";" + std::string(84, '*'));
  empty_lines(l, 2);
}

// The three PrmText lists that user_parameters refers to by Prm_Text_Ref; list 3 maps texts 1 to 5
// to "10" through "50".
void text_lists(std::vector<std::string>& l) {
  banner(l, "Prm-Text-Def-List", 85);
  l.emplace_back();
  for (const char* line : {"PrmText=1", "Text(0)=\"disable\"", "Text(1)=\"enable\"", "EndPrmText", ""})
    l.push_back(line);
  for (const char* line : {"PrmText  = 2", "Text(0)  = \"clock up\"", "Text(1)  = \"clock down\"", "EndPrmText", ""})
    l.push_back(line);
  l.push_back("PrmText  = 3");
  for (int i = 1; i <= 5; ++i) l.push_back("Text(" + std::to_string(i) + ")  = \"" + std::to_string(10 * i) + "\"");
  l.push_back("EndPrmText");
  empty_lines(l, 2);
}

void user_parameters(std::vector<std::string>& l) {
  struct Definition {
    const char* head;
    const char* type;
    const char* text_ref;
  };
  // Each definition becomes its head, its type line, its optional text reference,
  // EndExtUserPrmData, and a blank line.
  static constexpr Definition kDefinitions[] = {
      {"ExtUserPrmData=1 \"[SlotNumber]\"", "Unsigned8 0 0-32", nullptr},
      {"ExtUserPrmData=2 \"Diagnostic Alarm\"", "Bit(0) 0 0-1", "Prm_Text_Ref=1"},
      {"ExtUserPrmData=3 \"Process Alarm\"", "Bit(1) 0 0-1", "Prm_Text_Ref=1"},
      {"ExtUserPrmData=4 \"Counter mode\"", "Unsigned8 0 0-1", "Prm_Text_Ref=2"},
      {"ExtUserPrmData=5 \"Counter timebase (ms)\"", "Unsigned8 1 1-5", "Prm_Text_Ref=3"},
      {"ExtUserPrmData=6 \"Counter high-limit\"", "Unsigned16 65535 0-65535", nullptr},
      {"ExtUserPrmData=7 \"Counter low-limit\"", "Unsigned16 0 0-65535", nullptr},
  };
  banner(l, "Ext-User-Prm-Data-Def-List", 86);
  l.emplace_back();
  for (const auto& d : kDefinitions) {
    l.push_back(d.head);
    l.push_back(d.type);
    if (d.text_ref) l.push_back(d.text_ref);
    l.push_back("EndExtUserPrmData");
    l.emplace_back();
  }
  l.emplace_back();
}

void general_keywords(std::vector<std::string>& l, const GsdProduct& p) {
  banner(l, "General DP Keywords", 86);
  l.emplace_back();
  l.push_back("GSD_Revision = 5");
  l.push_back("Vendor_Name = \"" + std::string(kVendorName) + "\"");
  l.push_back("Model_Name = \"" + std::string(p.model_code) + "\"");
  l.push_back("Revision = \"1.00\"");
  l.push_back("Ident_Number = 0x" + std::string(p.ident_number));
  for (const char* line : {"Protocol_Ident = 0", "Station_Type = 0", "FMS_supp = 0", "Hardware_Release = \"V1.00\"",
                           "Software_Release = \"V1.00\"", "Redundancy = 0", "Repeater_Ctrl_Sig = 2", "24V_Pins = 0"})
    l.push_back(line);
  empty_lines(l, 2);
}

void baud_rates(std::vector<std::string>& l) {
  banner(l, "Supported baudrates", 79);
  l.emplace_back();
  static constexpr const char* kRates[] = {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"};
  // Paired with kRates by position, so both arrays must keep the same length and order.
  static constexpr int kMaxTsdr[] = {15, 15, 15, 15, 15, 15, 20, 35, 50, 95};
  for (const char* rate : kRates) l.push_back(std::string(rate) + "_supp = 1");
  l.emplace_back();
  for (std::size_t i = 0; i < std::size(kRates); ++i)
    l.push_back("MaxTsdr_" + std::string(kRates[i]) + "=" + std::to_string(kMaxTsdr[i]));
  empty_lines(l, 2);
}

void slave_values(std::vector<std::string>& l, const GsdProduct& p, const GsdLengths& n) {
  const std::string model(p.model_code);
  banner(l, "Slave specific values", 79);
  l.emplace_back();
  l.push_back("OrderNumber=\"" + model + "\"");
  l.push_back("Slave_Family = 9@" + std::string(kVendorName) + "@" + model);
  l.push_back("Implementation_Type = \"VPC3+\"");
  l.push_back("Info_Text=\"" + std::string(kVendorName) + ": " + std::string(p.title) + "\"");
  l.push_back("Bitmap_Device = \"DPV0_1N\"");
  l.push_back("Bitmap_SF=\"DPV0_1S\"");
  l.emplace_back();
  for (const char* line : {"Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1", "Auto_Baud_supp=1",
                           "Set_Slave_Add_supp=0", "", "Min_Slave_Intervall=6", "", "Modular_Station=1"})
    l.push_back(line);
  // Must equal the number of modules written later, e.g. 100 input and 10 output bytes give 2 + 1
  // = 3.
  l.push_back("Max_Module=" + std::to_string(module_count(n.in) + module_count(n.out)));
  l.push_back("Modul_Offset=1");
  l.push_back("Max_Input_Len=" + std::to_string(n.in));
  l.push_back("Max_Output_Len=" + std::to_string(n.out));
  // With both counts held to 0..244, this is at most 488.
  l.push_back("Max_Data_Len=" + std::to_string(n.in + n.out));
  l.push_back("Max_Diag_Data_Len=15");
  l.emplace_back();
  l.push_back("WD_Base_1ms_supp = 1");
  l.push_back("Publisher_supp = 1");
  l.emplace_back();
}

void user_data_and_status(std::vector<std::string>& l) {
  banner(l, "User-Prm-Data", 79);
  l.emplace_back();
  l.push_back("Max_User_Prm_Data_Len = 12");
  l.push_back("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00");
  l.emplace_back();
  banner(l, "Modulstatus", 79);
  l.emplace_back();
  // Two fixed diagnostic areas: slot 1 covers 24 - 25 and slot 2 covers 26 - 27.
  for (int slot = 1; slot <= 2; ++slot) {
    const std::string s = std::to_string(slot);
    const std::string first = std::to_string(22 + 2 * slot);
    l.push_back("Unit_Diag_Area = " + first + " - " + std::to_string(23 + 2 * slot));
    l.push_back("Value(1)= \"Slot " + s + ": Module error\"");
    l.push_back("Value(2)= \"Slot " + s + ": Wrong module\"");
    l.push_back("Value(3)= \"Slot " + s + ": No module\"");
    l.push_back("Unit_Diag_Area_End");
  }
  empty_lines(l, 2);
}

// The modules of one direction, numbered on from `number`.
void modules(std::vector<std::string>& l, int length, const char* kind, const char* identifier, int& number) {
  const int count = module_count(length);
  for (int m = 1; m <= count; ++m) {
    // For example, length 100 gives two modules of 64 and 36 bytes, written as 0x3F and 0x23
    // because the value is the byte count minus one.
    const int bytes = m < count ? kModuleBytes : length - kModuleBytes * (count - 1);
    // number is shared across both calls, so output modules continue after input modules and its
    // final value is the slot count.
    ++number;
    const std::string k = std::to_string(number);
    l.push_back("Module=\"" + std::string(kind) + "  (PORT" + k + ")    \" " + identifier + ",0x" + hex2(bytes - 1) +
                ",0x00,0x" + hex2(number));
    l.push_back(k);
    l.push_back("EndModule");
  }
}

}  // namespace

// A missing ParGen.xml reports text 336. Any other load failure reports index -1 with the file
// name, the line when the XML is malformed, and the loader's error. A missing or non-numeric
// element counts as 0.
GsdRead read_gsd_lengths(int device_type, const std::filesystem::path& pargen, const util::TextsByIndex& texts) {
  GsdRead result;
  util::XmlDocument doc;
  const auto loaded = doc.load_file(pargen);
  if (loaded.status == util::XmlLoadResult::Status::Missing) {
    result.status = GsdRead::Status::NoParGen;
    result.message = {336, texts.text(336), MessageKind::Error};
    return result;
  }
  if (!loaded.ok()) {
    result.status = GsdRead::Status::Unreadable;
    const std::string where = loaded.status == util::XmlLoadResult::Status::Malformed
                                  ? " (line " + std::to_string(loaded.line) + ")"
                                  : "";
    result.message = {-1, pargen.filename().string() + where + ": " + loaded.error, MessageKind::Error};
    return result;
  }
  auto length = [&](params::Key key) {
    const auto text = util::child_text(doc.root(), key.c_str());
    return text ? util::int_text_or(*text, 0) : 0;
  };
  const int nb_in = length(params::key::PROFIBUS_SLAVE_NB_IN);
  const int nb_out = length(params::key::PROFIBUS_SLAVE_NB_OUT);
  // Inputs are checked first, so when both are out of range only text 173 is reported, e.g. 300
  // inputs give text 173 followed by "(ParGen.xml holds 300)".
  for (const auto& [value, index] : {std::pair{nb_in, 173}, std::pair{nb_out, 174}})
    if (value < 0 || value > kMaxLength) {
      result.status = GsdRead::Status::OutOfRange;
      result.message = {index, texts.text(index) + " (ParGen.xml holds " + std::to_string(value) + ")",
                        MessageKind::Error};
      return result;
    }
  // Product 23 receives the two ParGen counts in the opposite order from every other product.
  result.lengths = device_type == 23 ? GsdLengths{nb_out, nb_in} : GsdLengths{nb_in, nb_out};
  return result;
}

std::filesystem::path gsd_file_path(const std::filesystem::path& chosen) {
  // The test is case-insensitive, so "Plant.GSD" is kept, while "Plant" becomes "Plant.gsd" and
  // "Plant.txt" becomes "Plant.txt.gsd".
  if (util::to_lower_ascii(chosen.string()).ends_with(".gsd")) return chosen;
  auto path = chosen;
  path += ".gsd";
  return path;
}

// Every section is written whatever the lengths are; with both lengths 0 there are no modules and
// SlotDefinition is empty.
std::vector<std::string> gsd_lines(int device_type, const GsdLengths& lengths) {
  const auto& p = gsd_product(device_type);
  std::vector<std::string> l;
  header(l, p);
  l.push_back("#Profibus_DP");
  empty_lines(l, 2);
  text_lists(l);
  user_parameters(l);
  general_keywords(l, p);
  baud_rates(l);
  slave_values(l, p, lengths);
  user_data_and_status(l);
  banner(l, "Module-Definition-List", 79);
  l.emplace_back();
  int number = 0;
  modules(l, lengths.in, "DI", "0x42", number);
  modules(l, lengths.out, "DO", "0x82", number);
  empty_lines(l, 3);
  l.push_back("SlotDefinition");
  // One slot per module, numbered like the modules, e.g. three modules give Slot(1) to Slot(3).
  for (int s = 1; s <= number; ++s) {
    const std::string k = std::to_string(s);
    l.push_back("Slot(" + k + ") = \"Slot " + k + "\" " + k + " " + k);
  }
  l.push_back("EndSlotDefinition");
  empty_lines(l, 4);
  return l;
}

}  // namespace gs::descfiles
