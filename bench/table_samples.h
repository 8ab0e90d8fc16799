/*
 * Fills the table models the editors use with generated rows and writes each one into the given
 * folder, under the file name its schema gives, so that the table benchmarks have full tables to
 * work on. Each writer builds a TableModel from a schema and a TableEnv holding the caller's
 * device type, fills it with set_cell, and saves it with save_table. The CAN and DeviceNet writers
 * also save a second file of mappings. Rows are numbered from 1, and the first argument of
 * set_cell picks the page, 0 on single-page tables. Values come from the row number through modulo
 * patterns, so flags, types and addresses vary from row to row and repeat the same way on every
 * run.
 */
#pragma once
// Full tables for the table benchmarks: 500 receive CAN frames with their info (two mapped bytes
// per frame), SNMP access tables of 256 read and 256 write objects, the J1939 and NMEA 2000
// receive and send tables of 62 parameter groups each, a Modbus master access table of 512 read
// and 512 write polls, the CANopen object tables, a DeviceNet network of 64 slaves with their offsets (24 input and 24
// output bytes each, every byte mapped) and a DMX default-value table of 512 channels, written through the core as the
// editors write them.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/devicenet_tables.h"
#include "core/tables/dmx_default_values.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/modbus_tcp_master_access.h"
#include "core/tables/nmea_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"

namespace gs::bench {

// Formats the value as upper-case hexadecimal with a 0x prefix, e.g. 0x18FF0005; for a 32-bit
// unsigned the longest text, 0xFFFFFFFF, takes 11 of the 16 bytes with its terminator.
inline std::string hex_text(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

inline void write_full_can_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel frames(can_rec_frames_schema(), TableEnv{device_type, 0});
  FrameInfo info;
  for (int r = 1; r <= 500; ++r) {
    // Every fifth frame gets a 29-bit identifier: r = 5 gives 0x18FF0005, r = 4 gives the 11-bit
    // 0x104.
    const bool extended = r % 5 == 0;
    const unsigned cob = extended ? 0x18FF0000u + static_cast<unsigned>(r) : 0x100u + static_cast<unsigned>(r);
    frames.set_cell(0, r, kRecCobId, hex_text(cob));
    frames.set_cell(0, r, kRecType, std::string(extended ? kCan29Bit : kCan11Bit));
    frames.set_cell(0, r, kRecDimension, "8");
    // Time-outs cycle over 50 values: r = 49 gives 100 * 50 = 5000, r = 50 falls back to 100.
    frames.set_cell(0, r, kRecTimeOut, std::to_string(100 * (r % 50 + 1)));
    frames.set_cell(0, r, kRecMnemonic, "Drive " + std::to_string(r) + " status word");
    // Each frame's info maps two consecutive positions, 2(r-1) and 2(r-1)+1, so row 1 takes 0 and
    // 1, row 500 takes 998 and 999, and no position is used twice.
    FrameInfoEntry e{hex_text(cob), 8};
    e.pos[0] = static_cast<std::uint16_t>(2 * (r - 1));
    e.pos[1] = static_cast<std::uint16_t>(2 * (r - 1) + 1);
    info.entries.push_back(e);
  }
  save_table(frames, dir / std::string(can_rec_frames_schema().file_name));
  // The frame info goes to its own file, with the device type passed again because save_frame_info
  // is given no model carrying it.
  save_frame_info(info, device_type, dir / std::string(can_rec_info_schema().file_name));
}

// 512 DMX channels, each with a level and a mnemonic (the project's ParGen.xml gives the count).
inline void write_full_dmx_table(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel model(dmx_default_values_schema(), TableEnv{device_type, 0});
  // The row count comes from the model itself, page 0, so the schema decides how many channels are
  // filled.
  for (int r = 1; r <= model.rows(0); ++r) {
    // Levels step by 7 modulo 256: r = 37 gives 259 % 256 = 3.
    model.set_cell(0, r, kDmxDefaultValue, std::to_string((r * 7) % 256));
    model.set_cell(0, r, kDmxMnemonic,
                   "Fixture " + std::to_string((r - 1) / 8 + 1) + " channel " + std::to_string((r - 1) % 8 + 1));
  }
  save_table(model, dir / std::string(dmx_default_values_schema().file_name));
}

inline void write_full_snmp_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel model(snmp_trap_schema(), TableEnv{device_type, 1});
  for (int r = 1; r <= 256; ++r) {
    // Every eighth read object is a string of 4 bits, the others integers of 16 bits.
    const bool text = r % 8 == 0;
    model.set_cell(kSnmpRead, r, kReadEnable, "Y");
    model.set_cell(kSnmpRead, r, kReadCommunity, r % 2 ? "Vandor" : "Meltory");
    model.set_cell(kSnmpRead, r, kReadType, text ? "String" : "Int");
    model.set_cell(kSnmpRead, r, kReadOnChange, "Y");
    model.set_cell(kSnmpRead, r, kReadOnCommand, "N");
    // Every third object is read on a timer of 60000; the rest get an empty time cell.
    model.set_cell(kSnmpRead, r, kReadOnTimer, r % 3 ? "N" : "Y");
    model.set_cell(kSnmpRead, r, kReadTime, r % 3 ? "" : "60000");
    // Read and write objects share the same positions, four apart: row 256 sits at 1020.
    model.set_cell(kSnmpRead, r, kReadPosition, std::to_string(4 * (r - 1)));
    model.set_cell(kSnmpRead, r, kReadBit, "0");
    model.set_cell(kSnmpRead, r, kReadNumBits, text ? "4" : "16");
    model.set_cell(kSnmpRead, r, kReadDescription, "value" + std::to_string(r));
    // Target addresses cycle through 250 hosts: r = 249 ends in .250, r = 250 wraps to .1.
    model.set_cell(kSnmpRead, r, kReadIp, "192.168.1." + std::to_string(r % 250 + 1));
    model.set_cell(kSnmpRead, r, kReadConversion, "None");
    model.set_cell(kSnmpRead, r, kReadMnemonic, "Drive value " + std::to_string(r));
    model.set_cell(kSnmpWrite, r, kWriteEnable, "Y");
    model.set_cell(kSnmpWrite, r, kWriteCommunity, "Vandor");
    model.set_cell(kSnmpWrite, r, kWriteType, "Int");
    model.set_cell(kSnmpWrite, r, kWritePosition, std::to_string(4 * (r - 1)));
    model.set_cell(kSnmpWrite, r, kWriteBit, "0");
    model.set_cell(kSnmpWrite, r, kWriteNumBits, "32");
    model.set_cell(kSnmpWrite, r, kWriteDescription, "setPoint" + std::to_string(r));
    model.set_cell(kSnmpWrite, r, kWriteConversion, "None");
    model.set_cell(kSnmpWrite, r, kWriteMnemonic, "Set point " + std::to_string(r));
  }
  save_table(model, dir / std::string(snmp_trap_schema().file_name));
}

