/*
 * Describes the CANopen tables (SDO server, SDO client, PDO, node guarding and restart) and the
 * checks run on them before a save. The schemas are built once from small column helpers, and each
 * page takes consecutive language-table header indices from a starting one. Every check walks the
 * content rows in order, reads cells as integers and returns the first failing rule as a row
 * error. Address cells are bounded by the exchange-area size that the page's direction picks from
 * the table environment. The restart table is instead loaded into and saved from a fixed array of
 * nodes.
 */
#include "core/tables/canopen_tables.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "core/app/lang_table.h"
#include "core/tables/table_file.h"
#include "core/util/int_text.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

// Device type 33 writes its own version text; every other type writes the default.
const PerProduct<std::string_view> kVersion{"SW_VERSION = 1.506", {{{33}, "SW_VERSION = 1.000"}}};

// Text columns default to width 70; Mnemonic columns are widened to 230.
ColumnSchema text_column(std::string_view attribute, int header, int width = 70) {
  return {.attribute = attribute, .header = header, .width = width};
}
ColumnSchema mnemonic_column(int header) { return text_column("Mnemonic", header, 230); }
// A check box starts as N in a new row; if_missing is passed through, and the restart table sets
// it to N.
ColumnSchema box_column(std::string_view attribute, int header, std::string_view if_missing = {}) {
  return {.attribute = attribute,
          .header = header,
          .kind = ColumnKind::CheckBox,
          .if_missing = if_missing,
          .new_row = "N",
          .width = 80};
}
// "Address_B1" .. "Address_B<count>" with consecutive headers from `first_header`.
void add_address_columns(std::vector<ColumnSchema>& columns, int count, int first_header) {
  static const char* const kNames[] = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                                       "Address_B5", "Address_B6", "Address_B7", "Address_B8"};
  // count must be at most 8, since kNames has eight entries; the callers here pass 4 or 8.
  for (int k = 0; k < count; ++k) columns.push_back(text_column(kNames[k], first_header + k, 76));
}

// The cell as a number; a text that is not one fails every range.
std::int64_t number(const TableModel& model, int s, int r, int column) {
  return util::int_text_or(model.cell(s, r, column), -1);
}
bool within(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// The row's failure with the rule text followed by the highest address allowed.
Message address_error(const app::LangTable& texts, int error_row, int r, int rule, int limit) {
  // The limit is the area size, and the message ends with limit - 1, the highest address: a limit
  // of 1024 appends 1023.
  auto m = row_error(texts, error_row, r, rule);
  m.text += std::to_string(limit - 1);
  return m;
}

// ---- SDO server ----

struct SdoServerTexts {
  int index, reserved, sub_index, nbyte, address_b1;
};
constexpr int kSdoServerErrorRow = 528;
constexpr SdoServerTexts kSdoServerRead{529, 530, 531, 532, 533};
constexpr SdoServerTexts kSdoServerWrite{537, 538, 539, 540, 541};

std::optional<Message> check_sdo_server_page(const TableModel& model, const app::LangTable& texts, int s,
                                             const SdoServerTexts& t) {
  // Each page has its own limit, chosen by its direction.
  const int limit = sdo_server_address_limit(model.env(), s);
  for (int r = 1, n = model.content_rows(s); r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, kSdoServerErrorRow, r, rule); };
    const auto index = number(model, s, r, kSsIndex);
    // The range is tested before the reserved ranges, so an index such as 0x7010 gets the reserved
    // text and not the range text.
    if (!within(index, 0x2000, 0x7FFF)) return fail(t.index);
    // The gateway's own objects sit at 0x7000-0x701D and 0x7050-0x706D.
    if (within(index, 0x7000, 0x701D) || within(index, 0x7050, 0x706D)) return fail(t.reserved);
    if (!within(number(model, s, r, kSsSubIndex), 0, 255)) return fail(t.sub_index);
    const auto nbyte = number(model, s, r, kSsNByte);
    // Only 1, 2 or 4 bytes are allowed. nbyte then sets how many address cells are checked, so a
    // 2-byte object leaves Address_B3 and B4 unchecked.
    if (nbyte != 1 && nbyte != 2 && nbyte != 4) return fail(t.nbyte);
    // The address rule text for byte k + 1 is t.address_b1 + k; these texts run consecutively per
    // byte.
    for (int k = 0; k < nbyte; ++k)
      if (!within(number(model, s, r, kSsAddressB1 + k), 0, limit - 1))
        return address_error(texts, kSdoServerErrorRow, r, t.address_b1 + k, limit);
  }
  return std::nullopt;
}

// ---- SDO client ----

