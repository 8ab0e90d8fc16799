#pragma once
// The tables of the PROFINET / DeviceNet master (DeviceType 1): the scanned slaves with their byte
// counts (DNETM_Net.xml), and for every byte of every slave the offset in the PROFINET exchange
// area it is passed to, or "None" (DNETM_DefOff.xml).
//
// The offset file has no keys: its i-th Nodo_DNET belongs to the i-th slave row of the network
// file and its j-th byte row to byte j of that slave. Its nesting (slave, direction, byte) is not
// a grid table, so it has its own model and its own reader and writer here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/file_check.h"
#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"
#include "core/util/grid_model.h"
#include "core/util/xml.h"

namespace gs::tables {

struct ProjectFileRow;

// DNETM_Net.xml columns.
enum DeviceNetColumn { kDnId = 1, kDnNbIn, kDnNbOut, kDnResetDeviceNet, kDnResetProfinet, kDnMnemonic };
inline constexpr int kDeviceNetSlaveRows = 64;

const TableSchema& devicenet_net_schema();

// Controllo_dati of the network editor: ID 0 to 63, N BYTE IN and N BYTE OUT 0 to 65535, row by
// row; the first failure as "Error in row " + row + the rule's text.
std::optional<Message> Controllo_dati_DNet(const TableModel& model, const app::LangTable& texts);

// ---- Offsets ----

// The offset of a byte that is not passed to the exchange area ("None").
inline constexpr std::int32_t kNoOffset = -1;
// The exchange-area size when ParGen.xml, its element or its number is missing.
inline constexpr int kDefaultProfinetBytes = 1438;

enum class ByteDirection { In, Out };

// The bytes of one direction of a slave: `count` bytes, each with an offset (kNoOffset: "None")
// and a mnemonic. Only the bytes that were given a value are stored, so a slave of 65535 bytes
// costs nothing until its bytes are mapped.
class SlaveBytes {
 public:
  std::uint16_t count() const { return count_; }
  void set_count(std::uint16_t count);

  std::int32_t offset(std::size_t byte) const { return byte < offsets_.size() ? offsets_[byte] : kNoOffset; }
  const std::string& mnemonic(std::size_t byte) const;
  // Bytes at or beyond count() are not kept.
  void set(std::size_t byte, std::int32_t offset, std::string mnemonic);

 private:
  std::uint16_t count_ = 0;
  std::vector<std::int32_t> offsets_;   // by byte, up to the last one set
  std::vector<std::string> mnemonics_;  // by byte, up to the last one set
};

// One slave of the network file (TSlave_DN).
struct DeviceNetSlave {
  std::uint8_t id = 0;   // the MAC ID
  std::string mnemonic;  // the network file's Mnemonic, for the slave list
  SlaveBytes in;
  SlaveBytes out;

  SlaveBytes& bytes(ByteDirection d) { return d == ByteDirection::In ? in : out; }
  const SlaveBytes& bytes(ByteDirection d) const { return d == ByteDirection::In ? in : out; }
};

struct DeviceNetOffsets {
  // The exchange-area sizes: offsets run from 0 to max - 1 (MAX_BYTE_IN, MAX_BYTE_OUT).
  int max_byte_in = kDefaultProfinetBytes;
  int max_byte_out = kDefaultProfinetBytes;
  std::vector<DeviceNetSlave> slaves;  // one per row of the network file, in its order
  // Set when the offset file exists but cannot be read: the bytes open as "None" and OK would
  // replace it.
  std::optional<Message> notice;
};

// True when both hold the same slaves with the same offset and mnemonic on every byte (what the
// offset editor would write), however the bytes were set.
bool same_offsets(const DeviceNetOffsets& a, const DeviceNetOffsets& b);

// MAX_BYTE_IN and MAX_BYTE_OUT: the numbers of PROFINET_NB_IN and PROFINET_NB_OUT in ParGen.xml,
// 1438 when the file, the element or the number is missing; kept within 0 .. 65536.
void read_exchange_sizes(DeviceNetOffsets& offsets, const std::filesystem::path& file_pargen);

// The offset editor's show: the slaves of the network file (every row), all bytes "None", then
// the offsets and mnemonics of the offset file by position. Missing files give no slaves or no
// offsets.
DeviceNetOffsets load_devicenet_offsets(const std::filesystem::path& file_pargen, const std::filesystem::path& net_file,
                                        const std::filesystem::path& offsets_file);
// The same over documents already loaded (nullptr: the file does not exist).
DeviceNetOffsets load_devicenet_offsets(const util::XmlDocument* net, const util::XmlDocument* offsets);

// The shape of the offset file, shared by the editor and the bank compiler: the Nodo_DNET elements
// under the root in order (the i-th for slave i), and the byte rows of one direction of one of them
// (the child elements of its ByteIN or ByteOUT, the j-th for byte j).
std::vector<util::XmlNode> devicenet_offset_nodes(const util::XmlDocument& document);
std::vector<util::XmlNode> devicenet_byte_rows(util::XmlNode node, ByteDirection direction);

// An offset as the file and the combo list hold it, and back: "None" or decimal; a text that is
// not a number that is not negative reads as "None".
std::string offset_text(std::int32_t offset);
std::int32_t parse_offset(std::string_view text);

// Check_Data: every exchange-area offset receives at most one DeviceNet output byte. The first
// byte whose offset is taken gives message 582 naming the first owner and this byte.
std::optional<Message> Check_Data(const DeviceNetOffsets& offsets, const app::LangTable& texts);

// DNETM_DefOff.xml as written: one Nodo_DNET per slave with a row per byte of each direction.
std::string devicenet_offsets_to_xml(const DeviceNetOffsets& offsets);
// Writes the file, replacing it whole. Empty on success, else the system's reason.
std::string save_devicenet_offsets(const DeviceNetOffsets& offsets, const std::filesystem::path& file);

// ---- Network editor and offsets ----
// A Nodo_DNET pairs with the slave row at its position, so when Delete Row and Insert Row move the
// slaves in the network editor, OK moves the offset file's Nodo_DNET elements the same way and
// writes both files together: a slave keeps its offsets, an inserted slave starts with every byte
// "None", a deleted slave's offsets go.

// What OK of the network editor writes.
struct DeviceNetNetSave {
  std::string net_xml;
  // The offset file with its Nodo_DNET elements moved with their slaves, when one changes place.
  // A moved element is copied as stored; an inserted slave gets one "None" row per byte.
  std::optional<std::string> offsets_xml;
  // The slaves moved but the offset file cannot be read: it is left as it is, and this asks
  // whether the network is to be saved alone.
  std::optional<Message> offsets_unreadable;
};
// `operations`: the network grid's Delete Row and Insert Row since it was loaded, in order.
DeviceNetNetSave plan_devicenet_net_save(const TableModel& net, std::span<const util::RowOperation> operations,
                                         const std::filesystem::path& offsets_file);
// Writes the offset file (when it moves) and the network file: both or neither. Empty on success,
// else the message for the user.
std::string write_devicenet_net_save(const DeviceNetNetSave& save, const std::filesystem::path& net_file,
                                     const std::filesystem::path& offsets_file);

// DNETM_DefOff.xml in the project check: its slaves from every row of the project's
// DNETM_Net.xml, then Check_Data.
std::optional<Message> check_devicenet_offsets_file(const ProjectFileRow& row, const app::FileCheckContext& context);

}  // namespace gs::tables
