/*
 * Turns the meters of a wired scan into an M-Bus network XML file and words the notes shown after
 * saving. Save_XML_Conf_Wired either starts a new M-Bus_Network document or, when appending, loads
 * the existing one and uses KnownMeters to skip meters a node already covers. Each added meter
 * becomes a Nodo with one Variabile per record, numbered by a running register counter R, and the
 * small mapping helpers turn scan codes into the editor's list indexes. export_notes then turns
 * the ExportResult counts and names into sentences.
 */
#include "core/mbus/scan_export.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/app/lang_table.h"
#include "core/mbus/network.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"

namespace gs::mbus {

namespace {

const char* bit(bool b) { return b ? "1" : "0"; }

// The editor's "Function Field" list is ordered instantaneous, minimum, maximum, error.
int function_field_index(unsigned function_field) {
  // Function fields 1 and 2 swap places while 0 and 3 keep their value, so function field 1 lands
  // on index 2, "maximum", of that list.
  switch (function_field) {
    case 1: return 2;
    case 2: return 1;
    default: return static_cast<int>(function_field);
  }
}

// The editor's "Dimension (bit)" list: 8, 16, 32, 64, 24, 48, 32 Real, Variable Length.
int dimension_index(unsigned data_field) {
  // Integer and BCD codes of the same width share an index, e.g. 2 and 10 both give 1 (16 bit);
  // any code not listed gives 255.
  switch (data_field) {
    case 1:
    case 9: return 0;
    case 2:
    case 10: return 1;
    case 4:
    case 12: return 2;
    case 7: return 3;
    case 3:
    case 11: return 4;
    case 6:
    case 14: return 5;
    case 5: return 6;
    case 13: return 7;
    default: return 255;
  }
}

// A meter or record with no entry in the tick lists counts as ticked.
Tick tick_of(const std::vector<Tick>& ticks, std::size_t i) { return i < ticks.size() ? ticks[i] : Tick::Ticked; }

std::string record_desc(const TVariable_MBus& r) {
  return std::string(r.Desc_Type_Data) + " (U" + std::to_string(r.device) + "S" + std::to_string(r.storage_number) +
         "T" + std::to_string(r.tarif) + ")";
}

// The address a node is polled by, as a key: the number, or the text of a secondary address that
// is not a whole number (hexadecimal letters), trimmed and in capitals.
std::string address_key(std::int32_t address, const std::optional<std::string>& unread) {
  return unread ? util::to_upper_ascii(util::trim(*unread)) : std::to_string(address);
}

// The meters an M-Bus network document already has: the secondary address of every node (a
// meter's identification, whichever address the gateway polls it by), and the primary address of
// the nodes polled by it.
struct KnownMeters {
  std::set<std::string> secondary;
  std::set<std::string> primary;

