/*
 * Holds the product catalogue as constant tables and builds it once, on first use. kSteps gives
 * each workflow button its control name and caption. middle_rows and rows_of lay out the button
 * rows per DeviceType, and capability_rows gives each DeviceType its family, processors, updater,
 * port, bank files and flash jobs. build_catalog joins these with the identity texts into
 * CatalogEntry values whose string_views point into static storage. entries() keeps the result in
 * a function-local static, so the public lookups and the CatalogEntry methods all read the same
 * vector for the rest of the program.
 */
#include "core/app/catalog.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace gs::app {

namespace {

using S = Step;

// One entry per Step enumerator, 28 in all, in enumerator order. step_info searches it linearly,
// so lookup does not depend on that order. A caption_index of -1 means the button shows
// fixed_caption instead of a language-table text.
constexpr std::array<StepInfo, 28> kSteps = {{
    {S::New, "Btn_New", 17, ""},
    {S::Open, "Btn_Open", 18, ""},
    {S::Prm_Gen, "Btn_Prm_Gen", 19, ""},
    {S::CAN_Rec_Frame, "Btn_CAN_Rec_Frame", 22, ""},
    {S::CAN_Rec_Info, "Btn_CAN_Rec_Info", 24, ""},
    {S::CAN_Send_Frame, "Btn_CAN_Send_Frame", 23, ""},
    {S::CAN_Send_Info, "Btn_CAN_Send_Info", 25, ""},
    {S::DNet_Net, "Btn_DNet_Net", 26, ""},
    {S::DNet_Offset, "Btn_DNet_Offset", 27, ""},
    {S::ModM_SetAccess, "Btn_ModM_SetAccess", 28, ""},
    {S::J1939_Rec_Frame, "Btn_J1939_Rec_Frame", 29, ""},
    {S::J1939_Send_Frame, "Btn_J1939_Send_Frame", 30, ""},
    {S::NMEA_Rec_Frame, "Btn_NMEA_Rec_Frame", 31, ""},
    {S::NMEA_Send_Frame, "Btn_NMEA_Send_Frame", 32, ""},
    {S::SDO_Server_CANopen, "Btn_SDO_Server_CANopen", 33, ""},
    {S::SDO_Client_CANopen, "Btn_SDO_Client_CANopen", 34, ""},
    {S::PDO_CANopen, "Btn_PDO_CANopen", 35, ""},
    {S::NodeGuard_CANopen, "Btn_NodeGuard_CANopen", -1, "Set Node Guarding"},
    {S::ReStart_Devices_CANopen, "Btn_ReStart_Devices_CANopen", -1, "ReStart Devices"},
    {S::MBus, "Btn_MBus", 36, ""},
    {S::PROFIBUS_GSD, "Btn_PROFIBUS_GSD", 37, ""},
    {S::PROFINET_XML, "Btn_PROFINET_XML", 21, ""},
    {S::CANopen_EDS, "Btn_CANopen_EDS", 899, ""},
    {S::DMX_Default, "Btn_DMX_Default", 940, ""},
    {S::SNMP_Trap, "Btn_SNMP_Trap", 961, ""},
    {S::SNMP_MIB, "Btn_SNMP_MIB", 962, ""},
    {S::CreateBin, "Btn_CreateBin", 20, ""},
    {S::ScanDecode, "Btn_ScanDecode", 972, ""},
}};

// Builds a row holding a single button in the left position, with the right position empty.
StepRow one(Step s) { return {s, std::nullopt}; }
StepRow two(Step l, Step r) { return {l, r}; }

// The rows between "Set Communication" and "Update Device".
std::vector<StepRow> middle_rows(int dt) {
  // A DeviceType with no case, 2004 among them, falls to default and gets no middle rows. Sharing
  // a case label gives products the same layout, as 0 and 27 do.
  switch (dt) {
    case 0:
    case 27:
      return {two(S::CAN_Rec_Frame, S::CAN_Rec_Info), two(S::CAN_Send_Frame, S::CAN_Send_Info), one(S::PROFINET_XML)};
    case 1: return {two(S::DNet_Net, S::DNet_Offset), one(S::PROFINET_XML)};
    case 2:
    case 5:
    case 9:
    case 12:
    case 13:
    case 26:
    case 31: return {one(S::PROFINET_XML)};
    // Product 3 puts both of its file steps side by side in one row, where most products give
    // PROFINET_XML a row of its own.
    case 3: return {two(S::PROFINET_XML, S::PROFIBUS_GSD)};
    case 4:
    case 25: return {one(S::ModM_SetAccess), one(S::PROFINET_XML)};
    case 6:
    case 14: return {one(S::J1939_Rec_Frame), one(S::J1939_Send_Frame), one(S::PROFINET_XML)};
    case 7:
    case 28: return {one(S::NMEA_Rec_Frame), one(S::NMEA_Send_Frame), one(S::PROFINET_XML)};
    case 8:
      // Product 8 has the most rows: five single CANopen rows, then PROFINET_XML with CANopen_EDS
      // sharing the last one.
      return {one(S::SDO_Server_CANopen), one(S::SDO_Client_CANopen),      one(S::PDO_CANopen),
              one(S::NodeGuard_CANopen),  one(S::ReStart_Devices_CANopen), two(S::PROFINET_XML, S::CANopen_EDS)};
    case 10: return {one(S::MBus), one(S::PROFINET_XML)};
    case 11: return {one(S::ModM_SetAccess), one(S::PROFINET_XML)};
    case 15:
    case 34:
      return {two(S::CAN_Rec_Frame, S::CAN_Rec_Info), two(S::CAN_Send_Frame, S::CAN_Send_Info), one(S::SNMP_Trap),
              one(S::SNMP_MIB)};
    case 16:
    case 17: return {one(S::SNMP_Trap), one(S::SNMP_MIB)};
    case 18:
    case 30:
    // 1018 shares its layout with 18 and 30. Case 19 below returns the same three rows under its
    // own label.
    case 1018: return {one(S::ModM_SetAccess), one(S::SNMP_Trap), one(S::SNMP_MIB)};
    case 19: return {one(S::ModM_SetAccess), one(S::SNMP_Trap), one(S::SNMP_MIB)};
    case 20: return {one(S::SNMP_Trap), one(S::PROFINET_XML), one(S::SNMP_MIB)};
    case 21: return {one(S::MBus)};
    case 22:
    case 29: return {one(S::DMX_Default), one(S::PROFINET_XML)};
    case 23: return {one(S::PROFIBUS_GSD)};
    case 24:
      return {one(S::SDO_Server_CANopen), one(S::SDO_Client_CANopen), one(S::PDO_CANopen),
              two(S::PROFINET_XML, S::CANopen_EDS)};
    case 32: return {one(S::J1939_Rec_Frame), one(S::J1939_Send_Frame), one(S::SNMP_Trap), one(S::SNMP_MIB)};
    case 33:
      return {one(S::SDO_Server_CANopen),      one(S::SDO_Client_CANopen),      one(S::PDO_CANopen),
              one(S::NodeGuard_CANopen),       one(S::ReStart_Devices_CANopen), one(S::SNMP_Trap),
              two(S::SNMP_MIB, S::CANopen_EDS)};
    // An empty list still leaves a product the fixed first, second and last rows added by rows_of.
    default: return {};
  }
}

// Wraps the middle rows between the fixed opening rows and the closing CreateBin row. For example,
// DeviceType 1 gives [New | Open], [Prm_Gen], [DNet_Net | DNet_Offset], [PROFINET_XML],
// [CreateBin], so its update_row() is 5.
std::vector<StepRow> rows_of(int dt) {
  std::vector<StepRow> rows;
  // Product 2004 has no New Configuration: Open moves to the left position.
  rows.push_back(dt == 2004 ? one(S::Open) : two(S::New, S::Open));
  rows.push_back(one(S::Prm_Gen));
  for (auto& r : middle_rows(dt)) rows.push_back(r);
  rows.push_back(one(S::CreateBin));
  return rows;
}

// ---- Capabilities: one row per product ----

using F = FamilyId;
using B = BufferId;
using P = Processor;
using U = UpdaterKind;

// Shared bank-file lists. Each entry names the file, the compiler buffer it is written from and,
// where given, a fixed length of 2048 bytes in place of the buffer's running length.
const std::vector<BankFile> kBank = {{"bank.bin", B::A}};
const std::vector<BankFile> kBank2048 = {{"bank.bin", B::A, 2048}};
const std::vector<BankFile> kBanks12 = {{"bank1.bin", B::A}, {"bank2.bin", B::B}};
const std::vector<BankFile> kBanks123 = {{"bank1.bin", B::A}, {"bank2.bin", B::B}, {"bank3.bin", B::C}};
const std::vector<BankFile> kBank1Of2048 = {{"bank1.bin", B::A, 2048}, {"bank2.bin", B::B}};
const std::vector<BankFile> kBankThenBanks12 = {{"bank.bin", B::A}, {"bank1.bin", B::B}, {"bank2.bin", B::C}};
// The four M-Bus buffers map one to one onto bank.bin .. bank3.bin.
const std::vector<BankFile> kMBusBanks = {
    {"bank.bin", B::MBus0}, {"bank1.bin", B::MBus1}, {"bank2.bin", B::MBus2}, {"bank3.bin", B::MBus3}};

// The usual boot loader: the primary processor's banks at 0x68000 (0x62000 on the Modbus master /
// SNMP products), a second bank of the primary processor at 0x50000 .. 0x58000, the second
// processor's banks at 0x07000 and 0x80000.
FlashJob job(std::string_view file, std::uint32_t address, Processor processor, bool hands_back) {
  return {file, address, processor, hands_back};
}
// A single primary-processor job that hands the processor back once it is written. The address
// defaults to 0x68000, and the SNMP Modbus master products pass 0x62000.
std::vector<FlashJob> single_bank(std::uint32_t address = 0x68000) {
  return {job("bank.bin", address, P::Primary, true)};
}
// Only the second job hands back, so the processor returns to its application after both banks are
// written and not between them.
std::vector<FlashJob> two_banks(std::uint32_t second_address) {
  return {job("bank1.bin", 0x68000, P::Primary, false), job("bank2.bin", second_address, P::Primary, true)};
}

// Pairs a DeviceType with its Capabilities. capabilities_of looks rows up by dt.
struct CapabilityRow {
  int dt;
  Capabilities caps;
};

const std::vector<CapabilityRow>& capability_rows() {
  // Built once by an immediately invoked lambda on the first call. Designated initialisers must
  // keep the declaration order of Capabilities, and omitted fields take their defaults: one
  // processor, the NetFlasher updater, port 10000, no SNMP map and no jobs.
  static const std::vector<CapabilityRow> rows = [] {
    std::vector<CapabilityRow> t;
    auto add = [&t](int dt, Capabilities c) { t.push_back({dt, std::move(c)}); };
    // CAN frames.
    add(0,
        {.family = F::Can,
         .processors = 2,
         .service_port = 5000,
         .bank_files = kBanks123,
         .flash_jobs = {job("bank1.bin", 0x68000, P::Primary, false), job("bank3.bin", 0x07000, P::Secondary, false),
                        job("bank2.bin", 0x50000, P::Primary, true), job("bank2.bin", 0x80000, P::Secondary, true)}});
    // two_banks(0x50000) expands to bank1.bin at 0x68000 without hand-back, then bank2.bin at
    // 0x50000 with hand-back, all on the primary processor.
    add(27, {.family = F::Can, .service_port = 5000, .bank_files = kBanks12, .flash_jobs = two_banks(0x50000)});
    // 15 and 34 omit service_port, so they keep the default 10000.
    for (int dt : {15, 34})
      add(dt, {.family = F::Can, .snmp_agent = true, .bank_files = kBanks12, .flash_jobs = two_banks(0x50000)});
    // DeviceNet, PROFIBUS slave.
    add(1, {.family = F::DeviceNetMaster, .updater = U::CommandLine, .service_port = 5000, .bank_files = kBank});
    add(2, {.family = F::DeviceNetSlave, .updater = U::CommandLine, .service_port = 5000, .bank_files = kBank2048});
    // Product 3 writes its only bank from the type-3 buffer, always as 2048 bytes.
    add(3, {.family = F::ProfibusSlave, .updater = U::CommandLine, .bank_files = {{"bank.bin", B::Type3, 2048}}});
    add(23, {.family = F::ProfibusSlaveSnmp, .snmp_agent = true, .updater = U::CommandLine, .bank_files = kBank});
    // Modbus master.
    for (int dt : {4, 2004})
      add(dt,
          {.family = F::ModbusMaster,
           .processors = 2,
           .service_port = 5000,
           .bank_files = kBankThenBanks12,
           .flash_jobs = {job("bank.bin", 0x68000, P::Primary, true), job("bank1.bin", 0x07000, P::Secondary, false),
                          job("bank2.bin", 0x80000, P::Secondary, true)}});
    // Unlike 4 and 2004, product 25 has one processor and a single bank at the default 0x68000.
    add(25, {.family = F::ModbusMaster, .service_port = 5000, .bank_files = kBank, .flash_jobs = single_bank()});
    add(18, {.family = F::ModbusMaster,
             .snmp_agent = true,
             .snmp_map = SnmpMap::Chosen,
             .bank_files = kBank,
             .flash_jobs = single_bank(0x62000)});
    // 30 and 1018 share one row shape. It differs from 18 only in always using the dynamic SNMP
    // map.
    for (int dt : {30, 1018})
      add(dt, {.family = F::ModbusMaster,
               .snmp_agent = true,
               .snmp_map = SnmpMap::AlwaysDynamic,
               .bank_files = kBank,
               .flash_jobs = single_bank(0x62000)});
    // Modbus slave, Modbus TCP slave.
    add(5, {.family = F::ModbusSlave, .updater = U::CommandLine, .service_port = 5000, .bank_files = kBank});
    add(26, {.family = F::ModbusSlave, .service_port = 5000, .bank_files = kBank, .flash_jobs = single_bank()});
    add(16, {.family = F::ModbusSlave,
             .snmp_agent = true,
             .snmp_map = SnmpMap::Chosen,
             .bank_files = kBank,
             .flash_jobs = single_bank()});
    add(12, {.family = F::ModbusTcpSlave, .service_port = 5000, .bank_files = kBank, .flash_jobs = single_bank()});
    add(17, {.family = F::ModbusTcpSlave,
             .snmp_agent = true,
             .snmp_map = SnmpMap::Chosen,
             .bank_files = kBank,
             .flash_jobs = single_bank()});
    // J1939, NMEA 2000.
    add(6,
        {.family = F::J1939,
         .processors = 2,
         .service_port = 5000,
         .bank_files = kBanks123,
         .flash_jobs = {job("bank1.bin", 0x68000, P::Primary, false), job("bank3.bin", 0x07000, P::Secondary, false),
                        job("bank2.bin", 0x58000, P::Primary, true), job("bank2.bin", 0x80000, P::Secondary, true)}});
    // The PROFINET / J1939 and PROFINET / NMEA 2000 gateways listen on 5000 (general-block offset 52).
    add(14, {.family = F::J1939, .updater = U::CommandLine, .service_port = 5000, .bank_files = kBanks12});
    // Same bank layout as the other J1939 rows, but with a Net_Flasher job list whose second bank
    // sits at 0x58000.
    add(32, {.family = F::J1939,
             .snmp_agent = true,
             .snmp_map = SnmpMap::AlwaysDynamic,
             .bank_files = kBanks12,
             .flash_jobs = two_banks(0x58000)});
    add(7, {.family = F::Nmea2000, .updater = U::CommandLine, .service_port = 5000, .bank_files = kBank1Of2048});
    // bank1.bin has a fixed length of 2048 bytes while bank2.bin takes its buffer's running
    // length. Both go to the primary processor through two_banks.
    add(28,
        {.family = F::Nmea2000, .service_port = 5000, .bank_files = kBank1Of2048, .flash_jobs = two_banks(0x58000)});
    // CANopen.
    add(8,
        {.family = F::Canopen,
         .processors = 2,
         .bank_files = {{"bank1.bin", B::A}, {"bank2.bin", B::B}, {"bank3.bin", B::C}, {"bank4.bin", B::D}},
         .flash_jobs = {job("bank1.bin", 0x68000, P::Primary, false), job("bank3.bin", 0x07000, P::Secondary, false),
                        job("bank2.bin", 0x56000, P::Primary, true), job("bank4.bin", 0x80000, P::Secondary, true)}});
    // 24 keeps the default port 10000 and, as a command-line product, has no jobs.
    add(24, {.family = F::Canopen, .updater = U::CommandLine, .bank_files = kBanks12});
    add(33, {.family = F::Canopen, .snmp_agent = true, .bank_files = kBanks12, .flash_jobs = two_banks(0x56000)});
    // Serial, EtherNet/IP, PROFINET slave / SNMP.
    add(9, {.family = F::Serial, .bank_files = kBank2048, .flash_jobs = single_bank()});
    // Both jobs hand back, one per processor, since each processor receives a single bank.
    add(13,
        {.family = F::EtherNetIp,
         .processors = 2,
         .service_port = 5000,
         .bank_files = {{"bank.bin", B::A, 2048}, {"bank1.bin", B::B}},
         .flash_jobs = {job("bank.bin", 0x68000, P::Primary, true), job("bank1.bin", 0x07000, P::Secondary, true)}});
    add(20, {.family = F::ProfinetSlaveSnmp, .service_port = 5000, .bank_files = kBank, .flash_jobs = single_bank()});
    // M-Bus: the three-processor board.
    add(10, {.family = F::MBus,
             .processors = 3,
             .updater = U::NetFlasherMBus,
             .bank_files = kMBusBanks,
             .flash_jobs = {job("bank.bin", 0x50000, P::MBusBoardAll, true),
                            job("bank1.bin", 0x68000, P::MBusBoardTwo, false),
                            job("bank2.bin", 0x50800, P::MBusBoardTwo, true)}});
    // The row declares 2 processors, yet its jobs still address the three board groups; bank3.bin
    // goes to MBusBoardOne at 0x80000.
    add(21, {.family = F::MBus,
             .snmp_agent = true,
             .processors = 2,
             .updater = U::NetFlasherMBus,
             .bank_files = kMBusBanks,
             .flash_jobs = {
                 job("bank.bin", 0x50000, P::MBusBoardAll, true), job("bank1.bin", 0x68000, P::MBusBoardTwo, false),
                 job("bank2.bin", 0x50800, P::MBusBoardTwo, false), job("bank3.bin", 0x80000, P::MBusBoardOne, true)}});
    // Modbus TCP master.
    add(11, {.family = F::ModbusTcpMaster,
             .service_port = 5000,
             .bank_files = kBank1Of2048,
             .flash_jobs = two_banks(0x58000)});
    add(19, {.family = F::ModbusTcpMaster,
             .snmp_agent = true,
             .snmp_map = SnmpMap::Chosen,
             .bank_files = kBank,
             .flash_jobs = single_bank(0x62000)});
    // DMX, Ethernet / PROFINET.
    add(22, {.family = F::Dmx, .updater = U::CommandLine, .bank_files = kBank});
    // The newer boot loader takes bank1.bin at 0x07000 and bank2.bin at 0x68800 on the primary
    // processor, outside the usual addresses.
    add(29,
        {.family = F::Dmx,
         .updater = U::NetFlasherNewBoot,
         .service_port = 5000,
         .bank_files = kBanks12,
         .flash_jobs = {job("bank1.bin", 0x07000, P::Primary, false), job("bank2.bin", 0x68800, P::Primary, true)}});
    // A single bank at 0x07000 that hands the processor back.
    add(31, {.family = F::EthernetProfinet,
             .updater = U::NetFlasherNewBoot,
             .service_port = 5000,
             .bank_files = kBank,
             .flash_jobs = {job("bank.bin", 0x07000, P::Primary, true)}});
    return t;
  }();
  // The reference stays valid for the rest of the program because the vector is a function-local
  // static.
  return rows;
}

// Linear search that returns a copy of the row's Capabilities. Each DeviceType in the catalogue
// has a row here; any other value throws logic_error, which build_catalog would pass on.
Capabilities capabilities_of(int dt) {
  for (const auto& row : capability_rows())
    if (row.dt == dt) return row.caps;
  throw std::logic_error("no capability row for DeviceType " + std::to_string(dt));
}

// One product's identity strings. They are literals, so they outlive every CatalogEntry view built
// from them.
struct Identity {
  int dt;
  const char* model;
  const char* desc;
  const char* title_tail;  // title after "<maker> - Gatesmith <code> - "
  const char* version;
};

// Identity texts of the maker's products 0..34; codes and titles follow one pattern.
constexpr Identity kIdentities[] = {
    {0, "QAA", "PROFINET / CAN - Converter", "PROFINET / CAN ", "1.110"},
    {1, "QAB", "PROFINET / DeviceNet Master - Converter", "PROFINET / DeviceNet m ", "1.102"},
    {2, "QAC", "PROFINET / DeviceNet Slave - Converter", "PROFINET / DeviceNet s ", "1.104"},
    {3, "QAD", "PROFINET / PROFIBUS Slave - Converter", "PROFINET / PROFIBUS s ", "1.203"},
    {4, "QAE", "PROFINET / Modbus Master - Converter", "PROFINET / Modbus m ", "1.811"},
    {5, "QAF", "PROFINET / Modbus Slave - Converter", "PROFINET / Modbus s ", "1.206"},
    {6, "QAG", "PROFINET / J1939 - Converter", "PROFINET / J1939 ", "1.205"},
    {7, "QAH", "PROFINET / NMEA 2000 - Converter", "PROFINET / NMEA 2000 ", "1.003"},
    {8, "QAI", "PROFINET / CANopen - Converter", "PROFINET / CANopen ", "1.506"},
    {9, "QAJ", "PROFINET / Serial - Converter", "PROFINET / Serial ", "1.005"},
    {10, "QAK", "PROFINET / M-Bus - Converter", "PROFINET / M-Bus ", "1.308"},
    {11, "QAL", "PROFINET / Modbus TCP Master - Converter", "PROFINET / Modbus TCP Master ", "1.109"},
    {12, "QAM", "PROFINET / Modbus TCP Slave - Converter", "PROFINET / Modbus TCP Slave ", "1.105"},
    {13, "QAN", "PROFINET / EtherNet/IP - Converter", "PROFINET / EtherNet/IP ", "1.100"},
    {14, "QAO", "PROFINET / J1939 - Converter", "PROFINET / J1939 ", "1.100"},
    {15, "QAP", "CAN / SNMP - Converter", "CAN / SNMP ", "1.202"},
    {16, "QAQ", "Modbus Slave / SNMP - Converter", "Modbus Slave / SNMP ", "1.103"},
    {17, "QAR", "Modbus TCP Slave / SNMP - Converter", "Modbus TCP Slave / SNMP ", "1.100"},
    {18, "QAS", "Modbus Master / SNMP - Converter", "Modbus Master / SNMP ", "1.609"},
    {19, "QAT", "Modbus TCP Master / SNMP - Converter", "Modbus TCP Master / SNMP ", "1.505"},
    {20, "QAU", "PROFINET Slave / SNMP - Converter", "PROFINET Slave / SNMP ", "1.200"},
    {21, "QAV", "M-Bus Master / SNMP Agent - Converter", "M-Bus Master / SNMP Agent ", "1.200"},
    {22, "QAW", "DMX / PROFINET - Converter", "DMX / PROFINET ", "1.002"},
    {23, "QAX", "PROFIBUS slave / SNMP Agent - Converter", "PROFIBUS slave / SNMP Agent ", "1.000"},
    {24, "QAY", "PROFINET / CANopen - Converter", "PROFINET / CANopen ", "1.000"},
    {25, "QAZ", "PROFINET / Modbus Master - Converter", "PROFINET / Modbus m ", "1.000"},
    {26, "QBA", "PROFINET / Modbus Slave - Converter", "PROFINET / Modbus s ", "1.000"},
    {27, "QBB", "PROFINET / CAN - Converter", "PROFINET / CAN ", "1.000"},
    {28, "QBC", "PROFINET / NMEA 2000 - Converter", "PROFINET / NMEA 2000 ", "1.000"},
    {29, "QBD", "DMX / PROFINET - Converter", "DMX / PROFINET ", "1.000"},
    {30, "QBE", "Modbus Master / SNMP Agent - Converter", "Modbus Master / SNMP Agent ", "1.001"},
    {31, "QBF", "Ethernet / PROFINET - Converter", "Ethernet / PROFINET ", "1.004"},
    {32, "QBG", "J1939 / SNMP Agent - Converter", "J1939 / SNMP Agent ", "1.000"},
    {33, "QBH", "CANopen / SNMP Agent - Converter", "CANopen / SNMP Agent ", "1.000"},
    {34, "QBI", "CAN / SNMP Agent - Converter", "CAN / SNMP Agent ", "1.000"},
};

// Texts with static storage for the entries built at start-up (string_views point into them).
struct OwnedTexts {
  // Holds the composed strings that CatalogEntry's string_views refer to.
  std::string code, title, doc, hw;
};

std::vector<CatalogEntry> build_catalog() {
  // reserve keeps push_back below from reallocating. Moving the strings would leave the views in
  // entries pointing at old storage, short-string buffers above all.
  static std::vector<OwnedTexts> owned;  // never resized after reserve below
  owned.reserve(std::size(kIdentities));
  std::vector<CatalogEntry> entries;
  for (const auto& id : kIdentities) {
    const std::string model = id.model;
    // For model "QAA" this yields code "CFG-QAA", doc "DOC-QAA", hw "GW-QAA", and a title made of
    // the maker's prefix, "CFG-QAA - " and the title tail.
    owned.push_back(
        {"CFG-" + model, "Norvia - Gatesmith CFG-" + model + " - " + id.title_tail, "DOC-" + model, "GW-" + model});
    // Taken after push_back, so the views refer to the element held in owned and not to a
    // temporary.
    const auto& t = owned.back();
    entries.push_back(
        {id.dt, id.model, t.code, id.desc, t.title, id.version, t.doc, t.hw, rows_of(id.dt), capabilities_of(id.dt)});
  }
  // The customer editions are appended after 0..34 with literal texts and empty doc and hw codes,
  // which keeps the catalogue in DeviceType order.
  entries.push_back({1018, "QBJ", "QBJ Desktop", "Modbus Master / SNMP - Converter",
                     "Orla - Gatesmith QBJ Desktop - Modbus Master / SNMP ", "1.609", "", "", rows_of(1018),
                     capabilities_of(1018)});
  entries.push_back({2004, "QBK", "QBK", "PROFINET / Modbus Master - Converter",
                     "Pellam - Gatesmith QBK - PROFINET / Modbus m ", "1.811", "", "", rows_of(2004),
                     capabilities_of(2004)});
  return entries;
}

const std::vector<CatalogEntry>& entries() {
  // Built on the first call of any lookup; the language makes this one-time initialisation
  // thread-safe.
  static const std::vector<CatalogEntry> all = build_catalog();
  return all;
}

}  // namespace

