/*
 * Defines the general block's fields in serialized order, checks at compile time that they tile
 * the 2048 bytes exactly, and offers lookup, reset, layout completion and checksum helpers over
 * that table. Both resets zero the whole block first, so any byte that no default or explicit
 * write touches ends up 0. A builder fills a Block through these fields and calls seal_block last,
 * because Block_Checksum sums every byte before the checksum and a later write would leave the
 * stored sum stale.
 */
#include "core/image/general_block.h"

#include <algorithm>
#include <stdexcept>

#include "core/image/bank_buffer.h"

namespace gs::image {

namespace {

// Order matters: layout_is_contiguous requires each entry to start where the one before it ends,
// counting repeated elements. Words_132, 7 words of 4 bytes from 132, ends at 160, where Words_160
// begins. A new field must therefore replace the part of the run it takes.
constexpr std::array kLayout = {
    gb::Fieldbus_Bitrate,
    gb::Word_4,
    gb::Word_8,
    gb::Serial_Baud,
    gb::Serial_Data_Bits,
    gb::Serial_Parity,
    gb::Serial_Stop_Bits,
    gb::Modbus_Slave_Address,
    gb::Node_Address,
    gb::Modbus_Timeout,
    gb::Modbus_Poll_Delay,
    gb::IP_Address,
    gb::Subnet_Mask,
    gb::Default_Gateway,
    gb::Service_Port_1,
    gb::Service_Port_2,
    gb::Service_Port_3,
    gb::Word_58,
    gb::Serial_Baud_Copy,
    gb::Serial_Data_Bits_Copy,
    gb::Serial_Parity_Copy,
    gb::Serial_Stop_Bits_Copy,
    gb::Word_72,
    gb::Word_76,
    gb::Station_Name,
    gb::Mode_96,
    gb::Mode_97,
    gb::Mode_98,
    gb::Mode_99,
    gb::Bytes_100,
    gb::Ethernet_Port,
    gb::Word_106,
    gb::Word_108,
    gb::Frame_Count,
    gb::Input_Size,
    gb::Output_Size,
    gb::Word_124,
    gb::Bytes_128,
    gb::Words_132,
    gb::Words_160,
    gb::Words_172,
    gb::Table_Addresses,
    gb::Bytes_256,
    gb::Words_260,
    gb::IP_Address_2,
    gb::Subnet_Mask_2,
    gb::Default_Gateway_2,
    gb::Word_316,
    gb::Word_318,
    gb::Words_320,
    gb::SNMP_Read_Count,
    gb::SNMP_Write_Count,
    gb::SNMP_Read_Address,
    gb::SNMP_Write_Address,
    gb::SNMP_Flags,
    gb::Word_436,
    gb::Text_440,
    gb::Text_456,
    gb::Text_472,
    gb::Text_488,
    gb::Text_508,
    gb::Text_524,
    gb::Text_540,
    gb::Words_556,
    gb::Bytes_612,
    gb::Word_616,
    gb::Word_618,
    gb::Words_620,
    gb::Word_668,
    gb::Word_670,
    gb::Reserved_672,
    gb::Bytes_1912,
    gb::Word_2040,
    gb::Checksum,
};

// The layout is checked where it is written: each field starts where the previous one ends.
constexpr bool layout_is_contiguous() {
  std::size_t at = 0;
  for (const auto& f : kLayout) {
    if (f.offset != at) return false;
    at = f.end();
  }
  // The last field must also end at exactly 2048, so a layout that stops short fails as surely as
  // one with a gap.
  return at == General_Block_Size;
}
// A misplaced field stops the build here instead of silently shifting every later offset in the
// banks.
static_assert(layout_is_contiguous(), "the general block fields must cover 2048 bytes without gap or overlap");

}  // namespace

std::span<const FieldDef> general_block_layout() { return kLayout; }

// Linear search on exact start offsets only; an offset inside a field, such as 136 within
// Words_132, gives nullptr rather than the enclosing field.
const FieldDef* general_block_field_at(std::size_t offset) {
  for (const auto& f : kLayout)
    if (f.offset == offset) return &f;
  return nullptr;
}

void reset_general_block(Block& block) {
  block.fill(0);
  for (const auto& f : kLayout) put_default(block, f);
}

// Ignores the table defaults. Fieldbus_Bitrate gets 250000 where the table says 125000, while
// Serial_Data_Bits, the serial copies and every field not written here stay 0.
void reset_second_general_block(Block& block) {
  block.fill(0);
  put_number(block, gb::Fieldbus_Bitrate, 250000);
  put_number(block, gb::Word_4, 250000);
  put_number(block, gb::Serial_Baud, 9600);
  put_ip(block, gb::IP_Address, {192, 168, 2, 205});
  put_ip(block, gb::Subnet_Mask, {255, 255, 255, 0});
  put_ip(block, gb::Default_Gateway, {255, 255, 255, 255});
  put_number(block, gb::Service_Port_1, 10000);
  put_number(block, gb::Service_Port_2, 10001);
  put_number(block, gb::Service_Port_3, 10001);
  // An ad-hoc run of eight 1-byte elements with default 8, written by put_default. It covers
  // Word_436 and the first four bytes of Text_440.
  constexpr FieldDef eights{436, 1, FieldKind::Number, "", 8, 8};
  put_default(block, eights);
}

// Takes the vector by value and sorts that copy, so callers may pass fields in any order. Example:
// {8, width 4} and {0, width 2} give {0,2}, bytes {2,6}, {8,4}, bytes {12,2032}, Checksum.
std::vector<FieldDef> complete_block_layout(std::vector<FieldDef> fields) {
  std::sort(fields.begin(), fields.end(), [](const FieldDef& a, const FieldDef& b) { return a.offset < b.offset; });
  std::vector<FieldDef> layout;
  std::size_t at = 0;
  auto fill_to = [&](std::size_t end) {
    // end < at means a field starts inside the one before it, including two fields at the same
    // offset.
    if (end < at) throw std::logic_error("block fields overlap");
    if (end > at)
      layout.push_back({static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(end - at), FieldKind::Bytes, ""});
    at = end;
  };
  for (const auto& f : fields) {
    fill_to(f.offset);
    layout.push_back(f);
    at = f.end();
  }
  // A field that runs past 2044 also throws here, since at is then beyond the checksum offset.
  fill_to(Block_Checksum_Offset);
  layout.push_back(gb::Checksum);
  return layout;
}

// Any span of 2044 bytes or more is accepted; bytes from 2044 on are ignored, so the stored
// checksum never feeds into itself.
std::uint32_t Block_Checksum(std::span<const std::uint8_t> block) {
  if (block.size() < Block_Checksum_Offset)
    throw ImageOverflow("a block needs " + std::to_string(Block_Checksum_Offset) + " bytes for its checksum, not " +
                        std::to_string(block.size()));
  std::uint32_t sum = 0;
  // Cannot wrap: at most 2044 × 255 = 521220.
  for (std::size_t i = 0; i < Block_Checksum_Offset; ++i) sum += block[i];
  return sum;
}

// Any write to bytes 0 to 2043 after this call leaves the stored sum wrong.
void seal_block(Block& block) { put_number(block, gb::Checksum, Block_Checksum(block)); }

}  // namespace gs::image
