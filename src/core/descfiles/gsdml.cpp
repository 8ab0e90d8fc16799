/*
 * Builds the PROFINET GSDML device description of the gateway products and writes it to a file. A
 * fixed table of product rows sets, for each device type, where the cyclic input and output
 * lengths come from (ParGen.xml keys, J1939 or NMEA 2000 frame files, or fixed values), which
 * station name is used, and shape flags that bend a common template. Read_GSDML_Sizes gathers the
 * lengths and the station name. gsdml_document turns them into a tree of Node values (access
 * point, modules, value list, categories, texts) and serialises it with tab indents and CRLF line
 * ends. Write_GSDML runs these in order after checking the name and the target path, and the file
 * name helpers join a fixed prefix, the product's file code, an optional user part and a date.
 */
#include "core/descfiles/gsdml.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <list>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/descfiles/maker_identity.h"
#include "core/params/key_names.h"
#include "core/params/validation.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/nmea_frames.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"
#include "core/util/xml_text.h"

namespace gs::descfiles {

namespace {

namespace key = params::key;

// ---- The products ---------------------------------------------------------------------------

// Where a product's cyclic data lengths come from.
enum class Lengths {
  ParGenKeys,   // input and output from two ParGen.xml keys
  J1939Frames,  // sums of the J1939 receive and send rows
  NmeaFrames,   // sums of the NMEA 2000 receive and send rows
  MBus,         // input fixed at 4 bytes, output from a key
  Dmx,          // by the DMX direction: one side from a key, the other 1 byte
};

// How a product's document departs from the template.
enum Shape : unsigned {
  kTemplate = 0,
  // When this flag is clear, gsdml_document writes the three UTF-8 byte order mark bytes before
  // the XML declaration.
  kNoByteOrderMark = 1u << 0,
  kNoMaxDataLength = 1u << 1,  // IOConfigData without MaxDataLength, lengths of 250
  kModbusModule = 1u << 2,     // AllowedInSlots, shorter reduction ratios, one data text per direction
  kSubslotZero = 1u << 3,      // first subslot 0, no NumberOfAR, module ident number 1
  kUtf8Declaration = 1u << 4,  // the declaration names UTF-8
  kSplitModules = 1u << 5,     // at most 1024 bytes per module, a second module for the rest
};

// The product's words in the module and text list.
struct ProductTexts {
  // dap_name and dap_info fill IDT_NAME_DAP1 and IDT_INFO_DAP1, module_info fills IDT_INFO_M1, and
  // pb_module_name fills IDT_NAME_M_PB1.
  std::string_view dap_name, dap_info, module_info, pb_module_name;
  // w1 is appended to the FAP texts, w2 to the M_PB1 and S_PB1 name texts, and w3 to the S_PB1
  // info and PB_Input texts. Trailing spaces in these words go into the Value attributes exactly
  // as written.
  std::string_view w1, w2, w3;
};

struct GsdmlProduct {
  // The key find_row searches by, so each row needs a device type of its own.
  int device_type;
  // Written as the DeviceID attribute in the 0x%04X form of gsdml_hex_id.
  std::uint16_t device_id;
  // Only the access point's OrderNumber uses this; every module item carries the same fixed order
  // number.
  std::string_view order_number;
  // The product's part of the file name, placed after the vendor name by gsdml_name_first_part.
  std::string_view file_code;
  Lengths lengths;
  // Read only for the ParGenKeys, MBus and Dmx sources; the frame products leave both as kNoKey,
  // and MBus reads only out_key.
  params::Key in_key, out_key;
  // Used by ParGenKeys::length when a key is missing, unreadable or negative. With 0 here (device
  // type 3), a missing key gives an empty area.
  std::int64_t default_length;
  bool takes_station_name;  // PROFINET_NAME_STA; otherwise always the default below
  std::string_view station_default;
  // A bitwise OR of Shape flags; 0 is kTemplate.
  unsigned shape;
  ProductTexts texts;
};

// The empty key for rows whose lengths do not come from in_key or out_key.
constexpr params::Key kNoKey{""};

// Text sets shared by rows whose products use the same words.
constexpr ProductTexts kCanTexts{"CAN", "Profinet CAN Adapter", "device CAN", "CAN", "CAN", "CAN", "CAN"};
constexpr ProductTexts kModbusMasterTexts{
    "Serial",       "Profinet MODBUS Master Adapter", "dispositivo MODBUS", "PROFIBUS slave", "MODBUS", "MODBUS master",
    "MODBUS master"};
constexpr ProductTexts kModbusSlaveTexts{
    "Serial",      "Profinet MODBUS Slave Adapter", "dispositivo MODBUS", "PROFIBUS slave", "MODBUS", "MODBUS Slave",
    "MODBUS Slave"};
constexpr ProductTexts kJ1939Texts{
    "J1939Device", "Profinet J1939 Adapter", "device J1939", "J1939 Slave ", "J1939", "J1939", "J1939"};
constexpr ProductTexts kCanopenTexts{
    "CANOPEN", "Profinet CANOPEN Adapter", "CANOPEN Device", "CANOPEN Master ", "CANOPEN", "CANOPEN", "CANOPEN module"};
constexpr ProductTexts kDmxTexts{"DMXSlave", "DMX Adapter", "device DMXSlave", "DMXSlave ",
                                 "DMXSlave", "DMXSlave",    "DMXSlave"};

// One row per product that writes the file. The device identifiers are our own numbering, one per
// product, pairs included.
const std::array<GsdmlProduct, 24>& products() {
  using L = Lengths;
  // The two MODBUS slave rows (5 and 26) share this combination of flags.
  constexpr unsigned kModbusSlave = kModbusModule | kSubslotZero | kNoByteOrderMark;
  // Built once on the first call. The 24 in the type must match the number of rows, or the missing
  // rows are value-initialised. In most rows in_key names an NB_OUT key and out_key an NB_IN key.
  // Device types 1, 9 and 20 name them the other way round, and the M-Bus row (10) takes its
  // output from PROFINET_NB_OUT.
  static const std::array<GsdmlProduct, 24> rows = {{
      {0, 0x0100, "GW-QAA-A1", "GW-QAA", L::ParGenKeys, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 1438, true, "SERIAL",
       kNoByteOrderMark, kCanTexts},
      {27, 0x011B, "GW-QBB", "GW-QBB", L::ParGenKeys, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 1438, true, "SERIAL",
       kNoByteOrderMark, kCanTexts},
      {1,
       0x0101,
       "GW-QAB-A1",
       "GW-QAB",
       L::ParGenKeys,
       key::PROFINET_NB_IN,
       key::PROFINET_NB_OUT,
       1438,
       false,
       "SERIAL",
       kTemplate,
       {"DEVICENET", "Profinet DEVICENET Master Adapter", "device DEVICENET", "DEVICENET ", "DEVICENET", "DEVICENET",
        "DEVICENET"}},
      {2,
       0x0102,
       "GW-QAC-A1",
       "GW-QAC",
       L::ParGenKeys,
       key::DNETS_NB_OUT,
       key::DNETS_NB_IN,
       455,
       false,
       "SERIAL",
       kTemplate,
       {"DEVICENET", "Profinet DEVICENET Slave Adapter", "device DEVICENET", "DEVICENET ", "DEVICENET", "DEVICENET",
        "DEVICENET"}},
      {3,
       0x0103,
       "GW-QAD-A1",
       "GW-QAD",
       L::ParGenKeys,
       key::PROFIBUS_SLAVE_NB_OUT,
       key::PROFIBUS_SLAVE_NB_IN,
       0,
       false,
       "SERIAL",
       kNoMaxDataLength,
       {"PROFIBUSslave", "PROFIBUS Adapter", "device PROFIBUSSlave", "PROFIBUSSlave ", "PROFIBUSSlave", "PROFIBUSSlave",
        "PROFIBUSSlave"}},
      {4, 0x0104, "GW-QAE-A1", "GW-QAE", L::ParGenKeys, key::MODBUS_MASTER_NB_OUT, key::MODBUS_MASTER_NB_IN, 512, true,
       "SERIAL", kModbusModule, kModbusMasterTexts},
      {25, 0x0119, "GW-QAZ", "GWQAZ", L::ParGenKeys, key::MODBUS_MASTER_NB_OUT, key::MODBUS_MASTER_NB_IN, 512, true,
       "SERIAL", kModbusModule, kModbusMasterTexts},
      {5, 0x0105, "GW-QAF-A1", "GW-QAF", L::ParGenKeys, key::MODBUS_SLAVE_NB_OUT, key::MODBUS_SLAVE_NB_IN, 512, true,
       "gw-qaf", kModbusSlave, kModbusSlaveTexts},
      {26, 0x011A, "GW-QBA", "GWQBA", L::ParGenKeys, key::MODBUS_SLAVE_NB_OUT, key::MODBUS_SLAVE_NB_IN, 512, true,
       "gw-qaf", kModbusSlave, kModbusSlaveTexts},
      {6, 0x0106, "GW-QAG", "GW-QAG", L::J1939Frames, kNoKey, kNoKey, 1, true, "SERIAL", kSubslotZero, kJ1939Texts},
      {14, 0x010E, "GW-QAO", "GW-QAO", L::J1939Frames, kNoKey, kNoKey, 1, false, "SERIAL", kTemplate, kJ1939Texts},
      {7,
       0x0107,
       "GW-QAH",
       "GW-QAH",
       L::NmeaFrames,
       kNoKey,
       kNoKey,
       1,
       true,
       "SERIAL",
       kSubslotZero,
       {"NMEA2000Device", "Profinet NMEA2000 Adapter", "device NMEA2000", "NMEA2000 Slave ", "NMEA2000", "NMEA2000",
        "NMEA2000"}},
      {28,
       0x011C,
       "GW-QBC",
       "GW-QBC",
       L::NmeaFrames,
       kNoKey,
       kNoKey,
       1,
       true,
       "SERIAL",
       kSubslotZero | kNoByteOrderMark,
       {"NMEA2000Device", "Profinet NMEA 2000 Adapter", "device NMEA 2000", "NMEA 2000 Slave ", "NMEA 2000",
        "NMEA 2000", "NMEA 2000"}},
      {8, 0x0108, "GW-QAI", "GW-QAI", L::ParGenKeys, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 1440, false, "SERIAL",
       kTemplate, kCanopenTexts},
      {24, 0x0118, "GW-QAY", "GW-QAY", L::ParGenKeys, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 1440, true, "SERIAL",
       kTemplate, kCanopenTexts},
      {9,
       0x0109,
       "GW-QAJ",
       "GW-QAJ",
       L::ParGenKeys,
       key::PROFINET_NB_IN,
       key::PROFINET_NB_OUT,
       500,
       true,
       "SERIAL",
       kSubslotZero | kUtf8Declaration,
       {"Serial", "Profinet SerialPort  Adapter", "device SerialPort ", "SerialPort  Slave ", "SerialPort ",
        "SerialPort ", "SerialPort "}},
      {10,
       0x010A,
       "GW-QAK-B2",
       "GW-QAK",
       L::MBus,
       kNoKey,
       key::PROFINET_NB_OUT,
       1439,
       true,
       "devicefl",
       kTemplate,
       {"MBmaster", "Profinet MBUS master Adapter", "dispositivo MBUS", "MBUS master ", "MBUS", "MBUS master",
        "MBUS master"}},
      {11,
       0x010B,
       "GW-QAL",
       "GW-QAL",
       L::ParGenKeys,
       key::MODBUS_TCP_MASTER_NB_OUT,
       key::MODBUS_TCP_MASTER_NB_IN,
       512,
       false,
       "SERIAL",
       kSplitModules,
       {"TCPmaster", "Modbus TCP Master Adapter", "Modbus TCP Device", "Modbus TCP Master ", "Modbus TCP", "Modbus TCP",
        "Modbus TCP Master"}},
      {12,
       0x010C,
       "GW-QAM-A1",
       "GW-QAM",
       L::ParGenKeys,
       key::MODBUS_TCP_Slave_NB_OUT,
       key::MODBUS_TCP_Slave_NB_IN,
       512,
       true,
       "SERIAL",
       kTemplate,
       {"TCPSlave", "Modbus TCP Slave Adapter", "device ModBusTCPSlave", "ModBusTCPSlave ", "ModBusTCPSlave",
        "ModBusTCPSlave", "ModBusTCPSlave"}},
      {13,
       0x010D,
       "GW-QAN-A1",
       "GW-QAN",
       L::ParGenKeys,
       key::PROFINET_NB_OUT,
       key::PROFINET_NB_IN,
       496,
       false,
       "SERIAL",
       kTemplate,
       {"EtherNet/IP", "Profinet EtherNet/IP Adapter", "device EtherNet/IP", "EtherNet/IP", "EtherNet/IP",
        "EtherNet/IP", "EtherNet/IP"}},
      {20,
       0x0114,
       "GW-QAU-A1",
       "GW-QAU",
       L::ParGenKeys,
       key::PROFINET_NB_IN,
       key::PROFINET_NB_OUT,
       1024,
       true,
       "SERIAL",
       kTemplate,
       {"SNMPAgent", "SNMP Agent Adapter", "device SNMPAgent", "SNMPAgent ", "SNMPAgent", "SNMPAgent", "SNMPAgent"}},
      {22, 0x0116, "GW-QAW-A1", "GW-QAW", L::Dmx, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 512, false, "SERIAL",
       kTemplate, kDmxTexts},
      {29, 0x011D, "GW-QBD", "GWQBD", L::Dmx, key::PROFINET_NB_OUT, key::PROFINET_NB_IN, 512, false, "SERIAL",
       kTemplate, kDmxTexts},
      {31,
       0x011F,
       "GW-QBF",
       "GW-QBF",
       L::ParGenKeys,
       key::PROFINET_NB_OUT,
       key::PROFINET_NB_IN,
       512,
       true,
       "SERIAL",
       kSubslotZero,
       {"ETHERNETDevice", "Profinet ETHERNET Adapter", "device ETHERNET", "ETHERNET Device ", "ETHERNET", "ETHERNET",
        "ETHERNET"}},
  }};
  return rows;
}

// A linear search that returns the first row with the device type, or nullptr when the product
// writes no GSDML file.
const GsdmlProduct* find_row(int device_type) {
  for (const auto& row : products())
    if (row.device_type == device_type) return &row;
  return nullptr;
}

// The same lookup for callers that require a row: an unknown type throws std::invalid_argument, so
// has_gsdml is the check that does not throw.
const GsdmlProduct& row_of(int device_type) {
  if (const auto* row = find_row(device_type)) return *row;
  throw std::invalid_argument("product " + std::to_string(device_type) + " has no GSDML file");
}

// ---- Reading the project ---------------------------------------------------------------------

// A length as stored: the integer-text rule, and not below zero.
std::optional<std::int64_t> whole_number(std::optional<std::string_view> text) {
  // A missing key or cell gives no value, and so does a text parse_int_text rejects or a negative
  // number. Zero is accepted: "0" gives 0, while "-5" gives nullopt and the caller falls back.
  if (!text) return std::nullopt;
  const auto value = util::parse_int_text(*text);
  if (!value || *value < 0) return std::nullopt;
  return *value;
}

// The cell is trimmed and upper-cased first, so " y " ticks while "YES" and an empty cell do not.
bool is_ticked(tables::Cell cell) { return cell && util::to_upper_ascii(util::trim(*cell)) == "Y"; }

// The data bytes of a frame file's rows: each row's TP_NByte; a row that is a single frame counts
// 8 bytes when its TP_NByte cannot be read (a multi-packet row then counts nothing).
std::int64_t frame_bytes(const tables::TableSchema& schema, const std::filesystem::path& file, bool receive,
                         bool nmea) {
  // Only section 0 is counted; a file whose content has no sections adds nothing.
  const auto content = tables::read_table_file(schema, file);
  if (content.sections.empty()) return 0;
  std::int64_t sum = 0;
  for (const auto& row : content.section(0).rows) {
    // A readable TP_NByte, including 0, is added as it stands and ends the row.
    if (const auto bytes = whole_number(row.get("TP_NByte"))) {
      sum += *bytes;
      continue;
    }
    // Only receive rows can be multi-packet: TP ticked, or on NMEA also FP. Send rows count 8
    // whenever TP_NByte is unreadable. Example: receive rows with TP_NByte "12", blank with TP
    // "Y", and blank with TP "N" give 12 + 0 + 8 = 20.
    const bool multi_packet = receive && (is_ticked(row.get("TP")) || (nmea && is_ticked(row.get("FP"))));
    if (!multi_packet) sum += 8;
  }
  return sum;
}

// ParGen.xml loaded once, so that each key can be read as text or as a length.
class ParGenKeys {
 public:
  explicit ParGenKeys(const std::filesystem::path& file) {
    // A file that cannot be read or is not well-formed counts as missing: every key its default.
    if (!file.empty()) doc_.load_file(file);
  }
  // The text of the root's child element named by the key, as util::child_text gives it; the
  // result is empty when the document was never loaded or the element is absent.
  std::optional<std::string> text(params::Key k) const { return util::child_text(doc_.root(), k.c_str()); }
  // Example: device type 2 with DNETS_NB_OUT absent gives its default of 455; with the text "-3"
  // it also gives 455, because whole_number refuses negatives.
  std::int64_t length(params::Key k, std::int64_t fallback) const {
    const auto t = text(k);
    // The string_view points into t, which lives until the function returns.
    return whole_number(t ? std::optional<std::string_view>(*t) : std::nullopt).value_or(fallback);
  }

