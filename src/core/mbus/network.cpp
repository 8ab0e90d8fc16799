/*
 * Converts the M-Bus network file to and from the TNodo / TVariabile model, and derives from that
 * model what the network editor shows and checks. load_network turns the file's load status into a
 * NetworkLoad and hands a loaded document to read_network, which builds the model and stops at the
 * first variable missing a required attribute. network_xml rebuilds the whole document, and
 * save_network writes it in one atomic replace. Byte counts and the address map walk the enabled
 * nodes through dimension_bytes. check_network_ok orders the editor's checks, and snmp_object_rows
 * / apply_snmp_object_rows move the SNMP presentation into window rows and back again.
 */
#include "core/mbus/network.h"

#include <array>
#include <map>
#include <set>

#include "core/app/lang_table.h"
#include "core/util/codes.h"
#include "core/util/files.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"

namespace gs::mbus {

namespace {

// The attribute names of one SNMP object, by prefix ("NS_", "IN_", "Var_").
struct SnmpAttributes {
  // Each member names an attribute; read_snmp and write_snmp use all seven for one object, so the
  // three sets below must stay in the same member order.
  const char* community;
  const char* on_change;
  const char* on_timer;
  const char* timer;
  const char* desc;
  const char* ip;
  const char* mnemonic;
};
// One set for each kind of SNMP object: the node-state object, the identification-number object
// and a variable.
constexpr SnmpAttributes kNodeState{"NS_Community_Name", "NS_OnChange", "NS_OnTimer", "NS_Timer",
                                    "NS_Desc",           "NS_IP_Add",   "NS_Mnemonic"};
constexpr SnmpAttributes kIdentNum{"IN_Community_Name", "IN_OnChange", "IN_OnTimer", "IN_Timer",
                                   "IN_Desc",           "IN_IP_Add",   "IN_Mnemonic"};
constexpr SnmpAttributes kVariable{"Var_Community_Name", "Var_OnChange", "Var_OnTimer", "Var_Timer",
                                   "Var_Desc",           "Var_IP_Add",   "Var_Mnemonic"};

// A node's or variable's attributes, each read once as a view into the loaded document.
using Attributes = util::ElementAttributes;

// A missing attribute gives `fallback` directly; a present text is read by util::int_text_or with
// the same fallback.
std::int32_t whole_or(const Attributes& node, const char* name, std::int32_t fallback) {
  const auto text = node.find(name);
  return text ? util::int_text_or(*text, fallback) : fallback;
}

// Set only by exactly "1".
bool flag(const Attributes& node, const char* name) {
  const auto text = node.find(name);
  return text && *text == "1";
}

// Set unless the text is "0"; a missing attribute gives `fallback`.
bool unless_zero(const Attributes& node, const char* name, bool fallback) {
  const auto text = node.find(name);
  return text ? *text != "0" : fallback;
}

// A missing attribute gives an empty string, so text fields never stay unset.
std::string text_of(const Attributes& node, const char* name) { return std::string(node.find(name).value_or("")); }

// An address attribute: its number, 1 when missing or not a number; a text that is there but is
// not a whole number is kept in `unread`.
std::int32_t read_address(const Attributes& node, const char* name, std::optional<std::string>& unread) {
  const auto text = node.find(name);
  if (!text) return 1;
  if (const auto v = util::parse_int_text(*text)) return *v;
  // Blank text counts as missing rather than unread, so a node whose address attribute is empty is
  // not refused for it.
  if (!util::trim(*text).empty()) unread = std::string(*text);
  return 1;
}

SnmpPresentation read_snmp(const Attributes& node, const SnmpAttributes& a) {
  SnmpPresentation p;
  p.CommName = text_of(node, a.community);
  // A missing OnChange attribute reads as set; only the text "0" clears it.
  p.OnChange = unless_zero(node, a.on_change, true);
  // Set only by "1", as the bank takes it: a network without SNMP attributes (a scan export)
  // has no timed traps, and its missing timer (0) is then no fault.
  p.OnTimer = flag(node, a.on_timer);
  // A missing or unreadable timer reads as 0.
  p.Timer = whole_or(node, a.timer, 0);
  p.Desc = text_of(node, a.desc);
  p.IP_Add = text_of(node, a.ip);
  p.Mnemonic = text_of(node, a.mnemonic);
  return p;
}

// Flags are written as "1"/"0", which flag and unless_zero both read back to the same value.
const char* bit(bool b) { return b ? "1" : "0"; }

void write_snmp(util::XmlTextWriter& out, const SnmpPresentation& p, const SnmpAttributes& a) {
  out.attribute(a.community, p.CommName);
  out.attribute(a.on_change, bit(p.OnChange));
  out.attribute(a.on_timer, bit(p.OnTimer));
  out.attribute(a.timer, p.Timer);
  out.attribute(a.desc, p.Desc);
  out.attribute(a.ip, p.IP_Add);
  out.attribute(a.mnemonic, p.Mnemonic);
}

// The message carries the language-table index together with that entry's text.
Message text_message(const app::LangTable& texts, int index, MessageKind kind = MessageKind::Error) {
  return Message{index, texts.text(index), kind};
}

constexpr std::size_t kSnmpDescriptionChars = 15;  // the description cell and the bank's field

bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A description the SNMP name rule accepts, made of the node's and the object's descriptions.
std::string valid_description(std::string_view node, std::string_view object) {
  // The joined text is used as it stands when it is 1 to 15 characters long and
  // util::Check_Name(plain, 1) returns false for it. Otherwise only letters and digits are kept.
  // Example: node "Meter 1" and object "Energy kWh" join to 17 characters, so the filter gives
  // "meter1" + "EnergykWh" = "meter1EnergykWh", which is exactly 15.
  const std::string plain = std::string(node) + std::string(object);
  if (!plain.empty() && plain.size() <= kSnmpDescriptionChars && !util::Check_Name(plain, 1)) return plain;
  std::string name;
  for (const char c : node)
    if (letter_or_digit(c)) name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (const char c : object)
    if (letter_or_digit(c)) name += c;
  // The name must start with a lowercase letter. An uppercase first letter can only come from the
  // object (the node's letters are already lowercase) and is lowered; an empty name or one
  // starting with a digit gets "m" in front, e.g. object "123" gives "m123".
  if (name.empty() || !(name[0] >= 'a' && name[0] <= 'z')) {
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
      name[0] = static_cast<char>(name[0] - 'A' + 'a');
    else
      name.insert(0, "m");  // a meter's object: the name must begin with a letter
  }
  // The cut comes after the "m" is added, so the result never exceeds 15 characters.
  return name.substr(0, kSnmpDescriptionChars);
}

// `name`, or with "x" and a number at its end (cut to keep 15 characters), so that no name in
// `used` is equal. The "x" keeps the number apart from digits of the name ("U0S1" names a storage).
std::string unused_description(const std::string& name, const std::set<std::string>& used) {
  // Example: if "meter1EnergykWh" is taken, k = 2 gives "x2", and the name is cut to 13 characters
  // to make "meter1Energykx2". Each later k tries a shorter cut; the loop ends because `used` is
  // finite.
  if (!used.contains(name)) return name;
  for (int k = 2;; ++k) {
    const std::string number = "x" + std::to_string(k);
    const std::string candidate = name.substr(0, kSnmpDescriptionChars - number.size()) + number;
    if (!used.contains(candidate)) return candidate;
  }
}

}  // namespace

std::string TNodo::tree_text() const { return "ID " + std::to_string(active_address()) + " - " + Description; }

// Only an Ok load reaches read_network. Missing leaves `error` empty and the network empty.
NetworkLoad load_network(const std::filesystem::path& file, bool snmp) {
  util::XmlDocument doc;
  const auto loaded = doc.load_file(file);
  NetworkLoad result;
  switch (loaded.status) {
    case util::XmlLoadResult::Status::Ok: return read_network(doc, snmp);
    case util::XmlLoadResult::Status::Missing: result.status = NetworkLoad::Status::Missing; return result;
    case util::XmlLoadResult::Status::Unreadable:
      result.status = NetworkLoad::Status::Unreadable;
      result.error = "cannot be read: " + loaded.error;
      return result;
    case util::XmlLoadResult::Status::Malformed:
      result.status = NetworkLoad::Status::Malformed;
      result.error = "not well-formed XML (line " + std::to_string(loaded.line) + ": " + loaded.error + ")";
      return result;
  }
  // Reached only for a status the switch does not list; the result then keeps its default status,
  // Missing.
  return result;
}

// node_number and var_number count from 1 and exist only for the error text.
NetworkLoad read_network(const util::XmlDocument& document, bool snmp) {
  NetworkLoad result;
  Network net;
  int node_number = 0;
  for (const auto node_element : util::child_elements(document.root())) {
    ++node_number;
    const Attributes element(node_element);
    TNodo n;
    n.Enable = unless_zero(element, "Enable_Node", true);
    n.Description = text_of(element, "Descrizione");
    n.Node_ID_Type = whole_or(element, "Node_ID_Type", 0);
    // A whole-number "ID" attribute takes precedence over ID_Primary / ID_Secondary. The other
    // address then keeps its default of 1, and no Unread_ text is set.
    const auto id_text = element.find("ID");
    const auto id = id_text ? util::parse_int_text(*id_text) : std::nullopt;
    if (id) {
      // Older files: one address of the kind the node uses.
      if (n.Node_ID_Type == 1)
        n.Node_ID_Secondary = *id;
      else
        n.Node_ID_Primary = *id;
    } else {
      // Only this branch can fill Unread_ID_Primary / Unread_ID_Secondary, which
      // check_readable_addresses later refuses.
      n.Node_ID_Primary = read_address(element, "ID_Primary", n.Unread_ID_Primary);
      n.Node_ID_Secondary = read_address(element, "ID_Secondary", n.Unread_ID_Secondary);
    }
    n.Send_SNK = whole_or(element, "Send_SND_NKE", 0);
    n.Reset_App = whole_or(element, "Reset_App", 0);
    n.Node_State = whole_or(element, "Node_State", 0);
    n.Ident_Num = whole_or(element, "Ident_Num", 0);
    n.BCDtoINT_IN = whole_or(element, "BCDtoINT_IN", 0);
    n.Swap_Ident = whole_or(element, "Swap_IN", 0);
    n.Var_List_Type = whole_or(element, "Var_List_Type", 0);
    n.Cut_After = whole_or(element, "Cut_After", 0);
    // Without `snmp`, NS and IN keep their default values.
    if (snmp) {
      n.NS = read_snmp(element, kNodeState);
      n.IN = read_snmp(element, kIdentNum);
    }
    int var_number = 0;
    for (const auto var_element : util::child_elements(node_element)) {
      ++var_number;
      const Attributes ve(var_element);
      TVariabile v;
      // The first of Type, Fun_Field or Dim that is missing or not a whole number ends the whole
      // read with status BadVariable and an empty network. Example message: "cannot be read: node
      // 2, variable 3: the attribute Dim is missing".
      for (const auto& [name, target] : {std::pair{"Type", &v.Type_Of_Data}, std::pair{"Fun_Field", &v.Function_Field},
                                         std::pair{"Dim", &v.Dimension}}) {
        const auto text = ve.find(name);
        const auto value = text ? util::parse_int_text(*text) : std::nullopt;
        if (!value) {
          result.status = NetworkLoad::Status::BadVariable;
          result.error = "cannot be read: node " + std::to_string(node_number) + ", variable " +
                         std::to_string(var_number) + ": the attribute " + name +
                         (text ? " is not a whole number (" + util::quoted(*text) + ")" : " is missing");
          return result;
        }
        *target = *value;
      }
      // Unlike the node's Enable_Node, which is cleared only by "0", a variable is enabled only by
      // "1": one without an Enable attribute reads as disabled.
      v.Enable = flag(ve, "Enable");
      v.Description = text_of(ve, "Desc");
      v.Unita = whole_or(ve, "Unit", 0);
      v.Scale = flag(ve, "Scale");
      const auto sto = ve.find("StoNumber");
      // StoNumber is read as 64 bits, and the cast keeps its low 32 bits; an unreadable or missing
      // text gives 0.
      const auto sto_value = sto ? util::parse_int64_text(*sto) : std::nullopt;
      v.Storage_Number = sto_value ? static_cast<std::uint32_t>(*sto_value) : 0;
      v.Tariff = whole_or(ve, "Tariff", 0);
      v.VIFE = whole_or(ve, "VIFE", 0);
      v.BCDtoINT = flag(ve, "BCDtoINT");
      v.SWAP = whole_or(ve, "SWAP", 0);
      v.VIF_ASCII = text_of(ve, "VIF_ASCII");
      v.Length = whole_or(ve, "Length", 0);
      v.TP_Mod_Regs = flag(ve, "TP_Mod_Regs");
      v.ForceInteger32 = flag(ve, "ForceInteger32");
      // A missing Position reads as 1, the same as the struct default.
      v.Position = whole_or(ve, "Position", 1);
      v.Post_Operation = whole_or(ve, "Post_Operation", 0);
      if (snmp) v.Var = read_snmp(ve, kVariable);
      n.Var_List.push_back(std::move(v));
    }
    net.Nodi_List.push_back(std::move(n));
  }
  result.status = NetworkLoad::Status::Ok;
  result.network = std::move(net);
  return result;
}

// Both ID_Primary and ID_Secondary are always written and the single "ID" attribute never is, so a
// file read in the older form is saved in the newer one.
std::string network_xml(const Network& network, bool snmp) {
  util::XmlTextWriter out;
  out.start(kNetworkRoot);
  for (const auto& n : network.Nodi_List) {
    out.start("Nodo");
    out.attribute("Enable_Node", bit(n.Enable));
    out.attribute("ID_Primary", n.Node_ID_Primary);
    out.attribute("ID_Secondary", n.Node_ID_Secondary);
    out.attribute("Descrizione", n.Description);
    out.attribute("Send_SND_NKE", n.Send_SNK);
    out.attribute("Reset_App", n.Reset_App);
    out.attribute("Node_State", n.Node_State);
    out.attribute("Ident_Num", n.Ident_Num);
    out.attribute("BCDtoINT_IN", n.BCDtoINT_IN);
    out.attribute("Swap_IN", n.Swap_Ident);
    out.attribute("Node_ID_Type", n.Node_ID_Type);
    out.attribute("Var_List_Type", n.Var_List_Type);
    out.attribute("Cut_After", n.Cut_After);
    if (snmp) {
      write_snmp(out, n.NS, kNodeState);
      write_snmp(out, n.IN, kIdentNum);
    }
    for (const auto& v : n.Var_List) {
      out.start("Variabile");
      out.attribute("Enable", bit(v.Enable));
      out.attribute("Desc", v.Description);
      out.attribute("Type", v.Type_Of_Data);
      out.attribute("Fun_Field", v.Function_Field);
      out.attribute("Dim", v.Dimension);
      out.attribute("Unit", v.Unita);
      out.attribute("Scale", bit(v.Scale));
      out.attribute("StoNumber", v.Storage_Number);
      out.attribute("Tariff", v.Tariff);
      out.attribute("VIFE", v.VIFE);
      out.attribute("BCDtoINT", bit(v.BCDtoINT));
      out.attribute("SWAP", v.SWAP);
      out.attribute("VIF_ASCII", v.VIF_ASCII);
      out.attribute("Length", v.Length);
      out.attribute("TP_Mod_Regs", bit(v.TP_Mod_Regs));
      out.attribute("ForceInteger32", bit(v.ForceInteger32));
      out.attribute("Position", v.Position);
      out.attribute("Post_Operation", v.Post_Operation);
      if (snmp) write_snmp(out, v.Var, kVariable);
      out.end("Variabile");
    }
    out.end("Nodo");
  }
  out.end(kNetworkRoot);
  // The version comment follows the closing root element.
  out.comment(kNetworkVersionComment);
  return out.take();
}

std::string save_network(const Network& network, const std::filesystem::path& file, bool snmp) {
  // The empty string / reason contract comes straight from util::write_file_atomic.
  return util::write_file_atomic(file, network_xml(network, snmp));
}

// Only index 7 uses `length`; every other known index has a fixed size.
std::int32_t dimension_bytes(std::int32_t dimension, std::int32_t length) {
  switch (dimension) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    case 4: return 3;
    case 5: return 6;
    case 6: return 4;
    case 7: return length;
    default: return 2;
  }
}

