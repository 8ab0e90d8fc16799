/*
 * Describes the SNMP trap table, with a read page and a write page, and checks it. The schema
 * builds its columns from small factories. Some columns and widths depend on the device type and
 * SNMP map type through the On_Command and Conversion rules and the Mnemonic width rules, and
 * check_page asks the model whether Conversion is shown, so the check follows the same choice.
 * Controllo_dati_SNMP checks the enabled rows of the read page, then those of the write page,
 * collecting each checked Description. Only after both pages pass does it reject a Description
 * that appears twice anywhere in the table.
 */
#include "core/tables/snmp_trap.h"

#include <unordered_set>

#include "core/app/lang_table.h"
#include "core/util/codes.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

// Adapters of the ShownRule shape for the schema's On_Command and Conversion columns.
bool on_command_rule(const TableEnv& env) { return snmp_on_command_shown(env); }
bool conversion_rule(const TableEnv& env) { return snmp_conversion_shown(env); }

// The Mnemonic widths follow how much room the optional columns leave.
int read_mnemonic_width(const TableEnv& env) {
  // Types 17 to 19 narrow Mnemonic only when their Conversion column is shown. Types whose
  // Conversion is always shown always get the narrow width.
  switch (env.device_type) {
    case 17:
    case 18:
    case 19: return snmp_conversion_shown(env) ? 180 : 280;
    case 30:
    case 33:
    case 1018: return 180;
    case 20: return 280;
    default: return 230;
  }
}
int write_mnemonic_width(const TableEnv& env) {
  // Same choice as on the read page, with widths 500 and 600; type 20 has no case of its own here
  // and falls through to 600.
  switch (env.device_type) {
    case 17:
    case 18:
    case 19: return snmp_conversion_shown(env) ? 500 : 600;
    case 30:
    case 33:
    case 1018: return 500;
    default: return 600;
  }
}

const std::vector<std::string> kCommunities{"Vandor", "Meltory"};
const std::vector<std::string> kTypes{"Int", "String"};
const std::vector<std::string> kConversions{"None",         "Float",      "Float * 10",  "Float * 100",
                                            "Float * 1000", "Float / 10", "Float / 100", "Float / 1000",
                                            "Int * 10",     "Int * 100",  "Int * 1000"};

// A new row starts enabled, and a row whose file lacks Enable loads as enabled too, so only rows
// explicitly set to "N" are skipped by the check.
ColumnSchema enable_column(int header, int hint) {
  return {.attribute = "Enable",
          .header = header,
          .hint = hint,
          .kind = ColumnKind::CheckBox,
          .if_missing = "Y",
          .new_row = "Y",
          .width = 50};
}
// Editable combo: the two items are offered, but other names of up to 15 characters can be typed;
// check_page tests the name with snmp_community_ok.
ColumnSchema community_column(int header, int hint) {
  return {.attribute = "Community_Name",
          .header = header,
          .hint = hint,
          .kind = ColumnKind::ComboEdit,
          .max_length = 15,
          .items = kCommunities,
          .width = 110};
}
ColumnSchema type_column(int header, int hint) {
  return {
      .attribute = "Type", .header = header, .hint = hint, .kind = ColumnKind::ComboList, .items = kTypes, .width = 60};
}
// The flags load as cleared when missing; shown is passed only for On_Command.
ColumnSchema flag_column(std::string_view attribute, int header, int hint, ShownRule shown = nullptr) {
  return {.attribute = attribute,
          .header = header,
          .hint = hint,
          .kind = ColumnKind::CheckBox,
          .if_missing = "N",
          .width = 70,
          .shown = shown};
}
ColumnSchema position_column(int header, int hint) {
  static const ItemList positions = ItemList::numbers(0, 1023);  // one list for both sections
  return {.attribute = "Position",
          .header = header,
          .hint = hint,
          .kind = ColumnKind::ComboList,
          .items = positions,
          .width = 60};
}
ColumnSchema bit_column(int header, int hint) {
  return {.attribute = "Bit",
          .header = header,
          .hint = hint,
          .kind = ColumnKind::ComboList,
          .items = ItemList::numbers(0, 7),
          .width = 60};
}
// The schema passes max_length 0 for the numeric columns and 15 for Description.
ColumnSchema text_column(std::string_view attribute, int header, int hint, int max_length, int width) {
  return {.attribute = attribute, .header = header, .hint = hint, .max_length = max_length, .width = width};
}
// Loads as "None" when missing, which passes the non-empty test check_page applies while the
// column is shown.
ColumnSchema conversion_column(int header, int hint) {
  return {.attribute = "Conversion",
          .header = header,
          .hint = hint,
          .kind = ColumnKind::ComboList,
          .items = kConversions,
          .if_missing = "None",
          .width = 95,
          .shown = &conversion_rule};
}
ColumnSchema mnemonic_column(int header, int hint, WidthRule width) {
  return {.attribute = "Mnemonic", .header = header, .hint = hint, .width = 230, .width_rule = width};
}

