/*
 * Builds the CAN family's banks in numbered steps that must run in order. It resets the records
 * and tables, writes the mode bytes, reads ParGen.xml when present, then appends receive and then
 * send frames to the one shared frame table. Each frame file is paired with an info file that
 * supplies its data positions. Frame_Count is written only after both sides. Buffer A gets the
 * general block plus the SNMP tables for SNMP agent products, buffer B the used frame records, and
 * buffer C the second general block only on products with a second processor. can_bank_sections
 * and can_field_name describe those same files for the listing.
 */
#include "core/image/can_family.h"

#include <array>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_file.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

namespace key = params::key;

// The PROFINET / CAN product with a second processor, which gets the second general block.
bool has_second_processor(int device_type) {
  // An unknown DeviceType counts as having no second processor, so no bank3.bin section is built
  // or listed for it.
  const auto* product = app::find_product(device_type);
  return product && product->has_second_processor();
}

FrameTable::Record empty_frame_record() {
  // The template for every appended frame record: positions that a frame's dimension does not
  // cover keep this default.
  FrameTable::Record r{};
  put_default(r, frame_rec::Positions);
  return r;
}

// Build step 3: the keys of ParGen.xml in the order of the general block.
void read_pargen(BuildContext& ctx, const ParGenSource& pargen) {
  const int dt = ctx.device_type;
  RecordWriter both{ctx.image.general, ctx.image.second_general};
  put_address_group(ctx, pargen, both, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});

  put_profinet_port(ctx, pargen, both, 2000);

  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  // Only a missing element gives "devicename1"; a present empty element writes an empty name.
  const std::string name = name_text.value_or("devicename1");
  const auto name_origin = pargen_origin(key::PROFINET_NAME_STA, name_text);
  // An SNMP agent product keeps the station name at 440 in the general block only; other products
  // write it at Station_Name in both records, the second with the plain writer so the warning
  // comes once.
  if (is_snmp_agent(dt)) {
    ctx.put_text(both.general, gb::Text_440, name, name_origin);
  } else {
    ctx.put_text(both.general, gb::Station_Name, name, name_origin);
    put_text(both.second, gb::Station_Name, name);
  }

  std::uint8_t can_flags = 0;
  if (pargen.flag(key::PROFINET_SEND_BACK_CAN_MESS)) can_flags |= 0x01;
  if (pargen.flag(key::PROFINET_SEND_REPLAY_TUNNEL_PORT)) can_flags |= 0x02;
  // Bit 0x01 sends CAN messages back, 0x02 replies on the tunnelling port; this overwrites the
  // zero of step 2 in both records for SNMP agent products too.
  both.put(gb::Mode_99, can_flags);

  // SNMP agent products get fixed 1024-byte data areas in the general record only; others take
  // PROFINET_NB_IN and PROFINET_NB_OUT, default 1440, into both records with a range check.
  if (is_snmp_agent(dt)) {
    read_snmp_keys(ctx, pargen);
    put_number(both.general, gb::Input_Size, 1024);
    put_number(both.general, gb::Output_Size, 1024);
  } else {
    const auto in_text = pargen.text(key::PROFINET_NB_IN);
    both.put(ctx, gb::Input_Size, pargen.number(key::PROFINET_NB_IN, 1440),
             pargen_origin(key::PROFINET_NB_IN, in_text));
    const auto out_text = pargen.text(key::PROFINET_NB_OUT);
    both.put(ctx, gb::Output_Size, pargen.number(key::PROFINET_NB_OUT, 1440),
             pargen_origin(key::PROFINET_NB_OUT, out_text));
  }

  // CAN_BAUDRATE is a table index; its default 9 lies past the table and so gives 1000000 bit/s.
  const std::uint32_t bit_rate = can_bit_rate(pargen.number(key::CAN_BAUDRATE, 9));
  put_number(both.general, gb::Fieldbus_Bitrate, bit_rate);
  put_number(both.second, gb::Fieldbus_Bitrate, bit_rate);
  // The second record also carries the bit rate in Word_4.
  put_number(both.second, gb::Word_4, bit_rate);
}