// Example: one enabled node with Node_State 1, Ident_Num 1 and one enabled variable of Dimension 2
// with Scale set counts 1 + 4 + 4 + 1 = 10. Disabled nodes and disabled variables add nothing.
std::int64_t Calcola_Byte_Usati(const Network& network) {
  std::int64_t total = 0;
  for (const auto& n : network.Nodi_List) {
    if (!n.Enable) continue;
    if (n.Node_State == 1) total += 1;
    if (n.Ident_Num == 1) total += 4;
    for (const auto& v : n.Var_List) {
      if (!v.Enable) continue;
      // TP_Mod_Regs counts 6 when the node lists by position or the variable's type is 20, and
      // then takes precedence over ForceInteger32.
      if (v.TP_Mod_Regs && (n.Var_List_Type == 1 || v.Type_Of_Data == 20))
        total += 6;
      else if (v.ForceInteger32)
        total += 4;
      else
        total += dimension_bytes(v.Dimension, v.Length);
      if (v.Scale) total += 1;
    }
  }
  // An empty or all-disabled network counts 1, never 0.
  return total == 0 ? 1 : total;
}

// `p` is the running byte offset. Each line records the offset where its value starts and then
// advances by its size. Example: a node with both objects starts "Node State" at 0 and
// "Identification Number" at 1, and its first variable at 5.
std::vector<std::string> address_map_lines(const Network& network) {
  std::vector<std::string> lines{"ID Node; Node Description; Variable Description; Position; Length;"};
  std::int64_t p = 0;
  auto line = [&](const TNodo& n, std::string_view what, std::int64_t size) {
    lines.push_back(std::to_string(n.active_address()) + "; " + n.Description + "; " + std::string(what) + "; " +
                    std::to_string(p) + "; " + std::to_string(size) + ";");
    p += size;
  };
  for (const auto& n : network.Nodi_List) {
    if (!n.Enable) continue;
    if (n.Node_State == 1) line(n, "Node State", 1);
    if (n.Ident_Num == 1) line(n, "Identification Number", 4);
    for (const auto& v : n.Var_List) {
      if (!v.Enable) continue;
      // Here a size of 6 needs both Type_Of_Data 20 and TP_Mod_Regs; the node's Var_List_Type is
      // not consulted.
      const std::int64_t size = v.Type_Of_Data == 20 && v.TP_Mod_Regs ? 6
                                : v.ForceInteger32                    ? 4
                                                                      : dimension_bytes(v.Dimension, v.Length);
      line(n, v.Description, size);
      if (v.Scale) line(n, "Scale - " + v.Description, 1);
    }
  }
  return lines;
}

