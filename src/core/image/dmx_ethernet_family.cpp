#include "core/image/dmx_ethernet_family.h"

#include <array>

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/general_block.h"
#include "core/image/pargen_source.h"
#include "core/tables/dmx_default_values.h"

namespace gs::image {

namespace {

namespace key = params::key;

constexpr AddressDefaults kProfinetDefaults{{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}};
constexpr AddressDefaults kEthernetDefaults{{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}};
constexpr AddressFields kProfinetFields{dmx_block::IP_Address, dmx_block::Subnet_Mask, dmx_block::Default_Gateway};
constexpr std::string_view kDefaultName = "devicename1";
constexpr std::array kDmxResetWords{50000u, 50001u, 50002u};

const std::vector<FieldDef>& dmx_block_layout() {
  using namespace dmx_block;
  static const std::vector<FieldDef> layout = complete_block_layout(
      {Bitrate,  Baud,      Data_Bits,      IP_Address,   Subnet_Mask,    Default_Gateway, Port_1,        Port_2,
       Port_3,   Baud_Copy, Data_Bits_Copy, Station_Name, Mode,           Input_Size,      Output_Size,   DMX_Baud,
       Byte_431, Eights,    Word_460,       Words_468,    Input_Channels, Output_Channels, Levels_Address});
  return layout;
}

const std::vector<FieldDef>& ethernet_block_layout() {
  using namespace eth_block;
  static const std::vector<FieldDef> layout = complete_block_layout(
      {Bitrate, Baud, IP_Address, Subnet_Mask, Default_Gateway, Port_1, TCP_Port, Port_3, Baud_Copy, Station_Name,
       UDP_Port, Input_Size, Output_Size, Ethernet_Address, Ethernet_Mask, Ethernet_Gateway});
  return layout;
}

// A block of a product's own: every field to its reset value, the station name to its default.
void reset_block(Block& block, const std::vector<FieldDef>& layout, const FieldDef& name) {
  block.fill(0);
  for (const auto& f : layout) put_default(block, f);
  put_text(block, name, kDefaultName);
}

// The default levels from DMX_Default_Values.xml: the Default_Value of the first 512 rows under
// the root, each a byte; a missing attribute or a text that is not a number is 0.
void read_levels(BuildContext& ctx, std::array<std::uint8_t, Dmx_Channel_Count>& levels) {
  const auto content = ctx.read_table(tables::dmx_default_values_schema(), ctx.files.File_DMX_Default_Values);
  if (!content) return;
  const auto& rows = content->section(0).rows;
  if (rows.size() > Dmx_Channel_Count)
    ctx.warn(file_label(ctx.files.File_DMX_Default_Values) + " holds " + std::to_string(rows.size()) +
             " channels; the gateway takes the first " + std::to_string(Dmx_Channel_Count) + ".");
  const FieldDef level{0, 1, FieldKind::Number, "default level"};
  for (std::size_t i = 0; i < rows.size() && i < Dmx_Channel_Count; ++i) {
    const ValueOrigin origin{"DMX_Default_Values.xml", "Default_Value", i + 1, {}, rows[i].get("Default_Value")};
    const std::int32_t value = ctx.number_or(origin, 0);
    ctx.put_number(std::span<std::uint8_t>(levels).subspan(i, 1), level, value, origin);
  }
}

}  // namespace

void build_dmx_family(BuildContext& ctx) {
  using namespace dmx_block;
  auto& im = ctx.image;
  Block& block = im.general;  // the DMX_Block, held in the general record's storage
  std::array<std::uint8_t, Dmx_Channel_Count> levels{};

  // 1. Reset: the values without ParGen.xml, and the three words the build clears at once.
  reset_block(block, dmx_block_layout(), Station_Name);
  for (std::uint16_t i = 0; i < Words_468.count; ++i) put_number(block, Words_468.element(i), kDmxResetWords[i]);

  // 2. Fixed fields.
  put_number(block, Port_1, 5000);
  for (std::uint16_t i = 0; i < Words_468.count; ++i) put_number(block, Words_468.element(i), 0);
  put_number(block, Levels_Address, kLevelsAddress);

  // 3. ParGen.xml, when it exists. DMX_TYPE 0 takes DMX into PROFINET (the channel count is the
  // output area), any other type drives DMX from PROFINET (the channel count is the input area).
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    RecordWriter records{block, block};
    put_address_group(ctx, pargen, records, params::address_group::PROFINET, kProfinetDefaults, kProfinetFields);
    put_pargen_text(ctx, pargen, block, Station_Name, key::PROFINET_NAME_STA, kDefaultName);
    const bool dmx_in = pargen.number(key::DMX_TYPE, 1) == 0;
    if (dmx_in) {
      put_number(block, Input_Size, 1);
      put_pargen_number(ctx, pargen, block, Output_Size, key::PROFINET_NB_OUT, 1);
      put_number(block, Input_Channels, get_number(block, Output_Size));
      put_number(block, Output_Channels, 0);
    } else {
      put_pargen_number(ctx, pargen, block, Input_Size, key::PROFINET_NB_IN, 512);
      put_number(block, Output_Size, 1);
      put_number(block, Input_Channels, 0);
      put_number(block, Output_Channels, get_number(block, Input_Size));
    }
  }

