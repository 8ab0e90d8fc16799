#pragma once
// The SNMP MIB module of a project: the fixed object tree of the gateway's agent plus one object
// per enabled read and write row of SNMP_Trap.xml and one notification per enabled read row.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gs::descfiles {

struct MibObject {
  std::string description;  // the object's name in the module; empty gives a numbered name
  bool integer = false;     // "INT" type; an octet string otherwise
  std::size_t row = 0;      // the row of its section in SNMP_Trap.xml, from 1
};

struct MibObjects {
  std::vector<MibObject> read;   // enabled rows of SNMP_Trap_Read, in file order (index = place + 1)
  std::vector<MibObject> write;  // enabled rows of SNMP_Trap_Write
};

// Reads the two object lists. A missing file gives empty lists; rows are taken when their Enable
// attribute is "Y" in any letter case (a row without Enable is left out); at most 256 per list.
MibObjects read_mib_objects(const std::filesystem::path& snmp_trap_file);

// The module takes each description as an object name as it stands, so a description that is
// not one (the name rule of the SNMP access check: letters and digits, the first a lowercase
// letter) would break the module. The message for the first such object, naming its row;
// nothing when every description is a valid name or empty.
std::optional<std::string> invalid_description(const MibObjects& objects);

enum class MibDialect {
  Classic,  // the module our users' managers already know, line for line
  SMIv2     // the same names and OIDs in a form strict SMIv2 compilers accept
};

// The module as lines (without line ends), UTF-8.
std::vector<std::string> mib_lines(const MibObjects& objects, MibDialect dialect = MibDialect::Classic);

// Writes the lines in Windows-1252 (characters outside it become "?"), each ended by CR LF, the
// way every output is written (util::write_file_atomic). `source`, the SNMP_Trap.xml the module
// was made from, is never overwritten, whatever path names it. Returns an empty string on success,
// else the reason.
std::string write_mib(const std::filesystem::path& file, const std::vector<std::string>& lines,
                      const std::filesystem::path& source = {});

}  // namespace gs::descfiles
