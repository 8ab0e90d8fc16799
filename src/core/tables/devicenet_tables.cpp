/*
 * Reads, checks and writes the DeviceNet master's two files: the network grid through a generic
 * schema, and the offset file, whose slave, direction and byte nesting is held in
 * DeviceNetOffsets. Loading first builds one DeviceNetSlave per network row with its byte counts,
 * then lays the offset file's Nodo_DNET elements over them by position, then reads the ParGen.xml
 * sizes. Saving writes one Nodo_DNET per slave with a row for every byte. When the network editor
 * inserts or deletes rows, plan_devicenet_net_save moves the stored Nodo_DNET elements with their
 * slaves, and write_devicenet_net_save writes both files together.
 */
#include "core/tables/devicenet_tables.h"

#include <algorithm>
#include <unordered_map>

#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/util/file_set.h"
#include "core/util/int_text.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

// This one text is both the network schema's version and the comment written after the offset
// file's root.
constexpr std::string_view kVersion = "SW_VERSION = 1.102";
constexpr const char* kOffsetsRoot = "Define_Offset";
constexpr const char* kNodeElement = "Nodo_DNET";

ColumnSchema text_column(std::string_view attribute, int header, int width) {
  return {.attribute = attribute, .header = header, .width = width};
}
ColumnSchema box_column(std::string_view attribute, int header) {
  return {.attribute = attribute,
          .header = header,
          .kind = ColumnKind::CheckBox,
          .if_missing = "N",
          .new_row = "N",
          .width = 135};
}

bool within(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

const char* direction_element(ByteDirection d) { return d == ByteDirection::In ? "ByteIN" : "ByteOUT"; }

// An exchange size of ParGen.xml as the offset editor reads it.
int exchange_size(const util::XmlDocument& pargen, const char* key) {
  // A missing element or a text that is not a number gives 1438; the clamp then keeps the result
  // in range, so a negative number becomes 0.
  const auto text = util::child_text(pargen.root(), key);
  const auto value = text ? util::parse_int_text(*text) : std::nullopt;
  return std::clamp(value.value_or(kDefaultProfinetBytes), 0, kMaxExchangeSize);
}

// A network-file attribute as the offset editor holds it: a text that is not a number gives 0,
// and the value keeps the bits of its field.
std::int32_t loose_number(util::XmlNode row, const char* attribute) {
  // A missing attribute also gives 0; the callers' casts keep only the low bits, so an NB_IN of
  // "70000" becomes a count of 4464.
  const auto text = util::attribute_text(row, attribute);
  return text ? util::int_text_or(*text, 0) : 0;
}

}  // namespace

const TableSchema& devicenet_net_schema() {
  static const TableSchema schema{
      .file_name = "DNETM_Net.xml",
      .root = "DNET_Net",
      .sections = {{.name = "",
                    .number_header = 552,
                    .rows = {kDeviceNetSlaveRows},
                    .key_column = kDnId,
                    .columns = {text_column("ID", 553, 60), text_column("NB_IN", 554, 90),
                                text_column("NB_OUT", 555, 90), box_column("Reset_DeviceNet", 955),
                                box_column("Reset_PROFINET", 956), text_column("Mnemonic", 556, 230)}}},
      .version = {kVersion},
      .check = &Controllo_dati_DNet};
  return schema;
}

std::optional<Message> Controllo_dati_DNet(const TableModel& model, const app::LangTable& texts) {
  constexpr int kErrorRow = 557;
  // A cell that is not a number reads as -1, which fails every range below, so an empty cell
  // reports that column's rule; for each row the rules run ID, then NB_IN, then NB_OUT.
  auto number = [&](int r, int column) { return util::int_text_or(model.cell(0, r, column), -1); };
  for (int r = 1, n = model.content_rows(0); r <= n; ++r) {
    if (!within(number(r, kDnId), 0, 63)) return row_error(texts, kErrorRow, r, 558);
    if (!within(number(r, kDnNbIn), 0, 65535)) return row_error(texts, kErrorRow, r, 559);
    if (!within(number(r, kDnNbOut), 0, 65535)) return row_error(texts, kErrorRow, r, 560);
  }
  return std::nullopt;
}

// ---- Offsets ----