struct SdoClientTexts {
  int device_id, index, sub_index, nbyte, poll_time, address_b1;
  int min_poll_time, c_address_b1;
};
constexpr int kSdoClientErrorRow = 482;
constexpr SdoClientTexts kSdoClientRead{483, 484, 485, 486, 487, 488, 1, kScReadAddressB1};
constexpr SdoClientTexts kSdoClientWrite{492, 493, 494, 495, 496, 497, 0, kScWriteAddressB1};
constexpr std::int64_t kMaxTime = 100000000;

std::optional<Message> check_sdo_client_page(const TableModel& model, const app::LangTable& texts, int s,
                                             const SdoClientTexts& t) {
  // The client's limits are the reverse of the server's: its read page is bounded by nbyte_in.
  const int limit = sdo_client_address_limit(model.env(), s);
  for (int r = 1, n = model.content_rows(s); r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, kSdoClientErrorRow, r, rule); };
    if (!within(number(model, s, r, kScDeviceId), 1, 127)) return fail(t.device_id);
    if (!within(number(model, s, r, kScIndex), 0x1000, 0xFFFF)) return fail(t.index);
    if (!within(number(model, s, r, kScSubIndex), 0, 255)) return fail(t.sub_index);
    const auto nbyte = number(model, s, r, kScNByte);
    if (nbyte != 1 && nbyte != 2 && nbyte != 4) return fail(t.nbyte);
    // The read page needs a Poll_Time of at least 1, the write page at least 0, and both allow up
    // to kMaxTime.
    if (!within(number(model, s, r, kScPollTime), t.min_poll_time, kMaxTime)) return fail(t.poll_time);
    // The address cells start at a column specific to the page, because the write page has
    // On_Change before its addresses.
    for (int k = 0; k < nbyte; ++k)
      if (!within(number(model, s, r, t.c_address_b1 + k), 0, limit - 1))
        return address_error(texts, kSdoClientErrorRow, r, t.address_b1 + k, limit);
  }
  return std::nullopt;
}

// ---- PDO ----

struct PdoTexts {
  int cob_id, dimension, address_b1, time;
};
constexpr int kPdoErrorRow = 427;
constexpr PdoTexts kPdoReceive{428, 429, 430, 438};
constexpr PdoTexts kPdoTransmit{439, 440, 441, 449};

std::optional<Message> check_pdo_page(const TableModel& model, const app::LangTable& texts, int s, const PdoTexts& t) {
  const int limit = pdo_address_limit(model.env(), s);
  for (int r = 1, n = model.content_rows(s); r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, kPdoErrorRow, r, rule); };
    // The COB-ID is limited to 11 bits, 0 .. 0x7FF.
    if (!within(number(model, s, r, kPdoCobId), 0, 0x7FF)) return fail(t.cob_id);
    const auto dimension = number(model, s, r, kPdoDimension);
    if (!within(dimension, 1, 8)) return fail(t.dimension);
    // Dimension bounds how many of the eight address cells are checked: Dimension 3 checks
    // Address_B1 .. B3 only.
    for (int k = 0; k < dimension; ++k)
      if (!within(number(model, s, r, kPdoAddressB1 + k), 0, limit - 1))
        return address_error(texts, kPdoErrorRow, r, t.address_b1 + k, limit);
    // The time is checked after the addresses; on the transmit page the same cell holds Send_Time.
    if (!within(number(model, s, r, kPdoTimeOut), 0, kMaxTime)) return fail(t.time);
  }
  return std::nullopt;
}

}  // namespace

int sdo_server_address_limit(const TableEnv& env, int section) {
  // The server's read objects are what the other nodes read: the gateway's inputs.
  return section == kSdoRead ? env.nbyte_out : env.nbyte_in;
}
// The reverse of the server's choice: read is bounded by nbyte_in and write by nbyte_out.
int sdo_client_address_limit(const TableEnv& env, int section) {
  return section == kSdoRead ? env.nbyte_in : env.nbyte_out;
}
int pdo_address_limit(const TableEnv& env, int section) {
  // Receive PDOs are bounded by nbyte_in, transmit PDOs by nbyte_out.
  return section == kReceivePdo ? env.nbyte_in : env.nbyte_out;
}

std::string repeated_sub_index_text(std::int64_t index, std::int64_t sub_index, std::string_view first,
                                    std::string_view second) {
  char hex[16];
  // The index is shown as at least four upper-case hex digits: 8192 gives 2000.
  std::snprintf(hex, sizeof hex, "%04llX", static_cast<unsigned long long>(index));
  return "The object 0x" + std::string(hex) + " has the SubIndex " + std::to_string(sub_index) + " twice (" +
         std::string(first) + " and " + std::string(second) + "); a page defines each sub-index of an object once.";
}

