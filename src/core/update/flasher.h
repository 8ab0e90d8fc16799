#pragma once
// The updater hand-off: what the configurator gives the external updater program when the user
// presses "Execute update firmware". Parameter-file products get Net_Flasher.xml beside the
// executable and an updater started without arguments; command-line products get their own
// updater started with an argument list that carries everything.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/util/xml.h"

namespace gs::app {
struct CatalogEntry;
}  // namespace gs::app

namespace gs::update {

// The four boxes of the options page: all checked when the program starts.
struct UpdateOptions {
  bool firmware = true;       // CB_Firmware "Firmware"
  bool read_firmware = true;  // CB_Read_Firm "Read Firmware when finish"
  bool project = true;        // CB_Conf "Project"
  bool read_project = true;   // CB_Read_Conf "Read Project when finish"

  friend bool operator==(const UpdateOptions&, const UpdateOptions&) = default;
};

// Everything the hand-off needs. `address` is the device address exactly as typed.
struct UpdateRequest {
  const app::CatalogEntry* product = nullptr;
  std::filesystem::path exe_dir;
  std::filesystem::path master_dir;
  std::filesystem::path project_dir;
  std::string address;
  UpdateOptions options;
};

enum class HandOff { ParameterFile, CommandLine };
// Which Net_Flasher.xml builder a parameter-file product uses.
enum class FlasherVariant { Main, MBus, NewBoot };

HandOff hand_off_of(int device_type);
FlasherVariant flasher_variant_of(int device_type);

// The updater beside the executable: the catalogue's program name with ".exe" replaced by the
// platform's executable suffix (none on Linux).
std::filesystem::path updater_path(const std::filesystem::path& exe_dir, const app::CatalogEntry& product);
// A Windows program name turned into this platform's name ("Net_Flasher.exe" -> "Net_Flasher").
std::string platform_program_name(std::string_view windows_name);

// Map type for the "_FixMap" firmware choice (app::snmp_map_type): 1 for the products whose map is
// always the dynamic one (the catalogue's SnmpMap::AlwaysDynamic) and when ParGen.xml is missing
// or cannot be read; otherwise the integer text of SNMP_MapType (0 when missing or not a number);
// 0 for a product without a map type.
int Get_Map_Type_QAS(int device_type, const std::filesystem::path& file_pargen);

// One write job of Net_Flasher.xml: the twenty children of an "Operation", in file order.
struct FlasherJob {
  std::string Ope_Protection_Enabled;
  std::string Ope_GoToBoot_Before = "0";
  std::string Ope_GoToApp_Before = "0";
  std::string Ope_IP_Address;
  std::string Ope_Port = "2008";
  std::string Ope_Port_Sec = "2007";
  std::string Ope_Erase_Memory = "0";
  std::string Ope_FileName;
  std::string Ope_Start_Address;
  std::string Ope_Memory_Type = "0";
  std::string Ope_Bank_Type;
  std::string Ope_Read_Back;
  std::string Ope_Write_CSS;
  std::string Ope_Address_CSS;
  std::string Ope_Command_CSS;
  std::string Ope_Write_Internal_Data = "0";
  std::string Ope_WID_Address;
  std::string Ope_WID_Command;
  std::string Ope_WID_Data;
  std::string Ope_GoToApp_After;

  friend bool operator==(const FlasherJob&, const FlasherJob&) = default;
};

// The whole parameter file as data, before it becomes XML.
struct FlasherParameters {
  std::string Version = "1000";
  std::string Title;
  std::string IP_Address_Dev;
  std::string Application_Port;
  std::string Boot_Port = "2008";
  std::string Boot_Port_Sec = "2007";
  std::string Address_Protection;
  bool has_address_protection_sec = false;
  std::string Address_Protection_Sec;
  std::vector<std::string> Protections;
  std::vector<FlasherJob> Operations;
};

// The parameters of a parameter-file product (throws std::invalid_argument for a command-line
// product). Picks the variant of the product.
FlasherParameters flasher_parameters(const UpdateRequest& request);

// The three builders by the names the update window uses; each returns the document to save.
util::XmlDocument Compile_XML_Parameter(const UpdateRequest& request);           // main variant
util::XmlDocument Compile_XML_Parameter_QAK(const UpdateRequest& request);       // 10 and 21
util::XmlDocument Compile_XML_Parameter_New_Boot(const UpdateRequest& request);  // 29 and 31
// The product's builder.
util::XmlDocument net_flasher_document(const UpdateRequest& request);
util::XmlDocument to_document(const FlasherParameters& parameters);

// Net_Flasher.xml beside the executable.
std::filesystem::path net_flasher_file(const std::filesystem::path& exe_dir);
// Builds and writes Net_Flasher.xml (atomic replace). Empty on success, else the reason.
std::string write_net_flasher_xml(const UpdateRequest& request);

// The arguments of a command-line product's updater, each exactly as the program receives it
// (throws std::invalid_argument for a parameter-file product).
std::vector<std::string> updater_arguments(const UpdateRequest& request);

// A file the updater is told to write: a firmware image under MASTER or a configuration bank in the
// project's bin folder.
struct UpdateImage {
  std::filesystem::path path;
  bool firmware = false;

  friend bool operator==(const UpdateImage&, const UpdateImage&) = default;
};

// The images the hand-off names for the chosen options, in the order the updater writes them
// (a firmware image only with "Firmware", banks only with "Project"). The updaters that take the
// bin folder read bank1.bin and bank2.bin from it.
std::vector<UpdateImage> update_images(const UpdateRequest& request);

// Checked before the updater is started (the update window and `gatesmith-cli flasher`): an error
// naming the first image that is not an existing file, or nothing when all are there. An updater
// given a path that does not exist would stop half-way through a device it has already put into
// its boot loader.
std::optional<Message> check_update_images(const UpdateRequest& request);

// Text of a path as written into the parameter file (UTF-8).
std::string path_text(const std::filesystem::path& path);

}  // namespace gs::update
