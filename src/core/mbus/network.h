#pragma once
// The M-Bus network of a project (M_Bus.xml): the meters the gateway polls, in order, each with
// the values it publishes. The network editor keeps it in memory as this model; the scan export
// writes the same file. Reading follows the file's own rules (flags set only by "1", defaults
// for missing attributes, a variable without a whole-number Type, Fun_Field or Dim makes the
// file unreadable); writing rebuilds the whole document and replaces the file atomically.
//
// The SNMP presentation of nodes and variables belongs to the M-Bus / SNMP product only: it is
// read and written only when `snmp` is true.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"

namespace gs::util {
class XmlDocument;
}

namespace gs::app {
class LangTable;
}

namespace gs::mbus {

// How one SNMP object (a node's state, its identification number, or a variable) is presented.
struct SnmpPresentation {
  std::string CommName;
  bool OnChange = false;
  bool OnTimer = false;
  std::int32_t Timer = 0;
  std::string Desc;
  std::string IP_Add;
  std::string Mnemonic;

  friend bool operator==(const SnmpPresentation&, const SnmpPresentation&) = default;
};

// One published value of a meter.
struct TVariabile {
  bool Enable = true;
  std::string Description;
  std::int32_t Type_Of_Data = 0;    // index of the Type of Data list
  std::int32_t Function_Field = 0;  // index of the Function Field list
  std::int32_t Dimension = 0;       // index of the Dimension (bit) list
  std::int32_t Unita = 0;
  bool Scale = false;
  std::uint32_t Storage_Number = 0;
  std::int32_t Tariff = 0;
  std::int32_t VIFE = 0;  // index of the VIFE list
  bool BCDtoINT = false;
  std::int32_t SWAP = 0;
  std::int32_t Length = 0;  // byte length of a variable-length value
  std::string VIF_ASCII;
  bool TP_Mod_Regs = false;
  std::int32_t Position = 1;
  bool ForceInteger32 = false;
  std::int32_t Post_Operation = 0;
  SnmpPresentation Var;

  friend bool operator==(const TVariabile&, const TVariabile&) = default;
};

// One meter.
struct TNodo {
  bool Enable = true;
  std::string Description;
  std::int32_t Node_ID_Primary = 1;
  std::int32_t Node_ID_Secondary = 1;
  std::int32_t Send_SNK = 0;
  std::int32_t Reset_App = 0;
  std::vector<TVariabile> Var_List;
  std::int32_t Node_State = 0;
  std::int32_t Ident_Num = 0;
  std::int32_t BCDtoINT_IN = 0;
  std::int32_t Swap_Ident = 0;
  std::int32_t Node_ID_Type = 0;   // 0: the primary address is the node's address, 1: the secondary
  std::int32_t Var_List_Type = 0;  // 0 "By Type", 1 "By Position"
  std::int32_t Cut_After = 0;      // index k: the reading is cut after k + 1 frames
  SnmpPresentation NS;             // the node-state object
  SnmpPresentation IN;             // the identification-number object
  // An address attribute of the file that is not a whole number (a secondary address written
  // with hexadecimal letters, say), kept as written: the address itself reads as 1, so such a
  // node is refused rather than saved or built with an address the engineer never chose.
  std::optional<std::string> Unread_ID_Primary;
  std::optional<std::string> Unread_ID_Secondary;

  std::int32_t active_address() const { return Node_ID_Type == 1 ? Node_ID_Secondary : Node_ID_Primary; }
  // How the network editor's tree names the node: "ID " + active address + " - " + description.
  std::string tree_text() const;
  friend bool operator==(const TNodo&, const TNodo&) = default;
};

struct Network {
  std::vector<TNodo> Nodi_List;
  friend bool operator==(const Network&, const Network&) = default;
};

inline constexpr std::string_view kNetworkRoot = "M-Bus_Network";
inline constexpr std::string_view kNetworkVersionComment = "SW_VERSION = 1.308";

struct NetworkLoad {
  enum class Status { Ok, Missing, Unreadable, Malformed, BadVariable };
  Status status = Status::Missing;
  std::string error;  // why the file could not be read (not Ok, not Missing), after the file's name
  Network network;    // empty unless Ok

