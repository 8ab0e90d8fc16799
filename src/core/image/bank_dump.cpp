/*
 * Turns the raw bytes of one bank file into a readable text listing. dump_bank looks up the
 * product's family from the DeviceType and asks it for the sections of the named file. It cuts
 * each section to its capacity and to the bytes the file really has, then hands it to the lister
 * for that section kind. The general block is read before the SNMP tables, and its read and write
 * counts decide how many SNMP records count as used, so the family must list the general block
 * first. All listers write into one string stream, which is returned in the DumpOutcome, or an
 * error message when the file has no layout.
 */
#include "core/image/bank_dump.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

#include "core/image/can_family.h"
#include "core/image/canopen_family.h"
#include "core/image/devicenet_family.h"
#include "core/image/dmx_ethernet_family.h"
#include "core/image/families.h"
#include "core/image/general_block.h"
#include "core/image/j1939_nmea_family.h"
#include "core/image/mbus_family.h"
#include "core/image/modbus_records.h"
#include "core/image/snmp_tables.h"

namespace gs::image {

namespace {

// Prints at least eight hex digits and grows for wider values: 70000 gives "0x00011170". The
// 24-byte buffer holds "0x", sixteen digits and the terminator.
std::string hex32(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(v));
  return buf;
}

// Two upper-case digits per byte with single spaces between, and no trailing space: {0x0A, 0xFF}
// gives "0A FF". An empty span gives an empty string.
std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    if (i) out += ' ';
    out += buf;
  }
  return out;
}

// An empty span counts as all zero, so an absent record is treated like an unused one.
bool all_zero(std::span<const std::uint8_t> bytes) {
  for (auto b : bytes)
    if (b) return false;
  return true;
}

// Only the low byte is printed: 0x1A5 gives "0xA5".
std::string hex_byte(std::uint64_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned>(v & 0xFF));
  return buf;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A text field as text when it is one (printable characters, then zeros), else its bytes.
std::string text_value(std::span<const std::uint8_t> block, const FieldDef& f) {
  // A field is text when every byte before the first zero is 0x20 or above and not 0x7F, and every
  // byte after it is zero. "AB\0\0" is quoted as "AB", while "A\0B" falls back to its hex bytes
  // because a non-zero byte follows a zero.
  const auto bytes = block.subspan(f.offset, f.size());
  bool text = true, ended = false;
  for (auto b : bytes) {
    if (b == 0)
      ended = true;
    else if (ended || b < 0x20 || b == 0x7F)
      text = false;
  }
  return text ? quoted(get_text(block, f)) : "bytes " + hex_bytes(bytes);
}

// A four-byte value of 65536 or more also gets its hex form, so 70000 becomes "70000
// (0x00011170)". Smaller values and narrower fields stay decimal only.
std::string number_text(std::uint64_t v, std::size_t width) {
  std::string s = std::to_string(v);
  if (width == 4 && v >= 0x10000) s += " (" + hex32(v) + ")";
  return s;
}

// Formats one field by its kind. Arrays are shown element by element through FieldDef::element,
// and number widths come from the field definition.
std::string field_value(std::span<const std::uint8_t> block, const FieldDef& f) {
  switch (f.kind) {
    case FieldKind::Ip: {
      const auto ip = get_ip(block, f);
      return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
             std::to_string(ip[3]);
    }
    case FieldKind::Text: return text_value(block, f);
    case FieldKind::Bytes:
    case FieldKind::Reserved: {
      const auto bytes = block.subspan(f.offset, f.size());
      // Fields longer than eight bytes are summarised: "all zero", or the count of non-zero bytes
      // followed by all the bytes. Shorter ones are printed in full.
      if (f.size() > 8) {
        if (all_zero(bytes)) return "all zero";
        std::size_t nz = 0;
        for (auto b : bytes) nz += b != 0;
        return std::to_string(nz) + " bytes not zero: " + hex_bytes(bytes);
      }
      return hex_bytes(bytes);
    }
    case FieldKind::Number: {
      // A single number whose name contains "flags" is shown in hex with at least three digits,
      // keeping the low 32 bits: 5 prints as "0x005".
      if (f.count == 1 && f.name.find("flags") != std::string_view::npos) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%03llX", static_cast<unsigned long long>(get_number(block, f) & 0xFFFFFFFF));
        return buf;
      }
      if (f.count == 1) return number_text(get_number(block, f), f.width);
      std::string s;
      // Array elements are separated by single spaces, and each one may gain its own hex suffix
      // through number_text.
      for (std::uint16_t i = 0; i < f.count; ++i) {
        if (i) s += ' ';
        s += number_text(get_number(block, f.element(i)), f.width);
      }
      return s;
    }
  }
  // Reached only for a kind value outside the enumerators; it prints an empty value.
  return {};
}

