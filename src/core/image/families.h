#pragma once
// The compiler's dispatch table: one row per product family with its builder and what the bank
// listing needs. Which family a product belongs to, and which bank files it writes from which
// buffer, are the product's row in the catalogue (core/app/catalog.h). A family without a builder
// in this version has its row all the same and reports that it is not built yet.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/app/catalog.h"
#include "core/image/layout.h"
#include "core/image/param_image.h"

namespace gs::image {

class BuildContext;

// The parts of a bank file, for listing what a bank holds.
enum class SectionKind {
  GeneralBlock,
  SecondGeneralBlock,
  FrameTable,
  SnmpReadTable,
  SnmpWriteTable,
  PgnReceiveTable,
  PgnSendTable,
  ModbusAccessTable,
  ModbusTcpAccessTable,    // the Modbus TCP master's polls: a fixed table, the unused records zero
  MBusNetworkImage,        // the M-Bus network image; its offsets count from the start of the file
  MBusSnmpTable,           // the SNMP objects of an M-Bus network, 48 bytes each
  CanopenObjectTables,     // the six CANopen object tables, 32 bytes per record, always in full
  CanopenNodeTable,        // the CANopen node-guarding entries, 4 bytes each, always in full
  DeviceNetSlaveTable,     // the DeviceNet master's slave records, 16 bytes each, always in full
  DeviceNetInputOffsets,   // its input offset entries, 4 bytes each, the unused ones 0xFFFF, 0xFFFF
  DeviceNetOutputOffsets,  // its output offset entries, likewise
  ProductBlock,            // a 2048-byte block of the product's own layout (PROFIBUS, DMX, Ethernet), sealed
                           // with the Block_Checksum like the general block
  DmxLevels,               // the 512 default levels of the DMX channels, one byte each
};

struct BankSection {
  SectionKind kind;
  std::size_t offset;
  std::size_t size;  // bytes; 0: to the end of the file (tables whose size follows the project)
  // The fields of a ProductBlock in order, covering its 2048 bytes (complete_block_layout).
  std::span<const FieldDef> layout = {};
};

struct Family {
  app::FamilyId id;
  std::string_view name;
  void (*build)(BuildContext&) = nullptr;  // nullptr: not built yet
  // The sections of one of the family's bank files (empty for a name the product does not write).
  std::vector<BankSection> (*sections)(int device_type, std::string_view file_name) = nullptr;
  // The family's own name for a general-block field (empty: the shared name).
  std::string_view (*field_name)(int device_type, std::size_t offset) = nullptr;
  // Whether a general-block field holds a secret (an SNMPv3 pass phrase), which a listing hides.
  bool (*secret_field)(int device_type, std::size_t offset) = nullptr;
};

std::span<const Family> families();
// The row of a family (every FamilyId has one).
const Family& family(app::FamilyId id);
// The family of a product; nullptr for a DeviceType that names no product.
const Family* family_of(int device_type);

using BankFile = app::BankFile;

// The bank files of a product in writing order (its catalogue row); empty for a DeviceType that
// names no product.
std::span<const BankFile> bank_files(int device_type);

}  // namespace gs::image