NetworkSettings default_network_settings(bool snmp_product) {
  // The fields are in order auto_calc, working_mode and num_byte_par_gen.
  return snmp_product ? NetworkSettings{false, 0, 1024} : NetworkSettings{false, 0, 1439};
}

// Only the text of the chosen kind is parsed. It is then compared with the active address of every
// node other than `exclude`, whatever that node's kind and whether or not it is enabled; an
// `exclude` of -1 compares with all nodes.
std::optional<Message> check_node_address(const Network& network, int exclude, bool secondary,
                                          std::string_view primary_text, std::string_view secondary_text,
                                          const app::LangTable& texts) {
  const auto value = util::parse_int_text(secondary ? secondary_text : primary_text);
  if (secondary) {
    if (!value || *value < 0 || *value > 99999999) return text_message(texts, 788);
  } else if (!value || *value < 0 || *value > 255) {
    return text_message(texts, 787);
  }
  for (std::size_t i = 0; i < network.Nodi_List.size(); ++i)
    if (static_cast<int>(i) != exclude && network.Nodi_List[i].active_address() == *value)
      return text_message(texts, 789);
  return std::nullopt;
}

// The checks run in order storage number, tariff, length, position, and the first one that fails
// is returned. Length is checked only for variable-length values, so its text is otherwise
// ignored.
std::optional<Message> check_variable_fields(const VariableFieldTexts& f, const app::LangTable& texts) {
  const auto storage = util::parse_int64_text(f.storage_number);
  if (!storage || *storage < 0 || *storage > 0xFFFFFFFFll) return text_message(texts, 783);
  const auto tariff = util::parse_int_text(f.tariff);
  if (!tariff || *tariff < 0 || *tariff > 0xFFFFF) return text_message(texts, 784);
  if (f.variable_length) {
    const auto length = util::parse_int_text(f.length);
    if (!length || *length < 0 || *length > 191) return text_message(texts, 785);
  }
  const auto position = util::parse_int_text(f.position);
  if (!position || *position < 1 || *position > 100) return text_message(texts, 786);
  return std::nullopt;
}