void SlaveBytes::set_count(std::uint16_t count) {
  // Shrinking trims the stored vectors so nothing at or past the count stays; growing stores
  // nothing, and the new bytes read as kNoOffset with no mnemonic.
  count_ = count;
  if (offsets_.size() > count) offsets_.resize(count);
  if (mnemonics_.size() > count) mnemonics_.resize(count);
}

const std::string& SlaveBytes::mnemonic(std::size_t byte) const {
  // A static empty string lets an unstored byte return a reference like a stored one.
  static const std::string kEmpty;
  return byte < mnemonics_.size() ? mnemonics_[byte] : kEmpty;
}

void SlaveBytes::set(std::size_t byte, std::int32_t offset, std::string mnemonic) {
  if (byte >= count_) return;
  // A "None" offset past the stored part needs no storage, since offset() already returns
  // kNoOffset there; e.g. with nothing stored, set(50, 7, "") grows offsets_ to 51 entries padded
  // with kNoOffset, while set(50, kNoOffset, "") leaves it empty.
  if (offset != kNoOffset || byte < offsets_.size()) {
    if (offsets_.size() <= byte) offsets_.resize(byte + 1, kNoOffset);
    offsets_[byte] = offset;
  }
  if (!mnemonic.empty() || byte < mnemonics_.size()) {
    if (mnemonics_.size() <= byte) mnemonics_.resize(byte + 1);
    mnemonics_[byte] = std::move(mnemonic);
  }
}

void read_exchange_sizes(DeviceNetOffsets& offsets, const std::filesystem::path& file_pargen) {
  // Defaults go in first so that a missing or unreadable ParGen.xml leaves 1438 on both sides.
  offsets.max_byte_in = kDefaultProfinetBytes;
  offsets.max_byte_out = kDefaultProfinetBytes;
  util::XmlDocument pargen;
  if (file_pargen.empty() || !pargen.load_file(file_pargen).ok()) return;
  offsets.max_byte_in = exchange_size(pargen, "PROFINET_NB_IN");
  offsets.max_byte_out = exchange_size(pargen, "PROFINET_NB_OUT");
}

std::vector<util::XmlNode> devicenet_offset_nodes(const util::XmlDocument& document) {
  std::vector<util::XmlNode> nodes;
  for (auto node : document.root().children(kNodeElement)) nodes.push_back(node);
  return nodes;
}

std::vector<util::XmlNode> devicenet_byte_rows(util::XmlNode node, ByteDirection direction) {
  return util::child_elements(node.child(direction_element(direction)));
}

std::string offset_text(std::int32_t offset) {
  return offset == kNoOffset ? std::string("None") : std::to_string(offset);
}

std::int32_t parse_offset(std::string_view text) {
  const auto value = util::parse_int_text(text);
  return value && *value >= 0 ? *value : kNoOffset;
}

namespace {
// Comparing through the accessors makes a stored kNoOffset equal to an unstored byte, so the way
// bytes were set does not matter.
bool same_bytes(const SlaveBytes& a, const SlaveBytes& b) {
  if (a.count() != b.count()) return false;
  for (std::size_t i = 0; i < a.count(); ++i)
    if (a.offset(i) != b.offset(i) || a.mnemonic(i) != b.mnemonic(i)) return false;
  return true;
}
}  // namespace

bool same_offsets(const DeviceNetOffsets& a, const DeviceNetOffsets& b) {
  if (a.slaves.size() != b.slaves.size()) return false;
  for (std::size_t s = 0; s < a.slaves.size(); ++s) {
    const auto& x = a.slaves[s];
    const auto& y = b.slaves[s];
    if (x.id != y.id || !same_bytes(x.in, y.in) || !same_bytes(x.out, y.out)) return false;
  }
  return true;
}