// The family's name for this DeviceType and offset wins. Then the layout's own name, then a name
// built from the shape: "4 x 16-bit" for an array of four two-byte numbers, "12 bytes" for a byte
// field, "32-bit" for a four-byte number.
std::string field_name(const Family& family, int device_type, const FieldDef& f) {
  if (family.field_name) {
    const auto name = family.field_name(device_type, f.offset);
    if (!name.empty()) return std::string(name);
  }
  if (!f.name.empty()) return std::string(f.name);
  if (f.count > 1) return std::to_string(f.count) + " x " + std::to_string(f.width * 8) + "-bit";
  if (f.kind == FieldKind::Bytes) return std::to_string(f.size()) + " bytes";
  return std::to_string(f.width * 8) + "-bit";
}

// A field of a product's own block: its own name (the family's names are for the general block).
std::string block_field_name(const FieldDef& f) {
  // Unlike field_name, no family lookup is made and arrays get no "N x" form.
  if (!f.name.empty()) return std::string(f.name);
  if (f.kind == FieldKind::Bytes) return std::to_string(f.size()) + " bytes";
  return std::to_string(f.width * 8) + "-bit";
}

// A secret field as a listing shows it by default: its length only.
std::string hidden_value(std::span<const std::uint8_t> block, const FieldDef& f) {
  const auto bytes = block.subspan(f.offset, f.size());
  // Trailing zeros are not counted, so "secret" padded with zeros shows as "hidden, 6 bytes", and
  // a field of zeros only as "empty".
  std::size_t length = bytes.size();
  while (length > 0 && bytes[length - 1] == 0) --length;
  return length == 0 ? std::string("empty") : "hidden, " + std::to_string(length) + " bytes";
}

void list_block(std::ostream& out, const Family& family, int device_type, std::span<const std::uint8_t> block,
                const char* title, std::size_t at, bool show_secrets, std::span<const FieldDef> layout) {
  // The header names the block's title and its file offset.
  out << title << " at " << at << " (" << General_Block_Size << " bytes)\n";
  char line[64];
  // An empty layout means the general block's standard layout. Family field names and secret
  // hiding apply only in that case.
  for (const auto& f : layout.empty() ? general_block_layout() : layout) {
    // Fields before the end of the file are listed; the first field that crosses the end stops the
    // listing with one line saying where the file ends.
    if (f.end() > block.size()) {
      out << "  the file ends at " << at + block.size() << ": the block is incomplete\n";
      return;
    }
    // The offset is right-aligned in five columns; the 64-byte buffer is far more than this needs.
    std::snprintf(line, sizeof line, "  %5u  ", static_cast<unsigned>(f.offset));
    // The checksum field is compared with the checksum recomputed over this block's bytes, and
    // "ok" or the expected value is printed.
    if (f.offset == Block_Checksum_Offset) {
      const auto stored = get_number(block, f);
      const auto expected = Block_Checksum(block);
      std::string name = "Block_Checksum";
      name.resize(44, ' ');
      out << line << name << "  " << hex32(stored)
          << (stored == expected ? std::string(" ok") : " wrong, expected " + hex32(expected)) << "\n";
      continue;
    }
    std::string name = layout.empty() ? field_name(family, device_type, f) : block_field_name(f);
    // Names are padded to 44 characters so the values line up; longer names are kept whole and
    // push their value right.
    if (name.size() < 44) name.resize(44, ' ');
    // A field is hidden only when secrets are not requested, the block uses the general layout,
    // and the family's secret_field callback exists and marks this offset.
    const bool hidden = !show_secrets && layout.empty() && family.secret_field &&
                        family.secret_field(device_type, f.offset);
    out << line << name << "  " << (hidden ? hidden_value(block, f) : field_value(block, f)) << "\n";
  }
}

// Lists the known flag bits by name, joined with commas. Any bit above the low four adds "other
// bits", and no bit at all gives "none".
std::string snmp_flags_text(std::uint64_t flags) {
  std::string s;
  auto add = [&s](const char* n) { s += s.empty() ? n : std::string(", ") + n; };
  if (flags & snmp_rec::On_Change) add("on change");
  if (flags & snmp_rec::On_Command) add("on command");
  if (flags & snmp_rec::On_Timer) add("on timer");
  if (flags & snmp_rec::Type_Int) add("int");
  if (flags & ~0x0Full) add("other bits");
  return s.empty() ? "none" : s;
}