// One side of the frames: the rows of the frame file's section in order, then the positions from
// the info file's rows.
void read_frames(BuildContext& ctx, bool send, const std::filesystem::path& frame_file,
                 const std::filesystem::path& info_file) {
  // A missing frame file returns before anything is appended, and its info file is then never
  // read.
  const auto frames = ctx.read_table(send ? tables::can_send_frames_schema() : tables::can_rec_frames_schema(),
                                     frame_file);
  if (!frames) return;
  const std::string file = file_label(frame_file);
  auto& table = ctx.image.Frame_Table;
  // The index of this side's first record: receive frames are read first, so the send side starts
  // after them and its info rows map onto its own records only.
  const std::size_t first = table.count();
  const auto& rows = frames->section(0).rows;

  // The two frame schemas put the same attributes in different columns.
  const int c_cob = send ? int{tables::kSendCobId} : int{tables::kRecCobId};
  const int c_type = send ? int{tables::kSendType} : int{tables::kRecType};
  const int c_dim = send ? int{tables::kSendDimension} : int{tables::kRecDimension};
  std::size_t taken = 0;
  for (const auto& row : rows) {
    // Receive and send frames share the capacity; once the table is full, the remaining rows are
    // only counted in the warning below.
    if (table.full()) break;
    // The row number from 1 equals taken + 1 because every earlier row was either appended or
    // ended the build through strict_int.
    const std::size_t n = taken + 1;
    auto origin = [&](int column, std::string_view attribute) {
      return ValueOrigin{file, attribute, n, {}, row.at(column)};
    };
    // All strict values of the row are read before the record is appended, so a bad value ends the
    // build before the row's record exists.
    const std::int32_t cob = strict_int(ctx, row.at(c_cob), file, n, "Cob_Id");
    const std::int32_t dim = strict_int(ctx, row.at(c_dim), file, n, "Dimension");
    std::int32_t timer = 0, timeout = 0;
    if (send) {
      timer = strict_int(ctx, row.at(tables::kSendTimer), file, n, "Timer_Send");
      // "On data change", in any letter case but without blanks, forces the timer to 0; Timer_Send
      // must still be a valid integer.
      if (util::to_upper_ascii(row.at(tables::kSendSendType).value_or("")) == "ON DATA CHANGE") timer = 0;
    } else {
      timeout = strict_int(ctx, row.at(tables::kRecTimeOut), file, n, "TimeOut");
    }
    // The type must match the 29-bit text exactly; any other text, or none, makes an 11-bit
    // identifier.
    const bool extended = row.at(c_type).value_or("") == tables::kCan29Bit;

    auto rec = table.append();
    ctx.put_number(rec, extended ? frame_rec::Cob_Id_29_Bit : frame_rec::Cob_Id_11_Bit, cob, origin(c_cob, "Cob_Id"));
    // After a 29-bit identifier is written, Cob_Id is read back and Extended_Id_Bit is set in it.
    if (extended) put_number(rec, frame_rec::Cob_Id, get_number(rec, frame_rec::Cob_Id) | frame_rec::Extended_Id_Bit);
    if (send)
      ctx.put_number(rec, frame_rec::Timer_Send, timer, origin(tables::kSendTimer, "Timer_Send"));
    else
      ctx.put_number(rec, frame_rec::TimeOut, timeout, origin(tables::kRecTimeOut, "TimeOut"));
    // Direction is 1 for a send frame and 0 for a receive frame, set by the side being read rather
    // than by the file.
    put_number(rec, frame_rec::Direction, send ? 1 : 0);
    ctx.put_number(rec, frame_rec::Dimension, dim, origin(c_dim, "Dimension"));
    ++taken;
  }
  // When the receive side filled the table, taken is 0 on the send side, every send row is counted
  // here and none of its info rows is read.
  if (taken < rows.size())
    ctx.warn(file + ": " + std::to_string(rows.size() - taken) + " frames beyond the " +
             std::to_string(Frame_Table_Capacity) +
             " records of the frame table (receive and send frames together) were left out");

  // The info file belongs to the frame file and is read only when the frame file exists.
  const auto info = ctx.read_table(send ? tables::can_send_info_schema() : tables::can_rec_info_schema(), info_file);
  if (!info) return;
  const std::string info_name = file_label(info_file);
  const auto& info_rows = info->section(0).rows;
  // Info rows pair with frame rows by index; extra info rows are ignored, and frames without an
  // info row keep the default positions.
  const std::size_t n = std::min(taken, info_rows.size());
  static constexpr std::array<std::string_view, 8> kB = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};
  for (std::size_t i = 0; i < n; ++i) {
    auto rec = table.record(first + i);
    // The dimension was already parsed successfully in the first loop, so this second parse cannot
    // stop the build.
    const auto dim = static_cast<std::int32_t>(strict_int(ctx, rows[i].at(c_dim), file, i + 1, "Dimension"));
    for (std::uint16_t k = 1; k <= 8; ++k) {
      // Only the first dim positions are read: dimension 3 reads B1 to B3, and a dimension of 0 or
      // less reads none.
      if (dim < k) break;
      // Column k of the info row holds Bk; a missing or non-numeric position within the dimension
      // ends the build.
      const std::int32_t pos = strict_int(ctx, info_rows[i].at(k), info_name, i + 1, kB[k - 1]);
      ctx.put_number(rec, frame_rec::Positions.element(k - 1), pos,
                     ValueOrigin{info_name, kB[k - 1], i + 1, {}, info_rows[i].at(k)});
    }
  }
}

}  // namespace

