#include "core/image/profibus_family.h"

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/general_block.h"
#include "core/image/pargen_source.h"

namespace gs::image {

namespace {

namespace key = params::key;

constexpr AddressDefaults kProfinetDefaults{{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}};

const std::vector<FieldDef>& profibus_block_layout() {
  static const std::vector<FieldDef> layout = complete_block_layout(
      {pb_block::Bitrate, pb_block::Bitrate_2, pb_block::Baud, pb_block::IP_Address, pb_block::Subnet_Mask,
       pb_block::Default_Gateway, pb_block::Port_1, pb_block::Port_2, pb_block::Port_3, pb_block::Address,
       pb_block::Mode, pb_block::Baud_Copy, pb_block::Word_64, pb_block::Flags, pb_block::Station_Name,
       pb_block::Input_Size, pb_block::Output_Size});
  return layout;
}

}  // namespace

void build_profibus_slave_family(BuildContext& ctx) {
  auto& im = ctx.image;
  // The PROFIBUS_Block is held in the general record's storage: product 3 has no general block.
  Block& block = im.general;

  // 1. Reset: every field to the value it has without ParGen.xml.
  block.fill(0);
  for (const auto& f : profibus_block_layout()) put_default(block, f);

  // 2. ParGen.xml, when it exists.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    RecordWriter records{block, block};
    put_address_group(ctx, pargen, records, params::address_group::PROFINET, kProfinetDefaults,
                      {pb_block::IP_Address, pb_block::Subnet_Mask, pb_block::Default_Gateway});
    put_pargen_text(ctx, pargen, block, pb_block::Station_Name, key::PROFINET_NAME_STA, "devicename1");
    put_pargen_number(ctx, pargen, block, pb_block::Address, key::PROFIBUS_SLAVE_ID_DEV, 0);
    put_pargen_number(ctx, pargen, block, pb_block::Input_Size, key::PROFIBUS_SLAVE_NB_IN, 0);
    put_pargen_number(ctx, pargen, block, pb_block::Output_Size, key::PROFIBUS_SLAVE_NB_OUT, 0);
    std::uint32_t flags = pb_block::Flag_Always;
    if (pargen.flag(key::PROFIBUS_SLAVE_RESET_DATA)) flags |= pb_block::Flag_Reset_Data;
    put_number(block, pb_block::Flags, flags);
  }

  // 3. Seal and serialize into the type-3 block buffer.
  seal_block(block);
  im.Type3_Block.put(0, block);
}

void build_profibus_slave_snmp_family(BuildContext& ctx) {
  auto& im = ctx.image;
  Block& g = im.general;

  // 1. Reset; the gateway serves on 10000. Offsets 58 and 96 to 99 keep their reset 0.
  reset_general_block(g);
  put_number(g, gb::Service_Port_1, 10000);

  // 2. ParGen.xml, when it exists. The SNMP agent's keys are not part of this bank.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    RecordWriter records{g, g};
    put_address_group(ctx, pargen, records, params::address_group::PROFINET, kProfinetDefaults);
    put_pargen_text(ctx, pargen, g, gb::Station_Name, key::PROFINET_NAME_STA, "devicename1");
    put_pargen_number(ctx, pargen, g, PROFIBUS_Address_23, key::PROFIBUS_SLAVE_ID_DEV, 10);
    // Crossed on purpose: offset 116 takes PROFIBUS_SLAVE_NB_OUT and offset 120 PROFIBUS_SLAVE_NB_IN.
    put_pargen_number(ctx, pargen, g, gb::Output_Size, key::PROFIBUS_SLAVE_NB_IN, 244);
    put_pargen_number(ctx, pargen, g, gb::Input_Size, key::PROFIBUS_SLAVE_NB_OUT, 244);
  }

  // 3. Seal and serialize.
  seal_block(g);
  im.Bank_Buffer_A.put(0, g);
}

std::vector<BankSection> profibus_bank_sections(int device_type, std::string_view file_name) {
  if (file_name != "bank.bin") return {};
  if (device_type == 3) return {{SectionKind::ProductBlock, 0, General_Block_Size, profibus_block_layout()}};
  return {{SectionKind::GeneralBlock, 0, General_Block_Size}};
}

std::string_view profibus_field_name(int, std::size_t offset) {
  switch (offset) {
    case 80: return "station name";
    case 116: return "PROFIBUS output bytes (PROFIBUS_SLAVE_NB_OUT)";
    case 120: return "PROFIBUS input bytes (PROFIBUS_SLAVE_NB_IN)";
    case 128: return "bytes 128 (129: PROFIBUS address)";
    default: return "";
  }
}

}  // namespace gs::image