void list_snmp(std::ostream& out, std::span<const std::uint8_t> table, bool read, std::size_t at, std::uint64_t count,
               bool count_known) {
  // Only whole records are listed; a partial record at the end of the section is ignored here.
  const std::size_t records = table.size() / SNMP_Record_Size;
  out << (read ? "SNMP_Read_Table" : "SNMP_Write_Table") << " at " << at << ": ";
  if (count_known)
    out << count << " of " << SNMP_Table_Capacity << " records used\n";
  else
    out << "record count unknown (the general block is incomplete)\n";
  // A table cut short by the end of the file is reported before its records.
  if (records < SNMP_Table_Capacity) out << "  the file ends after record " << records << ": the table is incomplete\n";
  // With a known count, only the first count records are listed, capped at the records present.
  // For example, a count of 5 with 3 records present lists 3. Without a count, every record
  // present is a candidate.
  const std::size_t used = count_known ? std::min<std::uint64_t>(count, records) : records;
  std::size_t not_empty_after = 0;
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * SNMP_Record_Size, SNMP_Record_Size);
    // Records past the used count are not listed, but any that are not zero are counted and
    // reported after the table.
    if (i >= used) {
      not_empty_after += !all_zero(rec);
      continue;
    }
    // With no count to go by, all-zero records are taken as empty and skipped.
    if (!count_known && all_zero(rec)) continue;
    const auto flags = get_number(rec, snmp_rec::Flags);
    out << "  #" << i + 1 << "  position " << get_number(rec, snmp_rec::Position) << "  bit "
        << get_number(rec, snmp_rec::Bit) << "  bits " << get_number(rec, snmp_rec::NumBits) << "  conversion "
        << get_number(rec, snmp_rec::Conversion) << "  flags " << hex_byte(flags) << " (" << snmp_flags_text(flags)
        << ")";
    // Read records carry a time and an IP address; write records do not.
    if (read) out << "  time " << get_number(rec, snmp_rec::Time);
    out << "  community " << text_value(rec, snmp_rec::Community_Name) << "  description "
        << text_value(rec, snmp_rec::Description);
    if (read) {
      const auto ip = get_number(rec, snmp_rec::IP_Address);
      // The address is stored as one number with its first octet in the top byte: 0xC0A80001
      // prints as 192.168.0.1.
      out << "  ip " << (ip >> 24) << "." << ((ip >> 16) & 0xFF) << "." << ((ip >> 8) & 0xFF) << "." << (ip & 0xFF);
    }
    out << "\n";
  }
  if (not_empty_after) out << "  " << not_empty_after << " records after the used ones are not zero\n";
}

void list_frames(std::ostream& out, std::span<const std::uint8_t> table, std::size_t at) {
  // Records are counted from the section's length alone; a frame table has no separate count.
  const std::size_t records = table.size() / Frame_Record_Size;
  out << "Frame_Table at " << at << ": " << records << " records\n";
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * Frame_Record_Size, Frame_Record_Size);
    const auto id = get_number(rec, frame_rec::Cob_Id);
    // Only a direction of 1 means send; any other value is listed as receive.
    const bool send = get_number(rec, frame_rec::Direction) == 1;
    out << "  #" << i + 1 << "  " << (send ? "send   " : "receive") << "  Cob-ID "
        << (id & frame_rec::Extended_Id_Bit ? "29-bit " : "11-bit ")
        << hex32(id & ~std::uint64_t{frame_rec::Extended_Id_Bit}) << "  dimension "
        << get_number(rec, frame_rec::Dimension);
    if (send)
      out << "  timer " << get_number(rec, frame_rec::Timer_Send);
    else
      out << "  time-out " << get_number(rec, frame_rec::TimeOut);
    out << "  positions";
    for (std::uint16_t k = 0; k < 8; ++k) {
      // Positions equal to No_Position print as "-", so unused slots are visible among the eight.
      const auto p = get_number(rec, frame_rec::Positions.element(k));
      out << ' ' << (p == frame_rec::No_Position ? std::string("-") : std::to_string(p));
    }
    // Bytes 12 and 15, and the timing field of the other direction, are not used by this record.
    // Any non-zero bit in them is flagged.
    const auto odd = get_number(rec, frame_rec::Byte_12) | get_number(rec, frame_rec::Byte_15) |
                     (send ? get_number(rec, frame_rec::TimeOut) : get_number(rec, frame_rec::Timer_Send));
    if (odd) out << "  (unexpected non-zero bytes)";
    out << "\n";
  }
  // Leftover bytes that do not fill a whole record are counted, not listed.
  if (table.size() % Frame_Record_Size)
    out << "  " << table.size() % Frame_Record_Size << " bytes after the last whole record\n";
}

std::string pgn_flags_text(std::uint64_t flags, bool send) {
  std::string s;
  auto add = [&s](const char* n) { s += s.empty() ? n : std::string(", ") + n; };
  if (flags & pgn_rec::Flag_Transport_Protocol) add("transport protocol");
  if (flags & pgn_rec::Flag_Fast_Packet) add("fast packet");
  if (flags & pgn_rec::Flag_On_Timer) add("on timer");
  if (flags & pgn_rec::Flag_On_Data_Change) add("on data change");
  if (flags & pgn_rec::Flag_On_Request) add("on request");
  // The set of known bits differs by direction: mask 0x77 for send and 0x06 for receive. A bit
  // outside the mask adds "other bits".
  if (flags & ~std::uint64_t{send ? 0x77u : 0x06u}) add("other bits");
  return s.empty() ? "none" : s;
}

