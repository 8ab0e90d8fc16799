#pragma once
// ParGen.xml: the communication parameters of a project, read as the communication window reads
// them when it opens and written whole when it closes with OK.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/util/xml.h"

namespace gs::app {
class LangTable;
struct ProjectFiles;
}  // namespace gs::app

namespace gs::params {

struct ProductParams;

// The values of the window's fields, by key, in canonical form (keys.h).
class Values {
 public:
  // Text of a key; the empty text for a key the product does not have.
  const std::string& text(std::string_view key) const;
  void set(std::string_view key, std::string value);
  bool has(std::string_view key) const;

  bool flag(std::string_view key) const { return text(key) == "1"; }
  void set_flag(std::string_view key, bool on) { set(key, on ? "1" : "0"); }
  // Position of a list key (-1 for nothing chosen or an unreadable text).
  int index(std::string_view key) const;
  // A numeric field as the checks read it: empty or not an integer gives -1.
  int number(std::string_view key) const;

  const std::map<std::string, std::string, std::less<>>& all() const { return values_; }
  friend bool operator==(const Values&, const Values&) = default;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Every field of the product at its new-project default.
Values new_project_values(const ProductParams& product);

// Reads the product's keys from the root element of ParGen.xml with the rules of the value forms;
// a null root (missing or unreadable file) gives the new-project defaults.
Values read_pargen(const ProductParams& product, util::XmlNode root);

// The document the window writes: the root Par_Gen, the version comment, then the product's keys.
util::XmlDocument build_pargen(const ProductParams& product, const Values& values, std::string_view sw_version);

// Writes ParGen.xml atomically; returns an empty string on success, else the reason.
std::string save_pargen(const std::filesystem::path& file, const ProductParams& product, const Values& values,
                        std::string_view sw_version);

// Num_Modbus_Polls: (children of Modbus_Read + children of Modbus_Write + 7) div 8 of the project's
// ModbusM_SetAccess.xml; 0 when the file does not exist or cannot be read.
int count_modbus_polls(const std::filesystem::path& file_modbusm_setaccess);

// Calcolate_Byte_Used_in_MBus_Configuration: bytes the M-Bus network of M_Bus.xml publishes;
// 1 for an empty network or a missing (or unreadable) file.
long long Calcolate_Byte_Used_in_MBus_Configuration(const std::filesystem::path& file_m_bus);
long long mbus_byte_count(util::XmlNode root);

// The product 10 interlocks, as the window applies them on a click (and while loading).
// Ticking "Auto Calculation of Bytes Used": refused in Single Slave Mode (message 859, the tick is
// removed); otherwise NB OUT shows `byte_count`. Unticking keeps NB OUT as it is.
std::optional<Message> set_auto_calc(Values& values, bool ticked, long long byte_count, const app::LangTable& texts);
// Choosing Single Slave Mode while the automatic count is ticked: message 858, Normal Mode stays.
std::optional<Message> set_working_mode(Values& values, bool single_slave, const app::LangTable& texts);
// NB OUT is read-only while the automatic count is ticked.
bool nb_out_read_only(const ProductParams& product, const Values& values);

// Everything the window does when it opens, without the window.
struct ParGenLoad {
  Values values;
  util::XmlLoadResult file;  // ParGen.xml: Missing and Malformed both give the defaults
  int num_modbus_polls = 0;
  std::vector<Message> notices;  // messages the loading interlocks raised (product 10)
};
ParGenLoad Load_ParGen(const ProductParams& product, const app::ProjectFiles& files, const app::LangTable& texts);
// The same from a document already loaded (what the project check uses).
ParGenLoad load_from_document(const ProductParams& product, const util::XmlDocument* doc,
                              const app::ProjectFiles& files, const app::LangTable& texts);

}  // namespace gs::params