// Linear search over kSteps. It throws logic_error only for a value outside the enumeration, since
// every enumerator has an entry.
const StepInfo& step_info(Step step) {
  for (const auto& s : kSteps)
    if (s.step == step) return s;
  throw std::logic_error("unknown step");
}

std::span<const StepInfo> all_steps() { return kSteps; }

// ScanDecode never appears in a row, so it is answered from the DeviceType instead. Other steps
// match either position of any row; an empty right position compares unequal.
bool CatalogEntry::has_step(Step step) const {
  if (step == Step::ScanDecode) return has_scan_decode();
  return std::any_of(rows.begin(), rows.end(), [&](const StepRow& r) { return r.left == step || r.right == step; });
}

int CatalogEntry::scan_device_code() const {
  if (device_type == 10) return 11;
  if (device_type == 21) return 20;
  return 0;
}

bool CatalogEntry::runs_select_type() const {
  return device_type == 18 || device_type == 19 || device_type == 1018 || device_type == 30;
}

// Language is always present. For example, 4 gives Language, ConnectionOptions, AdvancedFunctions;
// 15 gives Language, ConnectionOptions, SoftwareSettings; and 2004, a customer edition of another
// family, gets Language alone.
std::vector<SoftwarePage> CatalogEntry::software_pages() const {
  std::vector<SoftwarePage> pages{SoftwarePage::Language};
  if (!is_customer_edition()) pages.push_back(SoftwarePage::ConnectionOptions);
  if (device_type == 4 || device_type == 25) pages.push_back(SoftwarePage::AdvancedFunctions);
  // The table-editing options belong to the CAN / SNMP products.
  if (is_can_snmp()) pages.push_back(SoftwarePage::SoftwareSettings);
  return pages;
}

