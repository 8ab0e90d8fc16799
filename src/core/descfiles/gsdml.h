#pragma once
// The PROFINET device description (GSDML, schema version 2.31) of the products with a PROFINET
// side: a fixed template per product whose only inputs are the cyclic data lengths and the
// station name read from the project, and the file name the "PROFINET XML" step builds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/project_files.h"

namespace gs::descfiles {

// True for the products that write a GSDML file (the products with the "PROFINET XML" step).
bool has_gsdml(int device_type);

// The identifiers the file gives the device: the vendor's, the same for every product, and the
// product's own. Written as "0x" + four upper-case hexadecimal digits.
std::uint16_t gsdml_vendor_id();
std::uint16_t gsdml_device_id(int device_type);
std::string gsdml_hex_id(std::uint16_t id);

// What the template takes from the project.
struct GsdmlInputs {
  std::int64_t input = 0;    // bytes the PROFINET controller receives
  std::int64_t output = 0;   // bytes it sends
  std::string station_name;  // the access point's ImplementationType and DNS_CompatibleName
};

// Read_GSDML_Sizes and the station name: the lengths from ParGen.xml (or, for the J1939 and
// NMEA 2000 products, from their frame files), each falling back to the product's default when
// its key is missing or not a whole number; a ParGen.xml that is missing, unreadable or not
// well-formed gives every key its default. The station name is ParGen.xml's PROFINET_NAME_STA,
// trimmed, or the product's default when that is empty, for the products that take it; "SERIAL"
// for the others. Only for a product with has_gsdml().
GsdmlInputs Read_GSDML_Sizes(int device_type, const app::ProjectFiles& files);

// The station name the file would carry against the one rule of Set Communication
// (params::station_name_ok: letters, digits, "-" and "."): the message for one that breaks it,
// else nothing.
std::optional<std::string> station_name_problem(std::string_view station_name);

// The whole file as bytes: the byte-order mark where the product has one, the declaration, one
// element or comment per line indented by tabs, CR LF line ends; & < > " in attribute values
// escaped. Only for a product with has_gsdml() and a station name without station_name_problem().
std::string gsdml_document(int device_type, const GsdmlInputs& inputs);

// Write_GSDML: checks the station name, then writes the document to `file`, replacing it whole
// (util::write_file_atomic); never over one of the project files it was made from. Returns an
// empty string on success, else the reason (nothing was written).
std::string Write_GSDML(const std::filesystem::path& file, int device_type, const app::ProjectFiles& files);

// A calendar day, as the file name shows it.
struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
// Today in the local time zone.
CalendarDate local_today();

// The two fixed parts of the name the file-name dialog shows around the user part:
// "GSDML-V2.31-Norvia-" + the product's file code, and "-" + YYYYMMDD + ".xml".
std::string gsdml_name_first_part(int device_type);
std::string gsdml_name_last_part(CalendarDate date);
// GSDML_File_Name: first part + last part when the user part is empty or only blanks; otherwise
// first part + "_" (unless the user part starts with "_") + user part + last part.
std::string GSDML_File_Name(int device_type, std::string_view user_part, CalendarDate date);

// The user part against the rule for names of configurations (app::is_plain_folder_name): the
// file name it gives must stay one name in the chosen folder, so "/" and "\" are refused. The
// message for a user part that breaks it, else nothing.
std::optional<std::string> gsdml_user_part_problem(int device_type, std::string_view user_part);

}  // namespace gs::descfiles
