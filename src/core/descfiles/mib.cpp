/*
 * Turns the enabled rows of SNMP_Trap.xml into an SNMP MIB module as text lines and writes it.
 * read_mib_objects builds the read and write lists. invalid_description checks their names.
 * mib_lines renders the lists in one of two dialects over the same fixed node tree under the
 * enterprise number. write_mib stores the lines. Each description goes into the module unchanged
 * as an object name, so invalid_description is the check to run before the lines are written.
 */
#include "core/descfiles/mib.h"

#include "core/descfiles/description_file.h"
#include "core/descfiles/maker_identity.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "core/util/strings.h"

namespace gs::descfiles {

namespace {

// Upper bound on each list; once it is reached the scan stops, so later enabled rows are dropped
// silently rather than reported.
constexpr std::size_t kMaxObjects = 256;

// Section 0 of SNMP_Trap.xml is the read table, section 1 the write table.
std::vector<MibObject> objects_of(const tables::TableSection& section) {
  std::vector<MibObject> objects;
  // Counts every row, enabled or not, so the number kept in each object is its row in the file;
  // for example, enabled rows 2 and 5 give objects with rows 2 and 5 at list places 1 and 2.
  std::size_t row_number = 0;
  for (const auto& row : section.rows) {
    ++row_number;
    const auto enable = row.get("Enable");
    if (!enable || util::to_upper_ascii(*enable) != "Y") continue;
    // The cap is tested only after a row passes the Enable test, so a list holds the first 256
    // enabled rows whatever disabled rows lie between them.
    if (objects.size() == kMaxObjects) break;
    // The Type test ignores letter case: "int" or "Int" gives an integer object; any other value,
    // or none, gives an octet string.
    objects.push_back(
        {row.value_or("Description", ""), util::to_upper_ascii(row.value_or("Type", "")) == "INT", row_number});
  }
  return objects;
}

// Returns at the first bad description, so with several bad rows only the earliest of the section
// is named; `section` is used only in the message text.
std::optional<std::string> invalid_in(const std::vector<MibObject>& objects, std::string_view section) {
  for (const auto& o : objects)
    if (!tables::snmp_description_ok(o.description))
      return "SNMP_Trap.xml, " + std::string(section) + " row " + std::to_string(o.row) + ": the Description " +
             util::quoted(o.description) +
             " is not a valid object name (letters \"a\"..\"z\", \"A\"..\"Z\" and digits, the first a lowercase "
             "letter). No MIB file was written.";
  return std::nullopt;
}

// The fallback is numbered by place in the enabled list, not by file row: the third enabled read
// object with no description becomes "bufferinval3".
std::string object_name(const MibObject& o, const char* numbered_prefix, std::size_t index) {
  return o.description.empty() ? numbered_prefix + std::to_string(index) : o.description;
}

const char* syntax_of(const MibObject& o) { return o.integer ? "INTEGER" : "OCTET STRING"; }

// Each object becomes one line under `parent`, with sub-identifiers 1, 2, 3 in list order; its
// DESCRIPTION is the raw description, so an object named from its place gets an empty one.
void classic_objects(std::vector<std::string>& out, const std::vector<MibObject>& objects, const char* access,
                     const char* parent) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& o = objects[i];
    out.push_back(object_name(o, parent, i + 1) + " OBJECT-TYPE SYNTAX " + syntax_of(o) + " MAX-ACCESS " + access +
                  " STATUS current DESCRIPTION \"" + o.description + "\" ::= { " + parent + " " +
                  std::to_string(i + 1) + " }");
  }
}

// Emits the eight fixed block objects prefix+"blk1" to prefix+"blk8" at sub-identifiers 1 to 8,
// which is why the node for the table objects sits at 9 under the same parent.
void block_lines(std::vector<std::string>& out, const char* prefix, const char* access) {
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    out.push_back(std::string(prefix) + "blk" + k + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " + access +
                  " STATUS current DESCRIPTION \"data block n." + k + "\" ::= { " + prefix + " " + k + " }");
  }
}