// Text indexes per rule. The write page holds -1 for time and ip, whose columns it lacks (0 in
// kWriteColumns), so those texts are never requested.
struct PageTexts {
  int community, type, time, position, bit, string_bit, bits, bytes, description, ip, conversion;
};
constexpr PageTexts kReadTexts{1076, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1077, 1068, 1085};
constexpr PageTexts kWriteTexts{1078, 1069, -1, 1070, 1071, 1072, 1073, 1074, 1079, -1, 1086};

// Column numbers of the rules on one page (0: the page has no such column).
struct PageColumns {
  int community, type, on_timer, time, position, bit, num_bits, description, ip, conversion;
};
constexpr PageColumns kReadColumns{kReadCommunity, kReadType,    kReadOnTimer,     kReadTime, kReadPosition,
                                   kReadBit,       kReadNumBits, kReadDescription, kReadIp,   kReadConversion};
constexpr PageColumns kWriteColumns{
    kWriteCommunity, kWriteType, 0, 0, kWritePosition, kWriteBit, kWriteNumBits, kWriteDescription, 0,
    kWriteConversion};

// Checks the enabled rows of page s in order and returns the first failing rule. Each checked
// row's Description is appended to descriptions, which the caller shares across both pages for the
// duplicate test.
std::optional<Message> check_page(const TableModel& model, const app::LangTable& texts, int s, const PageTexts& t,
                                  const PageColumns& c, std::vector<std::string>& descriptions) {
  constexpr int kErrorRow = 1060;
  const int n = model.content_rows(s);
  // Asked once per page from the model, so the check follows whatever the schema's rule decided
  // for this device.
  const bool conversion_shown = model.shown(s, c.conversion);
  for (int r = 1; r <= n; ++r) {
    // Disabled rows are skipped entirely, so their Description is neither checked nor counted for
    // duplicates.
    if (!snmp_row_enabled(model, s, r)) continue;
    auto cell = [&](int column) -> const std::string& { return model.cell(s, r, column); };
    auto fail = [&](int rule) { return row_error(texts, kErrorRow, r, rule); };
    if (!snmp_community_ok(cell(c.community))) return fail(t.community);
    if (util::trim(cell(c.type)).empty()) return fail(t.type);
    // Any non-empty Type other than "INT" in any letter case, compared without trimming, is
    // treated as a string type.
    const bool integer = util::to_upper_ascii(cell(c.type)) == "INT";
    // Only the read page has On_Timer; there, Time must be 1..1000000000 when the box holds "Y" in
    // either case.
    if (c.on_timer && util::iequals_ascii(cell(c.on_timer), "Y")) {
      const auto time = util::int_text_or(cell(c.time), -1);
      if (time < 1 || time > 1000000000) return fail(t.time);
    }
    if (util::trim(cell(c.position)).empty()) return fail(t.position);
    const auto bit = util::trim(cell(c.bit));
    if (bit.empty()) return fail(t.bit);
    // A string type must start at bit "0" exactly; "00" fails.
    if (!integer && bit != "0") return fail(t.string_bit);
    const auto bits = util::int_text_or(cell(c.num_bits), -1);
    // Int counts bits (1..64) while String counts bytes (1..16), each with its own text; a
    // non-number reads -1 and fails both.
    if (integer && (bits < 1 || bits > 64)) return fail(t.bits);
    if (!integer && (bits < 1 || bits > 16)) return fail(t.bytes);
    if (!snmp_description_ok(cell(c.description))) return fail(t.description);
    // The exact cell text is stored, untrimmed, and only after it passes its rule.
    descriptions.push_back(cell(c.description));
    if (c.ip && !snmp_ip_ok(cell(c.ip))) return fail(t.ip);
    // Checked only while Conversion is shown; when it is hidden its cells are ignored.
    if (conversion_shown && util::trim(cell(c.conversion)).empty()) return fail(t.conversion);
  }
  return std::nullopt;
}

}  // namespace

// These device types hide On_Command; every other type shows it.
bool snmp_on_command_shown(const TableEnv& env) {
  switch (env.device_type) {
    case 18:
    case 19:
    case 20:
    case 30:
    case 33:
    case 1018: return false;
    default: return true;
  }
}

// Types 17 to 19 show Conversion only with map type 1, types 30, 33 and 1018 always show it, and
// the rest never do.
bool snmp_conversion_shown(const TableEnv& env) {
  switch (env.device_type) {
    case 17:
    case 18:
    case 19: return env.snmp_map_type == 1;
    case 30:
    case 33:
    case 1018: return true;
    default: return false;
  }
}