// The editions borrow product 0's entry; product throws only if 0 were missing, and 0 is in the
// catalogue.
const CatalogEntry& CatalogEntry::version_check_entry() const { return is_customer_edition() ? product(0) : *this; }

std::string_view CatalogEntry::updater_program() const {
  // The nine cases from 1 to 24 are exactly the products whose capability row sets
  // UpdaterKind::CommandLine. Every other maker product, including the M-Bus and new-boot ones,
  // falls to Net_Flasher.exe.
  switch (device_type) {
    case 1018: return "Net_Flasher_Orla.exe";
    case 2004: return "Net_Flasher_Pellam.exe";
    case 1: return "TCP_QAB_Update.exe";
    case 2: return "TCP_QAC_Update.exe";
    case 3: return "TCP_QAD_Update.exe";
    case 5: return "TCP_QAF_Update.exe";
    case 7: return "TCP_QAH_Update.exe";
    case 14: return "TCP_QAO_Update.exe";
    case 22: return "TCP_QAW_Update.exe";
    case 23: return "TCP_QAX_Update.exe";
    case 24: return "TCP_QAY_Update.exe";
    default: return "Net_Flasher.exe";
  }
}

// True for all three Net_Flasher kinds, which read Net_Flasher.xml; false for a command-line
// updater.
bool CatalogEntry::updater_takes_parameter_file() const { return caps.updater != UpdaterKind::CommandLine; }

// A view over the static vector: 37 entries, 0..34, then 1018 and 2004.
std::span<const CatalogEntry> catalog() { return entries(); }

// Returns a pointer into the static vector, valid for the program's lifetime, or nullptr for an
// unknown value.
const CatalogEntry* find_product(int device_type) {
  for (const auto& e : entries())
    if (e.device_type == device_type) return &e;
  return nullptr;
}

// Follows catalogue order; for example, FamilyId::ModbusMaster gives 4, 18, 25, 30, 1018, 2004.
std::vector<int> products_of(FamilyId family) {
  std::vector<int> products;
  for (const auto& e : entries())
    if (e.caps.family == family) products.push_back(e.device_type);
  return products;
}

// Same search as find_product, but an unknown value throws invalid_argument naming the DeviceType.
const CatalogEntry& product(int device_type) {
  if (const auto* e = find_product(device_type)) return *e;
  throw std::invalid_argument("no product with DeviceType " + std::to_string(device_type));
}

}  // namespace gs::app