// 62 receive groups (every fourth a transport-protocol message of 20 bytes) and 62 send groups of
// 20 bytes, within the 1438-byte budget of each table.
inline void write_full_j1939_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel rec(j1939_rec_frames_schema(), TableEnv{device_type, 0});
  TableModel send(j1939_send_frames_schema(), TableEnv{device_type, 0});
  // The loop bound is the receive table's row count, and the send table is filled over the same
  // rows.
  for (int r = 1; r <= rec.rows(0); ++r) {
    // Every fourth receive group is a transport-protocol message starting at 0 with 20 bytes; the
    // others leave both cells empty.
    const bool tp = r % 4 == 0;
    rec.set_cell(0, r, j1939_rec::DP, "0");
    // The receive group number is written in decimal (r = 1 gives 65025), the send group number
    // below in hexadecimal through hex_text.
    rec.set_cell(0, r, j1939_rec::PGN, std::to_string(0xFE00 + r));
    rec.set_cell(0, r, j1939_rec::SA, std::to_string(r % 8));
    rec.set_cell(0, r, j1939_rec::TP, tp ? "Y" : "N");
    rec.set_cell(0, r, j1939_rec::TP_Start, tp ? "0" : "");
    rec.set_cell(0, r, j1939_rec::TP_NByte, tp ? "20" : "");
    rec.set_cell(0, r, j1939_rec::Delete, r % 2 ? "Y" : "N");
    rec.set_cell(0, r, j1939_rec::Mnemonic, "Engine value group " + std::to_string(r));
    send.set_cell(0, r, j1939_send::Priority, "6");
    send.set_cell(0, r, j1939_send::DP, "0");
    send.set_cell(0, r, j1939_send::PGN, hex_text(0xFF00u + static_cast<unsigned>(r)));
    send.set_cell(0, r, j1939_send::SA, "128");
    send.set_cell(0, r, j1939_send::TP_NByte, "20");
    send.set_cell(0, r, j1939_send::On_Request, "N");
    // Odd rows send on data change, even rows on a timer of 100; only timer rows get a SendTimer
    // value.
    send.set_cell(0, r, j1939_send::On_Data_Change, r % 2 ? "Y" : "N");
    send.set_cell(0, r, j1939_send::On_Timer, r % 2 ? "N" : "Y");
    send.set_cell(0, r, j1939_send::SendTimer, r % 2 ? "" : "100");
    send.set_cell(0, r, j1939_send::Mnemonic, "Set point group " + std::to_string(r));
  }
  save_table(rec, dir / std::string(j1939_rec_frames_schema().file_name));
  save_table(send, dir / std::string(j1939_send_frames_schema().file_name));
}

