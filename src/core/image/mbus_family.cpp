#include "core/image/mbus_family.h"

#include <array>
#include <optional>
#include <string>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/mbus/network.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"
#include "core/util/xml_scan.h"

namespace gs::image {

namespace {

namespace key = params::key;
using K = FieldKind;

// MBus_General_Block (bank.bin) and MBus_Second_Block (bank1.bin): the fields the builder sets.
namespace mgb {
inline constexpr FieldDef Bitrate{0, 4, K::Number, ""};
inline constexpr FieldDef Baud{12, 4, K::Number, ""};
inline constexpr FieldDef Data_Bits{16, 2, K::Number, ""};
inline constexpr FieldDef Parity{18, 2, K::Number, ""};
inline constexpr FieldDef Port_1{52, 2, K::Number, ""};
inline constexpr FieldDef Port_2{54, 2, K::Number, ""};
inline constexpr FieldDef Port_3{56, 2, K::Number, ""};
inline constexpr FieldDef Mode_58{58, 2, K::Number, ""};
inline constexpr FieldDef Baud_Copy{60, 4, K::Number, ""};
inline constexpr FieldDef Data_Bits_Copy{64, 2, K::Number, ""};
inline constexpr FieldDef Parity_Copy{66, 2, K::Number, ""};
inline constexpr FieldDef Station_Name{80, 16, K::Text, "station name"};
inline constexpr FieldDef Mode_96{96, 1, K::Number, ""};
inline constexpr FieldDef Four{116, 4, K::Number, ""};
inline constexpr FieldDef Output_Size{120, 4, K::Number, ""};
inline constexpr FieldDef Aux_Int_Size{324, 4, K::Number, ""};
}  // namespace mgb

namespace msb {
inline constexpr FieldDef Bitrate{0, 4, K::Number, ""};
inline constexpr FieldDef Bitrate_2{4, 4, K::Number, ""};
inline constexpr FieldDef Baud{8, 4, K::Number, ""};
inline constexpr FieldDef Port_1{52, 2, K::Number, ""};
inline constexpr FieldDef Port_2{54, 2, K::Number, ""};
inline constexpr FieldDef Port_3{56, 2, K::Number, ""};
inline constexpr FieldDef Mode_59{59, 1, K::Number, ""};
inline constexpr FieldDef Baud_Copy{60, 4, K::Number, ""};
inline constexpr FieldDef Address_72{72, 4, K::Ip, ""};
inline constexpr FieldDef Station_Name{344, 16, K::Text, "station name"};
inline constexpr FieldDef Four{360, 4, K::Number, ""};
inline constexpr FieldDef Output_Size{364, 4, K::Number, ""};
inline constexpr FieldDef MBus_Baud{508, 4, K::Number, ""};
inline constexpr FieldDef Parity{523, 1, K::Number, ""};
inline constexpr FieldDef Byte_526{526, 1, K::Number, ""};
inline constexpr FieldDef Byte_529{529, 1, K::Number, ""};
inline constexpr FieldDef Byte_532{532, 1, K::Number, ""};
inline constexpr FieldDef Byte_535{535, 1, K::Number, ""};
inline constexpr FieldDef Byte_570{570, 1, K::Number, ""};
inline constexpr FieldDef Byte_590{590, 1, K::Number, ""};
inline constexpr FieldDef Word_596{596, 4, K::Number, ""};
inline constexpr FieldDef Word_600{600, 4, K::Number, ""};
inline constexpr FieldDef SNMP_Count{760, 4, K::Number, ""};
inline constexpr FieldDef SNMP_Read_Address{768, 4, K::Number, ""};
inline constexpr FieldDef SNMP_Write_Address{772, 4, K::Number, ""};
inline constexpr SnmpKeyFields SNMP_Keys{{776, 4, K::Number, "SNMP agent flags"},
                                         {780, 20, K::Text, "SNMPv3 user"},
                                         {800, 16, K::Text, "SNMPv3 authentication pass phrase"},
                                         {816, 16, K::Text, "SNMPv3 privacy pass phrase"}};
}  // namespace msb

// The M-Bus SNMP object record: the SNMP object layout with the exchange address in the first
// word and texts of at most 15 characters.
namespace msnmp {
inline constexpr FieldDef Address{0, 2, K::Number, "exchange address"};
inline constexpr FieldDef Size_Bits{4, 2, K::Number, "size (bits)"};
inline constexpr FieldDef Community{12, 15, K::Text, "community"};
inline constexpr FieldDef Description{28, 15, K::Text, "description"};
}  // namespace msnmp

constexpr std::uint32_t kSnmpTableAddress = 0x80000;
constexpr std::string_view kFile = "M_Bus.xml";

bool is_snmp_product(int device_type) {
  const auto* product = app::find_product(device_type);
  return product && product->caps.snmp_agent;
}

using NodeRecord = std::array<std::uint8_t, mbus_node::Size>;
using VarRecord = std::array<std::uint8_t, mbus_var::Size>;
using SnmpRecord = std::array<std::uint8_t, SNMP_Record_Size>;

struct CompiledVariable {
  VarRecord rec{};
  std::string vif_ascii;  // kept only for Type of Data 21 "VIF is in ASCII"
  std::uint32_t size = 0;
  bool scale = false;
  SnmpRecord snmp{};  // the M-Bus / SNMP product's object, without its address
};

struct CompiledNode {
  NodeRecord rec{};
  bool node_state = false;  // Node_State is 1: a node-state value is published
  bool ident_num = false;   // Ident_Num is 1: an identification number is published
  std::vector<CompiledVariable> vars;
  SnmpRecord ns{};
  SnmpRecord in{};
};

// The network as the gateway gets it, with its exchange addresses laid out.
struct CompiledNetwork {
  std::vector<CompiledNode> nodes;
  std::size_t text_bytes = 0;
};

// A number with its default, never stopping the build; a text that is not a number is a warning.
std::int32_t number_attr(BuildContext& ctx, const util::ElementAttributes& element, const char* name, std::size_t row,
                         std::string_view section, std::int32_t fallback) {
  const auto text = element.find(name);
  ValueOrigin origin{kFile, name, row, section};
  if (text) origin.text = std::string_view(*text);
  return ctx.number_or(origin, fallback);
}

// A strict number: missing or not a whole number stops the build.
std::int32_t strict_value(const BuildContext& ctx, const ValueOrigin& origin, std::size_t node, std::size_t var) {
  if (origin.text)
    if (const auto number = util::parse_int_text(*origin.text)) return *number;
  const std::string where = std::string(kFile) + ", node " + std::to_string(node) + ", variable " +
                            std::to_string(var) + ", attribute " + std::string(origin.name);
  if (!origin.text) ctx.stop(where + ": the value is missing; it must be an integer. No bank file was written.");
  ctx.stop(where + ": " + util::quoted(*origin.text) + " is not a valid integer value. No bank file was written.");
}

// A flag is set only by the text "1".
bool is_one(const ValueOrigin& origin) { return origin.text.value_or("") == "1"; }
bool is_one(const util::ElementAttributes& element, const char* name) { return element.find(name).value_or("") == "1"; }

// The SNMP object of a node or variable from its attributes (prefix "NS_", "IN_" or "Var_").
SnmpRecord snmp_object(BuildContext& ctx, const util::ElementAttributes& element, const std::string& prefix,
                       std::uint16_t bits, std::size_t row, std::string_view section) {
  SnmpRecord rec{};
  const std::string community = prefix + "Community_Name", on_timer = prefix + "OnTimer", timer = prefix + "Timer",
                    desc = prefix + "Desc", ip = prefix + "IP_Add";
  put_number(rec, msnmp::Size_Bits, bits);
  put_number(rec, snmp_rec::Flags, is_one(element, on_timer.c_str()) ? snmp_rec::On_Timer : 0);
  const std::int32_t time = number_attr(ctx, element, timer.c_str(), row, section, 0);
  ctx.put_number(rec, snmp_rec::Time, time, ValueOrigin{kFile, timer, row, section});
  const auto community_text = element.find(community.c_str()).value_or("");
  ctx.put_text(rec, msnmp::Community, community_text, ValueOrigin{kFile, community, row, section});
  const auto desc_text = element.find(desc.c_str()).value_or("");
  ctx.put_text(rec, msnmp::Description, desc_text, ValueOrigin{kFile, desc, row, section});
  // A missing or empty address is 0.0.0.0, never the previous object's.
  const auto ip_text = element.find(ip.c_str()).value_or("");
  bool valid = true;
  put_number(rec, snmp_rec::IP_Address, snmp_ip_number(ip_text, valid));
  if (!valid && !util::trim(ip_text).empty())
    ctx.warn(ValueOrigin{kFile, ip, row, section}.describe() + " " + util::quoted(ip_text) +
             " is not an IPv4 address: only its valid parts are written.");
  return rec;
}

// Compiles M_Bus.xml node by node as a reader walks it: the nodes the gateway polls (Enable_Node
// missing or the number 1, with at least one variable whose Enable is "1") and their enabled
// variables. Every child element of the root is a node, every child element of a node a variable,
// whatever their names.
class NetworkCompiler {
 public:
  NetworkCompiler(BuildContext& ctx, bool snmp) : ctx(ctx), snmp(snmp) {}