  explicit KnownMeters(const util::XmlDocument& doc) {
    for (const TNodo& n : read_network(doc, false).network.Nodi_List) {
      secondary.insert(address_key(n.Node_ID_Secondary, n.Unread_ID_Secondary));
      // Nodes with Node_ID_Type 1 are polled by secondary address, so only the other nodes add
      // their primary address.
      if (n.Node_ID_Type != 1) primary.insert(address_key(n.Node_ID_Primary, n.Unread_ID_Primary));
    }
  }
  // A scanned meter is known when a node has its secondary address or, on a primary scan, when a
  // node is polled by its primary address.
  bool has(const TSlave_MBus& meter, bool secondary_scan) const {
    // A secondary address that parses as a whole number is keyed by that number's text so it
    // matches a node stored with a numeric ID; otherwise the raw text is the key and the 1 given
    // to value_or never reaches it.
    const auto number = util::parse_int_text(meter.Secondary_Addresss);
    const std::string key = address_key(number.value_or(1),
                                        number ? std::nullopt : std::optional<std::string>(meter.Secondary_Addresss));
    return secondary.contains(key) || (!secondary_scan && primary.contains(std::to_string(meter.Primary_Addresss)));
  }
};

}  // namespace

// Telegrams minus one, kept within 0..249: 3 telegrams give 2, and 0 or 1 give 0.
int cut_after_index(int telegrams) { return std::clamp(telegrams - 1, 0, 249); }

// Registers a record occupies, by its data field code: 1 for 8 and 16 bit, 2 for 24, 32 and 32
// Real, 3 for 48, 4 for 64, a computed count for variable length and 0 for any other code.
int record_registers(const TVariable_MBus& record) {
  switch (record.dimension) {
    case 1:
    case 2:
    case 9:
    case 10: return 1;
    case 3:
    case 4:
    case 5:
    case 11:
    case 12: return 2;
    case 6:
    case 14: return 3;
    case 7: return 4;
    case 13: {
      // (nbyte + 1) / 2 rounded to the nearest whole number, halves to the even neighbour.
      const std::uint32_t twice = record.nbyte + 1;
      const std::uint32_t whole = twice / 2;
      // nbyte 5 gives twice 6 and 3 registers; an even nbyte leaves a half: nbyte 4 gives 2 (2.5
      // down to even) and nbyte 6 gives 4 (3.5 up).
      if (twice % 2 == 0) return static_cast<int>(whole);
      return static_cast<int>(whole % 2 == 0 ? whole : whole + 1);
    }
    default: return 0;
  }
}

// Writes each scanned meter not already in the file as a node and saves; an empty list returns at
// once with nothing saved and no error.
ExportResult Save_XML_Conf_Wired(const Slave_List& meters, const TSaveConfXML& DataIn, bool Check_BCD,
                                 const ExportTicks& ticks) {
  ExportResult result;
  if (meters.empty()) return result;

  util::XmlDocument doc;
  util::XmlNode root;
  // With Append set, a missing file is started afresh, but a file that exists and does not load
  // stops the export before anything is saved over it.
  if (DataIn.Append == 1) {
    const util::XmlLoadResult loaded = doc.load_file(DataIn.File_Name);
    if (loaded.ok()) {
      root = doc.root();
    } else if (loaded.status != util::XmlLoadResult::Status::Missing) {
      result.error = "cannot add to " + DataIn.File_Name.string() + ": " +
                     (loaded.error.empty() ? std::string("it is not a well-formed XML file") : loaded.error);
      return result;
    }
  }
  if (!root) root = doc.reset("M-Bus_Network");
  const bool secondary = DataIn.Node_ID_Type == 1;
  // Known meters are read only when appending; a new document has none to skip.
  const std::optional<KnownMeters> known = DataIn.Append == 1 ? std::optional<KnownMeters>(std::in_place, doc)
                                                              : std::nullopt;

  const bool per_meter_registers = DataIn.StartModnode == 1;
  // R is the next free register: one running count over all meters from Mod_Start, or, with
  // per-meter starts, reset for each meter from SMN_Array (1 when it has no entry).
  int R = DataIn.Mod_Start;
  for (std::size_t m = 0; m < meters.size(); ++m) {
    const TSlave_MBus& meter = meters[m];
    const std::vector<Tick> no_ticks;
    const std::vector<Tick>& record_ticks = m < ticks.records.size() ? ticks.records[m] : no_ticks;
    // A meter is saved enabled only when its own tick and every record's tick are set.
    bool all_records_ticked = true;
    for (std::size_t v = 0; v < meter.List_Var.size(); ++v)
      all_records_ticked = all_records_ticked && tick_of(record_ticks, v) == Tick::Ticked;
    const bool meter_ticked = tick_of(ticks.meters, m) == Tick::Ticked && all_records_ticked;
    // A skipped meter adds no node and R is not advanced for it.
    if (known && known->has(meter, secondary)) {
      ++result.skipped;
      continue;
    }
    ++result.added;
    // A meter whose own tick is not Unticked but which is saved disabled is named in
    // disabled_partly for the notes.
    if (!meter_ticked && tick_of(ticks.meters, m) != Tick::Unticked) {
      // Named as the network editor's tree will show the node.
      TNodo named;
      named.Node_ID_Type = secondary ? 1 : 0;
      named.Node_ID_Primary = meter.Primary_Addresss;
      named.Description = meter.descManufacture;
      const auto number = util::parse_int_text(meter.Secondary_Addresss);
      named.Node_ID_Secondary = number.value_or(1);
      result.disabled_partly.push_back(
          secondary && !number ? "ID " + meter.Secondary_Addresss + " - " + meter.descManufacture : named.tree_text());
    }

    if (per_meter_registers) R = m < DataIn.SMN_Array.size() ? DataIn.SMN_Array[m] : 1;
    auto node = util::append_element(root, "Nodo");
    util::append_attribute(node, "Enable_Node", bit(meter_ticked));
    util::append_attribute(node, "ID_Primary", std::to_string(meter.Primary_Addresss));
    util::append_attribute(node, "ID_Secondary", meter.Secondary_Addresss);
    util::append_attribute(node, "Node_ID_Type", std::to_string(DataIn.Node_ID_Type));
    util::append_attribute(node, "Descrizione", meter.descManufacture);
    util::append_attribute(node, "Send_SND_NKE", bit(DataIn.SND_NKE != 0));
    util::append_attribute(node, "Reset_App", bit(DataIn.Reset_App != 0));
    util::append_attribute(node, "Cut_After", std::to_string(cut_after_index(DataIn.Cut_After)));
    // Node state takes one register and the identification number two, both before the records:
    // with R 1 and both enabled, Node_State is 1, Ident_Num 2 and the first record starts at 4; a
    // disabled one is written as 0 and takes none.
    if (per_meter_registers && DataIn.XML_Code_Dev == 0) {
      util::append_attribute(node, "Node_State", DataIn.En_NodeState ? std::to_string(R) : "0");
      if (DataIn.En_NodeState) R += 1;
      util::append_attribute(node, "Ident_Num", DataIn.En_IdeNum ? std::to_string(R) : "0");
      if (DataIn.En_IdeNum) R += 2;
    }
    for (std::size_t v = 0; v < meter.List_Var.size(); ++v) {
      const TVariable_MBus& r = meter.List_Var[v];
      const bool ticked = tick_of(record_ticks, v) == Tick::Ticked;
      auto var = util::append_element(node, "Variabile");
      util::append_attribute(var, "Enable", bit(ticked));
      util::append_attribute(var, "Position", std::to_string(v + 1));
      util::append_attribute(var, "Desc", record_desc(r));
      util::append_attribute(var, "Type", std::to_string(r.type_data));
      util::append_attribute(var, "VIF_ASCII", r.type_data == 21 ? std::string(r.VIF_ASCII) : std::string());
      util::append_attribute(var, "Fun_Field", std::to_string(function_field_index(r.function_fild)));
      util::append_attribute(var, "Length", r.dimension == 13 ? std::to_string(r.nbyte) : "0");
      util::append_attribute(var, "ModReg", std::to_string(R));
      util::append_attribute(var, "Dim", std::to_string(dimension_index(r.dimension)));
      util::append_attribute(var, "Unit", std::to_string(r.device));
      util::append_attribute(var, "StoNumber", std::to_string(r.storage_number));
      util::append_attribute(var, "Tariff", std::to_string(r.tarif));
      util::append_attribute(var, "VIFE", std::to_string(r.Type_Data_Vife));
      util::append_attribute(var, "ModScale", "0");
      util::append_attribute(var, "BCDtoINT", bit(r.Is_BCD && Check_BCD));
      util::append_attribute(var, "SWAP", "0");
      // With per-meter starts only ticked records take registers; with one running count every
      // record does, ticked or not.
      if (ticked || !per_meter_registers) R += record_registers(r);
    }
  }
  // save_file reports failure as text, so an empty text means the file was written.
  result.error = doc.save_file(DataIn.File_Name);
  result.saved = result.error.empty();
  return result;
}

std::vector<std::string> export_notes(const ExportResult& result, const TSaveConfXML& DataIn,
                                      const app::LangTable& texts) {
  std::vector<std::string> notes;
  const std::string file = DataIn.File_Name.filename().string();
  // Singular and plural wording follow the count: 1 gives "1 meter was ... and was not added
  // again".
  if (result.skipped > 0)
    notes.push_back(std::to_string(result.skipped) + (result.skipped == 1 ? " meter was" : " meters were") +
                    " already in " + file + " (a node with the same address) and " +
                    (result.skipped == 1 ? "was" : "were") + " not added again.");
  if (!result.disabled_partly.empty()) {
    std::string names;
    for (const auto& name : result.disabled_partly) names += (names.empty() ? "" : ", ") + util::quoted(name);
    // The two quoted labels are the language table's texts 750 and 764, trimmed of surrounding
    // spaces.
    notes.push_back("Saved disabled because only some of their records were ticked: " + names +
                    ". The gateway does not poll a disabled node. To enable one, open the M-Bus network, select "
                    "the node, tick " +
                    util::quoted(util::trim(texts.text(750))) + " and press " +
                    util::quoted(util::trim(texts.text(764))) + ".");
  }
  return notes;
}

}  // namespace gs::mbus