DeviceNetOffsets load_devicenet_offsets(const util::XmlDocument* net, const util::XmlDocument* offsets) {
  DeviceNetOffsets result;
  // Without a network document there are no slaves, and the offset file is not looked at.
  if (!net) return result;
  for (auto row : util::child_elements(net->root())) {
    DeviceNetSlave slave;
    slave.id = static_cast<std::uint8_t>(loose_number(row, "ID"));
    slave.mnemonic = util::attribute_text(row, "Mnemonic").value_or("");
    // Counts are set before any byte, because set() drops bytes at or past the count.
    slave.in.set_count(static_cast<std::uint16_t>(loose_number(row, "NB_IN")));
    slave.out.set_count(static_cast<std::uint16_t>(loose_number(row, "NB_OUT")));
    result.slaves.push_back(std::move(slave));
  }
  if (!offsets) return result;
  const auto nodes = devicenet_offset_nodes(*offsets);
  // Pairing is by position: Nodo_DNET elements beyond the slave rows are ignored, and slaves with
  // no element keep every byte "None".
  const std::size_t n = std::min(nodes.size(), result.slaves.size());
  for (std::size_t i = 0; i < n; ++i) {
    for (auto direction : {ByteDirection::In, ByteDirection::Out}) {
      auto& bytes = result.slaves[i].bytes(direction);
      const auto rows = devicenet_byte_rows(nodes[i], direction);
      // Byte rows beyond the slave's count are dropped.
      const std::size_t count = std::min<std::size_t>(rows.size(), bytes.count());
      for (std::size_t j = 0; j < count; ++j)
        bytes.set(j, parse_offset(util::attribute_text(rows[j], "Offset").value_or("")),
                  util::attribute_text(rows[j], "Mnemonic").value_or(""));
    }
  }
  return result;
}

DeviceNetOffsets load_devicenet_offsets(const std::filesystem::path& file_pargen, const std::filesystem::path& net_file,
                                        const std::filesystem::path& offsets_file) {
  util::XmlDocument net;
  util::XmlDocument offsets;
  const bool has_net = !net_file.empty() && net.load_file(net_file).ok();
  // An empty offsets path is not loaded; the default result then decides whether the empty
  // document is passed on.
  const auto offsets_status = offsets_file.empty() ? util::XmlLoadResult{} : offsets.load_file(offsets_file);
  auto result = load_devicenet_offsets(has_net ? &net : nullptr, offsets_status.ok() ? &offsets : nullptr);
  // Read after the load so the sizes from ParGen.xml replace the struct's defaults.
  read_exchange_sizes(result, file_pargen);
  using S = util::XmlLoadResult::Status;
  // Only a malformed or unreadable file raises the notice; a missing one silently gives all
  // "None".
  if (offsets_status.status == S::Malformed || offsets_status.status == S::Unreadable)
    result.notice = Message{-1,
                            "The file " + offsets_file.string() + " cannot be read (" + offsets_status.error +
                                "): every byte shows \"None\", and OK would replace the file.",
                            MessageKind::Warning};
  return result;
}

std::optional<Message> Check_Data(const DeviceNetOffsets& offsets, const app::LangTable& texts) {
  struct Owner {
    std::uint8_t id;
    std::size_t byte;
  };
  // Maps each output offset to its first owner; input bytes are not checked and may share offsets.
  std::unordered_map<std::int32_t, Owner> owners;
  for (const auto& slave : offsets.slaves) {
    for (std::size_t b = 0; b < slave.out.count(); ++b) {
      const auto offset = slave.out.offset(b);
      if (offset == kNoOffset) continue;
      // try_emplace keeps the first owner, so e.g. offset 10 on slave 3 byte 0 and then on slave 5
      // byte 2 reports "(First ID = 3 Byte = 0, Second ID = 5 Byte = 2)".
      const auto [it, fresh] = owners.try_emplace(offset, Owner{slave.id, b});
      if (fresh) continue;
      return Message{582,
                     texts.text(582) + "\n\r(First ID = " + std::to_string(it->second.id) +
                         " Byte = " + std::to_string(it->second.byte) + ", Second ID = " + std::to_string(slave.id) +
                         " Byte = " + std::to_string(b) + ")",
                     MessageKind::Error};
    }
  }
  return std::nullopt;
}

namespace {
// An offset file's root and version comment, with no slave yet.
util::XmlNode start_offsets_document(util::XmlDocument& doc) {
  // The root must exist before the version comment can be placed after it.
  auto root = doc.reset(kOffsetsRoot);
  doc.add_comment_after_root(kVersion);
  return root;
}

// A slave's Nodo_DNET: a row per byte of each direction.
void append_slave_node(util::XmlNode root, const DeviceNetSlave& slave) {
  auto node = util::append_element(root, kNodeElement);
  for (auto direction : {ByteDirection::In, ByteDirection::Out}) {
    const auto& bytes = slave.bytes(direction);
    auto list = util::append_element(node, direction_element(direction));
    for (std::size_t b = 0; b < bytes.count(); ++b) {
      auto row = util::append_element(list, "row");
      // Every byte up to the count gets a row, including "None" ones, so the j-th row stays byte j
      // when the file is read back.
      util::append_attribute(row, "Offset", offset_text(bytes.offset(b)));
      util::append_attribute(row, "Mnemonic", bytes.mnemonic(b));
    }
  }
}

util::XmlDocument offsets_document(const DeviceNetOffsets& offsets) {
  util::XmlDocument doc;
  auto root = start_offsets_document(doc);
  for (const auto& slave : offsets.slaves) append_slave_node(root, slave);
  return doc;
}
}  // namespace