// 62 receive groups (every eighth a fast-packet message of 10 bytes) and 62 send groups (every
// tenth a fast packet of 9 bytes), within the 512-byte budget of each table.
inline void write_full_nmea_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel rec(nmea_rec_frames_schema(), TableEnv{device_type, 0});
  TableModel send(nmea_send_frames_schema(), TableEnv{device_type, 0});
  for (int r = 1; r <= rec.rows(0); ++r) {
    // Every eighth receive group is a fast-packet message of 10 bytes starting at 0.
    const bool fp = r % 8 == 0;
    rec.set_cell(0, r, nmea_rec::PGN, std::to_string(127000 + r));
    rec.set_cell(0, r, nmea_rec::SA, std::to_string(r % 16));
    rec.set_cell(0, r, nmea_rec::TP, "N");
    rec.set_cell(0, r, nmea_rec::FP, fp ? "Y" : "N");
    rec.set_cell(0, r, nmea_rec::TP_Start, fp ? "0" : "");
    rec.set_cell(0, r, nmea_rec::TP_NByte, fp ? "10" : "");
    rec.set_cell(0, r, nmea_rec::Delete, "Y");
    rec.set_cell(0, r, nmea_rec::Mnemonic, "Navigation value group " + std::to_string(r));
    // Every tenth send group is a fast packet of 9 bytes; the others send 8 bytes.
    const bool send_fp = r % 10 == 0;
    send.set_cell(0, r, nmea_send::Priority, "3");
    send.set_cell(0, r, nmea_send::PGN, std::to_string(130000 + r));
    send.set_cell(0, r, nmea_send::SA, "35");
    send.set_cell(0, r, nmea_send::FP, send_fp ? "Y" : "N");
    send.set_cell(0, r, nmea_send::TP_NByte, send_fp ? "9" : "8");
    send.set_cell(0, r, nmea_send::On_Request, "N");
    send.set_cell(0, r, nmea_send::On_Data_Change, "N");
    send.set_cell(0, r, nmea_send::On_Timer, "Y");
    send.set_cell(0, r, nmea_send::SendTimer, "1000");
    send.set_cell(0, r, nmea_send::Mnemonic, "Switch bank group " + std::to_string(r));
  }
  save_table(rec, dir / std::string(nmea_rec_frames_schema().file_name));
  save_table(send, dir / std::string(nmea_send_frames_schema().file_name));
}

