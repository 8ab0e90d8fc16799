// Bank compiler benchmark: a maximal product-34 project (1024 CAN frames with their info, both
// SNMP tables full) built in-process, and `gatesmith-cli build` on it as a whole process compared
// with `gatesmith-cli --version`; then, built in-process: the same folder as a maximal J1939 / SNMP
// project (product 32: 512 receive and 512 send groups, both SNMP tables full) and a maximal NMEA
// 2000 project (product 28: 512 + 512 groups); a maximal Modbus master / SNMP project (product 18
// with the dynamic map: 1024 access records and both SNMP tables full, the largest bank.bin of
// all) and a maximal product-4 project (1024 access records into three banks).
//
//   bench_image_build [path/to/gatesmith-cli]
//   bench_image_build --write-project DIR    (only writes the maximal project, for profiling)
//
// Without the argument the tool is looked for at ../src/cli/gatesmith-cli beside this program
// (the build tree's layout). Goals: in-process build at most 1 ms; the whole `build` process at
// most 1.5 times `--version`.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/app/project_files.h"
#include "core/image/bank_writer.h"
#include "core/image/build.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/tables/table_registry.h"

// Declared here so that posix_spawn in run_process_us can hand this process's own environment to
// each child unchanged.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Replaces any earlier file at p with text, written as binary. The stream is a temporary, so the
// file is flushed and closed when the statement ends, before any builder reads it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Builds one attribute with its leading space, so rows can be chained; for example attr("Bit",
// "0") gives ` Bit="0"`. The value is inserted as it stands, without escaping, so the values
// passed here hold no quotes, ampersands or angle brackets.
std::string attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

