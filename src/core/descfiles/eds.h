#pragma once
// The CANopen electronic data sheet (EDS, EDSVersion 4.0) of the CANopen manager products (8, 24,
// 33): the fixed communication objects, one receive or transmit PDO per row of PDO_CANopen.xml,
// and one manufacturer object per index of SDO_Server_CANopen.xml, whose rows are its sub-entries.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs::app {
struct CatalogEntry;
struct ProjectFiles;
class LangTable;
}  // namespace gs::app

namespace gs::descfiles {

// At most this many receive and this many transmit PDOs are described (the PDO editor's rows).
inline constexpr std::size_t kEdsMaxPdos = 30;

struct EdsPdo {
  std::int32_t cob_id = 0;  // 0 when missing or not a number
  int dimension = 8;        // mapped bytes; 8 when missing or not a number, held within 0..8
};

struct EdsSubEntry {
  int sub_index = 0;
  int size = 0;            // NByte: 1 and 2 bytes have their own data types, any other size is 32-bit
  bool read_only = false;  // only SDO_Read has it (AccessType "ro"); else "rw"
  std::size_t row = 0;     // the row of its section, from 1, for messages
};

struct EdsObject {
  std::int32_t index = 0;
  std::vector<EdsSubEntry> entries;  // by sub-index, ascending; equal sub-indexes keep file order
};

struct EdsContent {
  std::vector<EdsPdo> receive;     // RPDOs in file order
  std::vector<EdsPdo> transmit;    // TPDOs in file order
  std::vector<EdsObject> objects;  // indexes in order of first appearance (SDO_Read, then SDO_Write)
};

// Reads the PDO and SDO server tables. A missing file gives empty lists. A file that exists but
// cannot be read or is not well-formed gives the reason in `error` (the EDS would silently lack
// its objects otherwise).
struct EdsRead {
  EdsContent content;
  std::string error;
};
EdsRead read_eds_content(const std::filesystem::path& pdo_file, const std::filesystem::path& sdo_server_file);

// Each sub-index of an object is one section of the EDS. The same sub-index on SDO_Read and on
// SDO_Write is one object the other nodes read and write: the two become one sub-entry that is
// not read-only ("rw") when both rows have the same NByte. Rows of different NByte, or a
// sub-index twice on one page, cannot be described: the message naming the object and both rows
// (nothing is changed then); nothing when every object could be merged.
std::optional<std::string> merge_read_write(EdsContent& content);

// What the "EDS File" step and `gatesmith-cli eds` write from: PDO_CANopen.xml and
// SDO_Server_CANopen.xml, each first put through the check its editor runs on OK (the project
// check's, with the project's ParGen.xml), then read and merged (merge_read_write). A table that
// does not pass its check, cannot be read, or cannot be merged gives the reason in `error`.
EdsRead read_project_eds_content(const app::CatalogEntry& product, const app::ProjectFiles& files,
                                 const app::LangTable& texts);

// The moment written as CreationTime/Date and ModificationTime/Date.
struct EdsClock {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;  // 0..23
  int minute = 0;
};
// The local time now (the TZ variable is honoured).
EdsClock local_clock_now();

// "MM-DD-YYYY" and the 12-hour "hh:mmAM" / "hh:mmPM".
std::string eds_date(const EdsClock& clock);
std::string eds_time(const EdsClock& clock);

// The file as lines (without line ends).
std::vector<std::string> eds_lines(int device_type, const EdsContent& content, const EdsClock& clock);

}  // namespace gs::descfiles
