#pragma once
// The scan's meters and records written as the project's M-Bus network file (M_Bus.xml), ready
// for the M-Bus network editor and the bank compiler.
#include <filesystem>
#include <string>
#include <vector>

#include "core/mbus/telegram.h"

namespace gs::app {
class LangTable;
}

namespace gs::mbus {

// Export options, as the scan window gathers them.
struct TSaveConfXML {
  int Append = 0;        // 1: add to the existing file
  int XML_Code_Dev = 0;  // 11 for product 10, 20 for product 21, 0 otherwise
  int Mod_Start = 1;     // first Modbus register
  int Index_Baud = 3;
  int Index_Par = 1;
  int Node_ID_Type = 0;  // 0 primary, 1 secondary
  int SND_NKE = 0;
  int Reset_App = 0;
  int Cut_After = 3;     // telegrams read per meter, as typed
  int StartModnode = 0;  // 1: a start register per meter (SMN_Array)
  std::vector<int> SMN_Array;
  bool En_NodeState = false;
  bool En_IdeNum = false;
  std::filesystem::path File_Name;
};

// Tick state of a meter's or a record's tree node.
enum class Tick { Ticked, Partly, Unticked };

// The tree's tick states: one per meter and one per record of each meter. Empty: every meter and
// record is exported ticked (no tree, as from the command line).
struct ExportTicks {
  std::vector<Tick> meters;
  std::vector<std::vector<Tick>> records;
};

struct ExportResult {
  bool saved = false;
  std::string error;  // why nothing was written, when a file could not be read or written
  int added = 0;      // meters written
  // When adding: meters left out because the file already has them (a node with the meter's
  // secondary address, or on a primary scan a node polled by its primary address).
  int skipped = 0;
  // Meters saved disabled (Enable_Node "0") because only some of their records were ticked, named
  // as the network editor's tree names them ("ID 5 - ABB").
  std::vector<std::string> disabled_partly;
};

// The "Cut_After" attribute for a count of telegrams: the network file stores the item index of
// its list "1".."250", so a count N is stored as N - 1 (0 and 1 both read one telegram).
int cut_after_index(int telegrams);

// Registers a record's data field takes (data field 13: its data length in bytes).
int record_registers(const TVariable_MBus& record);

// Writes the meters into File_Name. Nothing is written when the list is empty (saved false, no
// error). When adding, the file's root keeps its nodes and the new ones follow, except meters the
// file already has, which are counted in `skipped`; a file to add to that is not well-formed is
// left untouched and reported.
ExportResult Save_XML_Conf_Wired(const Slave_List& meters, const TSaveConfXML& DataIn, bool Check_BCD,
                                 const ExportTicks& ticks = {});

// What to say after a save besides that it was saved: the meters left out as already in the file,
// and the meters saved disabled with how to enable them. Empty when there is nothing to say.
std::vector<std::string> export_notes(const ExportResult& result, const TSaveConfXML& DataIn,
                                      const app::LangTable& texts);

}  // namespace gs::mbus