std::optional<Message> Controllo_dati_SDO_Server(const TableModel& model, const app::LangTable& texts) {
  // Field rules come first, read page then write page, so a duplicate is reported only when every
  // row passes its ranges.
  if (auto m = check_sdo_server_page(model, texts, kSdoRead, kSdoServerRead)) return m;
  if (auto m = check_sdo_server_page(model, texts, kSdoWrite, kSdoServerWrite)) return m;
  // Each page by object and sub-index, in row order. The same object on both pages is one the
  // other nodes read and write, and is valid.
  for (const auto& [s, page] : {std::pair{kSdoRead, "SDO_Read"}, std::pair{kSdoWrite, "SDO_Write"}}) {
    // seen maps (index, sub_index) to where the pair first appeared. emplace keeps that first
    // place, so the message names the earlier row, then the later one.
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> seen;
    for (int r = 1, n = model.content_rows(s); r <= n; ++r) {
      const auto index = number(model, s, r, kSsIndex), sub_index = number(model, s, r, kSsSubIndex);
      // A second 0x2000 sub-index 1 in SDO_Read row 5, after row 2, reports "SDO_Read row 2 and
      // SDO_Read row 5".
      const std::string where = std::string(page) + " row " + std::to_string(r);
      const auto [at, added] = seen.emplace(std::pair{index, sub_index}, where);
      if (!added) return Message{-1, repeated_sub_index_text(index, sub_index, at->second, where)};
    }
  }
  return std::nullopt;
}

std::optional<Message> Controllo_dati_SDO_Client(const TableModel& model, const app::LangTable& texts) {
  if (auto m = check_sdo_client_page(model, texts, kSdoRead, kSdoClientRead)) return m;
  // The write page is checked only when the read page passes.
  return check_sdo_client_page(model, texts, kSdoWrite, kSdoClientWrite);
}

std::optional<Message> Controllo_dati_PDO(const TableModel& model, const app::LangTable& texts) {
  if (auto m = check_pdo_page(model, texts, kReceivePdo, kPdoReceive)) return m;
  return check_pdo_page(model, texts, kTransmitPdo, kPdoTransmit);
}

std::optional<Message> Controllo_dati_NodeGuard(const TableModel& model, const app::LangTable& texts) {
  // Rule texts 1712 .. 1714 follow the row text 1711; NodeID, GuardTime and LifeTimeFactor are
  // checked in that order.
  constexpr int kErrorRow = 1711;
  for (int r = 1, n = model.content_rows(0); r <= n; ++r) {
    auto fail = [&](int rule) { return row_error(texts, kErrorRow, r, rule); };
    if (!within(number(model, 0, r, kNgNodeId), 1, 127)) return fail(1712);
    if (!within(number(model, 0, r, kNgGuardTime), 1, 65535)) return fail(1713);
    if (!within(number(model, 0, r, kNgLifeTimeFactor), 1, 255)) return fail(1714);
  }
  return std::nullopt;
}

const TableSchema& sdo_server_schema() {
  // Built in a lambda so the static holds the finished schema; both pages share one page builder.
  static const TableSchema schema = [] {
    auto page = [](std::string_view name, int caption, int first_header) {
      SectionSchema section{.name = name,
                            .caption = caption,
                            .number_header = first_header,
                            .rows = {500},
                            .key_column = kSsIndex,
                            .trim_key = true};
      // Headers run from first_header + 1 to + 8 across Index, SubIndex, NByte, the four addresses
      // and Mnemonic. SDO_Read at 510 uses 511 .. 518, and SDO_Write starts at 519, right after.
      section.columns = {text_column("Index", first_header + 1), text_column("SubIndex", first_header + 2),
                         text_column("NByte", first_header + 3)};
      add_address_columns(section.columns, 4, first_header + 4);
      section.columns.push_back(mnemonic_column(first_header + 8));
      return section;
    };
    return TableSchema{.file_name = "SDO_Server_CANopen.xml",
                       .root = "EtherNetIP_to_SDO_CANopen",
                       .sections = {page("SDO_Read", 508, 510), page("SDO_Write", 509, 519)},
                       .version = kVersion,
                       .check = &Controllo_dati_SDO_Server};
  }();
  return schema;
}