  // The next node, by its attributes; false when the gateway does not poll it (its variables are
  // then not read).
  bool begin_node(const util::ElementAttributes& element) {
    ++node_row;
    var_row = 0;
    node_.reset();
    const auto enable = element.find("Enable_Node");
    if (enable && util::parse_int_text(*enable) != 1) return false;
    var_section = "node " + std::to_string(node_row) + ", variable";
    CompiledNode node;
    auto& r = node.rec;
    const std::int32_t id_type = util::int_text_or(element.find("Node_ID_Type").value_or(""), 0);
    ctx.put_number(r, mbus_node::ID_Type, id_type, ValueOrigin{kFile, "Node_ID_Type", node_row});
    // The address: an older file's ID, else the address of the node's kind.
    std::uint32_t id = 1;
    if (const auto old_id = util::parse_int_text(element.find("ID").value_or(""))) {
      id = static_cast<std::uint32_t>(*old_id);
    } else {
      const char* name = id_type != 0 ? "ID_Secondary" : "ID_Primary";
      const auto text = element.find(name);
      if (text && !util::trim(*text).empty()) {
        const auto value = util::parse_int_text(*text);
        // A secondary address written with hexadecimal letters would otherwise reach the gateway
        // as address 1 and poll a meter nobody chose.
        if (!value)
          ctx.stop(std::string(kFile) + ", node " + std::to_string(node_row) + ", attribute " + name + ": " +
                   util::quoted(*text) + " is not a whole number. No bank file was written.");
        id = static_cast<std::uint32_t>(*value);
      }
    }
    for (int i = 0; i < 4; ++i) r[mbus_node::ID_Offset + i] = static_cast<std::uint8_t>(id >> (24 - 8 * i));
    auto byte_attr = [&](const FieldDef& field, const char* name, std::int32_t fallback) {
      const std::int32_t v = number_attr(ctx, element, name, node_row, {}, fallback);
      ctx.put_number(r, field, v, ValueOrigin{kFile, name, node_row});
      return v;
    };
    byte_attr(mbus_node::SND_NKE, "Send_SND_NKE", 0);
    byte_attr(mbus_node::Reset_App, "Reset_App", 0);
    node.node_state = byte_attr(mbus_node::Node_State, "Node_State", 0) == 1;
    node.ident_num = byte_attr(mbus_node::Ident_Num, "Ident_Num", 0) == 1;
    byte_attr(mbus_node::BCDtoINT_IN, "BCDtoINT_IN", 0);
    byte_attr(mbus_node::Swap_IN, "Swap_IN", 0);
    byte_attr(mbus_node::Var_Type, "Var_List_Type", 0);
    const auto cut = element.find("Cut_After");
    const auto cut_value = cut ? util::parse_int_text(*cut) : std::nullopt;
    put_number(r, mbus_node::Cut_After, cut_value ? static_cast<std::uint32_t>(*cut_value) + 1 : 250);
    node_ = std::move(node);
    return true;
  }