// One folder serves three products. It gets ParGen.xml, four CAN tables of 512 rows, both SNMP
// tables of 256 rows, and J1939 and NMEA 2000 tables of 512 rows each. main builds it as product
// 34 first, then as 32 and 28.
void write_maximal_project(const fs::path& dir) {
  // create_directories does not fail when dir already exists, so writing the project again over a
  // folder works.
  fs::create_directories(dir);
  // Every table file gets this version comment right after its root element. That is where the
  // grid bench's writer puts it too, through add_comment_after_root.
  const std::string v = "<!--SW_VERSION = 1.000-->";
  write(
      dir / "ParGen.xml",
      "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2><PROFINET_IP3>0</PROFINET_IP3>"
      "<PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
      "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>192</PROFINET_GAT1>"
      "<PROFINET_GAT2>168</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
      "<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_PORT>2000</PROFINET_PORT><PROFINET_NAME_STA>bench</PROFINET_NAME_STA>"
      "<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>0</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3>"
      "<SNMP_VER3_USER>user</SNMP_VER3_USER><SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
      "<SNMP_VER3_AUTHORITY>authpass</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
      "<SNMP_VER3_PRIVACY>0011223344556677</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"
      "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX><PROFINET_SEND_BACK_CAN_MESS>0</PROFINET_SEND_BACK_CAN_MESS>"
      "<PROFINET_SEND_REPLAY_TUNNEL_PORT>0</PROFINET_SEND_REPLAY_TUNNEL_PORT><SNMP_AUX_INT_DIM>0</SNMP_AUX_INT_DIM>"
      "<SNMP_Contact>bench</SNMP_Contact><SNMP_Location>lab</SNMP_Location><CAN_BAUDRATE>7</CAN_BAUDRATE>"
      "<J1939_BAUDRATE>5</J1939_BAUDRATE><J1939_TIMEOUT>2</J1939_TIMEOUT><J1939_ID>33</J1939_ID>"
      "<J1939_PEER_TO_PEER>0</J1939_PEER_TO_PEER><J1939_EN_NOT_STANDARD_CANCEL_DATA>1</J1939_EN_NOT_STANDARD_CANCEL_DATA>"
      "<J1939_NOT_STANDARD_CANCEL_DATA_VALUE>0</J1939_NOT_STANDARD_CANCEL_DATA_VALUE><NMEA2000_BAUDRATE>5"
      "</NMEA2000_BAUDRATE><NMEA2000_TIMEOUT>3</NMEA2000_TIMEOUT><NMEA2000_PEER_TO_PEER>0</NMEA2000_PEER_TO_PEER>"
      "</Par_Gen>" +
          v);
  // The info rows go into one string, shared by the receive and the send info files.
  std::string rec, send, info;
  for (int i = 0; i < 512; ++i) {
    char id[16];
    // The 29-bit identifiers count up from 0x18FF0000 in eight hex digits; i = 5 gives
    // "0x18FF0005". Sixteen bytes hold the ten characters and the terminator.
    std::snprintf(id, sizeof id, "0x%08X", 0x18FF0000 + i);
    rec += "<row" + attr("Cob_Id", id) + attr("Type", "2.0B (29 bits)") + attr("Dimension", "8") +
           attr("TimeOut", "1000") + attr("Mnemonic", "receive frame " + std::to_string(i)) + "/>";
    // Send frames use the plain index 0 to 511 as an 11-bit id. Odd rows send on a timer and even
    // rows on data change, so both kinds appear 256 times.
    send += "<row" + attr("Cob_Id", std::to_string(i)) + attr("Type", "2.0A (11 bits)") + attr("Dimension", "8") +
            attr("Send_Type", i % 2 ? "On Timer" : "On Data Change") + attr("Timer_Send", "100") +
            attr("Mnemonic", "send frame " + std::to_string(i)) + "/>";
    info += "<row";
    // Each row gets byte columns B1 to B8 with the value (i * 2 + k) mod 1024, which keeps every
    // value in 0 to 1023. For example, row 600 with k = 1 gives 1201 mod 1024 = 177.
    for (int k = 1; k <= 8; ++k) info += attr(("B" + std::to_string(k)).c_str(), std::to_string((i * 2 + k) % 1024));
    info += "/>";
  }
  write(dir / "CAN_Rec_Frames.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>" + rec + "</Receive_Frames></PROFINET_to_Receive_CAN>" + v);
  write(dir / "CAN_Send_Frames.xml",
        "<PROFINET_to_Send_CAN><Send_Frames>" + send + "</Send_Frames></PROFINET_to_Send_CAN>" + v);
  write(dir / "CAN_Rec_Info.xml", "<Receive_Frames_Info>" + info + "</Receive_Frames_Info>" + v);
  // Because the same info string is written twice, both info files have exactly 512 rows, matching
  // the 512 frames of each frames file.
  write(dir / "CAN_Send_Info.xml", "<Send_Frames_Info>" + info + "</Send_Frames_Info>" + v);
  std::string reads, writes;
  // There are 256 read and 256 write objects, with positions stepping by 4, so row 255 sits at
  // position 1020.
  for (int i = 0; i < 256; ++i) {
    // The last octet of the read addresses is i mod 250 + 1, which runs 1 to 250. Row 250 wraps
    // back to 192.168.1.1.
    reads += "<row" + attr("Enable", "Y") + attr("Community_Name", "public") + attr("Type", "Int") +
             attr("On_Change", "Y") + attr("On_Command", "N") + attr("On_Timer", "Y") + attr("Time", "5000") +
             attr("Position", std::to_string(i * 4)) + attr("Bit", "0") + attr("NumBits", "16") +
             attr("Description", "read" + std::to_string(i)) +
             attr("IP_Address", "192.168.1." + std::to_string(i % 250 + 1)) + attr("Conversion", "None") +
             attr("Mnemonic", "read object") + "/>";
    writes += "<row" + attr("Enable", "Y") + attr("Community_Name", "private") + attr("Type", "String") +
              attr("Position", std::to_string(i * 4)) + attr("Bit", "0") + attr("NumBits", "4") +
              attr("Description", "write" + std::to_string(i)) + attr("Conversion", "None") +
              attr("Mnemonic", "write object") + "/>";
  }
  // Two loops share one set of rules. Every fourth row (0, 4, 8, …) is a multi-frame group:
  // transport "Y", start 0 and 20 bytes. The others have an empty start and count, and send 8
  // bytes.
  std::string j_rec, j_send, n_rec, n_send;
  for (int i = 0; i < 512; ++i) {
    const bool multi = i % 4 == 0;
    // The J1939 number is 0xFE00 + i mod 256 and the source is i mod 256. So rows i and i + 256
    // repeat the same pair: rows 3 and 259 both give PGN 65027 with SA 3.
    const std::string pgn = std::to_string(0xFE00 + i % 256), sa = std::to_string(i % 256);
    const std::string start = multi ? "0" : "", count = multi ? "20" : "";
    j_rec += "<row" + attr("DP", "0") + attr("PGN", pgn) + attr("SA", sa) + attr("TP", multi ? "Y" : "N") +
             attr("TP_Start", start) + attr("TP_NByte", count) + attr("Delete", "Y") +
             attr("Mnemonic", "receive group") + "/>";
    j_send += "<row" + attr("Priority", "6") + attr("DP", "0") + attr("PGN", pgn) + attr("SA", "128") +
              attr("TP_NByte", multi ? "20" : "8") + attr("On_Request", "N") + attr("On_Data_Change", "Y") +
              attr("On_Timer", "Y") + attr("SendTimer", "100") + attr("Mnemonic", "send group") + "/>";
    const std::string npgn = std::to_string(127000 + i);
    n_rec += "<row" + attr("PGN", npgn) + attr("SA", sa) + attr("TP", "N") + attr("FP", multi ? "Y" : "N") +
             attr("TP_Start", start) + attr("TP_NByte", count) + attr("Delete", "Y") +
             attr("Mnemonic", "receive group") + "/>";
    n_send += "<row" + attr("Priority", "3") + attr("PGN", npgn) + attr("SA", "35") + attr("FP", multi ? "Y" : "N") +
              attr("TP_NByte", multi ? "20" : "8") + attr("On_Request", "N") + attr("On_Data_Change", "N") +
              attr("On_Timer", "Y") + attr("SendTimer", "1000") + attr("Mnemonic", "send group") + "/>";
  }
  write(dir / "J1939_Rec_Frames.xml", "<Receive_J1939>" + j_rec + "</Receive_J1939>" + v);
  write(dir / "J1939_Send_Frames.xml", "<Receive_J1939>" + j_send + "</Receive_J1939>" + v);
  write(dir / "NMEA_Rec_Frames.xml", "<Receive_NMEA_2000>" + n_rec + "</Receive_NMEA_2000>" + v);
  write(dir / "NMEA_Send_Frames.xml", "<Receive_NMEA_2000>" + n_send + "</Receive_NMEA_2000>" + v);
  // The read section comes first and the write section second. main later reads section 1 of this
  // file and expects 256 rows from it.
  write(dir / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + reads + "</SNMP_Trap_Read><SNMP_Trap_Write>" + writes +
                                   "</SNMP_Trap_Write></SNMP_Trap>" + v);
}