// 512 read and 512 write polls of every object type, inside the default exchange area of 512
// bytes each way (a project without ParGen.xml on the PROFINET / Modbus master products).
inline void write_full_modbus_master_access(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  // The last two TableEnv fields are the 512-byte exchange areas the comment above speaks of.
  TableModel model(modbus_master_access_schema(), TableEnv{device_type, 0, 512, 512});
  const std::string read_types[] = {std::string(kCoilStatus), std::string(kInputStatus), std::string(kHoldingRegister),
                                    std::string(kInputRegister)};
  for (int r = 1; r <= 512; ++r) {
    // The type cycles with r % 4: r = 1 input status, 2 holding register, 3 input register, 4 coil
    // status; the two bit types (r % 4 below 2) read 8 points, the register types 1.
    const std::string& type = read_types[r % 4];
    const bool bits = r % 4 < 2;
    // Read slave ids run 1..247, write slave ids below run 0..247.
    model.set_cell(kModbusRead, r, kMRSlaveId, std::to_string(r % 247 + 1));
    model.set_cell(kModbusRead, r, kMRType, type);
    model.set_cell(kModbusRead, r, kMRAddress, std::to_string(100 * r));
    model.set_cell(kModbusRead, r, kMRNPoint, bits ? "8" : "1");
    model.set_cell(kModbusRead, r, kMRPollTime, std::to_string(100 + r));
    model.set_cell(kModbusRead, r, kMRMaxError, "3");
    // Register rows are capped at position 510: r = 511 gives min(510, 510) = 510, while r = 512
    // is a coil row and keeps 511.
    model.set_cell(kModbusRead, r, kMRPosition, std::to_string(bits ? r - 1 : std::min(r - 1, 510)));
    model.set_cell(kModbusRead, r, kMRBit, "0");
    model.set_cell(kModbusRead, r, kMRSwap, r % 3 ? "N" : "Y");
    model.set_cell(kModbusRead, r, kMRSwapWord, "N");
    model.set_cell(kModbusRead, r, kMRFormatSnmp, "Int 2 bytes");
    model.set_cell(kModbusRead, r, kMRMnemonic, "Read poll " + std::to_string(r));
    const bool coils = r % 2 == 0;
    model.set_cell(kModbusWrite, r, kMWSlaveId, std::to_string(r % 248));
    model.set_cell(kModbusWrite, r, kMWType, std::string(coils ? kCoilStatus : kHoldingRegister));
    model.set_cell(kModbusWrite, r, kMWAddress, hex_text(static_cast<unsigned>(r)));
    model.set_cell(kModbusWrite, r, kMWNPoint, coils ? "8" : "1");
    // Every fifth write poll has poll time 0 and writes on change instead.
    model.set_cell(kModbusWrite, r, kMWPollTime, r % 5 ? "1000" : "0");
    model.set_cell(kModbusWrite, r, kMWOnChange, r % 5 ? "N" : "Y");
    model.set_cell(kModbusWrite, r, kMWMaxError, "0");
    model.set_cell(kModbusWrite, r, kMWPosition, std::to_string(coils ? r - 1 : std::min(r - 1, 510)));
    model.set_cell(kModbusWrite, r, kMWBit, "0");
    model.set_cell(kModbusWrite, r, kMWSwap, "N");
    model.set_cell(kModbusWrite, r, kMWSwapWord, "N");
    model.set_cell(kModbusWrite, r, kMWFormatSnmp, "Byte");
    // Every seventh write poll forces function 16.
    model.set_cell(kModbusWrite, r, kMWForceF16, r % 7 ? "N" : "Y");
    model.set_cell(kModbusWrite, r, kMWMnemonic, "Write poll " + std::to_string(r));
  }
  save_table(model, dir / std::string(modbus_master_access_schema().file_name));
}

// A full Modbus TCP master access table: 480 read and 480 write polls of as many servers.
inline void write_full_modbus_tcp_master_access(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel model(modbus_tcp_master_access_schema(), TableEnv{device_type, 0, 512, 512});
  for (int r = 1; r <= 480; ++r) {
    const bool bits = r % 2 == 0;
    const std::string server = "10.0." + std::to_string(r / 250) + "." + std::to_string(r % 250 + 1);
    // Coil rows use r-1, register rows r: r = 1 and r = 2 both land on position 1.
    const std::string position = std::to_string(bits ? r - 1 : r);
    // Both pages get the same values, apart from the columns that differ between the read and
    // write layouts.
    for (int s : {kModbusRead, kModbusWrite}) {
      const bool read = s == kModbusRead;
      model.set_cell(s, r, kTRIpAddress, server);
      model.set_cell(s, r, kTRPort, "502");
      model.set_cell(s, r, kTRSlaveId, std::to_string(r % 256));
      model.set_cell(s, r, kTRType, std::string(bits ? kCoilStatus : kHoldingRegister));
      model.set_cell(s, r, kTRAddress, std::to_string(10 * r));
      model.set_cell(s, r, kTRNPoint, bits ? "8" : "1");
      model.set_cell(s, r, kTRPollTime, std::to_string(100 + r));
      // Wrapping each column constant in int gives the conditional operator one type for both
      // branches.
      model.set_cell(s, r, read ? int{kTRMaxError} : int{kTWMaxError}, "3");
      model.set_cell(s, r, read ? int{kTRPosition} : int{kTWPosition}, position);
      model.set_cell(s, r, read ? int{kTRBit} : int{kTWBit}, "0");
      model.set_cell(s, r, read ? int{kTRSwap} : int{kTWSwap}, r % 3 ? "N" : "Y");
      model.set_cell(s, r, read ? int{kTRSwapWord} : int{kTWSwapWord}, "N");
      model.set_cell(s, r, read ? int{kTRMnemonic} : int{kTWMnemonic}, "Poll " + std::to_string(r));
      // Only the write page has an on-change column.
      if (!read) model.set_cell(s, r, kTWOnChange, r % 5 ? "N" : "Y");
    }
  }
  save_table(model, dir / std::string(modbus_tcp_master_access_schema().file_name));
}