  // The next variable of the node begun last.
  void add_variable(const util::ElementAttributes& ve) {
    if (!node_) return;
    ++var_row;
    if (!is_one(ve, "Enable")) return;
    CompiledVariable var;
    auto& v = var.rec;
    // Each attribute with where it comes from, for the warnings; looked up once each, in the order
    // the program writes them, which is what the look-up is quickest in.
    auto at = [&](const char* name) { return ValueOrigin{kFile, name, var_row, var_section, ve.find(name)}; };
    const ValueOrigin type_at = at("Type"), function_at = at("Fun_Field"), dim_at = at("Dim"), unit_at = at("Unit"),
                      scale_at = at("Scale"), sto_at = at("StoNumber"), tariff_at = at("Tariff"), vife_at = at("VIFE"),
                      bcd_at = at("BCDtoINT"), swap_at = at("SWAP"), ascii_at = at("VIF_ASCII"),
                      length_at = at("Length"), tp_at = at("TP_Mod_Regs"), force_at = at("ForceInteger32"),
                      position_at = at("Position");
    // A number with its default (a warning for a text that is not one) into its field.
    auto put_attr = [&](const FieldDef& field, const ValueOrigin& o, std::int32_t fallback) {
      const std::int32_t value = ctx.number_or(o, fallback);
      ctx.put_number(v, field, value, o);
      return value;
    };
    const std::int32_t type = strict_value(ctx, type_at, node_row, var_row);
    std::int32_t function = strict_value(ctx, function_at, node_row, var_row);
    const std::int32_t dimension = strict_value(ctx, dim_at, node_row, var_row);
    // The list shows minimum before maximum; the code is the other way round.
    if (function == 1 || function == 2) function = 3 - function;
    ctx.put_number(v, mbus_var::Type_Of_Data, type, type_at);
    ctx.put_number(v, mbus_var::Function_Field, function, function_at);
    put_number(v, mbus_var::Data_Field, mbus_data_field_code(dimension));
    put_attr(mbus_var::Unita, unit_at, 0);
    const auto& sto = sto_at.text;
    const auto sto_value = sto ? util::parse_int64_text(*sto) : std::nullopt;
    if (sto && !sto_value && !util::trim(*sto).empty())
      ctx.warn(sto_at.describe() + " " + util::quoted(*sto) + " is not a number: its default, 0, is used.");
    put_number(v, mbus_var::Storage_Num, sto_value ? static_cast<std::uint32_t>(*sto_value) : 0);
    put_attr(mbus_var::Tarif, tariff_at, 0);
    put_attr(mbus_var::VIFE, vife_at, 0);
    var.scale = !snmp && is_one(scale_at);
    put_number(v, mbus_var::Scale, var.scale ? 1 : 0);
    std::uint8_t options = 0;
    if (!snmp) {
      if (is_one(bcd_at)) options |= mbus_var::Opt_BCDtoINT;
      if (is_one(swap_at)) options |= mbus_var::Opt_SWAP;
      if (is_one(tp_at)) options |= mbus_var::Opt_TP_Mod_Regs;
      if (is_one(force_at)) options |= mbus_var::Opt_ForceInteger32;
    }
    put_number(v, mbus_var::Options, options);
    const std::int32_t length = dimension == 7 ? put_attr(mbus_var::Length, length_at, 0) : 0;
    if (type == 21) {
      var.vif_ascii = std::string(ascii_at.text.value_or(""));
      ctx.put_number(v, mbus_var::Len_VIF_ASCII, static_cast<std::int64_t>(text_length(var.vif_ascii)), ascii_at);
    }
    put_attr(mbus_var::Position, position_at, 1);

    // The size of the value in the exchange area.
    if (snmp)
      var.size = 20;
    else if (type == 20 && (options & mbus_var::Opt_TP_Mod_Regs))
      var.size = 6;
    else if (options & mbus_var::Opt_ForceInteger32)
      var.size = 4;
    else
      var.size = static_cast<std::uint32_t>(mbus::dimension_bytes(dimension, length));
    if (snmp) var.snmp = snmp_object(ctx, ve, "Var_", 160, var_row, var_section);
    node_->vars.push_back(std::move(var));
  }