// One object per line. The layout is the module header, then the fixed agent objects at data 1 to
// 3, then the read objects under data 4 and the write objects under data 5, then the traps under
// application 2.
std::vector<std::string> classic(const MibObjects& objects) {
  std::vector<std::string> l;
  l.push_back("GATEWAY DEFINITIONS ::= BEGIN");
  l.push_back("IMPORTS");
  l.push_back("       MODULE-IDENTITY,OBJECT-TYPE");
  l.push_back("         FROM SNMPv2-SMI");
  l.push_back("         DisplayString, TimeStamp");
  l.push_back("         FROM SNMPv2-TC");
  l.push_back("         enterprises");
  l.push_back("         FROM RFC1155-SMI;");
  l.push_back("");
  l.push_back("identity MODULE-IDENTITY");
  l.push_back("    LAST-UPDATED \"201701310000Z\"");
  l.push_back("    ORGANIZATION \"" + std::string(kOrganization) + "\"");
  l.push_back("    CONTACT-INFO");
  l.push_back("\t \"" + std::string(kContactLines[0]));
  l.push_back("    " + std::string(kContactLines[1]));
  l.push_back("    " + std::string(kContactLines[2]));
  l.push_back("    email:    " + std::string(kContactEmail) + "\"");
  l.push_back("    DESCRIPTION");
  l.push_back("\t\"MIB objects for agent module \"");
  l.push_back("    REVISION     \"201701310000Z\"");
  l.push_back("    DESCRIPTION");
  l.push_back("\t\"Corrected notification \"");
  l.push_back("    REVISION     \"200202060000Z\"");
  l.push_back("    DESCRIPTION");
  l.push_back("\t\"First draft\"");
  l.push_back("    ::= { norvia 2 }");
  // The enterprise node follows the MODULE-IDENTITY that refers to it; identity resolves to
  // enterprises.kEnterpriseNumber.2 through this line.
  l.push_back("norvia          OBJECT IDENTIFIER ::= { enterprises " + std::to_string(kEnterpriseNumber) + " }");
  l.push_back("gateway OBJECT IDENTIFIER::= { norvia 1 }");
  l.push_back("application OBJECT IDENTIFIER::= { gateway 1 }");
  l.push_back("data OBJECT IDENTIFIER::= { application 1 }");
  l.push_back(
      "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 1}");
  l.push_back(
      "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= { data 2}");
  l.push_back(
      "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" ::= { data 3}");
  l.push_back("bufferin OBJECT IDENTIFIER::= { data 4 }");
  block_lines(l, "bufferin", "read-only");
  l.push_back(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
  classic_objects(l, objects.read, "read-only", "bufferinval");
  l.push_back("bufferout OBJECT IDENTIFIER::= { data 5 }");
  block_lines(l, "bufferout", "read-write");
  l.push_back(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
  classic_objects(l, objects.write, "read-write", "bufferoutval");
  l.push_back("traps OBJECT IDENTIFIER::= { application 2 }");
  l.push_back(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
  // One notification per read object, numbered by that object's place, so trapvalN pairs with the
  // Nth read object under bufferinval; write objects get none.
  for (std::size_t i = 0; i < objects.read.size(); ++i) {
    const auto& o = objects.read[i];
    l.push_back("trapval" + std::to_string(i + 1) + " NOTIFICATION-TYPE SYNTAX " + syntax_of(o) +
                " MAX-ACCESS read-only STATUS current DESCRIPTION \"" + o.description + "\" ::= { trapsval " +
                std::to_string(i + 1) + " }");
  }
  l.push_back("END");
  return l;
}

// A strict SMIv2 form of the same tree: proper imports, one clause per line, scalar objects
// with Integer32 / OCTET STRING syntax, and notifications that carry their read object.
std::vector<std::string> smiv2(const MibObjects& objects) {
  std::vector<std::string> l;
  // Each scalar takes six clause lines and a blank line; `number` is its sub-identifier under
  // `parent`.
  auto scalar = [&](const std::string& name, const char* syntax, const char* access, const std::string& description,
                    const std::string& parent, std::size_t number) {
    l.push_back(name + " OBJECT-TYPE");
    l.push_back("    SYNTAX      " + std::string(syntax));
    l.push_back("    MAX-ACCESS  " + std::string(access));
    l.push_back("    STATUS      current");
    l.push_back("    DESCRIPTION \"" + description + "\"");
    l.push_back("    ::= { " + parent + " " + std::to_string(number) + " }");
    l.push_back("");
  };
  auto node = [&](const std::string& name, const std::string& parent, int number) {
    l.push_back(name + " OBJECT IDENTIFIER ::= { " + parent + " " + std::to_string(number) + " }");
    l.push_back("");
  };
  // Integer32 replaces INTEGER in this dialect; names and OIDs stay those of the classic form.
  auto syntax2 = [](const MibObject& o) { return o.integer ? "Integer32" : "OCTET STRING"; };
  // Gives every DESCRIPTION a text: an object without a description gets its own generated name.
  auto described = [](const MibObject& o, const std::string& name) {
    return o.description.empty() ? name : o.description;
  };

  l.push_back("GATEWAY-MIB DEFINITIONS ::= BEGIN");
  l.push_back("");
  l.push_back("IMPORTS");
  l.push_back("    MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32, enterprises");
  l.push_back("        FROM SNMPv2-SMI;");
  l.push_back("");
  l.push_back("identity MODULE-IDENTITY");
  l.push_back("    LAST-UPDATED \"201701310000Z\"");
  l.push_back("    ORGANIZATION \"" + std::string(kOrganization) + "\"");
  l.push_back("    CONTACT-INFO");
  l.push_back("        \"" + std::string(kContactLines[0]));
  l.push_back("        " + std::string(kContactLines[1]));
  l.push_back("        " + std::string(kContactLines[2]));
  l.push_back("        email: " + std::string(kContactEmail) + "\"");
  l.push_back("    DESCRIPTION");
  l.push_back("        \"MIB objects for agent module\"");
  l.push_back("    REVISION    \"201701310000Z\"");
  l.push_back("    DESCRIPTION");
  l.push_back("        \"Corrected notification\"");
  l.push_back("    REVISION    \"200202060000Z\"");
  l.push_back("    DESCRIPTION");
  l.push_back("        \"First draft\"");
  l.push_back("    ::= { norvia 2 }");
  l.push_back("");
  // The chain of nodes is emitted parent first, so each name is declared before any child refers
  // to it.
  node("norvia", "enterprises", kEnterpriseNumber);
  node("gateway", "norvia", 1);
  node("application", "gateway", 1);
  node("data", "application", 1);
  scalar("hellostring", "OCTET STRING", "read-only", "Greeting text of the agent", "data", 1);
  scalar("countin", "Integer32", "read-only", "Counter of incoming data", "data", 2);
  scalar("countout", "Integer32", "read-write", "Counter of outgoing data", "data", 3);
  node("bufferin", "data", 4);
  for (int n = 1; n <= 8; ++n)
    scalar("bufferinblk" + std::to_string(n), "OCTET STRING", "read-only", "data block n." + std::to_string(n),
           "bufferin", static_cast<std::size_t>(n));
  node("bufferinval", "bufferin", 9);
  // The read names in list order, kept for the notifications below, whose OBJECTS clause must
  // carry the same generated names; this loop has to run before the trap loop.
  std::vector<std::string> read_names;
  for (std::size_t i = 0; i < objects.read.size(); ++i) {
    const auto name = object_name(objects.read[i], "bufferinval", i + 1);
    read_names.push_back(name);
    scalar(name, syntax2(objects.read[i]), "read-only", described(objects.read[i], name), "bufferinval", i + 1);
  }
  node("bufferout", "data", 5);
  for (int n = 1; n <= 8; ++n)
    scalar("bufferoutblk" + std::to_string(n), "OCTET STRING", "read-write", "data block n." + std::to_string(n),
           "bufferout", static_cast<std::size_t>(n));
  node("bufferoutval", "bufferout", 9);
  for (std::size_t i = 0; i < objects.write.size(); ++i) {
    const auto name = object_name(objects.write[i], "bufferoutval", i + 1);
    scalar(name, syntax2(objects.write[i]), "read-write", described(objects.write[i], name), "bufferoutval", i + 1);
  }
  node("traps", "application", 2);
  node("trapsval", "traps", 1);
  // read_names has one entry per read object, so indexing it by i stays in step with objects.read.
  for (std::size_t i = 0; i < objects.read.size(); ++i) {
    l.push_back("trapval" + std::to_string(i + 1) + " NOTIFICATION-TYPE");
    l.push_back("    OBJECTS     { " + read_names[i] + " }");
    l.push_back("    STATUS      current");
    l.push_back("    DESCRIPTION \"" + described(objects.read[i], read_names[i]) + "\"");
    l.push_back("    ::= { trapsval " + std::to_string(i + 1) + " }");
    l.push_back("");
  }
  l.push_back("END");
  return l;
}

}  // namespace

// Section 0 feeds the read list and section 1 the write list; no name check happens here.
MibObjects read_mib_objects(const std::filesystem::path& snmp_trap_file) {
  const auto content = tables::read_table_file(tables::snmp_trap_schema(), snmp_trap_file);
  return {objects_of(content.section(0)), objects_of(content.section(1))};
}

std::optional<std::string> invalid_description(const MibObjects& objects) {
  // The read section is checked first, so a bad read row is the one reported even when the write
  // section also has one.
  if (auto m = invalid_in(objects.read, "SNMP_Trap_Read")) return m;
  return invalid_in(objects.write, "SNMP_Trap_Write");
}

std::vector<std::string> mib_lines(const MibObjects& objects, MibDialect dialect) {
  // Any dialect other than Classic renders the SMIv2 form.
  return dialect == MibDialect::Classic ? classic(objects) : smiv2(objects);
}

std::string write_mib(const std::filesystem::path& file, const std::vector<std::string>& lines,
                      const std::filesystem::path& source) {
  // The one source path is compared with the target; when they name the same file the write is
  // refused and nothing is written.
  if (util::output_overwrites_input(file, std::span(&source, 1)))
    return "it is the table file the module is made from (" + source.string() + ")";
  // The lines become bytes through description_file_bytes, and the atomic write's result is
  // returned as is, empty meaning success.
  return util::write_file_atomic(file, description_file_bytes(lines));
}

}  // namespace gs::descfiles
