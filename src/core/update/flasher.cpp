/*
 * Turns an update request into what the product's updater consumes: a Net_Flasher.xml document of
 * jobs, or a command-line argument list, chosen by the catalogue entry. On the XML route
 * common_parameters fills the header, one of three builders adds firmware jobs, and add_bank_jobs
 * adds the configuration banks; each job starts from firmware_job or bank_job, and to_document
 * writes them in a fixed element order. update_images lists the files the chosen route will name,
 * so check_update_images can refuse to start when one is missing. Every entry point needs
 * request.product set, or std::invalid_argument is thrown.
 */
#include "core/update/flasher.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/update/device_codes.h"

namespace fs = std::filesystem;

namespace gs::update {

namespace {

// The updater reads its flags as the texts "1" and "0".
const char* flag(bool on) { return on ? "1" : "0"; }

const app::CatalogEntry& product_of(const UpdateRequest& request) {
  // Every builder reaches the product through here, so a request without one throws before any
  // output is made.
  if (!request.product) throw std::invalid_argument("update request without a product");
  return *request.product;
}

fs::path pargen_file(const UpdateRequest& request) {
  // With no project folder the empty path is passed on as it is to Get_Map_Type_QAS.
  return request.project_dir.empty() ? fs::path() : request.project_dir / "ParGen.xml";
}

std::string model_of(const UpdateRequest& request) { return std::string(product_of(request).model); }

fs::path bank_file(const UpdateRequest& request, std::string_view name) { return request.project_dir / "bin" / name; }

std::string firmware_file(const UpdateRequest& request, const std::string& suffix) {
  // Model "X" with suffix "_K64" gives master_dir/SimX_K64.sim; this route spells Sim with a
  // capital, while the command-line route uses lowercase sim.
  return path_text(request.master_dir / ("Sim" + model_of(request) + suffix + ".sim"));
}

// Flash addresses as the updater reads them: "0x" and five hexadecimal digits ("0x07000").
std::string address_text(std::uint32_t address) {
  char buffer[16];
  // %05X pads to at least five uppercase digits: 0x7000 becomes "0x07000".
  std::snprintf(buffer, sizeof buffer, "0x%05X", static_cast<unsigned>(address));
  return buffer;
}

// A command-line updater of a product with several banks takes the bin folder and picks its banks
// from it; with one bank it takes bank.bin.
bool updater_takes_bin_folder(const app::CatalogEntry& product) { return product.caps.bank_files.size() > 1; }

// The fields shared by every job of one kind; the caller fills file, address, codes and the
// processor hand-back.
FlasherJob firmware_job(const UpdateRequest& request) {
  FlasherJob job;
  // Bank type "1" marks firmware; update_images tells firmware from banks by this same string.
  job.Ope_Bank_Type = "1";
  job.Ope_Write_CSS = "1";
  job.Ope_Read_Back = flag(request.options.read_firmware);
  job.Ope_Start_Address = "0x8000";
  // A firmware job hands the processor back to its application only when no bank follows.
  job.Ope_GoToApp_After = flag(!request.options.project);
  return job;
}

FlasherJob bank_job(const UpdateRequest& request, const fs::path& file, std::string start) {
  FlasherJob job;
  // Bank type "2" with CSS writing off; the caller passes the start address already formatted by
  // address_text.
  job.Ope_Bank_Type = "2";
  job.Ope_Write_CSS = "0";
  job.Ope_Read_Back = flag(request.options.read_project);
  job.Ope_FileName = path_text(file);
  job.Ope_Start_Address = std::move(start);
  return job;
}

void set_css_wid(FlasherJob& job, const char* css_address, const char* css_command, const char* wid_address,
                 const char* wid_command) {
  job.Ope_Address_CSS = css_address;
  job.Ope_Command_CSS = css_command;
  job.Ope_WID_Address = wid_address;
  job.Ope_WID_Command = wid_command;
}

// The device codes that guard a job writing `processor`: the primary processor's code only on a
// product with a second processor (a lone processor's jobs are unguarded), the second processor's
// code, or a list of the M-Bus board's codes.
std::string guard_of(const app::CatalogEntry& product, app::Processor processor) {
  switch (processor) {
    case app::Processor::Primary:
      // An empty string leaves the job without a guard.
      return product.has_second_processor() ? device_codes(product.device_type).primary : "";
    case app::Processor::Secondary: return device_codes(product.device_type).secondary;
    case app::Processor::MBusBoardAll: return mbus_job_codes().three;
    case app::Processor::MBusBoardTwo: return mbus_job_codes().two;
    case app::Processor::MBusBoardOne: return mbus_job_codes().single;
  }
  // Reached only when processor holds a value outside the listed enumerators.
  return "";
}

// The configuration jobs of the product's catalogue row, in file order, when "Project" is checked.
void add_bank_jobs(const UpdateRequest& request, FlasherParameters& p, void (*finish)(FlasherJob&)) {
  // finish runs after the shared fields and the guard are set, so a variant's CSS and WID settings
  // land on top of them; jobs keep the catalogue's order.
  if (!request.options.project) return;
  const auto& product = product_of(request);
  for (const auto& flash : product.caps.flash_jobs) {
    auto job = bank_job(request, bank_file(request, flash.file), address_text(flash.start_address));
    job.Ope_Protection_Enabled = guard_of(product, flash.processor);
    // Each bank job takes its hand-back from its own catalogue row, not from the options.
    job.Ope_GoToApp_After = flag(flash.hands_back);
    finish(job);
    p.Operations.push_back(job);
  }
}

void usual_boot_css_wid(FlasherJob& job) { set_css_wid(job, "0x50100", "0x0B", "0x78300", "0x0B"); }

std::string title_of(const app::CatalogEntry& product) {
  if (product.device_type == 1018) return "Orla - QBJ Desktop Net Flasher";
  if (product.device_type == 2004) return "Pellam - QBK Net Flasher";
  return "Norvia - " + std::string(product.sw_code) + " Net Flasher";
}

FlasherParameters common_parameters(const UpdateRequest& request) {
  const auto& product = product_of(request);
  const int dt = product.device_type;
  FlasherParameters p;
  p.Title = title_of(product);
  p.IP_Address_Dev = request.address;
  p.Application_Port = std::to_string(product.caps.service_port);
  // The newer boot loader guards a lower address.
  p.Address_Protection = product.caps.updater == app::UpdaterKind::NetFlasherNewBoot ? "0x07800" : "0x78000";
  // Only two-processor products get the second protection address, and to_document writes that
  // element only when the flag is set.
  if (is_two_processor_product(dt)) {
    p.has_address_protection_sec = true;
    p.Address_Protection_Sec = "0x07800";
  }
  p.Protections = device_codes(dt).protections;
  return p;
}

// Compile_XML_Parameter: the products with one or two processors and the flasher's usual
// boot loader. The firmware of each processor, then the banks of the product's row.
FlasherParameters main_parameters(const UpdateRequest& request) {
  const auto& product = product_of(request);
  const int dt = product.device_type;
  auto p = common_parameters(request);
  const auto codes = device_codes(dt);
  const bool two_processors = is_two_processor_product(dt);

  if (request.options.firmware) {
    auto f1 = firmware_job(request);
    std::string suffix;
    // The _FixMap firmware is chosen only when the product's map is Chosen and the project's map
    // type is anything but 1; every other case uses the file name without a suffix.
    if (product.caps.snmp_map == app::SnmpMap::Chosen && Get_Map_Type_QAS(dt, pargen_file(request)) != 1)
      suffix = "_FixMap";
    f1.Ope_FileName = firmware_file(request, suffix);
    f1.Ope_Protection_Enabled = guard_of(product, app::Processor::Primary);
    set_css_wid(f1, "0x78100", "0x0B", "0x78300", "0x0B");
    p.Operations.push_back(f1);
    // The second processor's job follows the first, with the _K64 file, the secondary code as
    // guard and its own CSS address and command.
    if (two_processors) {
      auto f2 = firmware_job(request);
      f2.Ope_FileName = firmware_file(request, "_K64");
      f2.Ope_Protection_Enabled = codes.secondary;
      set_css_wid(f2, "0x7A00", "0x02", "0x78300", "0x0B");
      p.Operations.push_back(f2);
    }
  }
  add_bank_jobs(request, p, usual_boot_css_wid);
  return p;
}

// Compile_XML_Parameter_QAK: the M-Bus gateways with their three-processor board.
FlasherParameters mbus_parameters(const UpdateRequest& request) {
  auto p = common_parameters(request);
  // Both board firmware jobs are added whenever firmware is asked for; they differ in file suffix,
  // guard list and WID address.
  const auto codes = mbus_job_codes();
  if (request.options.firmware) {
    auto f1 = firmware_job(request);
    f1.Ope_FileName = firmware_file(request, "");
    f1.Ope_Protection_Enabled = codes.three;
    set_css_wid(f1, "0x78100", "0x0B", "0x78200", "0x0B");
    p.Operations.push_back(f1);
    auto f2 = firmware_job(request);
    f2.Ope_FileName = firmware_file(request, "_B244");
    f2.Ope_Protection_Enabled = codes.two;
    set_css_wid(f2, "0x78100", "0x0B", "0x78300", "0x0B");
    p.Operations.push_back(f2);
  }
  add_bank_jobs(request, p, usual_boot_css_wid);
  return p;
}

// Compile_XML_Parameter_New_Boot: the gateways with the newer boot loader, which takes its
// commands at other addresses and wants the internal data word set.
FlasherParameters new_boot_parameters(const UpdateRequest& request) {
  auto p = common_parameters(request);
  // The same settings serve the firmware job and every bank job of this variant; the lambda
  // captures nothing, so it converts to the plain function pointer that add_bank_jobs takes.
  auto finish = [](FlasherJob& job) {
    set_css_wid(job, "0x07A00", "0x02", "0x07810", "0x02");
    job.Ope_WID_Data = "0x00, 0x00, 0x00, 0x01";
  };
  if (request.options.firmware) {
    auto f = firmware_job(request);
    f.Ope_FileName = firmware_file(request, "");
    finish(f);
    p.Operations.push_back(f);
  }
  add_bank_jobs(request, p, finish);
  return p;
}

void require_variant(const UpdateRequest& request, FlasherVariant variant) {
  const int dt = product_of(request).device_type;
  // The per-variant compilers check both the hand-off and the variant, so calling the wrong one
  // for a product throws instead of writing another variant's file.
  if (hand_off_of(dt) != HandOff::ParameterFile || flasher_variant_of(dt) != variant)
    throw std::invalid_argument("this builder does not serve DeviceType " + std::to_string(dt));
}

}  // namespace

std::string path_text(const fs::path& path) {
  // u8string gives the path as UTF-8 whatever the platform's native encoding; its bytes are copied
  // into a plain std::string.
  const auto u8 = path.u8string();
  return std::string(u8.begin(), u8.end());
}

HandOff hand_off_of(int device_type) {
  const auto* product = app::find_product(device_type);
  // A device type missing from the catalogue counts as ParameterFile, matching the Main default of
  // flasher_variant_of.
  return product && !product->updater_takes_parameter_file() ? HandOff::CommandLine : HandOff::ParameterFile;
}

FlasherVariant flasher_variant_of(int device_type) {
  const auto* product = app::find_product(device_type);
  if (!product) return FlasherVariant::Main;
  switch (product->caps.updater) {
    case app::UpdaterKind::NetFlasherMBus: return FlasherVariant::MBus;
    case app::UpdaterKind::NetFlasherNewBoot: return FlasherVariant::NewBoot;
    case app::UpdaterKind::NetFlasher:
    case app::UpdaterKind::CommandLine: break;
  }
  return FlasherVariant::Main;
}

std::string platform_program_name(std::string_view windows_name) {
  constexpr std::string_view exe = ".exe";
  std::string name(windows_name);
  // Only a trailing ".exe" is touched: it is removed and then restored on Windows builds, so
  // "up.exe" becomes "up" elsewhere; any other name passes unchanged.
  if (name.size() >= exe.size() && name.compare(name.size() - exe.size(), exe.size(), exe) == 0) {
    name.resize(name.size() - exe.size());
#if defined(_WIN32)
    name += ".exe";
#endif
  }
  return name;
}

fs::path updater_path(const fs::path& exe_dir, const app::CatalogEntry& product) {
  return exe_dir / platform_program_name(product.updater_program());
}

int Get_Map_Type_QAS(int device_type, const fs::path& file_pargen) {
  // The one map-type rule: the firmware chosen here matches the SNMP steps the main window offered
  // and the banks the compiler built.
  return app::snmp_map_type(device_type, file_pargen);
}

FlasherParameters flasher_parameters(const UpdateRequest& request) {
  const int dt = product_of(request).device_type;
  // Throws for command-line products, just as updater_arguments throws for parameter-file ones.
  if (hand_off_of(dt) != HandOff::ParameterFile)
    throw std::invalid_argument("DeviceType " + std::to_string(dt) + " takes a command line, not Net_Flasher.xml");
  switch (flasher_variant_of(dt)) {
    case FlasherVariant::MBus: return mbus_parameters(request);
    case FlasherVariant::NewBoot: return new_boot_parameters(request);
    case FlasherVariant::Main: break;
  }
  // Main also covers products missing from the catalogue and the plain net flasher.
  return main_parameters(request);
}

util::XmlDocument to_document(const FlasherParameters& p) {
  util::XmlDocument doc;
  auto root = doc.reset("Net_Flasher");
  util::append_text_element(root, "Version", p.Version);
  util::append_text_element(root, "Title", p.Title);
  util::append_text_element(root, "IP_Address_Dev", p.IP_Address_Dev);
  util::append_text_element(root, "Application_Port", p.Application_Port);
  util::append_text_element(root, "Boot_Port", p.Boot_Port);
  util::append_text_element(root, "Boot_Port_Sec", p.Boot_Port_Sec);
  util::append_text_element(root, "Address_Protection", p.Address_Protection);
  // The second protection address is the only optional header element; each operation appends the
  // same job elements in the same order.
  if (p.has_address_protection_sec) util::append_text_element(root, "Address_Protection_Sec", p.Address_Protection_Sec);
  auto protections = root.append_child("Protections");
  for (const auto& code : p.Protections) util::append_text_element(protections, "Protection", code);
  auto operations = root.append_child("Operations");
  for (const auto& j : p.Operations) {
    auto op = operations.append_child("Operation");
    util::append_text_element(op, "Ope_Protection_Enabled", j.Ope_Protection_Enabled);
    util::append_text_element(op, "Ope_GoToBoot_Before", j.Ope_GoToBoot_Before);
    util::append_text_element(op, "Ope_GoToApp_Before", j.Ope_GoToApp_Before);
    util::append_text_element(op, "Ope_IP_Address", j.Ope_IP_Address);
    util::append_text_element(op, "Ope_Port", j.Ope_Port);
    util::append_text_element(op, "Ope_Port_Sec", j.Ope_Port_Sec);
    util::append_text_element(op, "Ope_Erase_Memory", j.Ope_Erase_Memory);
    util::append_text_element(op, "Ope_FileName", j.Ope_FileName);
    util::append_text_element(op, "Ope_Start_Address", j.Ope_Start_Address);
    util::append_text_element(op, "Ope_Memory_Type", j.Ope_Memory_Type);
    util::append_text_element(op, "Ope_Bank_Type", j.Ope_Bank_Type);
    util::append_text_element(op, "Ope_Read_Back", j.Ope_Read_Back);
    util::append_text_element(op, "Ope_Write_CSS", j.Ope_Write_CSS);
    util::append_text_element(op, "Ope_Address_CSS", j.Ope_Address_CSS);
    util::append_text_element(op, "Ope_Command_CSS", j.Ope_Command_CSS);
    util::append_text_element(op, "Ope_Write_Internal_Data", j.Ope_Write_Internal_Data);
    util::append_text_element(op, "Ope_WID_Address", j.Ope_WID_Address);
    util::append_text_element(op, "Ope_WID_Command", j.Ope_WID_Command);
    util::append_text_element(op, "Ope_WID_Data", j.Ope_WID_Data);
    util::append_text_element(op, "Ope_GoToApp_After", j.Ope_GoToApp_After);
  }
  return doc;
}

util::XmlDocument Compile_XML_Parameter(const UpdateRequest& request) {
  require_variant(request, FlasherVariant::Main);
  return to_document(main_parameters(request));
}

util::XmlDocument Compile_XML_Parameter_QAK(const UpdateRequest& request) {
  require_variant(request, FlasherVariant::MBus);
  return to_document(mbus_parameters(request));
}

util::XmlDocument Compile_XML_Parameter_New_Boot(const UpdateRequest& request) {
  require_variant(request, FlasherVariant::NewBoot);
  return to_document(new_boot_parameters(request));
}

util::XmlDocument net_flasher_document(const UpdateRequest& request) {
  return to_document(flasher_parameters(request));
}

fs::path net_flasher_file(const fs::path& exe_dir) { return exe_dir / "Net_Flasher.xml"; }

std::string write_net_flasher_xml(const UpdateRequest& request) {
  // The file goes beside the executable, not into the project folder; the result is whatever
  // save_file returns.
  return net_flasher_document(request).save_file(net_flasher_file(request.exe_dir));
}

std::vector<UpdateImage> update_images(const UpdateRequest& request) {
  const auto& product = product_of(request);
  const int dt = product.device_type;
  std::vector<UpdateImage> images;
  // On the XML route the list is taken from the built jobs, so it names the same files as
  // Net_Flasher.xml; an image is firmware when its Bank_Type is "1".
  if (hand_off_of(dt) == HandOff::ParameterFile) {
    // The files exactly as Net_Flasher.xml names them.
    for (const auto& job : flasher_parameters(request).Operations) {
      // The stored name is the UTF-8 text from path_text, so it is turned back into a u8string to
      // rebuild the same path.
      const std::u8string text(job.Ope_FileName.begin(), job.Ope_FileName.end());
      images.push_back({fs::path(text), job.Ope_Bank_Type == "1"});
    }
    return images;
  }
  if (request.options.firmware)
    images.push_back({request.master_dir / ("sim" + std::string(product.model) + ".sim"), true});
  if (request.options.project) {
    if (updater_takes_bin_folder(product)) {
      for (const auto& bank : product.caps.bank_files) images.push_back({bank_file(request, bank.name), false});
    } else {
      images.push_back({bank_file(request, "bank.bin"), false});
    }
  }
  return images;
}

std::optional<Message> check_update_images(const UpdateRequest& request) {
  for (const auto& image : update_images(request)) {
    std::error_code ec;
    // The first missing file ends the check; a path that exists but is not a regular file, or
    // cannot be inspected, counts as missing.
    if (fs::is_regular_file(image.path, ec)) continue;
    const std::string what = image.firmware ? "The firmware file " : "The configuration bank ";
    const std::string hint = image.firmware ? "" : " Build the project's banks first.";
    // Bank files get a hint to build the banks first; firmware files get none.
    return Message{-1, what + path_text(image.path) + " does not exist; the updater was not started." + hint,
                   MessageKind::Error};
  }
  return std::nullopt;
}

std::vector<std::string> updater_arguments(const UpdateRequest& request) {
  const auto& product = product_of(request);
  const int dt = product.device_type;
  if (hand_off_of(dt) != HandOff::CommandLine)
    throw std::invalid_argument("DeviceType " + std::to_string(dt) + " takes Net_Flasher.xml, not a command line");
  const auto& o = request.options;
  std::vector<std::string> args;
  args.push_back(request.address);
  // The arguments are positional: the address, the fixed 2007, four option tokens each either its
  // code or NO, the firmware path, then the bank file or bin folder.
  args.push_back("2007");
  args.push_back(o.firmware ? "FW" : "NO");
  args.push_back(o.read_firmware ? "FR" : "NO");
  args.push_back(o.project ? "PW" : "NO");
  args.push_back(o.read_project ? "PR" : "NO");
  args.push_back(path_text(request.master_dir / ("sim" + std::string(product.model) + ".sim")));
  // The DeviceNet, PROFIBUS, Modbus slave and DMX updaters take the bank; the NMEA 2000, J1939 and
  // CANopen ones take the folder and pick their banks from it.
  if (updater_takes_bin_folder(product))
    args.push_back(path_text(request.project_dir / "bin"));
  else
    args.push_back(path_text(request.project_dir / "bin" / "bank.bin"));
  return args;
}

}  // namespace gs::update