// A parameter-group table: the records that differ from an unused one (the counts are in bank1.bin).
void list_pgn(std::ostream& out, std::span<const std::uint8_t> table, bool send, std::size_t at) {
  // The record count comes from the section length; fewer than PGN_Table_Capacity means the file
  // ended inside the table.
  const std::size_t records = table.size() / PGN_Record_Size;
  out << (send ? "PGN_Send_Table" : "PGN_Receive_Table") << " at " << at << ": " << records << " records";
  if (records < PGN_Table_Capacity) out << " (the file ends early: the table is incomplete)";
  out << "\n";
  std::size_t unused = 0;
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * PGN_Record_Size, PGN_Record_Size);
    // An identifier with all 32 bits set marks an unused record. Such records are only counted in
    // the closing line.
    if (get_number(rec, pgn_rec::Identifier) == 0xFFFFFFFF) {
      ++unused;
      continue;
    }
    const auto id = get_number(rec, pgn_rec::Identifier);
    const auto flags = get_number(rec, pgn_rec::Flags);
    // The identifier is split into priority, PGN and source: 0x18FEF100 gives priority 6, PGN
    // 65265 and source 0.
    out << "  #" << i + 1 << "  identifier " << hex32(id) << "  (priority " << ((id >> 26) & 7) << ", PGN "
        << ((id >> 8) & 0x1FFFF) << ", source " << (id & 0xFF) << ")  position " << get_number(rec, pgn_rec::Position)
        << "  start " << get_number(rec, pgn_rec::Start_Byte) << "  bytes " << get_number(rec, pgn_rec::Byte_Count)
        << "  multi-packet " << get_number(rec, pgn_rec::Multi_Packet);
    if (send)
      out << "  period " << get_number(rec, pgn_rec::Send_Period);
    else
      out << "  time-out " << get_number(rec, pgn_rec::TimeOut);
    out << "  flags " << hex_byte(flags) << " (" << pgn_flags_text(flags, send) << ")\n";
  }
  out << "  " << unused << " unused records\n";
}

std::string modbus_flags_text(std::uint64_t flags) {
  std::string s;
  auto add = [&s](const char* n) { s += s.empty() ? n : std::string(", ") + n; };
  if (flags & modbus_rec::On_Change) add("on change");
  if (flags & modbus_rec::Swap) add("swap");
  if (flags & modbus_rec::Swap_Word) add("swap word");
  // Bits other than the three named flags add "other bits".
  if (flags & ~std::uint64_t{modbus_rec::On_Change | modbus_rec::Swap | modbus_rec::Swap_Word}) add("other bits");
  return s.empty() ? "none" : s;
}

// The Modbus access records; the TCP master's fixed table lists its used records only, with the
// server of each.
void list_modbus_access(std::ostream& out, std::span<const std::uint8_t> table, std::size_t at, bool tcp) {
  const std::size_t records = table.size() / Modbus_Record_Size;
  out << (tcp ? "Modbus TCP access table at " : "Modbus access table at ") << at << ": " << records << " records";
  std::size_t empty = 0;
  // For the TCP table, empty records are counted first so the header line can state how many are
  // left out.
  if (tcp)
    for (std::size_t i = 0; i < records; ++i)
      if (all_zero(table.subspan(i * Modbus_Record_Size, Modbus_Record_Size))) ++empty;
  if (empty) out << " (" << empty << " all zero, not listed)";
  out << "\n";
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * Modbus_Record_Size, Modbus_Record_Size);
    // All-zero records are skipped only in the TCP table; every record of the serial table is
    // listed.
    if (tcp && all_zero(rec)) continue;
    const auto flags = get_number(rec, modbus_rec::Flags);
    out << "  #" << i + 1;
    if (tcp) {
      // Server address is packed first octet high, the same as the SNMP records, and is followed
      // by its port.
      const auto ip = get_number(rec, modbus_rec::Server_Address);
      out << "  server " << (ip >> 24) << "." << ((ip >> 16) & 0xFF) << "." << ((ip >> 8) & 0xFF) << "." << (ip & 0xFF)
          << ":" << get_number(rec, modbus_rec::Server_Port);
    }
    out << "  slave " << get_number(rec, modbus_rec::Slave_ID) << "  function " << get_number(rec, modbus_rec::Function)
        << "  address " << get_number(rec, modbus_rec::Address) << "  points " << get_number(rec, modbus_rec::NPoint)
        << "  position " << get_number(rec, modbus_rec::Position) << "  bit " << get_number(rec, modbus_rec::Bit)
        << "  size " << get_number(rec, modbus_rec::Data_Size) << "  poll time "
        << get_number(rec, modbus_rec::PollTime) << "  max errors " << get_number(rec, modbus_rec::MaxError)
        << "  format " << get_number(rec, modbus_rec::Format_SNMP) << "  flags " << hex_byte(flags) << " ("
        << modbus_flags_text(flags) << ")";
    // The reserved span differs by table kind (Reserved_20 for TCP, Reserved_14 otherwise); it and
    // Byte_29 are expected to be zero.
    const auto& reserved = tcp ? modbus_rec::Reserved_20 : modbus_rec::Reserved_14;
    if (!all_zero(rec.subspan(reserved.offset, reserved.size())) || get_number(rec, modbus_rec::Byte_29))
      out << "  (unexpected non-zero bytes)";
    out << "\n";
  }
  if (table.size() % Modbus_Record_Size)
    out << "  " << table.size() % Modbus_Record_Size << " bytes after the last whole record\n";
}