std::uint32_t can_bit_rate(std::int32_t index) {
  static constexpr std::array<std::uint32_t, 9> kRates = {10000,  20000,  50000,  62500, 100000,
                                                          125000, 250000, 500000, 800000};
  // Indexes 0 to 8 map to the table, for example 7 to 500000; any other index, negative or above
  // 8, gives 1000000.
  return index >= 0 && index < static_cast<std::int32_t>(kRates.size()) ? kRates[static_cast<std::size_t>(index)]
                                                                        : 1000000;
}

void build_can_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const int dt = ctx.device_type;
  const bool snmp = is_snmp_agent(dt);
  RecordWriter both{im.general, im.second_general};

  // 1. Reset.
  reset_general_block(im.general);
  // The second general block is reset even on products that never write bank3.bin; only step 6
  // decides whether it is serialized.
  reset_second_general_block(im.second_general);
  im.Frame_Table.reset(empty_frame_record());
  if (snmp) reset_snmp_tables(im);

  // 2. Mode bytes.
  put_number(im.general, gb::Word_58, 0);
  // SNMP agent products clear all four mode bytes and use service port 10000 in the general record
  // only; others set the mode bytes in both records except Mode_98, with service port 5000.
  if (snmp) {
    for (const auto& f : {gb::Mode_96, gb::Mode_97, gb::Mode_98, gb::Mode_99}) put_number(im.general, f, 0);
    put_number(im.general, gb::Service_Port_1, 10000);
  } else {
    both.put(gb::Mode_96, 2);
    both.put(gb::Mode_97, 0);
    put_number(im.general, gb::Mode_98, 0);
    both.put(gb::Mode_99, 0);
    both.put(gb::Service_Port_1, 5000);
  }

  // 3. ParGen.xml, when it exists.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  // Without ParGen.xml the records keep the reset and step 2 values.
  if (pargen.exists()) read_pargen(ctx, pargen);

  // 4. Frames, receive then send, and the SNMP tables.
  read_frames(ctx, false, ctx.files.File_CAN_Rec_Frames, ctx.files.File_CAN_Rec_Info);
  read_frames(ctx, true, ctx.files.File_CAN_Send_Frames, ctx.files.File_CAN_Send_Info);
  // Written after both sides so that the count covers receive and send frames together.
  both.put(gb::Frame_Count, im.Frame_Table.count());
  if (snmp) read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);

  // 5. The second processor's table address.
  put_number(im.second_general, gb::Table_Addresses.element(1), 0x80000);

  // 6. Serialize.
  seal_block(im.general);
  // pos is where the general block ends in buffer A, and the SNMP tables are placed from there on.
  std::size_t pos = im.Bank_Buffer_A.put(0, im.general);
  // Only the records in use are written, so bank B's length follows the frame count.
  im.Bank_Buffer_B.put(0, im.Frame_Table.bytes(im.Frame_Table.count()));
  if (snmp) pos = serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
  if (has_second_processor(dt)) {
    seal_block(im.second_general);
    im.Bank_Buffer_C.put(0, im.second_general);
  }
}

std::vector<BankSection> can_bank_sections(int device_type, std::string_view file_name) {
  const bool snmp = is_snmp_agent(device_type);
  if (file_name == "bank1.bin") {
    std::vector<BankSection> s{{SectionKind::GeneralBlock, 0, General_Block_Size}};
    if (snmp) {
      const std::size_t table = SNMP_Table_Capacity * SNMP_Record_Size;
      s.push_back({SectionKind::SnmpReadTable, General_Block_Size, table});
      s.push_back({SectionKind::SnmpWriteTable, General_Block_Size + table, table});
    }
    return s;
  }
  if (file_name == "bank2.bin") return {{SectionKind::FrameTable, 0, 0}};
  // bank3.bin has a section only on a product with a second processor; any other file name gives
  // no sections.
  if (file_name == "bank3.bin" && has_second_processor(device_type))
    return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  return {};
}

std::string_view can_field_name(int device_type, std::size_t offset) {
  const bool snmp = is_snmp_agent(device_type);
  switch (offset) {
    case 0: return "CAN bit rate (bit/s)";
    case 40: return "IP address";
    case 44: return "subnet mask";
    case 48: return "default gateway";
    case 52: return "service port";
    // SNMP agent products hold the station name at 440 instead, so offset 80 has no name for them.
    case 80: return snmp ? "" : "station name";
    case 96: return "mode byte";
    case 99: return "CAN flags (1 send back, 2 reply on tunnelling port)";
    case 104: return "tunnelling port";
    case 112: return "number of frame records in bank2.bin";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    default: break;
  }
  // Offsets not named above fall back to the SNMP agent names on SNMP agent products and are
  // unnamed otherwise.
  return snmp ? snmp_agent_field_name(offset) : "";
}

}  // namespace gs::image
