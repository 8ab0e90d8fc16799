/*
 * Reads and writes a product's Par_Gen parameter document, keeping every model value as a string
 * in Values, keyed by name. read_pargen walks the product's key set and converts each element
 * according to its Form. build_pargen walks the same set back into elements, so the two must agree
 * on every form. sync_dmx runs after reading and before writing, so the exchange-size keys always
 * mirror the DMX channel count. Load_ParGen loads the file, counts Modbus polls and M-Bus bytes
 * from other project files, and replays the automatic-count and working-mode interlocks in that
 * order.
 */
#include "core/params/pargen.h"

#include <string>

#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/params/key_names.h"
#include "core/params/products.h"
#include "core/util/int_text.h"

namespace gs::params {

namespace fs = std::filesystem;

namespace {

// Values::text returns a reference for absent keys, so the empty string it points to has to
// outlive every caller.
const std::string kEmpty;

constexpr std::string_view kDmxType = key::DMX_TYPE;
constexpr std::string_view kAutoCalc = key::PROFINET_AUTO_CALC_BYTE;
constexpr std::string_view kWorkingMode = key::Working_mode;
constexpr std::string_view kNbOut = key::PROFINET_NB_OUT;
constexpr std::string_view kNbIn = key::PROFINET_NB_IN;

std::optional<std::string> child(util::XmlNode root, std::string_view name) {
  return util::child_text(root, std::string(name).c_str());
}

// A missing element or a non-number gives the key's fallback. Example: with a 4-entry list, "2"
// stays "2", while "7" becomes "-1", or the fallback when strict_list is set.
std::string read_index(const EffectiveKey& k, const std::optional<std::string>& text) {
  if (!text) return std::string(k.fallback);
  // The DMX direction is "IN" only for exactly "0".
  if (k.def->name == kDmxType) return *text == "0" ? "0" : "1";
  const auto n = util::parse_int_text(*text);
  if (!n) return std::string(k.fallback);
  const int size = k.def->list ? k.def->list->size() : 0;
  if (*n >= 0 && *n < size) return std::to_string(*n);
  // Outside the list nothing is chosen; a few keys take their default instead.
  return k.strict_list ? std::string(k.fallback) : "-1";
}

// Turns the written entry name into the list index that build_pargen later writes back as
// entries[i].fixed.
std::string read_name(const EffectiveKey& k, const std::optional<std::string>& text) {
  if (!text) return std::string(k.fallback);
  return std::to_string(k.def->list->code(*text));
}

// A missing or non-numeric attribute gives the fallback.
int int_attribute(util::XmlNode node, const char* name, int fallback) {
  const auto text = util::attribute_text(node, name);
  return text ? util::int_text_or(*text, fallback) : fallback;
}

bool attribute_is(util::XmlNode node, const char* name, std::string_view value) {
  const auto text = util::attribute_text(node, name);
  return text && *text == value;
}

// Bytes one variable of an M-Bus meter publishes, by its dimension.
long long variable_size(util::XmlNode variable) {
  // A missing or unparsable Dim, and any dimension not listed below, counts as 2 bytes. Dim 7
  // takes its size from Length, which is 0 when absent.
  const auto dim_text = util::attribute_text(variable, "Dim");
  const auto dim = dim_text ? util::parse_int_text(*dim_text) : std::nullopt;
  if (!dim) return 2;
  switch (*dim) {
    case 0: return 1;
    case 2:
    case 6: return 4;
    case 3: return 8;
    case 4: return 3;
    case 5: return 6;
    case 7: return int_attribute(variable, "Length", 0);
    default: return 2;
  }
}

// The DMX products keep their channel count in the exchange-size keys: "OUT" puts it in NB IN
// and 1 in NB OUT, "IN" the other way round.
void sync_dmx(const ProductParams& product, Values& values) {
  // Products without dmx_channels keep NB IN and NB OUT as read. Example: type index 1 with
  // channels "24" gives NB IN "24" and NB OUT "1"; index 0 swaps them.
  if (!product.dmx_channels) return;
  const bool dmx_out = values.index(kDmxType) != 0;
  const std::string channels = values.text(kDmxChannels);
  values.set(kNbIn, dmx_out ? channels : "1");
  values.set(kNbOut, dmx_out ? "1" : channels);
}

}  // namespace

// ---- Values ----

const std::string& Values::text(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? kEmpty : it->second;
}

void Values::set(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

bool Values::has(std::string_view key) const { return values_.find(key) != values_.end(); }

// index and number both give -1 for a missing or non-numeric value, matching the "-1" that
// read_index stores for "nothing chosen".
int Values::index(std::string_view key) const { return util::int_text_or(text(key), -1); }

int Values::number(std::string_view key) const { return util::int_text_or(text(key), -1); }

// ---- Reading and writing ----

Values new_project_values(const ProductParams& product) {
  Values v;
  // Version keys hold no value of their own; they are derived from the virtual SNMP version key
  // when saving.
  for (const auto& k : key_set(product))
    if (k.form != Form::Version) v.set(k.def->name, std::string(k.fresh));
  sync_dmx(product, v);
  return v;
}

Values read_pargen(const ProductParams& product, util::XmlNode root) {
  // With no document the fresh new-project values apply, not the per-key fallbacks.
  if (!root) return new_project_values(product);
  Values v;
  for (const auto& k : key_set(product)) {
    const auto name = k.def->name;
    switch (k.form) {
      case Form::Text: v.set(name, child(root, name).value_or(std::string(k.fallback))); break;
      case Form::Flag: {
        const auto t = child(root, name);
        // Any text other than "1" reads as "0".
        v.set(name, t ? (*t == "1" ? "1" : "0") : std::string(k.fallback));
        break;
      }
      case Form::Index: v.set(name, read_index(k, child(root, name))); break;
      case Form::Name: v.set(name, read_name(k, child(root, name))); break;
      // Fixed keys ignore the file and always take their fallback.
      case Form::Fixed: v.set(name, std::string(k.fallback)); break;
      case Form::Version: break;  // read as a group by the version field below
      case Form::Virtual:
        if (name == kSnmpVersion) {
          // The list starts at "3"; each of SNMP_VERSION1..3 holding "1" selects its version, the last one wins.
          int version = 2;
          for (int n = 1; n <= 3; ++n)
            if (child(root, "SNMP_VERSION" + std::to_string(n)) == std::optional<std::string>("1")) version = n - 1;
          v.set(name, std::to_string(version));
        } else if (name == kDmxChannels) {
          // The channel count sits in NB IN for "OUT" and in NB OUT for "IN".
          const auto source = v.index(kDmxType) == 1 ? kNbIn : kNbOut;
          v.set(name, child(root, source).value_or(std::string(k.fallback)));
        }
        break;
    }
  }
  sync_dmx(product, v);
  return v;
}

util::XmlDocument build_pargen(const ProductParams& product, const Values& values, std::string_view sw_version) {
  // Works on a copy so the DMX sync does not change the caller's values.
  Values out = values;
  sync_dmx(product, out);
  util::XmlDocument doc;
  auto root = doc.reset("Par_Gen");
  doc.add_comment_after_root("SW_VERSION = " + std::string(sw_version));
  const int version = out.index(kSnmpVersion);
  for (const auto& k : key_set(product)) {
    const std::string name(k.def->name);
    switch (k.form) {
      case Form::Text:
      case Form::Flag:
      case Form::Index: util::append_text_element(root, name.c_str(), out.text(name)); break;
      case Form::Fixed: util::append_text_element(root, name.c_str(), k.fallback); break;
      case Form::Name: {
        // An index outside the list writes an empty element.
        const int i = out.index(name);
        const auto& entries = k.def->list->entries;
        util::append_text_element(root, name.c_str(),
                                  i >= 0 && i < static_cast<int>(entries.size()) ? entries[i].fixed : "");
        break;
      }
      case Form::Version: {
        // Example: a stored version index of 2 writes "1" only to SNMP_VERSION3 and "0" to the
        // other two.
        const int n = name.back() - '1';  // SNMP_VERSION1 .. SNMP_VERSION3
        util::append_text_element(root, name.c_str(), version == n ? "1" : "0");
        break;
      }
      // Virtual keys are never written; the DMX channel count reaches the file through NB IN and
      // NB OUT.
      case Form::Virtual: break;
    }
  }
  return doc;
}

std::string save_pargen(const fs::path& file, const ProductParams& product, const Values& values,
                        std::string_view sw_version) {
  return build_pargen(product, values, sw_version).save_file(file);
}

// ---- Counts taken from other project files ----

int count_modbus_polls(const fs::path& file) {
  std::error_code ec;
  // A missing or unreadable file counts as no polls.
  if (file.empty() || !fs::exists(file, ec)) return 0;
  util::XmlDocument doc;
  if (!doc.load_file(file).ok()) return 0;
  long long rows = 0;
  for (const char* section : {"Modbus_Read", "Modbus_Write"})
    for (auto row : doc.root().child(section).children())
      if (util::is_element(row)) ++rows;
  // Rows are polled in groups of eight, rounded up: 9 rows give 2 polls, 0 rows give 0.
  return static_cast<int>((rows + 7) / 8);
}

long long mbus_byte_count(util::XmlNode root) {
  long long total = 0;
  for (auto meter : root.children()) {
    // A meter is skipped only when Enable_Node is exactly "0"; a variable counts only when Enable
    // is exactly "1".
    if (!util::is_element(meter) || attribute_is(meter, "Enable_Node", "0")) continue;
    // Node_State 1 adds one byte and Ident_Num 1 adds four bytes.
    if (int_attribute(meter, "Node_State", 0) == 1) total += 1;
    if (int_attribute(meter, "Ident_Num", 0) == 1) total += 4;
    const int list_type = int_attribute(meter, "Var_List_Type", 0);
    for (auto variable : meter.children()) {
      if (!util::is_element(variable) || !attribute_is(variable, "Enable", "1")) continue;
      long long size = variable_size(variable);
      // A time point kept in Modbus registers takes five bytes.
      if (attribute_is(variable, "TP_Mod_Regs", "1") && (list_type != 0 || int_attribute(variable, "Type", -1) == 20))
        size = 5;
      total += size;
      if (attribute_is(variable, "Scale", "1")) total += 1;
    }
  }
  // An empty configuration reports 1 byte, the same value the file reader gives for a missing
  // file.
  return total == 0 ? 1 : total;
}

long long Calcolate_Byte_Used_in_MBus_Configuration(const fs::path& file) {
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return 1;
  util::XmlDocument doc;
  if (!doc.load_file(file).ok()) return 1;
  return mbus_byte_count(doc.root());
}

// ---- Product 10 interlocks ----

std::optional<Message> set_auto_calc(Values& values, bool ticked, long long byte_count, const app::LangTable& texts) {
  // Ticking automatic count while Single Slave Mode is on is refused: the box is cleared and
  // message 859 is returned.
  if (ticked && values.flag(kWorkingMode)) {
    values.set_flag(kAutoCalc, false);
    return Message{859, texts.text(859)};
  }
  values.set_flag(kAutoCalc, ticked);
  // Ticking copies the byte count into NB OUT; unticking leaves NB OUT as it was.
  if (ticked) values.set(kNbOut, std::to_string(byte_count));
  return std::nullopt;
}

std::optional<Message> set_working_mode(Values& values, bool single_slave, const app::LangTable& texts) {
  // The mirror of set_auto_calc: Single Slave Mode is refused with message 858 while automatic
  // count is ticked.
  if (single_slave && values.flag(kAutoCalc)) {
    values.set_flag(kWorkingMode, false);
    return Message{858, texts.text(858)};
  }
  values.set_flag(kWorkingMode, single_slave);
  return std::nullopt;
}

bool nb_out_read_only(const ProductParams& product, const Values& values) {
  // NB OUT is read-only only on products with an M-Bus byte count and with automatic count ticked.
  return product.mbus_byte_count && values.flag(kAutoCalc);
}

// ---- The window's load ----

ParGenLoad load_from_document(const ProductParams& product, const util::XmlDocument* doc,
                              const app::ProjectFiles& files, const app::LangTable& texts) {
  ParGenLoad load;
  load.values = read_pargen(product, doc ? doc->root() : util::XmlNode());
  if (product.counts_modbus_polls) load.num_modbus_polls = count_modbus_polls(files.File_ModbusM_SetAccess);
  if (product.mbus_byte_count) {
    // Loading sets the tick box, then the mode buttons, each with its interlock; the window starts
    // from the new-project state (automatic count off, Normal Mode) whatever it showed before.
    const bool auto_calc = load.values.flag(kAutoCalc);
    const bool single_slave = load.values.flag(kWorkingMode);
    // Both flags are cleared so the interlocks run from the new-project state. If the file sets
    // both, automatic count is applied first and Single Slave Mode is refused with 858.
    load.values.set_flag(kAutoCalc, false);
    load.values.set_flag(kWorkingMode, false);
    if (auto_calc)
      if (auto m = set_auto_calc(load.values, true, Calcolate_Byte_Used_in_MBus_Configuration(files.File_M_Bus), texts))
        load.notices.push_back(*m);
    if (auto m = set_working_mode(load.values, single_slave, texts)) load.notices.push_back(*m);
  }
  return load;
}

ParGenLoad Load_ParGen(const ProductParams& product, const app::ProjectFiles& files, const app::LangTable& texts) {
  util::XmlDocument doc;
  util::XmlLoadResult result;
  if (!files.File_ParGen.empty()) result = doc.load_file(files.File_ParGen);
  // A file that is missing, unreadable or not well-formed gives the new-project defaults.
  auto load = load_from_document(product, result.ok() ? &doc : nullptr, files, texts);
  // The load result is kept so the caller can report a file that failed to load.
  load.file = result;
  return load;
}

}  // namespace gs::params