// The six CANopen object tables: a record whose eight positions are all unused is not listed.
void list_canopen_objects(std::ostream& out, std::span<const std::uint8_t> tables, std::size_t at) {
  // The names follow the order of kCanopenTableRecords; the tables lie back to back in that order.
  static constexpr const char* kNames[] = {"SDO server read",  "SDO server write", "SDO client read",
                                           "SDO client write", "receive PDO",      "transmit PDO"};
  std::size_t first = 0;
  for (std::size_t t = 0; t < kCanopenTableRecords.size(); ++t) {
    const std::size_t records = kCanopenTableRecords[t];
    // Each table starts after the records of all tables before it; the running total of record
    // counts times Record_Size gives its offset within the section.
    const std::size_t begin = first * object_rec::Record_Size;
    first += records;
    // If a table does not fit in the bytes present, a line saying where the file ends is printed
    // and the later tables are not tried.
    if (tables.size() < begin + records * object_rec::Record_Size) {
      out << kNames[t] << " table: the file ends at " << at + tables.size() << ", before its end\n";
      return;
    }
    const auto table = tables.subspan(begin, records * object_rec::Record_Size);
    // A record is unused only when every one of its positions is 0xFFFF; a single other value
    // makes it listed.
    auto unused = [&](std::span<const std::uint8_t> rec) {
      for (std::uint16_t k = 0; k < object_rec::Positions.count; ++k)
        if (get_number(rec, object_rec::Positions.element(k)) != 0xFFFF) return false;
      return true;
    };
    // Used records are counted in a first pass so the header carries the count before the records.
    std::size_t used = 0;
    for (std::size_t i = 0; i < records; ++i)
      if (!unused(table.subspan(i * object_rec::Record_Size, object_rec::Record_Size))) ++used;
    out << kNames[t] << " table at " << at + begin << ": " << records << " records, " << used << " in use\n";
    for (std::size_t i = 0; i < records; ++i) {
      const auto rec = table.subspan(i * object_rec::Record_Size, object_rec::Record_Size);
      if (unused(rec)) continue;
      out << "  #" << i + 1 << "  COB-ID " << get_number(rec, object_rec::Cob_Id) << "  index "
          << get_number(rec, object_rec::Index) << "  sub-index " << get_number(rec, object_rec::Sub_Index) << "  node "
          << get_number(rec, object_rec::Device_Id) << "  time " << get_number(rec, object_rec::Time) << "  size "
          << get_number(rec, object_rec::Size) << "  direction " << get_number(rec, object_rec::Direction)
          << "  positions";
      for (std::uint16_t k = 0; k < object_rec::Positions.count; ++k)
        out << " " << get_number(rec, object_rec::Positions.element(k));
      out << "\n";
    }
  }
}

// The CANopen node-guarding entries; an all-zero entry is not listed.
void list_canopen_nodes(std::ostream& out, std::span<const std::uint8_t> table, std::size_t at) {
  const std::size_t entries = table.size() / node_rec::Record_Size;
  out << "Node-guarding table at " << at << ": " << entries << " entries\n";
  for (std::size_t i = 0; i < entries; ++i) {
    const auto rec = table.subspan(i * node_rec::Record_Size, node_rec::Record_Size);
    // Empty entries are skipped but keep their numbers, so "#3" is always the third entry.
    if (all_zero(rec)) continue;
    out << "  #" << i + 1 << "  node " << get_number(rec, node_rec::Node_Id) << "  guard time "
        << get_number(rec, node_rec::Guard_Time) << "  life time factor " << get_number(rec, node_rec::Life_Time_Factor)
        << "\n";
  }
}

// The DeviceNet slave records; an all-zero record (no slave row) is not listed.
void list_devicenet_slaves(std::ostream& out, std::span<const std::uint8_t> table, std::size_t at) {
  const std::size_t records = table.size() / dnet_slave::Record_Size;
  out << "DeviceNet slave table at " << at << ": " << records << " records\n";
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * dnet_slave::Record_Size, dnet_slave::Record_Size);
    if (all_zero(rec)) continue;
    const auto flags = get_number(rec, dnet_slave::Flags);
    out << "  #" << i + 1 << "  ID " << get_number(rec, dnet_slave::Id) << "  bytes in "
        << get_number(rec, dnet_slave::Nb_In) << "  out " << get_number(rec, dnet_slave::Nb_Out) << "  before in "
        << get_number(rec, dnet_slave::In_Before) << "  out " << get_number(rec, dnet_slave::Out_Before) << "  flags "
        << hex_byte(flags) << ((flags & 1) ? " reset on DeviceNet" : "") << ((flags & 2) ? " reset on PROFINET" : "")
        << "\n";
  }
}