// The largest Modbus master project: 512 read and 512 write polls, and for the SNMP products the
// SNMP tables of the product-34 project.
void write_maximal_modbus_project(const fs::path& dir) {
  // Unlike write_maximal_project, this writes no CAN or J1939 tables. main copies the SNMP file in
  // beside it afterwards, so products 18 and 4 each find a full project here.
  fs::create_directories(dir);
  const std::string v = "<!--SW_VERSION = 1.609-->";
  // ParGen.xml sets 1024 input and 1024 output bytes and enables polling. main checks that the
  // access table built from it has 1024 records.
  write(dir / "ParGen.xml",
        "<Par_Gen><PROFINET_NAME_STA>bench</PROFINET_NAME_STA><SNMP_VERSION2>1</SNMP_VERSION2>"
        "<SNMP_Contact>bench</SNMP_Contact><SNMP_Location>lab</SNMP_Location><SNMP_MapType>1</SNMP_MapType>"
        "<MODBUS_MASTER_SERIAL>0</MODBUS_MASTER_SERIAL><MODBUS_MASTER_BAUDRATE>7</MODBUS_MASTER_BAUDRATE>"
        "<MODBUS_MASTER_NB_IN>1024</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>1024</MODBUS_MASTER_NB_OUT>"
        "<MODBUS_MASTER_ENABLE_POLL>1</MODBUS_MASTER_ENABLE_POLL></Par_Gen>" +
            v);
  std::string reads, writes;
  // Even rows are 16-point coil polls and odd rows are 1-point holding-register polls. Positions
  // step by 2, so poll 511 sits at 1022.
  for (int i = 0; i < 512; ++i) {
    const bool bits = i % 2 == 0;
    // Read slaves cycle through 1 to 247 via i mod 247 + 1.
    reads += "<row" + attr("Slave_ID", std::to_string(i % 247 + 1)) +
             attr("Type", bits ? "Coil Status" : "Holding Register") + attr("Address", std::to_string(i * 10)) +
             attr("NPoint", bits ? "16" : "1") + attr("PollTime", "100") + attr("MaxError", "3") +
             attr("Position", std::to_string(i * 2)) + attr("Bit", "0") + attr("Swap", "Y") + attr("Swap_Word", "N") +
             attr("Format_SNMP", "Int 2 bytes") + attr("Mnemonic", "read poll") + "/>";
    // Write slaves are i mod 248, running 0 to 247, so rows 0, 248 and 496 have slave 0. Write
    // polls have poll time 0 with OnChange "Y".
    writes += "<row" + attr("Slave_ID", std::to_string(i % 248)) +
              attr("Type", bits ? "Coil Status" : "Holding Register") + attr("Address", std::to_string(i)) +
              attr("NPoint", bits ? "16" : "1") + attr("PollTime", "0") + attr("OnChange", "Y") +
              attr("MaxError", "0") + attr("Position", std::to_string(i * 2)) + attr("Bit", "0") + attr("Swap", "N") +
              attr("Swap_Word", "N") + attr("Format_SNMP", "Byte") + attr("Force_F16", "N") +
              attr("Mnemonic", "write poll") + "/>";
  }
  write(dir / "ModbusM_SetAccess.xml", "<EtherNetIP_to_Modbus><Modbus_Read>" + reads + "</Modbus_Read><Modbus_Write>" +
                                           writes + "</Modbus_Write></EtherNetIP_to_Modbus>" + v);
}

