#pragma once
// The parameter image: the records and tables a build fills from the project files, and the bank
// buffers they are serialized into. Sized once for the largest table of each family; a build
// resets it and allocates nothing that depends on the project's size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/app/catalog.h"
#include "core/image/bank_buffer.h"
#include "core/image/general_block.h"

namespace gs::image {

// A fixed-capacity table of byte records laid out as in the bank. Records past `count` are kept
// in their reset state; a table never takes more than `Capacity` records.
template <std::size_t RecordSize, std::size_t Capacity>
class FixedTable {
 public:
  using Record = std::array<std::uint8_t, RecordSize>;
  static constexpr std::size_t record_size = RecordSize;
  static constexpr std::size_t capacity = Capacity;

  std::size_t count() const { return count_; }
  bool full() const { return count_ == Capacity; }

  // Every record to `empty`, count 0.
  void reset(const Record& empty) {
    records_.fill(empty);
    count_ = 0;
  }
  // The next record, now counted; throws ImageOverflow when the table is full (callers check
  // `full()` first and report what they leave out).
  std::span<std::uint8_t> append() {
    if (full()) throw ImageOverflow("a table of " + std::to_string(Capacity) + " records is full");
    return records_[count_++];
  }
  std::span<std::uint8_t> record(std::size_t i) { return records_.at(i); }
  std::span<const std::uint8_t> record(std::size_t i) const { return records_.at(i); }
  // The bytes of the first `n` records (n <= Capacity), as the bank holds them.
  std::span<const std::uint8_t> bytes(std::size_t n) const {
    if (n > Capacity) throw ImageOverflow("only " + std::to_string(Capacity) + " records exist");
    return {records_.front().data(), n * RecordSize};
  }

 private:
  static_assert(sizeof(std::array<Record, Capacity>) == RecordSize * Capacity, "records must be packed");
  std::array<Record, Capacity> records_{};
  std::size_t count_ = 0;
};

constexpr std::size_t Frame_Record_Size = 32;
constexpr std::size_t Frame_Table_Capacity = 1024;
constexpr std::size_t SNMP_Record_Size = 48;
constexpr std::size_t SNMP_Table_Capacity = 256;

constexpr std::size_t PGN_Record_Size = 32;
constexpr std::size_t PGN_Table_Capacity = 512;
constexpr std::size_t Modbus_Record_Size = 32;
constexpr std::size_t Modbus_Table_Capacity = 1024;
// The Modbus TCP master's gateway reads a fixed table of 960 records (480 reads, 480 writes).
constexpr std::size_t Modbus_Tcp_Table_Records = 960;

using FrameTable = FixedTable<Frame_Record_Size, Frame_Table_Capacity>;
using ModbusTable = FixedTable<Modbus_Record_Size, Modbus_Table_Capacity>;
using SnmpTable = FixedTable<SNMP_Record_Size, SNMP_Table_Capacity>;
using PgnTable = FixedTable<PGN_Record_Size, PGN_Table_Capacity>;

// The bank buffers a product's bank file is written from (named in the catalogue's rows).
using BufferId = app::BufferId;

struct ParameterImage {
  ParameterImage();

  Block general{};         // General_Block, byte for byte
  Block second_general{};  // Second_General_Block (bank3.bin of DeviceType 0)
  FrameTable Frame_Table;
  ModbusTable Modbus_Access_Table;  // the Modbus master's polls, read rows then write rows
  SnmpTable SNMP_Read_Table;
  SnmpTable SNMP_Write_Table;
  PgnTable PGN_Receive_Table;  // J1939 and NMEA 2000 parameter groups
  PgnTable PGN_Send_Table;

  BankBuffer Bank_Buffer_A;  // general block and the sections around it (largest: 59392 bytes)
  BankBuffer Bank_Buffer_B;
  BankBuffer Bank_Buffer_C;
  BankBuffer Bank_Buffer_D;
  BankBuffer Type3_Block;  // the single 2048-byte bank of DeviceType 3
  std::array<BankBuffer, 4> MBus_Buffers;

  BankBuffer& buffer(BufferId id);
  const BankBuffer& buffer(BufferId id) const;
  // Build order step 1 for the buffers: every running length to 0.
  void reset_buffers();
};

}  // namespace gs::image