  // The node begun last ends; `element` holds its attributes again.
  void end_node(const util::ElementAttributes& element) {
    if (!node_) return;
    CompiledNode node = std::move(*node_);
    node_.reset();
    auto& r = node.rec;
    if (node.vars.empty()) return;
    if (snmp) {
      node.ns = snmp_object(ctx, element, "NS_", 24, node_row, {});
      node.in = snmp_object(ctx, element, "IN_", 64, node_row, {});
    }
    put_number(r, mbus_node::Var_Count, node.vars.size());
    net.nodes.push_back(std::move(node));
  }

  CompiledNetwork take() { return std::move(net); }

 private:
  BuildContext& ctx;
  const bool snmp;
  CompiledNetwork net;
  std::optional<CompiledNode> node_;  // the node being read, when the gateway polls it
  std::size_t node_row = 0;
  std::size_t var_row = 0;
  std::string var_section;  // "node N, variable", for the warnings
};

// Feeds the compiler from the quick reader: the attributes of the node open and of its variable
// open are gathered, a node's own are complete at its first variable or at its end.
class NetworkScanHandler : public util::PlainXmlHandler {
 public:
  NetworkScanHandler(const std::string& text, NetworkCompiler& compiler) : text_(text), compiler_(compiler) {}

  bool start_element(std::size_t depth, std::string_view) override {
    depth_ = depth;
    if (depth == 1) {
      node_.clear();
      node_pending_ = true;
    } else if (depth == 2) {
      begin_pending_node();
      variable_.clear();
    }
    return true;
  }
  bool attribute(std::string_view name, std::size_t offset, std::size_t size) override {
    if (depth_ != 1 && depth_ != 2) return true;
    auto& element = depth_ == 1 ? node_ : variable_;
    // An element with more attributes than are kept at hand is left to the XML parser.
    return element.add(name, std::string_view(text_).substr(offset, size));
  }
  bool end_element(std::size_t depth) override {
    if (depth == 2) {
      if (taken_) compiler_.add_variable(variable_);
    } else if (depth == 1) {
      begin_pending_node();
      compiler_.end_node(node_);
    }
    return true;
  }

