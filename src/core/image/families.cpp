/*
 * Maps each product family to its builder and bank-listing callbacks through one static table, and
 * resolves a DeviceType to its family and bank files through the catalogue lookup
 * app::find_product. family_of returns nullptr and bank_files returns an empty span when no
 * product matches, while family throws when an id has no row. Rows may leave callbacks null: M-Bus
 * has no field_name, and DMX and Ethernet / PROFINET set neither field_name nor secret_field.
 */
#include "core/image/families.h"

#include <stdexcept>

#include "core/image/builder_kit.h"
#include "core/image/can_family.h"
#include "core/image/canopen_family.h"
#include "core/image/devicenet_family.h"
#include "core/image/dmx_ethernet_family.h"
#include "core/image/j1939_nmea_family.h"
#include "core/image/mbus_family.h"
#include "core/image/modbus_master_family.h"
#include "core/image/modbus_slave_family.h"
#include "core/image/modbus_tcp_master_family.h"
#include "core/image/profibus_family.h"
#include "core/image/profinet_slave_family.h"

namespace gs::image {

namespace {

using F = app::FamilyId;

// A function-local static is built once, on the first call, so the span from families() and the
// references from family() stay valid for the rest of the program.
const std::vector<Family>& family_table() {
  // A row with fewer than six initialisers leaves its remaining pointers at their nullptr
  // defaults. The DeviceNet master and slave rows share devicenet_bank_sections, which gets the
  // device_type to tell them apart.
  static const std::vector<Family> table = {
      {F::Can, "CAN frames", build_can_family, can_bank_sections, can_field_name, snmp_pass_phrase_field},
      {F::DeviceNetMaster, "DeviceNet master", build_devicenet_master_family, devicenet_bank_sections,
       devicenet_field_name},
      {F::DeviceNetSlave, "DeviceNet slave", build_devicenet_slave_family, devicenet_bank_sections,
       devicenet_field_name},
      {F::ProfibusSlave, "PROFIBUS slave", build_profibus_slave_family, profibus_bank_sections},
      {F::ModbusMaster, "Modbus master", build_modbus_master_family, modbus_master_bank_sections,
       modbus_master_field_name, snmp_pass_phrase_field},
      {F::ModbusSlave, "Modbus slave", build_modbus_slave_family, modbus_slave_bank_sections, modbus_slave_field_name,
       snmp_pass_phrase_field},
      {F::J1939, "J1939", build_j1939_family, pgn_bank_sections, pgn_field_name, snmp_pass_phrase_field},
      {F::Nmea2000, "NMEA 2000", build_nmea2000_family, pgn_bank_sections, pgn_field_name, snmp_pass_phrase_field},
      {F::Canopen, "CANopen", build_canopen_family, canopen_bank_sections, canopen_field_name},
      {F::Serial, "serial", build_serial_family, profinet_slave_bank_sections, profinet_slave_field_name},
      {F::MBus, "M-Bus", build_mbus_family, mbus_bank_sections, nullptr, mbus_secret_field},
      {F::ModbusTcpMaster, "Modbus TCP master", build_modbus_tcp_master_family, modbus_tcp_master_bank_sections,
       modbus_tcp_master_field_name, snmp_pass_phrase_field},
      {F::ModbusTcpSlave, "Modbus TCP slave", build_modbus_tcp_slave_family, modbus_slave_bank_sections,
       modbus_slave_field_name, snmp_pass_phrase_field},
      {F::EtherNetIp, "EtherNet/IP", build_ethernet_ip_family, profinet_slave_bank_sections, profinet_slave_field_name},
      {F::ProfinetSlaveSnmp, "PROFINET slave / SNMP", build_profinet_slave_snmp_family, profinet_slave_bank_sections,
       profinet_slave_field_name, snmp_pass_phrase_field},
      {F::Dmx, "DMX", build_dmx_family, dmx_ethernet_bank_sections},
      {F::ProfibusSlaveSnmp, "PROFIBUS slave / SNMP", build_profibus_slave_snmp_family, profibus_bank_sections,
       profibus_field_name},
      {F::EthernetProfinet, "Ethernet / PROFINET", build_ethernet_profinet_family, dmx_ethernet_bank_sections},
  };
  return table;
}

}  // namespace

std::span<const Family> families() { return family_table(); }

const Family& family(app::FamilyId id) {
  // The search runs in table order and the first row with the id wins, so a second row with the
  // same id would never be reached.
  for (const auto& f : family_table())
    if (f.id == id) return f;
  throw std::logic_error("a product family without a row in the dispatch table");
}

const Family* family_of(int device_type) {
  const auto* product = app::find_product(device_type);
  // nullptr comes only from an unknown DeviceType; a product whose family lacks a row makes
  // family() throw instead.
  return product ? &family(product->caps.family) : nullptr;
}

std::span<const BankFile> bank_files(int device_type) {
  const auto* product = app::find_product(device_type);
  if (!product) return {};
  return product->caps.bank_files;
}

}  // namespace gs::image