std::string devicenet_offsets_to_xml(const DeviceNetOffsets& offsets) { return offsets_document(offsets).to_string(); }

std::string save_devicenet_offsets(const DeviceNetOffsets& offsets, const std::filesystem::path& file) {
  return offsets_document(offsets).save_file(file);
}

DeviceNetNetSave plan_devicenet_net_save(const TableModel& net, std::span<const util::RowOperation> operations,
                                         const std::filesystem::path& offsets_file) {
  DeviceNetNetSave save;
  // The network XML is always built; with no row operations or no offsets path, offsets_xml stays
  // empty and only the network is written.
  save.net_xml = table_to_xml(net);
  if (operations.empty() || offsets_file.empty()) return save;
  util::XmlDocument stored;
  const auto status = stored.load_file(offsets_file);
  if (status.status == util::XmlLoadResult::Status::Missing) return save;  // no offsets yet: nothing to move
  // An unreadable file is not rewritten: offsets_xml stays empty and the question lets the user
  // save the network alone.
  if (!status.ok()) {
    save.offsets_unreadable = Message{
        -1,
        "The file " + offsets_file.string() +
            " cannot be read, so the offsets in it cannot follow the slaves inserted and deleted here; it "
            "is left as it is. Save the network anyway?",
        MessageKind::Question};
    return save;
  }
  const auto nodes = devicenet_offset_nodes(stored);
  const int slaves = net.content_rows(0);
  // Each entry of sources is the 1-based position of the stored Nodo_DNET a row came from, or 0
  // for a new row; when no pairing is returned, the offset file is left as it is.
  const auto sources = util::paired_entry_sources(util::row_origins(net.rows(0), operations), slaves,
                                                  static_cast<int>(nodes.size()));
  if (!sources) return save;

  util::XmlDocument moved;
  auto root = start_offsets_document(moved);
  for (int r = 1; r <= slaves; ++r) {
    // E.g. with sources {0, 1, 3}, row 1 gets a new all-"None" element and rows 2 and 3 get copies
    // of stored elements 1 and 3, so stored element 2 is dropped.
    if (const int from = (*sources)[static_cast<std::size_t>(r - 1)]) {
      root.append_copy(nodes[static_cast<std::size_t>(from - 1)]);
      continue;
    }
    // A slave new at this place: its bytes as the offset editor opens them, all "None".
    DeviceNetSlave slave;
    // A new slave's counts come from the edited grid cells; a cell that is not a number gives 0
    // bytes.
    slave.in.set_count(static_cast<std::uint16_t>(util::int_text_or(net.cell(0, r, kDnNbIn), 0)));
    slave.out.set_count(static_cast<std::uint16_t>(util::int_text_or(net.cell(0, r, kDnNbOut), 0)));
    append_slave_node(root, slave);
  }
  save.offsets_xml = moved.to_string();
  return save;
}

std::string write_devicenet_net_save(const DeviceNetNetSave& save, const std::filesystem::path& net_file,
                                     const std::filesystem::path& offsets_file) {
  return util::replace_table_and_partner(net_file, save.net_xml, offsets_file, save.offsets_xml);
}

// The offsets come from the document being checked and the slaves from the project's network file;
// the row argument is not used.
std::optional<Message> check_devicenet_offsets_file(const ProjectFileRow&, const app::FileCheckContext& context) {
  util::XmlDocument net;
  const bool has_net = !context.files.File_DNETM_Net.empty() && net.load_file(context.files.File_DNETM_Net).ok();
  // If the network file cannot be loaded there are no slaves, so the check passes.
  return Check_Data(load_devicenet_offsets(has_net ? &net : nullptr, &context.document), context.texts);
}

}  // namespace gs::tables