// The largest Modbus TCP master project: 480 read and 480 write polls of as many servers.
void write_maximal_modbus_tcp_access(const fs::path& dir) {
  // The 480 read plus 480 write polls are the 960 access records main checks for products 19 and
  // 11.
  std::string reads, writes;
  for (int i = 0; i < 480; ++i) {
    const bool bits = i % 2 == 0;
    // The third octet is i / 250 and the fourth is i mod 250 + 1, so every row gets its own
    // server. For example, i = 300 gives 192.168.1.51.
    const std::string server = "192.168." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    // The read and the write poll of index i share server, port, slave, type, address and point
    // count. They differ only in timing, error limit, swapping and format.
    const std::string common = attr("IP_Address", server) + attr("Port", "502") +
                               attr("Slave_ID", std::to_string(i % 256)) +
                               attr("Type", bits ? "Coil Status" : "Holding Register") +
                               attr("Address", std::to_string(i * 10)) + attr("NPoint", bits ? "16" : "1");
    reads += "<row" + common + attr("PollTime", "100") + attr("MaxError", "3") +
             attr("Position", std::to_string(i * 2)) + attr("Bit", "0") + attr("Swap", "Y") + attr("Swap_Word", "N") +
             attr("Format_SNMP", "Int 2 bytes") + attr("Mnemonic", "read poll") + "/>";
    writes += "<row" + common + attr("PollTime", "0") + attr("OnChange", "Y") + attr("MaxError", "0") +
              attr("Position", std::to_string(i * 2)) + attr("Bit", "0") + attr("Swap", "N") + attr("Swap_Word", "N") +
              attr("Format_SNMP", "Byte") + attr("Mnemonic", "write poll") + "/>";
  }
  // The file lands in the same folder as ModbusM_SetAccess.xml, so both Modbus families read from
  // one folder. It has no version comment after its root.
  write(dir / "ModbusTCPM_SetAccess.xml", "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + reads +
                                              "</Modbus_Read><Modbus_Write>" + writes +
                                              "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
}

// The largest CANopen project the editors allow: 500 + 500 SDO server objects, 256 + 256 SDO
// client objects, 30 + 30 PDOs of 8 bytes, 32 guarded nodes and 127 restart rows.
void write_maximal_canopen(const fs::path& dir) {
  const std::string v = "<!--SW_VERSION = 1.506-->";
  // Returns count attributes Address_B1, Address_B2, … holding consecutive values from first. For
  // example, addresses(4, 8) gives Address_B1="8" through Address_B4="11".
  auto addresses = [](int count, int first) {
    std::string a;
    for (int k = 1; k <= count; ++k)
      a += attr(("Address_B" + std::to_string(k)).c_str(), std::to_string(first + k - 1));
    return a;
  };
  std::string server;
  // The 500 server objects have indexes from 0x2000 upward. Address starts are (i * 4) mod 1436,
  // so they wrap: row 359 gives 1436 mod 1436 = 0. The highest address used is 1435.
  for (int i = 0; i < 500; ++i)
    server += "<row" + attr("Index", std::to_string(0x2000 + i)) + attr("SubIndex", "1") + attr("NByte", "4") +
              addresses(4, (i * 4) % 1436) + attr("Mnemonic", "server object") + "/>";
  // The same 500 rows fill both the read and the write section.
  write(dir / "SDO_Server_CANopen.xml", "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + server + "</SDO_Read><SDO_Write>" +
                                            server + "</SDO_Write></EtherNetIP_to_SDO_CANopen>" + v);
  std::string reads, writes;
  // There are 256 client objects on device ids 1 to 127, in turn, all at index 0x6041. Write rows
  // differ from read rows only by On_Change "Y" and their mnemonic.
  for (int i = 0; i < 256; ++i) {
    const std::string common = attr("Device_ID", std::to_string(i % 127 + 1)) + attr("Index", "0x6041") +
                               attr("SubIndex", "0") + attr("NByte", "4") + attr("Poll_Time", "100");
    reads += "<row" + common + addresses(4, (i * 4) % 1436) + attr("Mnemonic", "client read") + "/>";
    writes += "<row" + common + attr("On_Change", "Y") + addresses(4, (i * 4) % 1436) +
              attr("Mnemonic", "client write") + "/>";
  }
  write(dir / "SDO_Client_CANopen.xml", "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + reads + "</SDO_Read><SDO_Write>" +
                                            writes + "</SDO_Write></EtherNetIP_to_SDO_CANopen>" + v);
  std::string receive, transmit;
  // Each of the 30 PDOs has COB-ID 0x180 + i and eight addresses from i * 8. Together they cover
  // addresses 0 to 239 once, with no overlap.
  for (int i = 0; i < 30; ++i) {
    const std::string common = attr("COB-ID", std::to_string(0x180 + i)) + attr("Dimension", "8") + addresses(8, i * 8);
    receive += "<row" + common + attr("TimeOut", "1000") + attr("Mnemonic", "receive") + "/>";
    transmit += "<row" + common + attr("Send_Time", "100") + attr("On_Change", "N") + attr("Mnemonic", "send") + "/>";
  }
  write(dir / "PDO_CANopen.xml", "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + receive + "</Receive_PDO><Transmit_PDO>" +
                                     transmit + "</Transmit_PDO></EtherNetIP_to_SDO_CANopen>" + v);
  std::string nodes, restart;
  // Guarded nodes get ids 1 to 32.
  for (int i = 0; i < 32; ++i)
    nodes += "<row" + attr("NodeID", std::to_string(i + 1)) + attr("GuardTime", "300") + attr("LifeTimeFactor", "3") +
             attr("Mnemonic", "node") + "/>";
  write(dir / "NodeGuard.xml", "<Node_Guarding>" + nodes + "</Node_Guarding>" + v);
  // The 127 restart rows alternate, "N" on even and "Y" on odd indexes, each with an empty
  // mnemonic.
  for (int i = 0; i < 127; ++i)
    restart += "<row" + attr("Enable_ReStart", i % 2 ? "Y" : "N") + attr("Mnemonic", "") + "/>";
  write(dir / "ReStart_CANopen.xml", "<Enable_ReStart_CANopen>" + restart + "</Enable_ReStart_CANopen>" + v);
}

// The largest DeviceNet master project the bank holds: 64 slaves of 24 input and 24 output bytes,
// every byte mapped, so both offset tables are full (1536 entries each).
void write_maximal_devicenet(const fs::path& dir) {
  const std::string v = "<!--SW_VERSION = 1.102-->";
  std::string slaves, nodes;
  // Slaves get ids 0 to 63, each with 24 input and 24 output bytes, so there are 64 × 24 = 1536
  // bytes per direction.
  for (int i = 0; i < 64; ++i) {
    slaves += "<row" + attr("ID", std::to_string(i)) + attr("NB_IN", "24") + attr("NB_OUT", "24") +
              attr("Reset_DeviceNet", "Y") + attr("Reset_PROFINET", "N") + attr("Mnemonic", "slave") + "/>";
    std::string in, out;
    for (int b = 0; b < 24; ++b) {
      in += "<row" + attr("Offset", std::to_string(i * 24 + b)) + attr("Mnemonic", "in") + "/>";
      // Output offsets wrap at 1438. For example, slave 63, byte 23 gives 1535 mod 1438 = 97.
      out += "<row" + attr("Offset", std::to_string((i * 24 + b) % 1438)) + attr("Mnemonic", "out") + "/>";
    }
    // One Nodo_DNET per slave, in the same order as the slave rows of DNETM_Net.xml, holding its
    // 24 input and 24 output rows.
    nodes += "<Nodo_DNET><ByteIN>" + in + "</ByteIN><ByteOUT>" + out + "</ByteOUT></Nodo_DNET>";
  }
  write(dir / "DNETM_Net.xml", "<DNET_Net>" + slaves + "</DNET_Net>" + v);
  write(dir / "DNETM_DefOff.xml", "<Define_Offset>" + nodes + "</Define_Offset>" + v);
}

// The largest DMX project: the communication parameters and a level and mnemonic for all 512
// channels, in the form the editor writes.
void write_maximal_dmx(const fs::path& dir) {
  // ParGen.xml here has no version comment after its root. It sets 512 input bytes and 1 output
  // byte.
  write(dir / "ParGen.xml",
        "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>20</PROFINET_IP2><PROFINET_IP3>30</PROFINET_IP3>"
        "<PROFINET_IP4>40</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
        "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>10</PROFINET_GAT1>"
        "<PROFINET_GAT2>20</PROFINET_GAT2><PROFINET_GAT3>30</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
        "<PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_NAME_STA>stage-dmx</PROFINET_NAME_STA>"
        "<PROFINET_NB_IN>512</PROFINET_NB_IN><PROFINET_NB_OUT>1</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE></Par_Gen>");
  std::string rows;
  // Channels 1 to 512 get level (i * 7) mod 256, which stays in 0 to 255; channel 40 gives 280 mod
  // 256 = 24. Rows use the element name Row.
  for (int i = 1; i <= 512; ++i)
    rows += "<Row" + attr("Default_Value", std::to_string((i * 7) % 256)) + attr("Mnemonic", "fixture channel") + "/>";
  write(dir / "DMX_Default_Values.xml",
        "<DMX_Default_Values>" + rows + "</DMX_Default_Values><!--SW_VERSION = 1.002-->");
}

// All three figures are in microseconds. There is no worst value, unlike the GUI benches.
struct Stats {
  double min_us, median_us, mean_us;
};

// The vector is taken by value, so sorting leaves the caller's samples in their order. The median
// is the upper middle: of 300 samples it is index 150. Every caller passes at least one sample,
// since front() on an empty vector is undefined.
Stats stats(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double x : us) sum += x;
  return {us.front(), us[us.size() / 2], sum / static_cast<double>(us.size())};
}

