#pragma once
// Every key of ParGen.xml as data: its value form, its field in the communication window, its
// defaults and, for list keys, the list it indexes. Which products have a key, and the few
// per-product defaults, are in the product table (products.h).
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gs::app {
class LangTable;
}

namespace gs::params {

// A caption or list entry: a language-table index, or a fixed text where the window's text does
// not come from the table.
struct Caption {
  int index = -1;
  std::string_view fixed;

  std::string text(const app::LangTable& texts) const;
};

// A fixed list of a combo box. `code` maps a stored name to its position for the lists whose
// keys hold the entry's text (Name form); nullptr for the lists stored by position.
struct ListDef {
  std::span<const Caption> entries;
  int (*code)(std::string_view) = nullptr;

  int size() const { return static_cast<int>(entries.size()); }
};

namespace lists {
extern const ListDef can_baud;       // "10K" .. "1000K" with "62.5K"
extern const ListDef fieldbus_baud;  // J1939, NMEA 2000, CANopen: without "62.5K"
extern const ListDef dnet_baud;      // "125K", "250K", "500K"
extern const ListDef profibus_baud;  // "Auto Baudrate"
extern const ListDef modbus_master_baud;
extern const ListDef modbus_slave_baud;
extern const ListDef serial_baud;  // product 9
extern const ListDef parity;       // "NONE", "ODD", "EVEN"
extern const ListDef serial_line;  // "RS232", "RS485"
extern const ListDef stop_bits;
extern const ListDef data_bits;
extern const ListDef mbus_baud;
extern const ListDef mbus_parity;  // "NONE", "EVEN", "ODD"
extern const ListDef aux_int_dim;
extern const ListDef map_type;
extern const ListDef snmp_version;  // "1", "2", "3"
extern const ListDef security_level;
extern const ListDef auth_mode;
extern const ListDef privacy_mode;
extern const ListDef dmx_type;  // "IN", "OUT"
}  // namespace lists

// How a key's value is written and read.
enum class Form {
  Text,     // element text exactly as typed
  Flag,     // "1" ticked, "0" not; read as ticked only for exactly "1"
  Index,    // decimal position in a fixed list, -1 for nothing chosen
  Name,     // the chosen entry's text, read back with the list's code
  Fixed,    // a constant the window shows; the stored text is ignored
  Version,  // SNMP_VERSION1..3: written from the one version choice, read as a group
  Virtual,  // a field of the window that has no element of its own (version, DMX channels)
};

struct KeyDef {
  std::string_view name;  // element name, case-sensitive
  Form form;
  std::string_view field;                                // control of the communication window
  std::string_view fallback;                             // value when the key is missing or unreadable (canonical form)
  std::optional<std::string_view> fresh = std::nullopt;  // value for a project without ParGen.xml, when different
  const ListDef* list = nullptr;                         // Index and Name keys
  int max_length = 0;                                    // Text: the field's length limit, 0 for none
  bool lowercase = false;                                // Text: typed letters become lowercase
};

// Canonical values held by the model: Text as typed; Flag "1"/"0"; Index and Name the position in
// their list as decimal text ("-1" for nothing chosen); Fixed the constant.

// The model's own names for the two fields without an element of their own.
inline constexpr std::string_view kSnmpVersion = "SNMP_VERSION";  // position in "1", "2", "3"
inline constexpr std::string_view kDmxChannels = "DMX_CHANNELS";  // channel count of the DMX products

// Every key, in no particular order. Nothing for an unknown name.
const KeyDef* find_key(std::string_view name);
std::span<const KeyDef> all_keys();

}  // namespace gs::params