 private:
  util::XmlDocument doc_;
};

// ---- The document ----------------------------------------------------------------------------

// One line of the document: an element (empty, with a simple text, or with children) or a comment.
struct Node {
  std::string name;  // the comment's text for a comment
  std::vector<std::pair<std::string, std::string>> attributes;
  // When set, serialise writes the element with this text and ignores any children.
  std::optional<std::string> text;
  std::list<Node> children;  // a list, so a reference to a child stays valid while siblings follow
  // A comment node is written as <!--name--> with its text unescaped, and its attributes and
  // children are ignored.
  bool comment = false;

  // Returns the new child so that callers can chain adds. The reference stays valid because
  // children is a std::list.
  Node& add(std::string child, std::vector<std::pair<std::string, std::string>> attrs = {}) {
    children.push_back(Node{std::move(child), std::move(attrs), std::nullopt, {}, false});
    return children.back();
  }
  // A leaf element whose only content is the text.
  void add_text(std::string child, std::string value) {
    children.push_back(Node{std::move(child), {}, std::move(value), {}, false});
  }
  void add_comment(std::string value) { children.push_back(Node{std::move(value), {}, std::nullopt, {}, true}); }
};

// Runs the text through util::xml_text first, then escapes &, <, > and the double quote.
// Apostrophes stay as they are, which attribute values can hold because serialise quotes them with
// double quotes.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : util::xml_text(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Indents with one tab per depth level and ends every line with CRLF. Attributes are written in
// vector order, which kAssignTexts relies on to put Value before TextId.
void serialise(std::string& out, const Node& node, std::size_t depth) {
  out.append(depth, '\t');
  if (node.comment) {
    out += "<!--" + node.name + "-->\r\n";
    return;
  }
  out += "<" + node.name;
  for (const auto& [name, value] : node.attributes) out += " " + name + "=\"" + escaped(value) + "\"";
  // Text takes precedence over children, so an element is never written with both.
  if (node.text) {
    out += ">" + escaped(*node.text) + "</" + node.name + ">\r\n";
  } else if (node.children.empty()) {
    out += "/>\r\n";
  } else {
    out += ">\r\n";
    for (const auto& child : node.children) serialise(out, child, depth + 1);
    out.append(depth, '\t');
    out += "</" + node.name + ">\r\n";
  }
}

// A module's number in its IDs and texts: "M1", "M2".
struct ModuleData {
  // 1 or 2, since modules_of makes at most two modules.
  int number;
  std::optional<std::int64_t> input, output;  // the data items it carries
};

// Both references point into the external text list, so text_list must hold IDT_NAME_<m> and
// IDT_INFO_<m> for every m passed here (M1, M2 and VS1).
void add_module_info(Node& parent, const std::string& m) {
  auto& info = parent.add("ModuleInfo");
  info.add("Name", {{"TextId", "IDT_NAME_" + m}});
  info.add("InfoText", {{"TextId", "IDT_INFO_" + m}});
}

// Writes one ModuleItem and its single submodule. For number 2 the IDs are IDM_2 and IDT_NAME_M2…,
// and the module ident number is 0x00000002.
void add_module(Node& list, const GsdmlProduct& p, const ModuleData& data) {
  const std::string n = std::to_string(data.number);
  const std::string m = "M" + n;
  const std::string id = "IDM_" + n;
  const bool first = data.number == 1;
  // Only module 1 of a kSubslotZero product gets ident 0x00000001; every other module gets
  // 0x00000002.
  const std::string module_ident = first && (p.shape & kSubslotZero) ? "0x00000001" : "0x00000002";
  auto& item = list.add("ModuleItem", {{"ID", id}, {"ModuleIdentNumber", module_ident}});
  auto& info = item.add("ModuleInfo");
  info.add("Name", {{"TextId", "IDT_NAME_" + m}});
  info.add("InfoText", {{"TextId", "IDT_INFO_" + m}});
  info.add("OrderNumber", {{"Value", "12345-0040-M"}});

  // The submodule ident depends only on whether this is module 1, not on the shape.
  auto& submodule = item.add("VirtualSubmoduleList")
                        .add("VirtualSubmoduleItem",
                             {{"ID", id}, {"SubmoduleIdentNumber", first ? "0x00000001" : "0x00000002"}});
  const bool modbus = p.shape & kModbusModule;
  auto& io = submodule.add("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  // A direction without a length gets no Input or Output element. This can only happen in split
  // products, because the unsplit path always sets both lengths, even when they are 0.
  if (data.input)
    io.add("Input").add("DataItem", {{"DataType", "OctetString"},
                                     {"Length", std::to_string(*data.input)},
                                     {"TextId", modbus ? "IDT_Input" : "IDT_Input_1"}});
  if (data.output)
    io.add("Output").add("DataItem", {{"DataType", "OctetString"},
                                      {"Length", std::to_string(*data.output)},
                                      {"TextId", modbus ? "IDT_Output" : "IDT_Output_1"}});

  // Per-module menu IDs; text_list holds them only for M1 and, when a second module exists, M2.
  const std::string channel = "IDT_NAME_" + m + "_IDT_REF_channel";
  const std::string base = "IDT_NAME_" + m + "_Base_Parameters";
  auto& record = submodule.add("RecordDataList").add("ParameterRecordDataItem", {{"Index", "128"}, {"Length", "2"}});
  record.add("Name", {{"TextId", channel}});
  record.add("Const", {{"ByteOffset", "0"}, {"Data", "0x00,0x00"}});
  // ValueItemTarget must match the ValueItem ID gsdml_document writes. DefaultValue 2 selects the
  // Assign with Content 2, "Continue operation".
  record.add("Ref", {{"TextId", "IDT_REF_reaction_to_cpu_stop"},
                     {"Visible", "true"},
                     {"DataType", "BitArea"},
                     {"ByteOffset", "0"},
                     {"BitOffset", "0"},
                     {"BitLength", "2"},
                     {"DefaultValue", "2"},
                     {"AllowedValues", "0..2"},
                     {"ValueItemTarget", "IDV_reaction_to_cpu_stop"},
                     {"ID", "IDT_REF_reaction_to_cpu_stop"}});
  // The channel menu leads to the base menu, which holds the single reaction-to-CPU-STOP
  // parameter.
  auto& menus = record.add("MenuList");
  auto& channel_menu = menus.add("MenuItem", {{"ID", channel}});
  channel_menu.add("Name", {{"TextId", channel}});
  channel_menu.add("MenuRef", {{"MenuTarget", base}});
  auto& base_menu = menus.add("MenuItem", {{"ID", base}});
  base_menu.add("Name", {{"TextId", base}});
  base_menu.add("ParameterRef", {{"ParameterTarget", "IDT_REF_reaction_to_cpu_stop"}});
  // The submodule repeats the module item's name and info text IDs.
  add_module_info(submodule, m);
}

// The modules of the product: one carrying both lengths, or for the split products one carrying at
// most 1024 bytes each way and a second one with the rest.
std::vector<ModuleData> modules_of(const GsdmlProduct& p, const GsdmlInputs& in) {
  // Without kSplitModules, both lengths go into module 1 unchanged.
  if (!(p.shape & kSplitModules)) return {{1, in.input, in.output}};
  constexpr std::int64_t kModuleBytes = 1024;
  auto first_part = [&](std::int64_t length) -> std::optional<std::int64_t> {
    // A zero or negative length leaves that direction out of module 1.
    if (length <= 0) return std::nullopt;
    return std::min(length, kModuleBytes);
  };
  auto rest = [&](std::int64_t length) -> std::optional<std::int64_t> {
    // Only the part beyond 1024 bytes goes into module 2, so exactly 1024 gives no second item.
    if (length <= kModuleBytes) return std::nullopt;
    return length - kModuleBytes;
  };
  std::vector<ModuleData> modules{{1, first_part(in.input), first_part(in.output)}};
  // Example: input 1500 and output 300 give M1 {1024, 300} and M2 {476, none}; with input 1024
  // there is only one module.
  if (in.input > kModuleBytes || in.output > kModuleBytes) modules.push_back({2, rest(in.input), rest(in.output)});
  return modules;
}

// The order of the pairs is the order of the Text elements. second_module adds the M2 entries at
// three places, next to their M1 counterparts.
std::vector<std::pair<std::string, std::string>> text_list(const GsdmlProduct& p, bool second_module) {
  const auto& t = p.texts;
  // Copied to std::string so that the concatenations below build strings.
  const std::string w1(t.w1), w2(t.w2), w3(t.w3);
  std::vector<std::pair<std::string, std::string>> l = {
      {"IDT_INFO_Device", std::string(kGsdmlVendorText)},
      {"IDT_NAME_DAP1", std::string(t.dap_name)},
      {"IDT_INFO_DAP1", std::string(t.dap_info)},
      {"IDT_SUBSLOT_1", "Subslot 1"},
      {"IDT_SUBSLOT_Interface", "Interface"},
      {"IDT_SUBSLOT_Port1", "Port 1"},
      {"IDT_SUBSLOT_Port2", "Port 2"},
      {"IDT_RECORD_NAME_Head", "Parameters of head module"},
      {"IDT_REF_Power", "Percent power"},
      {"IDT_NAME_VS1", "Submodule V1"},
      {"IDT_INFO_VS1", "Description of submodule V1"},
      {"IDT_NAME_IS", "I"},
      {"IDT_NAME_PS1", "P1"},
      {"IDT_NAME_PS2", "P2"},
      {"IDT_NAME_M1", "Module"},
      {"IDT_INFO_M1", std::string(t.module_info)},
  };
  if (second_module) {
    l.emplace_back("IDT_NAME_M2", "Module2");
    l.emplace_back("IDT_INFO_M2", "Modbus TCP Device 2");
  }
  l.insert(l.end(), {
                        {"IDT_NAME_FAP", "FAP for " + w1},
                        {"IDT_INFO_FAP", "Description of FAP for " + w1},
                        {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
                        {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
                        {"IDT_NAME_M_PB1", std::string(t.pb_module_name)},
                        {"IDT_INFO_M_PB1", "Description of " + w2},
                        {"IDT_NAME_S_PB1", "Module of a " + w2},
                        {"IDT_INFO_S_PB1", "Description of module of a " + w3},
                        {"IDT_PB_Input", "Digital input " + w3},
                        {"IDT_PB_InputBit0", "Digital input bit " + w3},
                        {"IDT_NAME_S1", "Submodule 1"},
                        {"IDT_INFO_S1", "Description of submodule 1"},
                    });
  // The MODBUS set adds the S2 texts and the IDT_Input and IDT_Output IDs that add_module uses on
  // these products.
  if (p.shape & kModbusModule) {
    l.insert(l.end(), {{"IDT_Input", "Input byte"},
                       {"IDT_NAME_S2", "Submodule 2"},
                       {"IDT_INFO_S2", "Description of submodule 2"},
                       {"IDT_Output", "Output byte"}});
  } else {
    // The IDs add_module uses on every product without kModbusModule.
    l.insert(l.end(), {{"IDT_Input_1", "Input byte"}, {"IDT_Output_1", "Output word"}});
  }
  l.insert(l.end(), {
                        {"IDT_CATEGORY_DI", "Digital Input"},
                        {"IDT_INFO_DI", "Description of digital input"},
                        {"IDT_CATEGORY_DO", "Digital output"},
                        {"IDT_INFO_DO", "Description of digital output"},
                        {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
                    });
  if (second_module) l.emplace_back("IDT_NAME_M2_IDT_REF_channel", "Canale x 2");
  l.emplace_back("IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP");
  l.emplace_back("IDT_NAME_M1_Base_Parameters", "Base Parameters");
  if (second_module) l.emplace_back("IDT_NAME_M2_Base_Parameters", "Base Parameters 2");
  return l;
}

// The last three texts, written with the Value attribute first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kAssignTexts = {{
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
}};

// Writes the single device access point. The station name fills both ImplementationType and
// DNS_CompatibleName, and module_count must equal the number of modules gsdml_document adds.
void add_access_point(Node& process, const GsdmlProduct& p, const GsdmlInputs& in, std::size_t module_count) {
  const bool subslot_zero = p.shape & kSubslotZero;
  const bool modbus = p.shape & kModbusModule;
  auto& dap = process.add("DeviceAccessPointList")
                  .add("DeviceAccessPointItem", {{"PNIO_Version", "V2.3"},
                                                 {"RequiredSchemaVersion", "V2.25"},
                                                 {"ID", "IDD_1"},
                                                 {"PhysicalSlots", "0..4"},
                                                 {"ModuleIdentNumber", "0x00000001"},
                                                 {"MinDeviceInterval", "64"},
                                                 {"ImplementationType", in.station_name},
                                                 {"DNS_CompatibleName", in.station_name},
                                                 {"FixedInSlots", "0"},
                                                 {"ObjectUUID_LocalIndex", "1"},
                                                 {"MultipleWriteSupported", "true"},
                                                 {"MaxSupportedRecordSize", "8192"},
                                                 {"ParameterizationSpeedupSupported", "true"},
                                                 {"PowerOnToCommReady", "350"},
                                                 {"DeviceAccessSupported", "true"},
                                                 {"SharedDeviceSupported", "true"},
                                                 {"CheckDeviceID_Allowed", "false"},
                                                 {"NameOfStationNotTransferable", "true"}});
  auto& info = dap.add("ModuleInfo");
  info.add("Name", {{"TextId", "IDT_NAME_DAP1"}});
  info.add("InfoText", {{"TextId", "IDT_INFO_DAP1"}});
  info.add("VendorName", {{"Value", std::string(kGsdmlVendorName)}});
  info.add("OrderNumber", {{"Value", std::string(p.order_number)}});

  auto& subslots = dap.add("SubslotList");
  // SubslotNumber 0 on kSubslotZero products, 1 otherwise.
  subslots.add("SubslotItem", {{"SubslotNumber", subslot_zero ? "0" : "1"}, {"TextId", "IDT_SUBSLOT_1"}});
  subslots.add("SubslotItem", {{"SubslotNumber", "32768"}, {"TextId", "IDT_SUBSLOT_Interface"}});
  subslots.add("SubslotItem", {{"SubslotNumber", "32769"}, {"TextId", "IDT_SUBSLOT_Port1"}});
  subslots.add("SubslotItem", {{"SubslotNumber", "32770"}, {"TextId", "IDT_SUBSLOT_Port2"}});

  // kNoMaxDataLength products (device type 3) declare 250 bytes each way and no MaxDataLength; all
  // others declare 1440 each way and 2880 in total.
  if (p.shape & kNoMaxDataLength)
    dap.add("IOConfigData", {{"MaxInputLength", "250"}, {"MaxOutputLength", "250"}});
  else
    dap.add("IOConfigData", {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});

  // One reference per module in slot m, so two modules give IDM_1 in slot 1 and IDM_2 in slot 2.
  // MODBUS products allow the slot, and the others fix the module in it.
  auto& useable = dap.add("UseableModules");
  for (std::size_t m = 1; m <= module_count; ++m)
    useable.add("ModuleItemRef", {{"ModuleItemTarget", "IDM_" + std::to_string(m)},
                                  {modbus ? "AllowedInSlots" : "FixedInSlots", std::to_string(m)}});

  // The access point's own virtual submodule, named through the VS1 texts.
  auto& virtual_item = dap.add("VirtualSubmoduleList")
                           .add("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
  virtual_item.add("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  add_module_info(virtual_item, "VS1");

  auto& system = dap.add("SystemDefinedSubmoduleList");
  auto& interface = system.add("InterfaceSubmoduleItem", {{"ID", "IDS_I"},
                                                          {"SubmoduleIdentNumber", "0x00000001"},
                                                          {"SubslotNumber", "32768"},
                                                          {"TextId", "IDT_NAME_IS"},
                                                          {"SupportedRT_Classes", "RT_CLASS_1"},
                                                          {"SupportedProtocols", "SNMP;LLDP"},
                                                          {"SupportedMibs", "MIB2"}});
  // kSubslotZero products leave NumberOfAR out; the others declare 2.
  auto& relations = subslot_zero ? interface.add("ApplicationRelations")
                                 : interface.add("ApplicationRelations", {{"NumberOfAR", "2"}});
  // MODBUS products offer reduction ratios only up to 32.
  relations.add("TimingProperties",
                {{"SendClock", "32"}, {"ReductionRatio", modbus ? "1 2 4 8 16 32" : "1 2 4 8 16 32 64 128 256 512"}});
  // The two port submodules at subslots 32769 and 32770, matching the port subslot items above.
  for (const auto& [id, subslot, text] : {std::array<const char*, 3>{"IDS_P1", "32769", "IDT_NAME_PS1"},
                                          std::array<const char*, 3>{"IDS_P2", "32770", "IDT_NAME_PS2"}})
    system.add("PortSubmoduleItem", {{"ID", id},
                                     {"SubmoduleIdentNumber", "0x00000002"},
                                     {"SubslotNumber", subslot},
                                     {"TextId", text},
                                     {"MaxPortRxDelay", "350"},
                                     {"MaxPortTxDelay", "160"}});
  dap.add_comment(
      "This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters).");
  // Because comment text is written unescaped, this element appears literally inside a comment and
  // is not part of the document's structure.
  dap.add_comment("<FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/>");
}

}  // namespace

// Lets callers check a product without catching the exception row_of throws.
bool has_gsdml(int device_type) { return find_row(device_type) != nullptr; }

std::uint16_t gsdml_vendor_id() { return kProfinetVendorId; }

// Throws std::invalid_argument for a product without a row.
std::uint16_t gsdml_device_id(int device_type) { return row_of(device_type).device_id; }

// Always four upper-case hex digits after 0x, so 0x11B becomes "0x011B". The six characters and
// the terminator fit in buf.
std::string gsdml_hex_id(std::uint16_t id) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(id));
  return buf;
}

// Throws for a product without a row. ParGen.xml is loaded for every source because the station
// name and the DMX direction come from it.
GsdmlInputs Read_GSDML_Sizes(int device_type, const app::ProjectFiles& files) {
  const auto& p = row_of(device_type);
  const ParGenKeys pargen(files.File_ParGen);
  GsdmlInputs in;
  switch (p.lengths) {
    case Lengths::ParGenKeys:
      in.input = pargen.length(p.in_key, p.default_length);
      in.output = pargen.length(p.out_key, p.default_length);
      break;
    case Lengths::J1939Frames:
      // The receive file is the controller's input and the send file its output; only receive rows
      // can be multi-packet.
      in.input = frame_bytes(tables::j1939_rec_frames_schema(), files.File_J1939_Rec_Frames, true, false);
      in.output = frame_bytes(tables::j1939_send_frames_schema(), files.File_J1939_Send_Frames, false, false);
      break;
    case Lengths::NmeaFrames:
      in.input = frame_bytes(tables::nmea_rec_frames_schema(), files.File_NMEA_Rec_Frames, true, true);
      in.output = frame_bytes(tables::nmea_send_frames_schema(), files.File_NMEA_Send_Frames, false, true);
      break;
    case Lengths::MBus:
      in.input = 4;
      in.output = pargen.length(p.out_key, p.default_length);
      break;
    case Lengths::Dmx:
      // DMX_TYPE "0" (IN): the DMX side receives, so the controller's input carries the channels.
      if (pargen.text(key::DMX_TYPE) == "0") {
        in.input = pargen.length(p.in_key, p.default_length);
        in.output = 1;
      } else {
        in.input = 1;
        in.output = pargen.length(p.out_key, p.default_length);
      }
      break;
  }
  // The gateway takes an empty area of these products as one byte.
  if (p.lengths == Lengths::J1939Frames || p.lengths == Lengths::NmeaFrames || p.lengths == Lengths::MBus) {
    if (in.input == 0) in.input = 1;
    if (in.output == 0) in.output = 1;
  }
  std::string name;
  // Only rows with takes_station_name read PROFINET_NAME_STA. The value is trimmed, and a missing
  // or blank name gives the row's default.
  if (p.takes_station_name) name = util::trim_copy(pargen.text(key::PROFINET_NAME_STA).value_or(""));
  in.station_name = name.empty() ? std::string(p.station_default) : name;
  return in;
}

std::optional<std::string> station_name_problem(std::string_view station_name) {
  // Returns nothing when the name passes params::station_name_ok; otherwise returns the message
  // for the user.
  if (params::station_name_ok(station_name)) return std::nullopt;
  return "The PROFINET station name " + util::quoted(station_name) +
         " (PROFINET_NAME_STA in ParGen.xml) may hold only letters, digits, \"-\" and \".\"; correct it in Set "
         "Communication. No GSDML file was written.";
}

// Throws for a product without a row; builds the whole document in memory as one string.
std::string gsdml_document(int device_type, const GsdmlInputs& inputs) {
  const auto& p = row_of(device_type);
  const auto modules = modules_of(p, inputs);
  // A product missing from the catalog gives an empty ProductFamily.
  const auto* product = app::find_product(device_type);

  Node root{"ISO15745Profile",
            {{"xmlns", "http://www.profibus.com/GSDML/2003/11/DeviceProfile"},
             {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
             {"xsi:schemaLocation",
              "http://www.profibus.com/GSDML/2003/11/DeviceProfile ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd"}},
            std::nullopt,
            {},
            false};
  auto& header = root.add("ProfileHeader");
  header.add_text("ProfileIdentification", "PROFINET Device Profile");
  header.add_text("ProfileRevision", "1.00");
  header.add_text("ProfileName", "Device Profile for PROFINET Devices");
  header.add_text("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
  header.add_text("ProfileClassID", "Device");
  auto& reference = header.add("ISO15745Reference");
  reference.add_text("ISO15745Part", "4");
  reference.add_text("ISO15745Edition", "1");
  reference.add_text("ProfileTechnology", "GSDML");

  auto& body = root.add("ProfileBody");
  auto& identity = body.add("DeviceIdentity",
                            {{"VendorID", gsdml_hex_id(gsdml_vendor_id())}, {"DeviceID", gsdml_hex_id(p.device_id)}});
  identity.add("InfoText", {{"TextId", "IDT_INFO_Device"}});
  identity.add("VendorName", {{"Value", std::string(kGsdmlVendorName)}});
  body.add("DeviceFunction")
      .add("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", std::string(product ? product->hw_code : "")}});

  auto& process = body.add("ApplicationProcess");
  // The access point comes before the module list, and its UseableModules count is taken from the
  // same modules vector.
  add_access_point(process, p, inputs, modules.size());
  process.add_comment("The \"normal\" module carrying the FAP.");
  auto& module_list = process.add("ModuleList");
  for (const auto& m : modules) add_module(module_list, p, m);

  auto& assignments =
      process.add("ValueList").add("ValueItem", {{"ID", "IDV_reaction_to_cpu_stop"}}).add("Assignments");
  // The loop index is the Content value, which the Ref's AllowedValues 0..2 and DefaultValue 2
  // refer to.
  for (std::size_t i = 0; i < kAssignTexts.size(); ++i)
    assignments.add("Assign", {{"TextId", std::string(kAssignTexts[i].first)}, {"Content", std::to_string(i)}});

  auto& categories = process.add("CategoryList");
  for (const char* c : {"DI", "DO"}) {
    const std::string s(c);
    categories.add("CategoryItem", {{"ID", "IDC_" + s}, {"TextId", "IDT_CATEGORY_" + s}})
        .add("InfoText", {{"TextId", "IDT_INFO_" + s}});
  }

  auto& texts = process.add("ExternalTextList").add("PrimaryLanguage");
  // The M2 texts are added only when modules_of produced a second module.
  for (auto& [id, value] : text_list(p, modules.size() > 1)) texts.add("Text", {{"TextId", id}, {"Value", value}});
  for (const auto& [id, value] : kAssignTexts)
    texts.add("Text", {{"Value", std::string(value)}, {"TextId", std::string(id)}});

  std::string out;
  // The byte order mark is written unless the shape has kNoByteOrderMark.
  if (!(p.shape & kNoByteOrderMark)) out += "\xEF\xBB\xBF";
  // The declaration names UTF-8 only for kUtf8Declaration products and iso-8859-1 for the rest.
  out += std::string("<?xml version=\"1.0\" encoding=\"") + (p.shape & kUtf8Declaration ? "UTF-8" : "iso-8859-1") +
         "\"?>\r\n";
  out += "<!--A fieldbus integration example.-->\r\n";
  serialise(out, root, 0);
  return out;
}

// Returns an empty string on success and a message otherwise. Nothing is written when the station
// name is refused or the target is one of the project's source files.
std::string Write_GSDML(const std::filesystem::path& file, int device_type, const app::ProjectFiles& files) {
  const auto inputs = Read_GSDML_Sizes(device_type, files);
  if (auto problem = station_name_problem(inputs.station_name)) return *problem;
  // All five possible sources are checked, whichever of them the product reads.
  const std::filesystem::path sources[] = {files.File_ParGen, files.File_J1939_Rec_Frames, files.File_J1939_Send_Frames,
                                           files.File_NMEA_Rec_Frames, files.File_NMEA_Send_Frames};
  if (const auto input = util::output_overwrites_input(file, sources))
    return "The GSDML file " + file.string() + " cannot be written: it is the project file " + input->string() +
           " it is made from.";
  // write_file_atomic returns an empty string on success and the reason otherwise.
  const auto error = util::write_file_atomic(file, gsdml_document(device_type, inputs));
  if (!error.empty()) return "The GSDML file " + file.string() + " cannot be written: " + error;
  return {};
}

CalendarDate local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // std::tm counts years from 1900 and months from 0, hence the offsets.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string gsdml_name_first_part(int device_type) {
  // The name up to the user part: the fixed GSDML version prefix, the vendor name and the row's
  // file code; throws for a product without a row.
  return "GSDML-V2.31-" + std::string(kGsdmlVendorName) + "-" + std::string(row_of(device_type).file_code);
}

std::string gsdml_name_last_part(CalendarDate date) {
  char buf[32];
  // A four-digit year and two-digit month and day, then ".xml", so the name sorts by date.
  std::snprintf(buf, sizeof buf, "-%04d%02d%02d.xml", date.year, date.month, date.day);
  return buf;
}

std::string GSDML_File_Name(int device_type, std::string_view user_part, CalendarDate date) {
  std::string name = gsdml_name_first_part(device_type);
  // A blank or whitespace-only user part adds nothing. Otherwise the untrimmed text is added, with
  // one '_' before it unless it already starts with one, so "abc" and "_abc" both give "_abc".
  if (!util::trim(user_part).empty()) {
    if (user_part.front() != '_') name += '_';
    name += user_part;
  }
  return name + gsdml_name_last_part(date);
}

std::optional<std::string> gsdml_user_part_problem(int device_type, std::string_view user_part) {
  // The check runs on the whole name as GSDML_File_Name builds it. The date only adds digits, '-'
  // and ".xml", so the result turns on the user part.
  if (app::is_plain_folder_name(GSDML_File_Name(device_type, user_part, CalendarDate{2000, 1, 1}))) return std::nullopt;
  return "The user part " + util::quoted(user_part) +
         " would make the file name a path: it may not hold \"/\" or \"\\\".";
}

}  // namespace gs::descfiles