// Built on the first call. Each page has 256 rows keyed by a trimmed Community_Name. Column order
// must match the kRead and kWrite numbers used by check_page. SW_VERSION is chosen per device
// type, and several types can share a line.
const TableSchema& snmp_trap_schema() {
  static const TableSchema schema{
      .file_name = "SNMP_Trap.xml",
      .root = "SNMP_Trap",
      .sections =
          {
              {.name = "SNMP_Trap_Read",
               .caption = 1008,
               .number_header = 1016,
               .rows = {256},
               .key_column = kReadCommunity,
               .trim_key = true,
               .columns =
                   {
                       enable_column(1017, 1039),
                       community_column(1018, 1040),
                       type_column(1019, 1041),
                       flag_column("On_Change", 1020, 1042),
                       flag_column("On_Command", 1021, 1043, &on_command_rule),
                       flag_column("On_Timer", 1022, 1044),
                       text_column("Time", 1023, 1045, 0, 75),
                       position_column(1024, 1046),
                       bit_column(1025, 1047),
                       text_column("NumBits", 1026, 1048, 0, 95),
                       text_column("Description", 1027, 1049, 15, 110),
                       text_column("IP_Address", 1028, 1050, 0, 105),
                       conversion_column(1081, 1083),
                       mnemonic_column(1029, 1051, &read_mnemonic_width),
                   }},
              {.name = "SNMP_Trap_Write",
               .caption = 1009,
               .number_header = 1030,
               .rows = {256},
               .key_column = kWriteCommunity,
               .trim_key = true,
               .columns =
                   {
                       enable_column(1031, 1052),
                       community_column(1032, 1053),
                       type_column(1033, 1054),
                       position_column(1034, 1055),
                       bit_column(1035, 1056),
                       text_column("NumBits", 1036, 1057, 0, 100),
                       text_column("Description", 1037, 1058, 15, 120),
                       conversion_column(1082, 1084),
                       mnemonic_column(1038, 1059, &write_mnemonic_width),
                   }},
          },
      .version = {"SW_VERSION = 1.202",
                  {{{15}, "SW_VERSION = 1.202"},
                   {{16}, "SW_VERSION = 1.103"},
                   {{17}, "SW_VERSION = 1.100"},
                   {{18, 1018}, "SW_VERSION = 1.609"},
                   {{19}, "SW_VERSION = 1.505"},
                   {{20}, "SW_VERSION = 1.200"},
                   {{30}, "SW_VERSION = 1.001"},
                   {{32, 33, 34}, "SW_VERSION = 1.000"}}},
      .check = &Controllo_dati_SNMP,
  };
  return schema;
}

bool snmp_row_enabled(const TableModel& model, int section, int row) {
  // Enable is column 1 on both pages; "Y" in either case counts as enabled.
  return util::iequals_ascii(model.cell(section, row, 1), "Y");
}

// Writes a running number into column 0 of every row, blank for disabled ones. For example, rows
// Y, N, Y get "1", "", "2".
void number_enabled_rows(TableModel& model, int section) {
  int k = 0;
  auto& grid = model.grid(section);
  for (int r = 1; r <= model.rows(section); ++r)
    grid.set_cell(r, 0, snmp_row_enabled(model, section, r) ? std::to_string(++k) : std::string());
}

// A name is accepted when util::Check_Name reports false, with mode 0 for communities and mode 1
// for descriptions.
bool snmp_community_ok(std::string_view text) { return !util::Check_Name(text, 0); }
bool snmp_description_ok(std::string_view text) { return !util::Check_Name(text, 1); }

bool snmp_ip_ok(std::string_view text) {
  const auto fields = util::split(text, '.');
  if (fields.size() != 4) return false;
  for (const auto& f : fields) {
    const auto v = util::parse_int_text(f);
    if (!v || *v < 0 || *v > 255) return false;
  }
  return true;
}

std::optional<Message> Controllo_dati_SNMP(const TableModel& model, const app::LangTable& texts) {
  // Shared by both pages, so a Description repeated between the read and write pages is caught
  // too.
  std::vector<std::string> descriptions;
  if (auto m = check_page(model, texts, kSnmpRead, kReadTexts, kReadColumns, descriptions)) return m;
  if (auto m = check_page(model, texts, kSnmpWrite, kWriteTexts, kWriteColumns, descriptions)) return m;
  std::unordered_set<std::string> seen;
  // Exact comparison of the stored texts; the duplicate message carries no row number and comes
  // only after both pages pass their row rules.
  for (const auto& d : descriptions)
    if (!seen.insert(d).second) return Message{1080, texts.text(1080), MessageKind::Error};
  return std::nullopt;
}

}  // namespace gs::tables