// CPU time of this thread: what the build costs whatever else the machine runs.
double thread_cpu_us() {
  // CLOCK_THREAD_CPUTIME_ID counts only the CPU time of this thread, so waiting on the disk or on
  // other processes adds nothing. Seconds × 1e6 plus nanoseconds / 1e3 gives microseconds.
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double elapsed_us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

// Runs a program to its end with stdout and stderr on /dev/null; the time of the whole process.
double run_process_us(const std::vector<std::string>& argv) {
  // posix_spawn takes char* const*. The strings in argv stay alive until after the spawn, and the
  // null pointer ends the list.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens happen only in the child, as descriptors 1 and 2. The tool's output is thrown away
  // while this process's own printing is untouched.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The clock starts before the spawn and stops after the child is reaped. The time therefore
  // covers creating, loading, running and ending the whole process.
  const auto t0 = Clock::now();
  pid_t pid = 0;
  // posix_spawn takes args[0] as a path without searching PATH. A spawn error returns -1, which
  // callers treat as failure.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  int status = 0;
  // This blocks until the child ends; status then holds how it ended.
  waitpid(pid, &status, 0);
  const auto t1 = Clock::now();
  posix_spawn_file_actions_destroy(&actions);
  // A child killed by a signal, or exiting non-zero, also gives -1, so only clean runs enter the
  // figures.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return elapsed_us(t0, t1);
}

// The number of timed in-process builds per project. The bank writer gets 50 runs and the process
// comparison 40.
constexpr int kRuns = 300;

// Times `kRuns` in-process builds of a project whose warm-up build was checked, and prints them
// under `title` with the goal. False when a build fails.
bool time_builds(gs::image::ParameterImage& image, int device_type, const gs::app::ProjectFiles& files,
                 const std::string& title) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < kRuns; ++i) {
    const double c0 = thread_cpu_us();
    const auto t0 = Clock::now();
    const auto out = gs::image::Build_Bank_Image(image, device_type, files);
    const auto t1 = Clock::now();
    const double c1 = thread_cpu_us();
    // A failed build stops timing at once and makes the caller return 1. The samples taken so far
    // are dropped unprinted.
    if (!out.built()) return false;
    wall.push_back(elapsed_us(t0, t1));
    cpu.push_back(c1 - c0);
  }
  // Wall-clock min, median and mean are printed, but only the median of the CPU times.
  const auto mw = stats(wall), mc = stats(cpu);
  std::printf("%s\n", title.c_str());
  std::printf(
      "Build_Bank_Image in-process (%d runs): min %.1f us, median %.1f us, mean %.1f us (goal <= 1000 us); "
      "CPU median %.1f us\n",
      kRuns, mw.min_us, mw.median_us, mw.mean_us, mc.median_us);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // This mode only writes the product-34 project into the given folder and exits. Nothing is
  // built, and the folder is left in place.
  if (argc == 3 && std::string(argv[1]) == "--write-project") {
    write_maximal_project(argv[2]);
    return 0;
  }
  std::random_device rd;
  // A random number in the folder name keeps runs that start together from sharing one project
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("gatesmith-bench-image-" + std::to_string(rd()));
  write_maximal_project(dir);
  // The same folder is used again later with Set_Files(32) and Set_Files(28), which read the
  // J1939, NMEA and SNMP files written here.
  const auto files = gs::tables::Set_Files(34, dir);
  // One image is reused by every build below. Each check therefore looks at what the most recent
  // Build_Bank_Image left in it.
  auto image = std::make_unique<gs::image::ParameterImage>();

  // Warm-up and a check that the project is maximal.
  const auto first = gs::image::Build_Bank_Image(*image, 34, files);
  // The warm-up build must give a buffer B of 1024 × 32 bytes and 256 objects in each SNMP table;
  // otherwise the folder is removed and the run fails.
  if (!first.built() || image->Bank_Buffer_B.length() != 1024 * 32 || image->SNMP_Read_Table.count() != 256 ||
      image->SNMP_Write_Table.count() != 256) {
    std::fprintf(stderr, "the maximal project did not build as expected: %s\n", first.error.text.c_str());
    std::error_code ignore;
    // The error_code overload reports a failed removal in ignore instead of throwing, so the error
    // message above stays the last word.
    fs::remove_all(dir, ignore);
    return 1;
  }

  // These runs repeat the warm-up's exact build, so they time an image already filled once.
  std::vector<double> build_us, build_cpu_us, write_us;
  for (int i = 0; i < kRuns; ++i) {
    const double c0 = thread_cpu_us();
    const auto t0 = Clock::now();
    const auto out = gs::image::Build_Bank_Image(*image, 34, files);
    const auto t1 = Clock::now();
    const double c1 = thread_cpu_us();
    if (!out.built()) return 1;
    build_us.push_back(elapsed_us(t0, t1));
    build_cpu_us.push_back(c1 - c0);
  }
  // The share of the table reader: the five table files read as the builder reads them.
  std::vector<double> read_cpu_us;
  // Each round reads the five table files the builder reads, with the same schemas, so the
  // reader's share can be set against the whole build.
  for (int i = 0; i < kRuns; ++i) {
    const double c0 = thread_cpu_us();
    std::size_t rows = 0;
    rows += gs::tables::read_table_file(gs::tables::can_rec_frames_schema(), files.File_CAN_Rec_Frames)
                .section(0)
                .rows.size();
    rows +=
        gs::tables::read_table_file(gs::tables::can_rec_info_schema(), files.File_CAN_Rec_Info).section(0).rows.size();
    rows += gs::tables::read_table_file(gs::tables::can_send_frames_schema(), files.File_CAN_Send_Frames)
                .section(0)
                .rows.size();
    rows += gs::tables::read_table_file(gs::tables::can_send_info_schema(), files.File_CAN_Send_Info)
                .section(0)
                .rows.size();
    rows += gs::tables::read_table_file(gs::tables::snmp_trap_schema(), files.File_SNMP_Trap).section(1).rows.size();
    const double c1 = thread_cpu_us();
    // 4 × 512 + 256 = 2304 rows are expected. A different count means the files were read
    // differently than written, and the run fails.
    if (rows != 4 * 512 + 256) return 1;
    read_cpu_us.push_back(c1 - c0);
  }
  // Each of the 50 writes goes to dir/bin and replaces the bank files of the write before it.
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    const auto out = gs::image::Write_Bank_Files(*image, 34, dir / "bin");
    const auto t1 = Clock::now();
    if (!out.ok) return 1;
    write_us.push_back(elapsed_us(t0, t1));
  }
  const auto b = stats(build_us), bc = stats(build_cpu_us), rc = stats(read_cpu_us), w = stats(write_us);
  std::printf("maximal product-34 project: 1024 CAN frames with info, 256 + 256 SNMP objects\n");
  std::printf("Build_Bank_Image in-process (%d runs): min %.1f us, median %.1f us, mean %.1f us (goal <= 1000 us)\n",
              kRuns, b.min_us, b.median_us, b.mean_us);
  std::printf("Build_Bank_Image CPU time of the thread: min %.1f us, median %.1f us, mean %.1f us\n", bc.min_us,
              bc.median_us, bc.mean_us);
  std::printf("  of which the table reader alone (the five table files): min %.1f us, median %.1f us CPU\n", rc.min_us,
              rc.median_us);
  // The file count and the 59392 bytes in this line are fixed text, not measured.
  std::printf("Write_Bank_Files (50 runs, 2 files, 59392 bytes): min %.1f us, median %.1f us, mean %.1f us\n", w.min_us,
              w.median_us, w.mean_us);

  // The parameter-group families over the same folder.
  for (const int dt : {32, 28}) {
    const auto pgn_files = gs::tables::Set_Files(dt, dir);
    const auto out = gs::image::Build_Bank_Image(*image, dt, pgn_files);
    // Here a build with warnings also counts as failed, and 512 receive plus 512 send groups are
    // required.
    if (!out.built() || !out.warnings.empty() || image->PGN_Receive_Table.count() != 512 ||
        image->PGN_Send_Table.count() != 512) {
      std::fprintf(stderr, "the maximal product-%d project did not build as expected: %s\n", dt,
                   out.built() ? (out.warnings.empty() ? "" : out.warnings[0].text.c_str()) : out.error.text.c_str());
      return 1;
    }
    if (!time_builds(*image, dt, pgn_files,
                     "maximal product-" + std::to_string(dt) + " project: 512 + 512 " +
                         (dt == 32 ? "J1939 groups, 256 + 256 SNMP objects" : "NMEA 2000 groups")))
      return 1;
  }

  // The Modbus master family's maximal projects, in-process.
  const fs::path modbus_dir = dir / "modbus";
  // The Modbus folder sits inside dir, so the final remove_all also clears it.
  write_maximal_modbus_project(modbus_dir);
  // With default options copy_file throws if the target exists. That cannot happen here, since
  // modbus_dir was created fresh by the call above.
  fs::copy_file(dir / "SNMP_Trap.xml", modbus_dir / "SNMP_Trap.xml");
  for (int dt : {18, 4}) {
    const auto modbus_files = gs::tables::Set_Files(dt, modbus_dir);
    const auto warm = gs::image::Build_Bank_Image(*image, dt, modbus_files);
    // Product 18 must give a buffer A of 59392 bytes. Product 4 must give 2048 + 1024 × 32 = 34816
    // bytes.
    const std::size_t expected = dt == 18 ? 59392 : 2048 + 1024 * 32;
    if (!warm.built() || image->Bank_Buffer_A.length() != expected || image->Modbus_Access_Table.count() != 1024) {
      std::fprintf(stderr, "the maximal product-%d project did not build as expected: %s\n", dt,
                   warm.error.text.c_str());
      return 1;
    }
    if (!time_builds(
            *image, dt, modbus_files,
            "maximal product-" + std::to_string(dt) + " project: 1024 Modbus access records" +
                (dt == 18 ? ", 256 + 256 SNMP objects (bank.bin 59392 bytes)" : " (bank.bin, bank1.bin, bank2.bin)")))
      return 1;
  }

  // The Modbus TCP master family's maximal projects, in-process: 960 access records always.
  write_maximal_modbus_tcp_access(modbus_dir);
  // Both products read the TCP access file written into the Modbus folder, and each must come to
  // 480 + 480 = 960 records.
  for (int dt : {19, 11}) {
    const auto tcp_files = gs::tables::Set_Files(dt, modbus_dir);
    const auto warm = gs::image::Build_Bank_Image(*image, dt, tcp_files);
    if (!warm.built() || image->Modbus_Access_Table.count() != 960) {
      std::fprintf(stderr, "the maximal product-%d project did not build as expected: %s\n", dt,
                   warm.error.text.c_str());
      return 1;
    }
    if (!time_builds(*image, dt, tcp_files,
                     "maximal product-" + std::to_string(dt) + " project: 960 Modbus TCP access records" +
                         (dt == 19 ? ", 256 + 256 SNMP objects (bank.bin 57344 bytes)" : " (bank1.bin, bank2.bin)")))
      return 1;
  }

  // One maximal project per further family, each in its own folder, checked by its warm-up build.
  struct FamilyProject {
    // Products 8, 1 and 22, each built in a folder of its own under dir.
    int device_type;
    const char* folder;
    // Fills the family's folder; it is called once, before the warm-up build.
    void (*write)(const fs::path&);
    // Tests the image after the warm-up build. Plain function pointers suffice because the lambdas
    // below capture nothing.
    bool (*maximal)(const gs::image::ParameterImage&);
    const char* title;
  };
  const FamilyProject family_projects[] = {
      {8, "canopen", write_maximal_canopen,
       [](const gs::image::ParameterImage& im) { return im.Bank_Buffer_D.length() == 57856; },
       "maximal product-8 project: 1572 CANopen objects, 32 guarded nodes (bank1.bin to bank4.bin)"},
      {1, "devicenet", write_maximal_devicenet,
       [](const gs::image::ParameterImage& im) {
         // Besides the length, the four bytes load_le reads at offset 14336 + 140 of buffer A must
         // hold 1536.
         return im.Bank_Buffer_A.length() == 16384 &&
                gs::image::load_le(im.Bank_Buffer_A.bytes(), 14336 + 140, 4) == 1536;
       },
       "maximal product-1 project: 64 DeviceNet slaves, 1536 + 1536 offset entries (bank.bin 16384 bytes)"},
      {22, "dmx", write_maximal_dmx,
       [](const gs::image::ParameterImage& im) { return im.Bank_Buffer_A.length() == 2560; },
       "maximal product-22 project: 512 DMX channel levels (bank.bin 2560 bytes)"},
  };
  for (const auto& family : family_projects) {
    const fs::path family_dir = dir / family.folder;
    fs::create_directories(family_dir);
    family.write(family_dir);
    const auto family_files = gs::tables::Set_Files(family.device_type, family_dir);
    // The warm-up builds into the shared image, so maximal sees this family's banks, not the last
    // Modbus build's.
    const auto warm = gs::image::Build_Bank_Image(*image, family.device_type, family_files);
    if (!warm.built() || !family.maximal(*image)) {
      std::fprintf(stderr, "the maximal product-%d project did not build as expected: %s\n", family.device_type,
                   warm.error.text.c_str());
      return 1;
    }
    if (!time_builds(*image, family.device_type, family_files, family.title)) return 1;
  }

  // Without an argument the tool is looked for relative to this program's own folder, not the
  // working folder.
  fs::path cli = argc > 1 ? fs::path(argv[1])
                          : fs::path(argv[0]).parent_path() / ".." / "src" / "cli" / "gatesmith-cli";
  std::error_code ec;
  // A missing tool is not an error. Only the process comparison is skipped, and the run still ends
  // with 0.
  if (!fs::exists(cli, ec)) {
    std::printf("gatesmith-cli not found at %s: process comparison skipped (pass its path as the argument)\n",
                cli.string().c_str());
  } else {
    // canonical turns the path into an absolute one without "..". posix_spawn uses it literally,
    // so the working folder does not matter.
    cli = fs::canonical(cli);
    constexpr int kProcesses = 40;
    std::vector<double> build_p, fresh_p, version_p;
    // The three runs alternate within each round, so a change in machine load touches all three
    // series alike.
    for (int i = 0; i < kProcesses; ++i) {  // interleaved so all see the same machine load
      const double v = run_process_us({cli.string(), "--version"});
      // This build replaces the bank files left in dir/bin by the build before it.
      const double bp = run_process_us({cli.string(), "build", dir.string()});
      // The same build into an empty bin folder: no earlier bank file to replace.
      fs::remove_all(dir / "bin", ec);
      // The bin folder was just removed, so this build writes its banks with nothing to replace.
      const double fp = run_process_us({cli.string(), "build", dir.string()});
      // Any failed or unlaunched run ends the benchmark with 1, before its times are kept.
      if (v < 0 || bp < 0 || fp < 0) {
        std::fprintf(stderr, "gatesmith-cli failed\n");
        return 1;
      }
      version_p.push_back(v);
      build_p.push_back(bp);
      fresh_p.push_back(fp);
    }
    const auto v = stats(version_p), bp = stats(build_p), fp = stats(fresh_p);
    std::printf("gatesmith-cli --version  (%d processes): min %.0f us, median %.0f us, mean %.0f us\n", kProcesses,
                v.min_us, v.median_us, v.mean_us);
    std::printf(
        "gatesmith-cli build      (%d processes, replacing the banks of the build before): min %.0f us, median %.0f us, mean %.0f us\n",
        kProcesses, bp.min_us, bp.median_us, bp.mean_us);
    std::printf(
        "gatesmith-cli build      (%d processes, into an empty bin folder): min %.0f us, median %.0f us, mean %.0f us\n",
        kProcesses, fp.min_us, fp.median_us, fp.mean_us);
    // Each ratio divides build by --version. For example, medians of 3000 us and 2000 us give
    // 1.50x, exactly at the goal.
    std::printf("build / --version: %.2fx by median, %.2fx by min (goal <= 1.5x); into an empty bin: %.2fx by median\n",
                bp.median_us / v.median_us, bp.min_us / v.min_us, fp.median_us / v.median_us);
  }
  // The error_code overload keeps a failed removal from throwing, so the run still returns 0.
  fs::remove_all(dir, ec);
  return 0;
}