// A DeviceNet offset table: the entries in use (any field other than 0xFFFF).
void list_devicenet_offsets(std::ostream& out, std::span<const std::uint8_t> table, std::size_t at, bool input) {
  const std::size_t entries = table.size() / dnet_offset::Record_Size;
  std::size_t used = 0;
  // Lines are gathered apart because the header's in-use count is known only after the scan.
  std::ostringstream lines;
  for (std::size_t i = 0; i < entries; ++i) {
    const auto rec = table.subspan(i * dnet_offset::Record_Size, dnet_offset::Record_Size);
    const auto slave_byte = get_number(rec, dnet_offset::Slave_Byte);
    const auto offset = get_number(rec, dnet_offset::Offset);
    // An entry is skipped only when both fields hold the unused marker.
    if (slave_byte == dnet_offset::kUnused && offset == dnet_offset::kUnused) continue;
    ++used;
    // The slave field packs slave and byte as slave times 1024 plus byte: 2051 prints as slave 2,
    // byte 3.
    lines << "  #" << i + 1 << "  slave " << slave_byte / 1024 << " byte " << slave_byte % 1024 << "  -> offset "
          << offset << "\n";
  }
  out << (input ? "Input" : "Output") << " offset table at " << at << ": " << entries << " entries, " << used
      << " in use\n"
      << lines.str();
}

// The M-Bus network image: its header, the node records and the parameter section. Offsets in
// the image count from the start of the file.
void list_mbus_network(std::ostream& out, std::span<const std::uint8_t> file, std::size_t at) {
  out << "M-Bus network image at " << at << "\n";
  // The section is read from the whole file, because the header's offsets count from the file's
  // start.
  if (file.size() < at + MBus_Header_Size) {
    out << "  the file ends at " << file.size() << ": the header is incomplete\n";
    return;
  }
  // The header holds two little-endian 32-bit offsets: the node table, then the parameter section.
  const auto node_table = load_le(file, at, 4);
  const auto params = load_le(file, at + 4, 4);
  out << "  node table at " << node_table << ", parameter section at " << params << "\n";
  // The header is trusted only if the node table directly follows it and the parameter section
  // lies between the node table and the end of the file. Otherwise nothing more is read.
  if (node_table != at + MBus_Header_Size || params < node_table || params > file.size()) {
    out << "  the header does not describe this file\n";
    return;
  }
  // The parameter section exists only when all MBus_Param_Section_Size bytes fit in the file; its
  // byte 23 then holds the node count.
  const bool has_params = params + MBus_Param_Section_Size <= file.size();
  std::size_t nodes = has_params ? file[params + 23] : 0;
  // For example, if the first node's variables start three records after the node table, three
  // nodes are listed.
  if (!has_params && params >= node_table + mbus_node::Size) {
    // Without a parameter section the count is not stored: the node records run up to the first
    // node's variable records.
    const auto first_variable = load_le(file, node_table + mbus_node::Add.offset, 4);
    if (first_variable > node_table && first_variable <= params)
      nodes = (first_variable - node_table) / mbus_node::Size;
  }
  for (std::size_t i = 0; i < nodes; ++i) {
    const std::size_t pos = node_table + i * mbus_node::Size;
    // Every node is checked against the start of the parameter section, so a count larger than the
    // table cannot read past it.
    if (pos + mbus_node::Size > params) {
      out << "  node " << i + 1 << " lies beyond the node table\n";
      break;
    }
    const auto rec = file.subspan(pos, mbus_node::Size);
    std::uint32_t id = 0;
    // The four ID bytes are joined most significant first and printed in decimal: bytes 12 34 56
    // 78 give 305419896.
    for (std::size_t k = 0; k < 4; ++k) id = id << 8 | rec[mbus_node::ID_Offset + k];
    out << "  node " << i + 1 << "  " << (get_number(rec, mbus_node::ID_Type) ? "secondary " : "primary ") << id
        << "  variables " << get_number(rec, mbus_node::Var_Count) << " at " << get_number(rec, mbus_node::Add)
        << "  node state " << get_number(rec, mbus_node::Node_State) << " at " << get_number(rec, mbus_node::Add_NS)
        << "  ident. number " << get_number(rec, mbus_node::Ident_Num) << " at " << get_number(rec, mbus_node::Add_IN)
        << "  cut after " << get_number(rec, mbus_node::Cut_After) << " frames\n";
  }
  if (!has_params) {
    out << "  no parameter section (the project had no ParGen.xml)\n";
    return;
  }
  const auto p = file.subspan(params, MBus_Param_Section_Size);
  // Fixed offsets within the parameter section: four IP bytes, then the output area size (two
  // bytes at 15), baud and parity indexes, a four-byte request delay at 19, the node count at 23
  // and the working mode at 24.
  out << "  parameters: IP " << int{p[0]} << "." << int{p[1]} << "." << int{p[2]} << "." << int{p[3]}
      << "  output area " << load_le(p, 15, 2) << " bytes  baud index " << int{p[17]} << "  parity index " << int{p[18]}
      << "  request delay " << load_le(p, 19, 4) << "  nodes " << int{p[23]} << "  working mode " << int{p[24]} << "\n";
}