// The first node holding an unread address is reported with its 1-based number. When a node has
// both, the secondary one is reported.
std::optional<Message> check_readable_addresses(const Network& network, const app::LangTable& texts) {
  for (std::size_t i = 0; i < network.Nodi_List.size(); ++i) {
    const auto& n = network.Nodi_List[i];
    const bool secondary = n.Unread_ID_Secondary.has_value();
    if (!secondary && !n.Unread_ID_Primary) continue;
    const int index = secondary ? 788 : 787;
    const auto& text = secondary ? *n.Unread_ID_Secondary : *n.Unread_ID_Primary;
    return Message{index,
                   texts.text(index) + "(node " + std::to_string(i + 1) + ", " +
                       (secondary ? "ID_Secondary " : "ID_Primary ") + util::quoted(text) + " is not a whole number)",
                   MessageKind::Error};
  }
  return std::nullopt;
}

// The key holds the kind as well as the address, so primary 5 and secondary 5 do not clash.
// Disabled nodes are skipped. The first repeat is reported with the earlier node's number and its
// own, both counted from 1.
std::optional<Message> check_unique_addresses(const Network& network, const app::LangTable& texts) {
  std::map<std::pair<bool, std::int32_t>, std::size_t> first_with;  // (secondary, address) -> node
  for (std::size_t i = 0; i < network.Nodi_List.size(); ++i) {
    const auto& n = network.Nodi_List[i];
    if (!n.Enable) continue;
    const bool secondary = n.Node_ID_Type == 1;
    const auto [at, fresh] = first_with.emplace(std::pair{secondary, n.active_address()}, i);
    if (fresh) continue;
    const auto& other = network.Nodi_List[at->second];
    return Message{789,
                   texts.text(789) + "(node " + std::to_string(at->second + 1) + " " + util::quoted(other.tree_text()) +
                       " and node " + std::to_string(i + 1) + " " + util::quoted(n.tree_text()) +
                       " are both enabled and polled by " + (secondary ? "secondary" : "primary") + " address " +
                       std::to_string(n.active_address()) + ")",
                   MessageKind::Error};
  }
  return std::nullopt;
}

