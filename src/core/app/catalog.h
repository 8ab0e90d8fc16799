#pragma once
// The product catalogue: the 37 products one build of the program can serve, their identity
// texts and the choices the application shell makes from them. Constants only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gs::app {

// The workflow steps of the main window (and the Scan & Decode button, which is not numbered).
enum class Step {
  New,
  Open,
  Prm_Gen,
  CAN_Rec_Frame,
  CAN_Rec_Info,
  CAN_Send_Frame,
  CAN_Send_Info,
  DNet_Net,
  DNet_Offset,
  ModM_SetAccess,
  J1939_Rec_Frame,
  J1939_Send_Frame,
  NMEA_Rec_Frame,
  NMEA_Send_Frame,
  SDO_Server_CANopen,
  SDO_Client_CANopen,
  PDO_CANopen,
  NodeGuard_CANopen,
  ReStart_Devices_CANopen,
  MBus,
  PROFIBUS_GSD,
  PROFINET_XML,
  CANopen_EDS,
  DMX_Default,
  SNMP_Trap,
  SNMP_MIB,
  CreateBin,
  ScanDecode
};

struct StepInfo {
  Step step;
  std::string_view button;         // control name, e.g. "Btn_Prm_Gen"
  int caption_index;               // language-table index of the caption, -1 for a fixed caption
  std::string_view fixed_caption;  // caption when it does not come from the language table
};
const StepInfo& step_info(Step step);
std::span<const StepInfo> all_steps();

// One row of step buttons: the left button and, where the row holds two, the right one.
struct StepRow {
  std::optional<Step> left;
  std::optional<Step> right;
};

enum class SoftwarePage { Language, ConnectionOptions, AdvancedFunctions, SoftwareSettings };

// The product families: the products whose banks one builder fills (the compiler's dispatch table
// holds one row per family).
enum class FamilyId {
  Can,
  DeviceNetMaster,
  DeviceNetSlave,
  ProfibusSlave,
  ModbusMaster,
  ModbusSlave,
  J1939,
  Nmea2000,
  Canopen,
  Serial,
  MBus,
  ModbusTcpMaster,
  ModbusTcpSlave,
  EtherNetIp,
  ProfinetSlaveSnmp,
  Dmx,
  ProfibusSlaveSnmp,
  EthernetProfinet
};

// The bank buffers of the compiler a bank file is written from: A to D, the 2048-byte type-3 block
// and the four M-Bus buffers. Named here so that a product's row can list its files; the compiler
// (core/image) owns the buffers themselves.
enum class BufferId { A, B, C, D, Type3, MBus0, MBus1, MBus2, MBus3 };

// One bank file a product writes into its project's bin folder.
struct BankFile {
  std::string_view name;  // "bank1.bin"
  BufferId buffer;
  std::size_t fixed_length = 0;  // bytes written when not the buffer's running length (2048)
};

// How the product's updater is told what to write: Net_Flasher.xml for the usual boot loader,
// for the three-processor M-Bus board or for the newer boot loader; or a command line of its own.
enum class UpdaterKind { NetFlasher, NetFlasherMBus, NetFlasherNewBoot, CommandLine };

// The processor a configuration job writes, which decides the device code that guards it: the
// primary or second processor of the product, or a group of the M-Bus board's processors (all
// three, the first two, the first one).
enum class Processor { Primary, Secondary, MBusBoardAll, MBusBoardTwo, MBusBoardOne };

// One configuration job of Net_Flasher.xml: a bank file written at a flash address of a processor.
struct FlashJob {
  std::string_view file;        // a bank file of the product
  std::uint32_t start_address;  // Ope_Start_Address
  Processor processor;
  bool hands_back;  // the processor returns to its application after this job
};

// Where the SNMP objects' map type comes from: no map type, chosen in ParGen.xml (SNMP_MapType;
// the updater then picks the "_FixMap" firmware for a fixed map), or always the dynamic map.
enum class SnmpMap { None, Chosen, AlwaysDynamic };

