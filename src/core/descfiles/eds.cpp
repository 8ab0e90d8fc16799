/*
 * Builds the CANopen EDS text of a converter product from its PDO and SDO server tables.
 * read_project_eds_content first runs each table's editor check. read_eds_content then turns PDO
 * rows into EdsPdo values and SDO_Read/SDO_Write rows into EdsObject sub-entries sorted by
 * sub-index, and merge_read_write folds a sub-index that is both read and written into one rw
 * entry. eds_lines emits the info sections, the object lists, the fixed objects, three objects per
 * PDO and one object per manufacturer index, all through one EdsWriter that appends to a single
 * line vector. The clock is passed in, so equal content and clock give equal lines.
 */
#include "core/descfiles/eds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "core/app/file_check.h"
#include "core/app/project_files.h"
#include "core/descfiles/maker_identity.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/table_file.h"
#include "core/tables/table_registry.h"
#include "core/util/int_text.h"
#include "core/util/xml.h"

namespace gs::descfiles {

namespace {

// Texts that differ per product; they view string literals, so the statics below outlive every
// use.
struct EdsProduct {
  std::string_view file_name;
  std::string_view description;
  std::string_view order_code;
  std::string_view product_number;
};

// Product 8's texts serve every product without its own row.
const EdsProduct& eds_product(int device_type) {
  static const EdsProduct p8{"PROFINET_CANopen.eds", "Converter PROFINET / CANopen", "GW-QAI", "108"};
  static const EdsProduct p24{"PROFINET_CANopen.eds", "Converter PROFINET / CANopen", "GW-QAY", "124"};
  static const EdsProduct p33{"CANopen_SNMP_Agent.eds", "Converter CANopen / SNMP Agent", "GW-QBH", "133"};
  // Any device type other than 24 or 33, including 8 or an unknown one, gets p8; 8 and 24 share
  // file name and description and differ only in order code and product number.
  return device_type == 24 ? p24 : device_type == 33 ? p33 : p8;
}

// Letters of the mapped variables of the n-th receive and transmit PDO.
constexpr std::array<std::string_view, kEdsMaxPdos> kReceiveLetters = {
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// Both letter arrays are indexed by PDO position in eds_lines, so each must hold kEdsMaxPdos
// entries; pdos_of caps each PDO list at that count, which keeps the index in range.
constexpr std::array<std::string_view, kEdsMaxPdos> kTransmitLetters = {
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// A PDO carries at most 8 bytes; a hand-edited Dimension beyond that (or below 0) would describe
// mapping entries no PDO can have.
constexpr int kMaxPdoBytes = 8;

// Zero-pads to at least `digits` upper-case hex digits without ever cutting, e.g. hex(0x12345, 4)
// gives "12345"; the 16-byte buffer holds any 32-bit value.
std::string hex(std::uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}
// The cast to uint32_t wraps negative values, e.g. hex4(-1) gives "FFFFFFFF", and the width is
// only a minimum, so hex2(0x1234) gives "1234".
std::string hex4(std::int64_t value) { return hex(static_cast<std::uint32_t>(value), 4); }
std::string hex2(std::int64_t value) { return hex(static_cast<std::uint32_t>(value), 2); }
std::string hex8(std::int64_t value) { return hex(static_cast<std::uint32_t>(value), 8); }
// Sub-indexes in section names: upper-case hexadecimal without leading zeros.
std::string sub_name(std::int64_t value) { return hex(static_cast<std::uint32_t>(value), 1); }

// Rows past the 30th are dropped. A missing or non-numeric COB-ID becomes 0 and a missing
// Dimension becomes 8; Dimension is then clamped, so 12 becomes 8 and -3 becomes 0.
std::vector<EdsPdo> pdos_of(const tables::TableSection& section) {
  std::vector<EdsPdo> pdos;
  for (const auto& row : section.rows) {
    if (pdos.size() == kEdsMaxPdos) break;
    EdsPdo pdo;
    pdo.cob_id = util::int_text_or(row.value_or("COB-ID", ""), 0);
    pdo.dimension = std::clamp(util::int_text_or(row.value_or("Dimension", ""), 8), 0, kMaxPdoBytes);
    pdos.push_back(pdo);
  }
  return pdos;
}

// Groups rows by Index, appending each new index in first-seen order. Called for SDO_Read before
// SDO_Write, this puts read indexes first. row_number counts from 1 within this section only and
// is kept for messages.
void gather_objects(std::vector<EdsObject>& objects, const tables::TableSection& section, bool read_only) {
  std::size_t row_number = 0;
  for (const auto& row : section.rows) {
    ++row_number;
    const auto index = util::int_text_or(row.value_or("Index", ""), 0);
    EdsSubEntry entry{util::int_text_or(row.value_or("SubIndex", ""), 0),
                      util::int_text_or(row.value_or("NByte", ""), 0), read_only, row_number};
    auto it = std::find_if(objects.begin(), objects.end(), [&](const EdsObject& o) { return o.index == index; });
    if (it == objects.end()) {
      objects.push_back({index, {}});
      it = std::prev(objects.end());
    }
    it->entries.push_back(entry);
  }
}

// Malformed XML gets its line number in the message; any other failure passes the loader's error
// text unchanged.
std::string unreadable_reason(const std::filesystem::path& file, const util::XmlLoadResult& status) {
  std::string why = status.status == util::XmlLoadResult::Status::Malformed
                        ? "it is not well-formed XML (line " + std::to_string(status.line) + ": " + status.error + ")"
                        : status.error;
  return file.filename().string() + " cannot be read: " + why + ". No EDS file was written.";
}

// The table page a sub-entry came from, used when merge messages name a row.
const char* section_of(const EdsSubEntry& e) { return e.read_only ? "SDO_Read" : "SDO_Write"; }

// The lines of an object section and its sub-sections, each section after an empty line.
class EdsWriter {
 public:
  // Holds a reference to the caller's vector, so that vector must outlive the writer; every call
  // only appends.
  explicit EdsWriter(std::vector<std::string>& lines) : l_(lines) {}

  void section(const std::string& name) {
    // The empty line separates sections; skipping it while the vector is empty keeps the file from
    // starting with a blank line.
    if (!l_.empty()) l_.emplace_back();
    l_.push_back("[" + name + "]");
  }
  void key(std::string_view key, std::string_view value) { l_.push_back(std::string(key) + "=" + std::string(value)); }

  // A variable: ParameterName, ObjectType, DataType, AccessType, DefaultValue (left out when
  // empty), PDOMapping.
  void variable(const std::string& name, std::string_view parameter, std::string_view data_type,
                std::string_view access, std::string_view default_value, std::string_view pdo_mapping = "0") {
    section(name);
    key("ParameterName", parameter);
    key("ObjectType", "0x07");
    key("DataType", data_type);
    key("AccessType", access);
    if (!default_value.empty()) key("DefaultValue", default_value);
    key("PDOMapping", pdo_mapping);
  }
  // A record or array head: SubNumber, ParameterName, ObjectType.
  void compound(const std::string& name, std::int64_t sub_number, std::string_view parameter,
                std::string_view object_type) {
    section(name);
    key("SubNumber", std::to_string(sub_number));
    key("ParameterName", parameter);
    key("ObjectType", object_type);
  }

 private:
  std::vector<std::string>& l_;
};

// Objects every EDS here carries whatever the tables hold, in fixed order. Their indexes match the
// three mandatory and eight fixed optional entries listed in eds_lines. Sub-entries given an empty
// default get no DefaultValue key.
void fixed_objects(EdsWriter& w) {
  w.variable("1000", "Device Type", "0x0007", "const", "0x000101A4");
  w.variable("1001", "Error Register", "0x0005", "ro", "0x00");
  w.variable("1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080");
  w.variable("1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000");
  w.variable("1008", "Manufacturer Device Name", "0x0009", "const", "s1");
  w.variable("1014", "COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80");
  // SubNumber counts sub0 too, so 3 covers sub0 to sub2.
  w.compound("1016", 3, "Heartbeat Consumer Entries", "0x08");
  w.variable("1016sub0", "Number of Entries", "0x0005", "ro", "0x02");
  w.variable("1016sub1", "Consumer Heartbeat Time 1", "0x0007", "rw", "0x00000000");
  w.variable("1016sub2", "Consumer Heartbeat Time 2", "0x0007", "rw", "0x00000000");
  w.variable("1017", "Producer Heartbeat Time", "0x0006", "rw", "0x000003E8");
  w.compound("1018", 5, "Identity Object", "0x09");
  w.variable("1018sub0", "number of entries", "0x0005", "ro", "0x4");
  w.variable("1018sub1", "Vendor Id", "0x0007", "ro", "");
  w.variable("1018sub2", "Product Code", "0x0007", "ro", "");
  w.variable("1018sub3", "Revision number", "0x0007", "ro", "");
  w.variable("1018sub4", "Serial number", "0x0007", "ro", "");
  w.compound("1029", 2, "Error Behaviour", "0x08");
  w.variable("1029sub0", "Number of Entries", "0x0005", "ro", "1");
  w.variable("1029sub1", "Communication Error", "0x0005", "rw", "0x0");
  w.compound("1280", 4, "Client SDO Parameter 1", "0x09");
  w.variable("1280sub0", "Number of Entries", "0x0005", "ro", "0x03");
  w.variable("1280sub1", "COB-ID Client -> Server", "0x0007", "rw", "");
  w.variable("1280sub2", "COB-ID Server -> Client", "0x0007", "rw", "");
  w.variable("1280sub3", "Node ID of the SDO Server", "0x0005", "rw", "");
}

// The section name is base plus the PDO position, e.g. the third receive PDO (n = 2) gives [1402],
// "Receive PDO Communication Parameter 3". The COB-ID default has eight digits, so 0x181 is
// written as 0x00000181.
void communication_parameter(EdsWriter& w, int base, std::size_t n, const EdsPdo& pdo, std::string_view what) {
  const std::string name = hex4(base + static_cast<int>(n));
  w.compound(name, 4, std::string(what) + " PDO Communication Parameter " + std::to_string(n + 1), "0x09");
  w.variable(name + "sub0", "Number of Entries", "0x0005", "ro", "0x03");
  w.variable(name + "sub1", "COB-ID", "0x0007", "rw", "0x" + hex8(pdo.cob_id));
  w.variable(name + "sub2", "Transmission Type", "0x0005", "rw", "0xFE");
  w.variable(name + "sub3", "Inhibit Time", "0x0006", "rw", "0x0");
}

// Writes one Mapping Entry per mapped byte: the variables object index, then the sub-index in two
// digits, then "08". For example, receive PDO n = 1 with dimension 2 gives section 1601 with
// SubNumber 3 and entries 0x70010108 and 0x70010208. These name sub1 and sub2 of object 7001,
// which pdo_variables writes.
void mapping_parameter(EdsWriter& w, int base, std::size_t n, const EdsPdo& pdo, const std::string& parameter,
                       int variables_base) {
  const std::string name = hex4(base + static_cast<int>(n));
  w.compound(name, pdo.dimension + 1, parameter, "0x09");
  // A dimension of 0 gives Number of Entries 0x00 and no mapping entries.
  w.variable(name + "sub0", "Number of Entries", "0x0005", "ro", "0x" + hex2(pdo.dimension));
  for (int j = 1; j <= pdo.dimension; ++j)
    w.variable(name + "sub" + sub_name(j), "Mapping Entry " + std::to_string(j), "0x0007", "ro",
               "0x" + hex4(variables_base + static_cast<int>(n)) + hex2(j) + "08");
}

// The variables object behind one PDO. sub0 counts the entries with count_access. Each mapped byte
// becomes one variable named by the PDO's letters plus its position, e.g. letters "b" and
// dimension 3 give b1, b2 and b3, each with PDOMapping 1.
void pdo_variables(EdsWriter& w, int base, std::size_t n, const EdsPdo& pdo, std::string_view title,
                   std::string_view letters, std::string_view count_access, std::string_view access) {
  const std::string name = hex4(base + static_cast<int>(n));
  w.compound(name, pdo.dimension + 1, std::string(title) + std::to_string(n + 1), "0x08");
  w.variable(name + "sub0", "Number of Entries", "0x0005", count_access, "0x" + hex2(pdo.dimension));
  for (int j = 1; j <= pdo.dimension; ++j)
    w.variable(name + "sub" + sub_name(j), std::string(letters) + std::to_string(j), "0x0005", access, "0x00", "1");
}

// When the first sorted sub-entry is not 0, a sub0 is added whose default is the largest
// sub-index, and SubNumber counts it. For example, sub-indexes 1, 2 and 5 give SubNumber 4 and a
// sub0 default of 0x05. A table row at sub-index 0 suppresses this header and is written like any
// other variable.
void manufacturer_object(EdsWriter& w, const EdsObject& object) {
  const std::string name = hex4(object.index);
  const auto& entries = object.entries;
  const bool needs_header = !entries.empty() && entries.front().sub_index != 0;
  w.compound(name, static_cast<std::int64_t>(entries.size()) + (needs_header ? 1 : 0), "App Vars", "0x9");
  if (needs_header) {
    w.section(name + "sub0");
    w.key("ParameterName", "Largest Sub-Index supported");
    w.key("ObjectType", "0x7");
    w.key("DataType", "0x0005");
    w.key("AccessType", "ro");
    w.key("DefaultValue", "0x" + hex2(entries.back().sub_index));
    w.key("PDOMapping", "0");
  }
  for (const auto& e : entries) {
    w.section(name + "sub" + sub_name(e.sub_index));
    w.key("ParameterName", "Application Variable");
    w.key("ObjectType", "0x7");
    // Only sizes 1 and 2 get the narrower types and limits; every other NByte, including 0, 3 and
    // 4, falls to the 32-bit branch.
    if (e.size == 1) {
      w.key("DataType", "0x0005");
      w.key("LowLimit", "0x00");
      w.key("HighLimit", "0xFF");
      w.key("DefaultValue", "0x00");
    } else if (e.size == 2) {
      w.key("DataType", "0x0006");
      w.key("LowLimit", "0x0000");
      w.key("HighLimit", "0xFFFF");
      w.key("DefaultValue", "0x0000");
    } else {
      w.key("DataType", "0x0007");
      w.key("LowLimit", "0x00000000");
      w.key("HighLimit", "0xFFFFFFFF");
      w.key("DefaultValue", "0x00000000");
    }
    // After merge_read_write, a sub-index found on both pages is one entry with read_only false,
    // so it is written rw.
    w.key("AccessType", e.read_only ? "ro" : "rw");
    w.key("PDOMapping", "0");
  }
}

}  // namespace

// The PDO table is read first, and the first file that exists yet fails ends the read, so an SDO
// server error is only reported when the PDO file is fine or absent. An absent file just leaves
// its lists empty.
EdsRead read_eds_content(const std::filesystem::path& pdo_file, const std::filesystem::path& sdo_server_file) {
  EdsRead result;
  const auto pdo = tables::read_table_file(tables::pdo_schema(), pdo_file);
  if (pdo.exists() && !pdo.status.ok()) {
    result.error = unreadable_reason(pdo_file, pdo.status);
    return result;
  }
  const auto sdo = tables::read_table_file(tables::sdo_server_schema(), sdo_server_file);
  if (sdo.exists() && !sdo.status.ok()) {
    result.error = unreadable_reason(sdo_server_file, sdo.status);
    return result;
  }
  auto& c = result.content;
  if (pdo.status.ok()) {
    c.receive = pdos_of(pdo.section(tables::kReceivePdo));
    c.transmit = pdos_of(pdo.section(tables::kTransmitPdo));
  }
  if (sdo.status.ok()) {
    // SDO_Read is gathered first so that, after the stable sort, the read rows of each sub-index
    // precede its write rows, the order merge_read_write relies on.
    gather_objects(c.objects, sdo.section(tables::kSdoRead), true);
    gather_objects(c.objects, sdo.section(tables::kSdoWrite), false);
  }
  // stable_sort keeps rows of equal sub-index in gathering order: read rows before write rows,
  // each page in file order.
  for (auto& object : c.objects)
    std::stable_sort(object.entries.begin(), object.entries.end(),
                     [](const EdsSubEntry& a, const EdsSubEntry& b) { return a.sub_index < b.sub_index; });
  return result;
}

// Builds the merged lists aside and assigns them only once every object has passed, so a returned
// message leaves content unchanged.
std::optional<std::string> merge_read_write(EdsContent& content) {
  auto where = [](const EdsSubEntry& e) { return section_of(e) + std::string(" row ") + std::to_string(e.row); };
  std::vector<std::vector<EdsSubEntry>> merged;
  for (const auto& object : content.objects) {
    auto& entries = merged.emplace_back();
    for (const auto& e : object.entries) {
      // Entries are sorted by sub-index, the read rows of a sub-index before its write rows.
      if (entries.empty() || entries.back().sub_index != e.sub_index) {
        entries.push_back(e);
        continue;
      }
      const auto& first = entries.back();
      // Only a read row followed by a write row may share a sub-index. Two reads, two writes, or a
      // third row after an already merged pair (whose read_only is then false) all give the
      // repeated-sub-index message.
      if (!first.read_only || e.read_only)
        return "SDO_Server_CANopen.xml: " +
               tables::repeated_sub_index_text(object.index, e.sub_index, where(first), where(e)) +
               " No EDS file was written.";
      // E.g. sub-index 2 of 0x2000 with NByte 2 on SDO_Read and NByte 4 on SDO_Write gives this
      // message; equal NBytes pass on to the merge.
      if (first.size != e.size)
        return "SDO_Server_CANopen.xml: The object 0x" + hex4(object.index) + " has the SubIndex " +
               std::to_string(e.sub_index) + " with NByte " + std::to_string(first.size) + " on " + where(first) +
               " and NByte " + std::to_string(e.size) + " on " + where(e) +
               "; an object that is read and written has one size. No EDS file was written.";
      entries.back() = e;  // read and written: "rw"
    }
  }
  // The indexes line up because merged received one list per object, in object order.
  for (std::size_t i = 0; i < merged.size(); ++i) content.objects[i].entries = std::move(merged[i]);
  return std::nullopt;
}

EdsRead read_project_eds_content(const app::CatalogEntry& product, const app::ProjectFiles& files,
                                 const app::LangTable& texts) {
  // A table its editor would refuse is refused here too, with the editor's message: the EDS must
  // not describe objects the gateway cannot hold (an index beyond 16 bits, a COB-ID beyond 11).
  for (const auto* path : {&files.File_PDO_CANopen, &files.File_SDO_Server_CANopen}) {
    const auto* row = tables::project_file_row(path->filename().string());
    // A table with no registry row, or whose row has no check, skips the pre-check and goes
    // straight to reading.
    if (!row || !row->check) continue;
    util::XmlDocument document;
    // A file that is missing, unreadable or not well-formed is read (and reported) below.
    if (!document.load_file(*path).ok()) continue;
    // The PDO table is checked before the SDO server table, and the first failing check is the one
    // reported.
    if (auto failure = row->check(*row, app::FileCheckContext{product, files, texts, *path, document})) {
      EdsRead refused;
      refused.error = path->filename().string() + " does not pass its check: " + failure->text +
                      ". No EDS file was written.";
      return refused;
    }
  }
  // Merging runs only after a clean read, so its message never replaces a read error.
  auto read = read_eds_content(files.File_PDO_CANopen, files.File_SDO_Server_CANopen);
  if (read.error.empty()) {
    if (auto problem = merge_read_write(read.content)) read.error = *problem;
  }
  return read;
}

// tzset makes localtime_r use the current TZ, which POSIX does not require localtime_r itself to
// read; Windows uses localtime_s with its argument order. tm_year counts from 1900 and tm_mon from
// 0, hence the offsets.
EdsClock local_clock_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  tzset();
  localtime_r(&now, &local);
#endif
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

// Month and day are zero-padded to two digits and the year to four.
std::string eds_date(const EdsClock& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", c.month, c.day, c.year);
  return buf;
}

// Hours 0 and 12 both show as 12, with 0 taken as AM and 12 as PM, e.g. hour 0 minute 5 gives
// 12:05AM and hour 13 minute 30 gives 01:30PM.
std::string eds_time(const EdsClock& c) {
  const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d%s", hour12, c.minute, c.hour < 12 ? "AM" : "PM");
  return buf;
}

// The listed object counts and indexes must agree with the object sections written after them.
std::vector<std::string> eds_lines(int device_type, const EdsContent& content, const EdsClock& clock) {
  const auto& product = eds_product(device_type);
  const std::string vendor(kVendorName);
  const auto R = content.receive.size();
  const auto T = content.transmit.size();
  std::vector<std::string> lines;
  EdsWriter w(lines);

  w.section("FileInfo");
  w.key("FileName", product.file_name);
  w.key("FileVersion", "1");
  w.key("FileRevision", "0");
  w.key("EDSVersion", "4.0");
  w.key("Description", product.description);
  w.key("CreationTime", eds_time(clock));
  w.key("CreationDate", eds_date(clock));
  w.key("CreatedBy", vendor);
  w.key("ModificationTime", eds_time(clock));
  w.key("ModificationDate", eds_date(clock));
  w.key("ModifiedBy", vendor);

  w.section("DeviceInfo");
  w.key("VendorName", vendor);
  w.key("VendorNumber", "0x00");
  w.key("ProductName", product.description);
  w.key("ProductNumber", product.product_number);
  w.key("RevisionNumber", "0x0");
  w.key("OrderCode", product.order_code);
  // Every rate is declared supported except 800, which is written as 0.
  for (const auto* rate : {"10", "20", "50", "125", "250", "500"}) w.key(std::string("BaudRate_") + rate, "1");
  w.key("BaudRate_800", "0");
  w.key("BaudRate_1000", "1");
  w.key("DynamicChannelsSupported", "0");
  w.key("GroupMessaging", "0");
  w.key("LSS_Supported", "0");
  w.key("Granularity", "0");
  w.key("SimpleBootUpSlave", "1");
  w.key("SimpleBootUpMaster", "0");
  w.key("NrOfRXPDO", std::to_string(R));
  w.key("NrOfTXPDO", std::to_string(T));

  w.section("Comments");
  w.key("Lines", "0");
  w.section("DummyUsage");
  // Writes keys Dummy0001 to Dummy0007, each 0.
  for (int i = 1; i <= 7; ++i) w.key("Dummy000" + std::to_string(i), "0");

  w.section("MandatoryObjects");
  w.key("SupportedObjects", "3");
  w.key("1", "0x1000");
  w.key("2", "0x1001");
  w.key("3", "0x1018");

  w.section("OptionalObjects");
  // Eight fixed objects plus three per PDO (communication, mapping, variables), e.g. 2 receive and
  // 1 transmit PDOs give 3*2 + 3*1 + 8 = 17, matching the 17 numbered keys that follow.
  w.key("SupportedObjects", std::to_string(3 * R + 3 * T + 8));
  int number = 0;
  // number runs on across all the loops, so the keys go from 1 to SupportedObjects.
  auto listed = [&](int index) { w.key(std::to_string(++number), "0x" + hex4(index)); };
  for (int index : {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280}) listed(index);
  for (std::size_t n = 0; n < R; ++n) listed(0x1400 + static_cast<int>(n));
  for (std::size_t n = 0; n < R; ++n) listed(0x1600 + static_cast<int>(n));
  for (std::size_t n = 0; n < T; ++n) listed(0x1800 + static_cast<int>(n));
  for (std::size_t n = 0; n < T; ++n) listed(0x1A00 + static_cast<int>(n));
  for (std::size_t n = 0; n < R; ++n) listed(0x7000 + static_cast<int>(n));
  // With at most 30 PDOs, receive variables occupy 0x7000 to 0x701D and never reach the transmit
  // range from 0x7050.
  for (std::size_t n = 0; n < T; ++n) listed(0x7050 + static_cast<int>(n));

  w.section("ManufacturerObjects");
  // Listed in content order, the same order in which manufacturer_object writes the sections at
  // the end.
  w.key("SupportedObjects", std::to_string(content.objects.size()));
  for (std::size_t i = 0; i < content.objects.size(); ++i)
    w.key(std::to_string(i + 1), "0x" + hex4(content.objects[i].index));

  fixed_objects(w);
  for (std::size_t n = 0; n < R; ++n) communication_parameter(w, 0x1400, n, content.receive[n], "Receive");
  for (std::size_t n = 0; n < R; ++n)
    mapping_parameter(w, 0x1600, n, content.receive[n], "Receive PDO Mapping Parameter", 0x7000);
  for (std::size_t n = 0; n < T; ++n) communication_parameter(w, 0x1800, n, content.transmit[n], "Transmit");
  for (std::size_t n = 0; n < T; ++n)
    mapping_parameter(w, 0x1A00, n, content.transmit[n], "Transmit PDO Mapping Parameter " + std::to_string(n + 1),
                      0x7050);
  for (std::size_t n = 0; n < R; ++n)
    pdo_variables(w, 0x7000, n, content.receive[n], "RPDO", kReceiveLetters[n], "ro", "rww");
  for (std::size_t n = 0; n < T; ++n)
    pdo_variables(w, 0x7050, n, content.transmit[n], "TPDO", kTransmitLetters[n], "rw", "rwr");
  for (const auto& object : content.objects) manufacturer_object(w, object);
  return lines;
}

}  // namespace gs::descfiles