// `bytes` is filled before any check, so the verdict carries the count even when it also carries
// an error.
OkVerdict check_network_ok(const Network& network, bool snmp_product, const NetworkSettings& settings,
                           const app::LangTable& texts) {
  OkVerdict v;
  v.bytes = Calcola_Byte_Usati(network);
  if (auto m = check_readable_addresses(network, texts)) {
    v.error = std::move(m);
    return v;
  }
  if (auto m = check_unique_addresses(network, texts)) {
    v.error = std::move(m);
    return v;
  }
  // On the SNMP product the settings are not consulted, and write_nb_out stays false.
  if (snmp_product) {
    if (v.bytes > 1024) v.error = Message{936, texts.text(936) + "1024", MessageKind::Error};
    return v;
  }
  // With a working mode but without auto_calc, no byte limit is applied here. Only with neither
  // set does an excess over PROFINET_NB_OUT give a warning instead of an error.
  if (settings.working_mode != 0 || settings.auto_calc) {
    if (settings.auto_calc && v.bytes > 1439) {
      v.error = text_message(texts, 809);
      return v;
    }
  } else if (v.bytes > settings.num_byte_par_gen) {
    v.warning = Message{860, texts.text(860) + " (" + std::to_string(settings.num_byte_par_gen) + ")",
                        MessageKind::Warning};
  }
  // Reached only when no error was set, so the count is written only for a save that goes on.
  v.write_nb_out = settings.auto_calc;
  return v;
}