// What a product is made of, as the compiler, the updater hand-off and the windows need it.
struct Capabilities {
  FamilyId family;
  // The gateway's network side is an SNMP agent: the address group " SNMP ", the SNMP agent keys
  // after it. (The PROFINET slave / SNMP product keeps PROFINET there and sets up its agent in a
  // group of its own.)
  bool snmp_agent = false;
  SnmpMap snmp_map = SnmpMap::None;
  // Processors with a device code of their own: 1, 2 (a second processor, "_K64" firmware), or
  // the processors of the M-Bus board the updater names (3 on 10, 2 on 21).
  int processors = 1;
  UpdaterKind updater = UpdaterKind::NetFlasher;
  std::uint16_t service_port = 10000;     // general-block offset 52, the updater's Application_Port
  std::vector<BankFile> bank_files = {};  // in writing order
  std::vector<FlashJob> flash_jobs = {};  // Net_Flasher.xml's configuration jobs in file order
                                          // (empty for a command-line updater, which picks its banks)
};

struct CatalogEntry {
  int device_type;
  std::string_view model;
  std::string_view sw_code;
  std::string_view sw_desc;
  std::string_view sw_title;
  std::string_view sw_version;
  std::string_view doc_code;  // empty for the customer editions
  std::string_view hw_code;   // empty for the customer editions
  std::vector<StepRow> rows;  // row 1 (New / Open) .. the row of Update Device
  Capabilities caps;

  // Customer editions (1018, 2004) hide the maker's web links and logo and show their customer's.
  enum class Edition { Maker, Orla, Pellam };
  Edition edition() const {
    return device_type == 1018 ? Edition::Orla : device_type == 2004 ? Edition::Pellam : Edition::Maker;
  }
  bool is_customer_edition() const { return edition() != Edition::Maker; }
  // The model the update window names: the order code, or the edition's own model name.
  std::string_view update_model_name() const { return is_customer_edition() ? sw_code : hw_code; }
  // Row number (1-based) of "Update Device".
  int update_row() const { return static_cast<int>(rows.size()); }
  bool has_step(Step step) const;
  bool has_scan_decode() const { return device_type == 10 || device_type == 21; }
  // Device code the scan window receives: 11 for product 10, 20 for product 21, 0 otherwise.
  int scan_device_code() const;
  // "Set Access" opens the Modbus TCP master editor for 11 and 19, the Modbus master one otherwise.
  bool set_access_is_modbus_tcp() const { return device_type == 11 || device_type == 19; }
  // 18 and 19 enable the SNMP steps from ParGen.xml's SNMP_MapType; 1018 and 30 always enable them.
  bool runs_select_type() const;
  bool snmp_steps_follow_map_type() const { return device_type == 18 || device_type == 19; }
  std::vector<SoftwarePage> software_pages() const;
  int title_point_size() const { return device_type == 2004 ? 18 : 24; }
  // The code, version and download anchor the version check uses (product 0's for the editions).
  const CatalogEntry& version_check_entry() const;
  // The updater program beside the executable, with its Windows name ("Net_Flasher.exe").
  std::string_view updater_program() const;
  bool updater_takes_parameter_file() const;
  // The two CAN / SNMP products: the CAN frame tables on an SNMP agent.
  bool is_can_snmp() const { return caps.family == FamilyId::Can && caps.snmp_agent; }
  // A second processor with its own device code (not the M-Bus board's shared codes).
  bool has_second_processor() const { return caps.processors == 2 && caps.updater != UpdaterKind::NetFlasherMBus; }
};

// Every product in DeviceType order (0..34, 1018, 2004).
std::span<const CatalogEntry> catalog();
// The entry of a product; nothing for a value that names no product.
const CatalogEntry* find_product(int device_type);
// The entry of a product that must exist (the build's own product); throws for an unknown value.
const CatalogEntry& product(int device_type);
// The products of a family, in catalogue order.
std::vector<int> products_of(FamilyId family);

}  // namespace gs::app