  bool ok() const { return status == Status::Ok; }
};

// Reads M_Bus.xml. A missing file gives an empty network (status Missing).
NetworkLoad load_network(const std::filesystem::path& file, bool snmp);
// Reads a loaded document: every child element of the root is a node, every child element of a
// node a variable, whatever their names.
NetworkLoad read_network(const util::XmlDocument& document, bool snmp);

// The text of M_Bus.xml for a network, in the file's attribute order.
std::string network_xml(const Network& network, bool snmp);
// Writes M_Bus.xml (atomic replace); returns an empty string on success, else the reason.
std::string save_network(const Network& network, const std::filesystem::path& file, bool snmp);

// Bytes of a published value by its Dimension index ("8" 1, "16" 2, "32" 4, "64" 8, "24" 3,
// "48" 6, "32 Real" 4, "Variable Length" its Length); any other index counts 2.
std::int32_t dimension_bytes(std::int32_t dimension, std::int32_t length);

// Calcola_Byte_Usati: the bytes the enabled nodes publish (a total of 0 counts as 1).
std::int64_t Calcola_Byte_Usati(const Network& network);

// The lines of the address map export (header first), without line ends.
std::vector<std::string> address_map_lines(const Network& network);

// The lists of the variable pane, by stored index: Type of Data (26), Function Field (4),
// Dimension (bit) (8), Post Operation (13), VIFE (126).
std::span<const std::string_view> type_of_data_items();
std::span<const std::string_view> function_field_items();
std::span<const std::string_view> dimension_items();
std::span<const std::string_view> post_operation_items();
std::span<const std::string_view> vife_items();

// ---- The network editor's checks ----

// What the editor reads from ParGen.xml at every show.
struct NetworkSettings {
  bool auto_calc = false;                // PROFINET_AUTO_CALC_BYTE is "1"
  std::int32_t working_mode = 0;         // Working_mode
  std::int32_t num_byte_par_gen = 1439;  // PROFINET_NB_OUT
};
// The settings of a product without ParGen.xml (the M-Bus / SNMP product always has these).
NetworkSettings default_network_settings(bool snmp_product);

// Node check of Add / Modify Node: the chosen kind's field (0 to 255, or 0 to 99999999), then the
// address must differ from the active address of every other node (`exclude`: the selected node
// when a node is selected, else -1).
std::optional<Message> check_node_address(const Network& network, int exclude, bool secondary,
                                          std::string_view primary_text, std::string_view secondary_text,
                                          const app::LangTable& texts);

// The fields of the variable pane as typed.
struct VariableFieldTexts {
  std::string_view storage_number;
  std::string_view tariff;
  std::string_view length;
  std::string_view position;
  bool variable_length = false;  // Dimension is "Variable Length"
};
// Variable check of Add / Modify Variable: storage number, tariff, length (variable-length
// values only), position, the first failure shown.
std::optional<Message> check_variable_fields(const VariableFieldTexts& fields, const app::LangTable& texts);

// A node of the file whose address could not be read: the message that refuses it.
std::optional<Message> check_readable_addresses(const Network& network, const app::LangTable& texts);

// Two enabled nodes that the gateway polls by the same address (both by primary address with the
// same value, or both by secondary address with the same value) are one meter polled twice: the
// message that refuses them, naming both nodes.
std::optional<Message> check_unique_addresses(const Network& network, const app::LangTable& texts);

struct OkVerdict {
  std::int64_t bytes = 1;
  std::optional<Message> error;    // stops the save
  std::optional<Message> warning;  // shown, the save goes on
  bool write_nb_out = false;       // the count goes into ParGen.xml's PROFINET_NB_OUT
};
// OK of the network editor: the unreadable addresses, the addresses polled twice, then the byte
// count against the product's
// limit (1024 on the M-Bus / SNMP product; 1439 with the automatic count or a working mode; else
// the communication window's output size, as a warning only).
OkVerdict check_network_ok(const Network& network, bool snmp_product, const NetworkSettings& settings,
                           const app::LangTable& texts);

// ---- The SNMP presentation (M-Bus / SNMP product) ----

// One row of the SNMP access window of the network: an object of an enabled node.
struct SnmpObjectRow {
  int node = 0;      // index in Nodi_List
  int variable = 0;  // index in the node's Var_List, -1 node state, -2 identification number
  std::string node_text;
  std::string object_text;  // "Node State", "Identification Number" or the variable's description
  std::string size_bytes;   // "3", "8", "20"
  SnmpPresentation values;  // the description already defaulted when the object has none
};
// The rows the window is filled with, in order: per enabled node its node-state object (Node_State
// 1), its identification-number object (Ident_Num 1), then its enabled variables. An object
// without a description gets one that the window's check accepts: the node's description followed
// by the object's ("NodeState", "IdentNum" or the variable's) when that already is a valid name of
// at most 15 characters that no other row uses; otherwise their letters and digits, the node's in
// lower case, cut to 15 characters, ending in "x" and a number where it would equal another row's.
std::vector<SnmpObjectRow> snmp_object_rows(const Network& network);
// Copy-back of the window's rows into the network (rows naming no object are skipped).
void apply_snmp_object_rows(Network& network, const std::vector<SnmpObjectRow>& rows);

}  // namespace gs::mbus