 private:
  void begin_pending_node() {
    if (!node_pending_) return;
    node_pending_ = false;
    taken_ = compiler_.begin_node(node_);
  }

  const std::string& text_;
  NetworkCompiler& compiler_;
  util::ElementAttributes node_, variable_;
  std::size_t depth_ = 0;  // the depth of the element begun last, whose attributes come next
  bool node_pending_ = false;
  bool taken_ = false;
};

// Reads M_Bus.xml into the compiler's records: with the quick reader when the file is in the form
// the program writes, else (or when it gives up) with the XML parser.
CompiledNetwork read_network(BuildContext& ctx, bool snmp) {
  std::string text;
  const auto read = util::read_xml_text(ctx.files.File_M_Bus, text);
  if (read.ok()) {
    NetworkCompiler compiler(ctx, snmp);
    NetworkScanHandler handler(text, compiler);
    const std::size_t warnings_before = ctx.warnings.size();
    if (util::scan_plain_xml(text, handler)) return compiler.take();
    // The XML parser reads the file again from the start, and warns again where it must.
    ctx.warnings.resize(warnings_before);
  }
  NetworkCompiler compiler(ctx, snmp);
  util::XmlDocument doc;
  if (!file_present(ctx, doc.load_file(ctx.files.File_M_Bus), ctx.files.File_M_Bus)) return compiler.take();
  for (const auto node_element : util::child_elements(doc.root())) {
    const util::ElementAttributes element(node_element);
    if (compiler.begin_node(element))
      for (const auto var_element : util::child_elements(node_element))
        compiler.add_variable(util::ElementAttributes(var_element));
    compiler.end_node(element);
  }
  return compiler.take();
}

// Exchange-area addresses of the node-state values, identification numbers and variables.
void lay_out_exchange_area(BuildContext& ctx, CompiledNetwork& net, bool snmp, std::int32_t working_mode) {
  const std::uint32_t start = working_mode == 1 ? 4 : 0;
  std::uint32_t v = start;
  for (auto& node : net.nodes) {
    if (working_mode == 1) v = start;
    put_number(node.rec, mbus_node::Add_NS, v);
    if (node.node_state) v += snmp ? 3 : 1;
    put_number(node.rec, mbus_node::Add_IN, v);
    if (node.ident_num) v += snmp ? 8 : 4;
    for (auto& var : node.vars) {
      put_number(var.rec, mbus_var::Address, v);
      put_number(var.rec, mbus_var::Address_After, v + var.size);
      v += var.size + (var.scale ? 1 : 0);
    }
  }
  if (v > 0xFFFF)
    ctx.warn(std::string(kFile) + ": the network needs " + std::to_string(v) +
             " bytes of exchange area, more than the 16-bit addresses of the image reach.");
}

// What ParGen.xml gives the image and the blocks.
struct MBusParameters {
  Ip4 ip{192, 168, 0, 5}, mask{255, 255, 255, 0}, gateway{192, 168, 0, 1};
  std::int32_t en_gat = 0;
  std::uint32_t output_size = 0;
  std::int32_t baud_index = 0, parity_index = 2, request_delay = 100;
  std::int32_t working_mode = 0, ns_error_code = 0;
};

// A key read strictly: a missing key takes its default (the communication window always writes
// it), a text that is not a whole number stops the build.
std::int32_t strict_key(const BuildContext& ctx, const ParGenSource& pargen, params::Key k, std::int32_t fallback) {
  const auto text = pargen.text(k);
  if (!text) return fallback;
  if (const auto v = util::parse_int_text(*text)) return *v;
  ctx.stop("ParGen.xml: " + std::string(k.name()) + ": " + util::quoted(*text) +
           " is not a valid integer value. No bank file was written.");
}

Ip4 address(const ParGenSource& pargen, const params::Key (&keys)[4], const Ip4& defaults) {
  Ip4 ip{};
  for (std::size_t i = 0; i < 4; ++i)
    ip[i] = static_cast<std::uint8_t>(pargen.number(keys[i], defaults[i]));  // an octet keeps its low 8 bits
  return ip;
}

MBusParameters read_parameters(BuildContext& ctx, const ParGenSource& pargen, bool snmp) {
  MBusParameters p;
  const auto& group = params::address_group::PROFINET;
  p.ip = address(pargen, group.ip, p.ip);
  p.mask = address(pargen, group.mask, p.mask);
  p.gateway = address(pargen, group.gateway, p.gateway);
  p.en_gat = pargen.number(group.enable_gateway, 0);
  if (snmp) {
    p.output_size = 1024;
  } else {
    auto out = static_cast<std::uint32_t>(pargen.number(key::PROFINET_NB_OUT, 1439)) & 0xFFFF;
    p.output_size = out == 0 ? 1 : out > 1439 ? 1439 : out;
  }
  p.baud_index = strict_key(ctx, pargen, key::Meter_Baud, 0);
  p.parity_index = strict_key(ctx, pargen, key::Meter_Par, 2);
  p.request_delay = strict_key(ctx, pargen, key::Meter_Req_Delay, 100);
  p.working_mode = pargen.number(key::Working_mode, 0);
  p.ns_error_code = pargen.number(key::Meter_NS_Error_Code, 0);
  return p;
}

void reset_blocks(Block& g, Block& s, bool snmp) {
  g.fill(0);
  s.fill(0);
  const std::uint8_t mode = snmp ? 0xE0 : 0xC0;
  put_number(g, mgb::Bitrate, 125000);
  put_number(g, mgb::Baud, 9600);
  put_number(g, mgb::Data_Bits, 8);
  put_ip(g, gb::IP_Address, {192, 168, 2, 205});
  put_ip(g, gb::Subnet_Mask, {255, 255, 255, 0});
  put_ip(g, gb::Default_Gateway, {255, 255, 255, 255});
  put_number(g, mgb::Port_1, 10000);
  put_number(g, mgb::Port_2, 10001);
  put_number(g, mgb::Port_3, 10001);
  put_number(g, mgb::Mode_58, mode);
  put_number(g, mgb::Baud_Copy, 2400);
  put_number(g, mgb::Data_Bits_Copy, 8);
  put_number(g, mgb::Parity_Copy, 2);
  put_number(g, mgb::Mode_96, mode);
  // Without the key the auxiliary integer takes its 2 bytes.
  if (snmp) put_number(g, mgb::Aux_Int_Size, 2);

  put_number(s, msb::Bitrate, 250000);
  put_number(s, msb::Bitrate_2, 250000);
  put_number(s, msb::Baud, 9600);
  put_ip(s, gb::IP_Address, {192, 168, 0, 5});
  put_ip(s, gb::Subnet_Mask, {255, 255, 255, 0});
  put_ip(s, gb::Default_Gateway, {255, 255, 255, 255});
  put_number(s, msb::Port_1, 10000);
  put_number(s, msb::Mode_59, mode);
  put_number(s, msb::Baud_Copy, 9600);
  put_ip(s, msb::Address_72, {192, 168, 0, 10});
  for (const auto& f : {msb::Byte_526, msb::Byte_529, msb::Byte_590}) put_number(s, f, 1);
  for (const auto& f : {msb::Byte_532, msb::Byte_535}) put_number(s, f, 8);
  put_number(s, msb::Byte_570, 0xBF);
  put_number(s, msb::Word_596, 0x68800);
  put_number(s, msb::Word_600, 120000);
  if (snmp) {
    put_number(s, msb::SNMP_Read_Address, kSnmpTableAddress);
    put_number(s, msb::SNMP_Write_Address, kSnmpTableAddress);
  }
}

// The ParGen.xml fields of both blocks.
void put_parameters(BuildContext& ctx, const ParGenSource& pargen, const MBusParameters& p, bool snmp) {
  Block& g = ctx.image.general;
  Block& s = ctx.image.second_general;
  const Ip4 gateway = p.en_gat == 0 ? Ip4{255, 255, 255, 255} : p.gateway;
  for (Block* b : {&g, &s}) {
    put_ip(*b, gb::IP_Address, p.ip);
    put_ip(*b, gb::Subnet_Mask, p.mask);
    put_ip(*b, gb::Default_Gateway, gateway);
  }
  put_number(g, mgb::Port_2, 34964);
  put_number(g, mgb::Port_3, 34964);
  put_number(s, msb::Port_2, 502);
  put_number(s, msb::Port_3, 502);
  put_number(g, mgb::Four, 4);
  put_number(g, mgb::Output_Size, p.output_size);
  put_number(s, msb::Four, 4);
  put_number(s, msb::Output_Size, p.output_size);

  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  const std::string name = name_text.value_or("devicename1");
  ctx.put_text(g, mgb::Station_Name, name, pargen_origin(key::PROFINET_NAME_STA, name_text));
  put_text(s, msb::Station_Name, name);

  if (snmp) {
    const std::int32_t aux = pargen.number(key::SNMP_AUX_INT_DIM, 0);
    put_number(g, mgb::Aux_Int_Size, aux == 1 ? 4 : aux == 2 ? 8 : 2);
    read_snmp_agent_keys(ctx, pargen, s, msb::SNMP_Keys);
  }

  const std::uint32_t baud = mbus_baud_rate(p.baud_index);
  const std::uint32_t parity = static_cast<std::uint32_t>(p.parity_index) + (p.parity_index != 0 ? 1 : 0);
  put_number(g, mgb::Baud, baud);
  put_number(g, mgb::Baud_Copy, baud);
  put_number(g, mgb::Parity, parity);
  put_number(g, mgb::Parity_Copy, parity);
  put_number(s, msb::MBus_Baud, baud);
  put_number(s, msb::Parity, parity);
}

// The image from `p` in `buffer`, offsets counted from the buffer's start; returns the position
// after it.
std::size_t write_image(BankBuffer& buffer, std::size_t p, const CompiledNetwork& net,
                        const std::optional<MBusParameters>& params) {
  std::size_t vars = 0;
  for (const auto& n : net.nodes) vars += n.vars.size();
  const std::size_t node_table = p + MBus_Header_Size;
  const std::size_t var_table = node_table + mbus_node::Size * net.nodes.size();
  const std::size_t text_area = var_table + mbus_var::Size * vars;
  const std::size_t param_section = text_area + net.text_bytes;

  buffer.put_le(p, 4, node_table);
  buffer.put_le(p + 4, 4, param_section);
  std::size_t node_pos = node_table, var_pos = var_table, text_pos = text_area;
  for (const auto& node : net.nodes) {
    NodeRecord rec = node.rec;
    put_number(rec, mbus_node::Add, var_pos);
    node_pos = buffer.put(node_pos, rec);
    for (const auto& var : node.vars) {
      VarRecord v = var.rec;
      put_number(v, mbus_var::Address_VIF_ASCII, text_pos);
      var_pos = buffer.put(var_pos, v);
      // The characters last first, one byte each (the low byte of the character).
      std::vector<std::uint8_t> text(text_length(var.vif_ascii));
      if (!text.empty()) {
        std::vector<std::uint8_t> forward(text.size());
        image::put_text(forward, FieldDef{0, static_cast<std::uint16_t>(forward.size()), K::Text, ""}, var.vif_ascii);
        text.assign(forward.rbegin(), forward.rend());
        text_pos = buffer.put(text_pos, text);
      }
    }
  }
  std::size_t pos = param_section;
  if (!params) return pos;
  std::array<std::uint8_t, MBus_Param_Section_Size> s{};
  std::copy(params->ip.begin(), params->ip.end(), s.begin());
  std::copy(params->mask.begin(), params->mask.end(), s.begin() + 4);
  std::copy(params->gateway.begin(), params->gateway.end(), s.begin() + 8);
  store_le(s, 12, 1, static_cast<std::uint32_t>(params->en_gat));
  store_le(s, 13, 2, 34964);
  store_le(s, 15, 2, params->output_size);
  store_le(s, 17, 1, static_cast<std::uint32_t>(params->baud_index));
  store_le(s, 18, 1, static_cast<std::uint32_t>(params->parity_index));
  store_le(s, 19, 4, static_cast<std::uint32_t>(params->request_delay));
  store_le(s, 23, 1, net.nodes.size());
  store_le(s, 24, 1, static_cast<std::uint32_t>(params->working_mode));
  store_le(s, 25, 1, static_cast<std::uint32_t>(params->ns_error_code));
  return buffer.put(pos, s);
}

// The SNMP objects of the network, their addresses running on across the nodes.
std::size_t write_snmp_table(BuildContext& ctx, BankBuffer& buffer, const CompiledNetwork& net,
                             std::int32_t working_mode) {
  std::uint32_t address = working_mode == 1 ? 4 : 0;
  std::size_t count = 0, wanted = 0;
  auto add = [&](SnmpRecord rec, std::uint32_t size) {
    ++wanted;
    if (count < MBus_SNMP_Table_Capacity) {
      put_number(rec, msnmp::Address, address);
      buffer.put(count * SNMP_Record_Size, rec);
      ++count;
    }
    address += size;
  };
  for (const auto& node : net.nodes) {
    if (node.node_state) add(node.ns, 3);
    if (node.ident_num) add(node.in, 8);
    for (const auto& var : node.vars) add(var.snmp, 20);
  }
  if (wanted > count)
    ctx.warn(std::string(kFile) + ": " + std::to_string(wanted - count) + " SNMP objects beyond the " +
             std::to_string(MBus_SNMP_Table_Capacity) + " records of the SNMP table were left out");
  return count;
}

}  // namespace

std::uint32_t mbus_baud_rate(std::int32_t index) {
  static constexpr std::array<std::uint32_t, 8> kRates = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
  return index >= 0 && index < static_cast<std::int32_t>(kRates.size()) ? kRates[static_cast<std::size_t>(index)]
                                                                        : 2400;
}

std::uint8_t mbus_data_field_code(std::int32_t dimension) {
  static constexpr std::array<std::uint8_t, 8> kCodes = {1, 2, 4, 7, 3, 6, 5, 13};
  return dimension >= 0 && dimension < 8 ? kCodes[static_cast<std::size_t>(dimension)] : 2;
}

void build_mbus_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const bool snmp = is_snmp_product(ctx.device_type);
  auto& bank = im.MBus_Buffers;