// Defaults are only recorded while the rows are built and are resolved after the loop. That way a
// description given to a later row still keeps its name ahead of an earlier row's default.
std::vector<SnmpObjectRow> snmp_object_rows(const Network& network) {
  std::vector<SnmpObjectRow> rows;
  std::vector<std::pair<std::size_t, std::string>> defaults;  // row, the description it would take
  for (std::size_t i = 0; i < network.Nodi_List.size(); ++i) {
    const auto& n = network.Nodi_List[i];
    if (!n.Enable) continue;
    // The node text shows the kind and value of the active address, e.g. "ID Pri : 5 - Boiler".
    const std::string node_text = (n.Node_ID_Type == 1 ? "ID Sec : " + std::to_string(n.Node_ID_Secondary)
                                                       : "ID Pri : " + std::to_string(n.Node_ID_Primary)) +
                                  " - " + n.Description;
    auto add = [&](int variable, std::string object, const char* size, const SnmpPresentation& values,
                   std::string_view default_object) {
      rows.push_back({static_cast<int>(i), variable, node_text, std::move(object), size, values});
      // Only an object with an empty Desc gets a default; the recorded index points at the row
      // just pushed.
      if (values.Desc.empty()) defaults.push_back({rows.size() - 1, valid_description(n.Description, default_object)});
    };
    if (n.Node_State == 1) add(-1, "Node State", "3", n.NS, "NodeState");
    if (n.Ident_Num == 1) add(-2, "Identification Number", "8", n.IN, "IdentNum");
    for (std::size_t k = 0; k < n.Var_List.size(); ++k) {
      const auto& v = n.Var_List[k];
      if (v.Enable) add(static_cast<int>(k), v.Description, "20", v.Var, v.Description);
    }
  }
  // The descriptions given keep their place; each default takes a name none of them nor an
  // earlier default has.
  std::set<std::string> used;
  for (const auto& row : rows)
    if (!row.values.Desc.empty()) used.insert(row.values.Desc);
  for (const auto& [row, name] : defaults) {
    rows[row].values.Desc = unused_description(name, used);
    // Each default is added to `used` at once, so no two defaults come out equal; descriptions
    // that were given are never changed, even when they repeat each other.
    used.insert(rows[row].values.Desc);
  }
  return rows;
}

// `row.node` and `row.variable` are indexes as they were when the rows were built. A row whose
// node or variable index is out of range, or whose variable is negative but neither -1 nor -2, is
// skipped. Each matched object's presentation is replaced whole.
void apply_snmp_object_rows(Network& network, const std::vector<SnmpObjectRow>& rows) {
  for (const auto& row : rows) {
    if (row.node < 0 || row.node >= static_cast<int>(network.Nodi_List.size())) continue;
    auto& n = network.Nodi_List[static_cast<std::size_t>(row.node)];
    SnmpPresentation* target = nullptr;
    if (row.variable == -1)
      target = &n.NS;
    else if (row.variable == -2)
      target = &n.IN;
    else if (row.variable >= 0 && row.variable < static_cast<int>(n.Var_List.size()))
      target = &n.Var_List[static_cast<std::size_t>(row.variable)].Var;
    if (target) *target = row.values;
  }
}

}  // namespace gs::mbus