// The CANopen object tables at the editors' row counts: 500 + 500 SDO server objects (the write
// page on other sub-indices, so no object has a sub-index twice), 256 + 256 SDO client objects and
// 30 + 30 PDOs, inside an exchange area of 1440 bytes each way.
inline void write_full_canopen_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  // One environment, with 1440-byte exchange areas each way, is shared by the server, client and
  // PDO models.
  const TableEnv env{device_type, 0, 1440, 1440};
  TableModel server(sdo_server_schema(), env);
  for (const int page : {kSdoRead, kSdoWrite})
    for (int r = 1; r <= 500; ++r) {
      server.set_cell(page, r, kSsIndex, hex_text(static_cast<unsigned>(0x2000 + r)));
      server.set_cell(page, r, kSsSubIndex, page == kSdoRead ? "1" : "2");
      server.set_cell(page, r, kSsNByte, "4");
      // Four address bytes per object at (r*4+k) % 1440: row 1 takes 4..7, row 359 takes
      // 1436..1439, and row 360 wraps to 0..3.
      for (int k = 0; k < 4; ++k) server.set_cell(page, r, kSsAddressB1 + k, std::to_string((r * 4 + k) % 1440));
      server.set_cell(page, r, kSsMnemonic, "object " + std::to_string(r));
    }
  save_table(server, dir / std::string(sdo_server_schema().file_name));
  TableModel client(sdo_client_schema(), env);
  for (const int page : {kSdoRead, kSdoWrite})
    for (int r = 1; r <= 256; ++r) {
      client.set_cell(page, r, kScDeviceId, std::to_string(r % 127 + 1));
      client.set_cell(page, r, kScIndex, "0x6041");
      client.set_cell(page, r, kScSubIndex, "0");
      client.set_cell(page, r, kScNByte, "4");
      client.set_cell(page, r, kScPollTime, "100");
      // The read and write pages keep their address bytes in different columns, so the first one
      // is chosen per page.
      const int first = page == kSdoRead ? kScReadAddressB1 : kScWriteAddressB1;
      if (page == kSdoWrite) client.set_cell(page, r, kScWriteOnChange, "Y");
      for (int k = 0; k < 4; ++k) client.set_cell(page, r, first + k, std::to_string((r * 4 + k) % 1440));
      // The column right after the fourth address byte gets the row's text.
      client.set_cell(page, r, first + 4, "remote " + std::to_string(r));
    }
  save_table(client, dir / std::string(sdo_client_schema().file_name));
  TableModel pdo(pdo_schema(), env);
  for (const int page : {kReceivePdo, kTransmitPdo})
    for (int r = 1; r <= 30; ++r) {
      // Identifiers run 0x181..0x19E over the 30 rows of each page.
      pdo.set_cell(page, r, kPdoCobId, hex_text(static_cast<unsigned>(0x180 + r)));
      pdo.set_cell(page, r, kPdoDimension, "8");
      // Eight address bytes per PDO at r*8+k: row 1 takes 8..15, row 30 takes 240..247.
      for (int k = 0; k < 8; ++k) pdo.set_cell(page, r, kPdoAddressB1 + k, std::to_string(r * 8 + k));
      pdo.set_cell(page, r, kPdoTimeOut, "1000");
    }
  save_table(pdo, dir / std::string(pdo_schema().file_name));
}

inline void write_full_devicenet_tables(const std::filesystem::path& dir, int device_type) {
  using namespace gs::tables;
  TableModel net(devicenet_net_schema(), TableEnv{device_type, 0});
  for (int r = 1; r <= kDeviceNetSlaveRows; ++r) {
    // Slave ids start at 0, one below the row number.
    net.set_cell(0, r, kDnId, std::to_string(r - 1));
    net.set_cell(0, r, kDnNbIn, "24");
    net.set_cell(0, r, kDnNbOut, "24");
    net.set_cell(0, r, kDnResetDeviceNet, r % 2 ? "Y" : "N");
    net.set_cell(0, r, kDnResetProfinet, "N");
    net.set_cell(0, r, kDnMnemonic, "Slave " + std::to_string(r - 1));
  }
  const auto net_file = dir / std::string(devicenet_net_schema().file_name);
  // The network table must be on disk first, because the offsets are loaded back from this file.
  save_table(net, net_file);
  auto offsets = load_devicenet_offsets({}, net_file, {});
  // The counter runs on across slaves, so slave 0 maps bytes 0..23, slave 1 bytes 24..47, and
  // input and output bytes of one slave share the same numbers.
  std::int32_t next = 0;
  for (auto& slave : offsets.slaves)
    for (std::size_t b = 0; b < 24; ++b, ++next) {
      slave.in.set(b, next, "in " + std::to_string(b));
      slave.out.set(b, next, "out " + std::to_string(b));
    }
  // The offsets file is named here directly, not through a schema.
  save_devicenet_offsets(offsets, dir / "DNETM_DefOff.xml");
}

}  // namespace gs::bench