void list_mbus_snmp(std::ostream& out, std::span<const std::uint8_t> table) {
  const std::size_t records = table.size() / SNMP_Record_Size;
  out << "M-Bus SNMP objects: " << records << " records\n";
  for (std::size_t i = 0; i < records; ++i) {
    const auto rec = table.subspan(i * SNMP_Record_Size, SNMP_Record_Size);
    const auto ip = get_number(rec, snmp_rec::IP_Address);
    // The address is the record's first two bytes read little-endian, not a field of snmp_rec.
    out << "  #" << i + 1 << "  address " << load_le(rec, 0, 2) << "  bits " << get_number(rec, snmp_rec::NumBits)
        << "  flags " << hex_byte(get_number(rec, snmp_rec::Flags)) << "  time " << get_number(rec, snmp_rec::Time)
        << "  community " << text_value(rec, snmp_rec::Community_Name) << "  description "
        << text_value(rec, snmp_rec::Description) << "  ip " << (ip >> 24) << "." << ((ip >> 16) & 0xFF) << "."
        << ((ip >> 8) & 0xFF) << "." << (ip & 0xFF) << "\n";
  }
  if (table.size() % SNMP_Record_Size)
    out << "  " << table.size() % SNMP_Record_Size << " bytes after the last whole record\n";
}

// The DMX channels' default levels: the channels whose level is not 0.
void list_dmx_levels(std::ostream& out, std::span<const std::uint8_t> levels, std::size_t at) {
  // Channels with level 0 are counted out and not listed; channel numbers start at 1.
  std::size_t set = 0;
  for (auto b : levels) set += b != 0;
  out << "DMX default levels at " << at << ": " << levels.size() << " channels, " << set << " not 0\n";
  // Fewer bytes than Dmx_Channel_Count means the file ended inside the level table.
  if (levels.size() < Dmx_Channel_Count) out << "  the file ends after channel " << levels.size() << "\n";
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i]) out << "  channel " << i + 1 << "  level " << int{levels[i]} << "\n";
}

// The most a section can hold: a table whose size follows the project ends at its capacity.
std::size_t section_limit(const BankSection& s) {
  // A size given by the section itself always wins over the kind's capacity.
  if (s.size) return s.size;
  switch (s.kind) {
    case SectionKind::FrameTable: return Frame_Table_Capacity * Frame_Record_Size;
    case SectionKind::PgnReceiveTable:
    case SectionKind::PgnSendTable: return PGN_Table_Capacity * PGN_Record_Size;
    case SectionKind::ModbusAccessTable: return Modbus_Table_Capacity * Modbus_Record_Size;
    case SectionKind::ModbusTcpAccessTable: return Modbus_Tcp_Table_Records * Modbus_Record_Size;
    case SectionKind::SnmpReadTable:
    case SectionKind::SnmpWriteTable: return SNMP_Table_Capacity * SNMP_Record_Size;
    case SectionKind::GeneralBlock:
    case SectionKind::SecondGeneralBlock:
    case SectionKind::ProductBlock: return General_Block_Size;
    case SectionKind::DmxLevels: return Dmx_Channel_Count;
    // No limit, so the network image gets every byte from its offset to the end of the file.
    case SectionKind::MBusNetworkImage: return SIZE_MAX;
    case SectionKind::CanopenObjectTables: return Canopen_Tables_Size;
    case SectionKind::CanopenNodeTable: return Canopen_Node_Table_Size;
    case SectionKind::MBusSnmpTable: return MBus_SNMP_Table_Capacity * SNMP_Record_Size;
    case SectionKind::DeviceNetSlaveTable: return Dnet_Slave_Table_Size;
    case SectionKind::DeviceNetInputOffsets:
    case SectionKind::DeviceNetOutputOffsets: return Dnet_Offset_Table_Size;
  }
  // Reached only for a kind value outside the enumerators; such a section gets no bytes.
  return 0;
}

}  // namespace