  // 4. The default levels.
  read_levels(ctx, levels);

  // 5. The block, then the levels: after it on 22, in bank2.bin on 29.
  seal_block(block);
  const std::size_t pos = im.Bank_Buffer_A.put(0, block);
  if (ctx.device_type == 29)
    im.Bank_Buffer_B.put(0, levels);
  else
    im.Bank_Buffer_A.put(pos, levels);
}

void build_ethernet_profinet_family(BuildContext& ctx) {
  using namespace eth_block;
  auto& im = ctx.image;
  Block& block = im.general;  // the Ethernet_Block, held in the general record's storage

  reset_block(block, ethernet_block_layout(), Station_Name);
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    RecordWriter records{block, block};
    put_address_group(ctx, pargen, records, params::address_group::PROFINET, kProfinetDefaults,
                      {IP_Address, Subnet_Mask, Default_Gateway});
    put_pargen_text(ctx, pargen, block, Station_Name, key::PROFINET_NAME_STA, kDefaultName);
    put_pargen_number(ctx, pargen, block, Output_Size, key::PROFINET_NB_IN, 1438);
    put_pargen_number(ctx, pargen, block, Input_Size, key::PROFINET_NB_OUT, 1438);
    put_address_group(ctx, pargen, records, params::address_group::Ethernet, kEthernetDefaults,
                      {Ethernet_Address, Ethernet_Mask, Ethernet_Gateway});
    put_pargen_number(ctx, pargen, block, TCP_Port, key::Ethernet_TCP_Port, 10001);
    put_pargen_number(ctx, pargen, block, UDP_Port, key::Ethernet_UDP_Port, 10001);
  }
  seal_block(block);
  im.Bank_Buffer_A.put(0, block);
}

std::vector<BankSection> dmx_ethernet_bank_sections(int device_type, std::string_view file_name) {
  if (device_type == 31)
    return file_name == "bank.bin"
               ? std::vector<BankSection>{{SectionKind::ProductBlock, 0, General_Block_Size, ethernet_block_layout()}}
               : std::vector<BankSection>{};
  const BankSection block{SectionKind::ProductBlock, 0, General_Block_Size, dmx_block_layout()};
  if (device_type == 29) {
    if (file_name == "bank1.bin") return {block};
    if (file_name == "bank2.bin") return {{SectionKind::DmxLevels, 0, Dmx_Channel_Count}};
    return {};
  }
  if (file_name == "bank.bin") return {block, {SectionKind::DmxLevels, General_Block_Size, Dmx_Channel_Count}};
  return {};
}

}  // namespace gs::image