  // 1. Reset.
  reset_blocks(im.general, im.second_general, snmp);

  // The network and ParGen.xml are read once; the image is then written twice, for bank2.bin
  // (from 1) and for bank.bin (from 2049), with offsets that differ by 2048.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  std::optional<MBusParameters> params;
  if (pargen.exists()) params = read_parameters(ctx, pargen, snmp);
  const std::int32_t working_mode = params ? params->working_mode : 0;
  CompiledNetwork net = read_network(ctx, snmp);
  for (const auto& node : net.nodes)
    for (const auto& var : node.vars) net.text_bytes += var.vif_ascii.empty() ? 0 : text_length(var.vif_ascii);
  lay_out_exchange_area(ctx, net, snmp, working_mode);
  if (params) put_parameters(ctx, pargen, *params, snmp);

  // 2. The image for bank2.bin.
  bank[0].put_le(0, 1, MBus_Image_Mark);
  const std::size_t n = write_image(bank[0], 1, net, params);
  // 3. The SNMP objects.
  if (snmp) put_number(im.second_general, msb::SNMP_Count, write_snmp_table(ctx, bank[3], net, working_mode));
  // 4. bank1.bin.
  seal_block(im.second_general);
  bank[1].put(0, im.second_general);
  // 5. bank2.bin: the first n bytes.
  bank[2].put(0, bank[0].first(n));
  // 6. The image for bank.bin, after the block.
  bank[0].put_le(General_Block_Size, 1, MBus_Image_Mark);
  write_image(bank[0], General_Block_Size + 1, net, params);
  // 7. The block.
  seal_block(im.general);
  bank[0].put(0, im.general);
}

std::vector<BankSection> mbus_bank_sections(int, std::string_view file_name) {
  if (file_name == "bank.bin")
    return {{SectionKind::GeneralBlock, 0, General_Block_Size},
            {SectionKind::MBusNetworkImage, General_Block_Size + 1, 0}};
  if (file_name == "bank1.bin") return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  if (file_name == "bank2.bin") return {{SectionKind::MBusNetworkImage, 1, 0}};
  if (file_name == "bank3.bin") return {{SectionKind::MBusSnmpTable, 0, 0}};
  return {};
}

bool mbus_secret_field(int device_type, std::size_t offset) {
  // The SNMPv3 pass phrases of the second block lie in the run the shared listing shows as one
  // field.
  return is_snmp_product(device_type) && offset == gb::Reserved_672.offset;
}

}  // namespace gs::image