DumpOutcome dump_bank(std::span<const std::uint8_t> bytes, std::string_view file_name, int device_type,
                      bool show_secrets) {
  DumpOutcome result;
  const Family* family = family_of(device_type);
  // A family with no section callback has no bank layout yet, which is reported as NotBuiltYet. No
  // family at all gives NotABank.
  if (!family || !family->sections) {
    result.status = family ? DumpOutcome::Status::NotBuiltYet : DumpOutcome::Status::NotABank;
    result.error = Message{-1,
                           family ? "The banks of the " + std::string(family->name) + " family (DeviceType " +
                                        std::to_string(device_type) + ") are not built yet in this version."
                                  : "DeviceType " + std::to_string(device_type) + " has no bank layout.",
                           MessageKind::Error};
    return result;
  }
  // An empty section list means this file name is not one of the family's bank files, so the error
  // names the ones that are.
  const auto sections = family->sections(device_type, file_name);
  if (sections.empty()) {
    std::string names;
    for (const auto& f : bank_files(device_type)) names += (names.empty() ? "" : ", ") + std::string(f.name);
    result.status = DumpOutcome::Status::NotABank;
    result.error = Message{-1,
                           "\"" + std::string(file_name) + "\" is not a bank file of DeviceType " +
                               std::to_string(device_type) + " (its bank files: " + names + ").",
                           MessageKind::Error};
    return result;
  }

  std::ostringstream out;
  out << file_name << ": " << bytes.size() << " bytes, DeviceType " << device_type << " (" << family->name
      << " family)\n";
  // Filled by the general block and read by the SNMP tables that come after it. Until then the
  // counts stay unknown, and the SNMP listers fall back to skipping zero records.
  std::uint64_t snmp_counts[2] = {0, 0};
  bool counts_known = false;
  std::size_t end = 0;
  for (const auto& s : sections) {
    // Sections past the end of the file get no bytes. With a 100-byte file, a section at 120 gets
    // an empty span, while a section at 40 with limit 64 gets 60 bytes.
    const std::size_t avail = s.offset < bytes.size() ? bytes.size() - s.offset : 0;
    const std::size_t size = std::min(section_limit(s), avail);
    const auto part = bytes.subspan(std::min(s.offset, bytes.size()), size);
    // The end of the furthest section read, used to count the bytes beyond all sections; a section
    // past the file still moves it to its own offset.
    end = std::max(end, s.offset + size);
    switch (s.kind) {
      case SectionKind::GeneralBlock:
      case SectionKind::SecondGeneralBlock:
        list_block(out, *family, device_type, part,
                   s.kind == SectionKind::GeneralBlock ? "General block" : "Second general block", s.offset,
                   show_secrets, {});
        // The counts are read only when the block reaches past the write count, so a cut general
        // block leaves them unknown.
        if (part.size() >= gb::SNMP_Write_Count.end()) {
          snmp_counts[0] = get_number(part, gb::SNMP_Read_Count);
          snmp_counts[1] = get_number(part, gb::SNMP_Write_Count);
          counts_known = true;
        }
        break;
      case SectionKind::ProductBlock:
        list_block(out, *family, device_type, part, "Block", s.offset, show_secrets, s.layout);
        break;
      case SectionKind::DmxLevels: list_dmx_levels(out, part, s.offset); break;
      case SectionKind::SnmpReadTable: list_snmp(out, part, true, s.offset, snmp_counts[0], counts_known); break;
      case SectionKind::SnmpWriteTable: list_snmp(out, part, false, s.offset, snmp_counts[1], counts_known); break;
      case SectionKind::FrameTable: list_frames(out, part, s.offset); break;
      case SectionKind::PgnReceiveTable: list_pgn(out, part, false, s.offset); break;
      case SectionKind::PgnSendTable: list_pgn(out, part, true, s.offset); break;
      case SectionKind::ModbusAccessTable: list_modbus_access(out, part, s.offset, false); break;
      case SectionKind::ModbusTcpAccessTable: list_modbus_access(out, part, s.offset, true); break;
      // The M-Bus image gets the whole file, not its part, because its header's offsets are file
      // positions.
      case SectionKind::MBusNetworkImage: list_mbus_network(out, bytes, s.offset); break;
      case SectionKind::MBusSnmpTable: list_mbus_snmp(out, part); break;
      case SectionKind::CanopenObjectTables: list_canopen_objects(out, part, s.offset); break;
      case SectionKind::CanopenNodeTable: list_canopen_nodes(out, part, s.offset); break;
      case SectionKind::DeviceNetSlaveTable: list_devicenet_slaves(out, part, s.offset); break;
      case SectionKind::DeviceNetInputOffsets: list_devicenet_offsets(out, part, s.offset, true); break;
      case SectionKind::DeviceNetOutputOffsets: list_devicenet_offsets(out, part, s.offset, false); break;
    }
  }
  // Only bytes beyond every section are reported, and only as a count.
  if (bytes.size() > end)
    out << bytes.size() - end
        << " bytes after the last section of the bank (beyond what the gateway reads), not listed\n";
  result.text = out.str();
  return result;
}

}  // namespace gs::image