const TableSchema& sdo_client_schema() {
  static const TableSchema schema = [] {
    auto page = [](std::string_view name, int caption, int first_header, bool write) {
      SectionSchema section{.name = name,
                            .caption = caption,
                            .number_header = first_header,
                            .rows = {256},
                            .key_column = kScDeviceId,
                            .trim_key = true};
      // h counts headers, so the write page's extra On_Change shifts every later header by one.
      // SDO_Read from 459 takes 460 .. 469, and SDO_Write from 470 takes 471 .. 481.
      int h = first_header + 1;
      section.columns = {text_column("Device_ID", h++), text_column("Index", h++), text_column("SubIndex", h++),
                         text_column("NByte", h++), text_column("Poll_Time", h++)};
      if (write) section.columns.push_back(box_column("On_Change", h++));
      add_address_columns(section.columns, 4, h);
      section.columns.push_back(mnemonic_column(h + 4));
      return section;
    };
    return TableSchema{.file_name = "SDO_Client_CANopen.xml",
                       .root = "EtherNetIP_to_SDO_CANopen",
                       .sections = {page("SDO_Read", 457, 459, false), page("SDO_Write", 458, 470, true)},
                       .version = kVersion,
                       .check = &Controllo_dati_SDO_Client};
  }();
  return schema;
}

const TableSchema& pdo_schema() {
  static const TableSchema schema = [] {
    auto page = [](std::string_view name, int caption, int first_header, bool transmit) {
      SectionSchema section{.name = name,
                            .caption = caption,
                            .number_header = first_header,
                            .rows = {30},
                            .key_column = kPdoCobId,
                            .trim_key = true};
      // Receive_PDO headers run 401 .. 412 and Transmit_PDO headers 414 .. 426; the transmit page
      // has Send_Time and On_Change where the receive page has TimeOut.
      section.columns = {text_column("COB-ID", first_header + 1), text_column("Dimension", first_header + 2)};
      add_address_columns(section.columns, 8, first_header + 3);
      if (transmit) {
        section.columns.push_back(text_column("Send_Time", first_header + 11));
        section.columns.push_back(box_column("On_Change", first_header + 12));
        section.columns.push_back(mnemonic_column(first_header + 13));
      } else {
        section.columns.push_back(text_column("TimeOut", first_header + 11));
        section.columns.push_back(mnemonic_column(first_header + 12));
      }
      return section;
    };
    return TableSchema{.file_name = "PDO_CANopen.xml",
                       .root = "EtherNetIP_to_SDO_CANopen",
                       .sections = {page("Receive_PDO", 398, 400, false), page("Transmit_PDO", 399, 413, true)},
                       .version = kVersion,
                       .check = &Controllo_dati_PDO};
  }();
  return schema;
}

const TableSchema& node_guard_schema() {
  // One unnamed section of at most 32 nodes, keyed on NodeID with the key trimmed.
  static const TableSchema schema{
      .file_name = "NodeGuard.xml",
      .root = "Node_Guarding",
      .sections = {{.name = "",
                    .number_header = 1706,
                    .rows = {32},
                    .key_column = kNgNodeId,
                    .trim_key = true,
                    .columns = {text_column("NodeID", 1707), text_column("GuardTime", 1708),
                                text_column("LifeTimeFactor", 1709, 100), mnemonic_column(1710)}}},
      .version = kVersion,
      .check = &Controllo_dati_NodeGuard};
  return schema;
}

RestartTable load_restart_table(const std::filesystem::path& file) {
  RestartTable table;
  const auto content = read_table_file(restart_schema(), file);
  // For any load status other than Ok, the table is returned as first constructed.
  if (content.status.status != util::XmlLoadResult::Status::Ok) return table;
  std::size_t n = 0;
  for (const auto& row : content.section(0).rows) {
    // Rows past the array's size are ignored; when there are fewer rows, the remaining nodes are
    // left untouched.
    if (n == table.size()) break;
    // A row without Enable_ReStart reads as N.
    table[n].enable = row.value_or("Enable_ReStart", "N");
    table[n].mnemonic = row.value_or("Mnemonic", "");
    ++n;
  }
  return table;
}

std::string save_restart_table(const RestartTable& table, int device_type, const std::filesystem::path& file) {
  SectionRows rows;
  rows.reserve(table.size());
  // Every node is written, so the file always has table.size() rows, each with Enable_ReStart and
  // then Mnemonic.
  for (const auto& node : table) rows.push_back({node.enable, node.mnemonic});
  return build_table_document(restart_schema(), device_type, {rows}).save_file(file);
}

const TableSchema& restart_schema() {
  // No check is set, so the restart table is saved without a row pass; it holds kRestartNodes
  // rows, and a missing box reads as N.
  static const TableSchema schema{
      .file_name = "ReStart_CANopen.xml",
      .root = "Enable_ReStart_CANopen",
      .sections = {{.name = "",
                    .number_header = 1606,
                    .rows = {kRestartNodes},
                    .key_column = 0,
                    .columns = {box_column("Enable_ReStart", 1607, "N"), mnemonic_column(1608)}}},
      .version = kVersion};
  return schema;
}

}  // namespace gs::tables
