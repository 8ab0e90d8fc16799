/*
 * Builds the parameter image of the J1939 and NMEA 2000 CAN families. It resets the general block,
 * the second general block and the PGN tables, sets mode fields, reads ParGen.xml keys, turns each
 * family's receive and send frame files into PGN table records, and serializes into the bank
 * buffers. Both families run through the same readers, steered by a FamilySetup that names their
 * keys, schemas, files and column numbers; a zero column marks an attribute the family lacks.
 * RecordWriter both writes a field into the general and second general blocks through put, or into
 * one of them through its general and second members. pgn_bank_sections and pgn_field_name
 * describe the resulting banks for listings.
 */
#include "core/image/j1939_nmea_family.h"

#include <array>
#include <string>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/can_family.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/nmea_frames.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

namespace key = params::key;
using K = FieldKind;

// General-block fields of these families.
inline constexpr FieldDef Cancel_Data_Value{131, 1, K::Number, "cancel-data value"};
// element(i) names the i-th 4-byte word of a run: 132 + 3 × 4 = 144.
inline constexpr FieldDef Receive_Count = gb::Words_132.element(3);                // offset 144
inline constexpr FieldDef Send_Count = gb::Words_132.element(4);                   // 148
inline constexpr FieldDef Peer_To_Peer = gb::Words_132.element(5);                 // 152
inline constexpr FieldDef Receive_Table_Address = gb::Table_Addresses.element(2);  // 204
inline constexpr FieldDef Send_Table_Address = gb::Table_Addresses.element(3);     // 208
// Same rule: 260 + 10 × 4 = 300, and Words_320 element 9 is 320 + 9 × 4 = 356.
inline constexpr FieldDef Word_300 = gb::Words_260.element(10);
inline constexpr FieldDef Word_356 = gb::Words_320.element(9);
// The second processor keeps the cancel-data value here.
inline constexpr FieldDef Second_Cancel_Data_Value{1789, 1, K::Number, "cancel-data value"};

// Where the J1939 / SNMP product's tables lie in its memory (bank2.bin flashed at 0x58000), and
// those of the PROFINET / J1939 product's second processor (bank2.bin at 0x80000).
constexpr std::uint32_t Snmp_Product_Receive_Table = 0x58000;
// In both memories the send table lies 0x4000 bytes after the receive table.
constexpr std::uint32_t Snmp_Product_Send_Table = 0x5C000;
constexpr std::uint32_t Second_Processor_Receive_Table = 0x80000;
constexpr std::uint32_t Second_Processor_Send_Table = 0x84000;

// A fast-packet send group of more bytes is flagged for the transport protocol as well.
constexpr std::uint32_t Fast_Packet_Single_Message = 233;

// Yields nullptr for an unknown device type; has_second_processor then answers false.
const app::CatalogEntry* product_of(int device_type) { return app::find_product(device_type); }
bool has_second_processor(int device_type) {
  const auto* p = product_of(device_type);
  return p && p->has_second_processor();
}

// Bytes 0 to 11 become 0xFF, then the flags byte is set to Flag_Send for the send table or 0 for
// the receive table. This is the pattern reset_tables hands to each table's reset.
PgnTable::Record empty_record(bool send) {
  PgnTable::Record r{};
  for (std::size_t i = 0; i < 12; ++i) r[i] = 0xFF;
  r[pgn_rec::Flags.offset] = send ? pgn_rec::Flag_Send : 0;
  return r;
}

// The columns of a family's frame files, by their column numbers (0: the family has none).
struct ReceiveColumns {
  // J1939 receive has no fp column (0); NMEA receive has no dp column.
  int dp, pgn, sa, tp, fp, start, count, del;
};
struct SendColumns {
  // J1939 send has no fp column; NMEA send has neither dp nor t_type, so its send mode comes only
  // from the flag columns.
  int priority, dp, pgn, sa, fp, count, on_request, on_data_change, on_timer, send_timer, t_type;
};

// What a family reads: its ParGen.xml keys, its files and their columns.
struct FamilySetup {
  // Selects NMEA flag handling: receive records get transport and fast-packet flags, and
  // multi-packet send rows get the transport flag.
  bool nmea;
  params::Key baudrate, timeout, peer_to_peer;
  // Getters rather than references, so each schema is fetched when a file is read.
  const tables::TableSchema& (*receive_schema)();
  const tables::TableSchema& (*send_schema)();
  // Pointers to ProjectFiles members, dereferenced with ctx.files.* in the readers.
  app::ProjectFilePath receive_file, send_file;
  ReceiveColumns receive;
  SendColumns send;
};

const FamilySetup& j1939_setup() {
  namespace r = tables::j1939_rec;
  namespace s = tables::j1939_send;
  // Built once on first call and shared by every later build.
  static const FamilySetup setup{false,
                                 key::J1939_BAUDRATE,
                                 key::J1939_TIMEOUT,
                                 key::J1939_PEER_TO_PEER,
                                 &tables::j1939_rec_frames_schema,
                                 &tables::j1939_send_frames_schema,
                                 &app::ProjectFiles::File_J1939_Rec_Frames,
                                 &app::ProjectFiles::File_J1939_Send_Frames,
                                 {r::DP, r::PGN, r::SA, r::TP, 0, r::TP_Start, r::TP_NByte, r::Delete},
                                 {s::Priority, s::DP, s::PGN, s::SA, 0, s::TP_NByte, s::On_Request, s::On_Data_Change,
                                  s::On_Timer, s::SendTimer, s::T_Type}};
  return setup;
}

const FamilySetup& nmea_setup() {
  namespace r = tables::nmea_rec;
  namespace s = tables::nmea_send;
  static const FamilySetup setup{true,
                                 key::NMEA2000_BAUDRATE,
                                 key::NMEA2000_TIMEOUT,
                                 key::NMEA2000_PEER_TO_PEER,
                                 &tables::nmea_rec_frames_schema,
                                 &tables::nmea_send_frames_schema,
                                 &app::ProjectFiles::File_NMEA_Rec_Frames,
                                 &app::ProjectFiles::File_NMEA_Send_Frames,
                                 {0, r::PGN, r::SA, r::TP, r::FP, r::TP_Start, r::TP_NByte, r::Delete},
                                 {s::Priority, 0, s::PGN, s::SA, s::FP, s::TP_NByte, s::On_Request, s::On_Data_Change,
                                  s::On_Timer, s::SendTimer, 0}};
  return setup;
}

// The ParGen.xml values the frame tables use.
struct TableSettings {
  std::uint32_t timeout_ms = 0;  // receive data are cleared after it (rows with Cancel Data)
  bool peer_to_peer = false;     // receive identifiers without the source address
};

// A part of the identifier: its low bits; a warning when the value has more.
std::uint32_t id_part(BuildContext& ctx, std::int64_t value, std::uint32_t max, const ValueOrigin& origin) {
  // Keeps the bits that max selects. For example, 300 with a max of 255 gives 44 plus a warning;
  // -1 is cast first and gives 255, also with a warning.
  const auto part = static_cast<std::uint32_t>(value) & max;
  if (value < 0 || value > max)
    ctx.warn(origin.describe() + " " + std::to_string(value) +
             " is outside the range of its part of the CAN identifier (0 to " + std::to_string(max) +
             "): the identifier holds " + std::to_string(part) + ".");
  return part;
}

void warn_rows_left_out(BuildContext& ctx, const std::string& file, std::size_t left_out) {
  // No warning when every row fitted.
  if (left_out == 0) return;
  ctx.warn(file + ": " + std::to_string(left_out) + " parameter groups beyond the " +
           std::to_string(PGN_Table_Capacity) + " records of the table were left out");
}

// The receive file into PGN_Receive_Table; returns the input area's size.
std::int64_t read_receive(BuildContext& ctx, const FamilySetup& setup, const TableSettings& settings) {
  const auto& path = ctx.files.*setup.receive_file;
  const auto content = ctx.read_table(setup.receive_schema(), path);
  // With no content the table keeps its reset records and the input size is 0, which
  // read_frame_files turns into 1 except on the SNMP product.
  if (!content) return 0;
  const std::string file = file_label(path);
  const auto& c = setup.receive;
  auto& table = ctx.image.PGN_Receive_Table;
  std::int64_t position = 0;
  std::size_t n = 0;
  const auto& rows = content->section(0).rows;
  for (const auto& row : rows) {
    // Stops before the table overflows. n counts only the rows taken, so rows.size() - n is the
    // number left out.
    if (table.full()) break;
    // n is the 1-based row number that every origin and warning names.
    ++n;
    auto origin = [&](int column, std::string_view attribute) {
      return ValueOrigin{file, attribute, n, {}, row.at(column)};
    };
    // Families without a DP column use data page 0, and no cell is read or warned about.
    const std::uint32_t dp = c.dp ? id_part(ctx, ctx.number_or(origin(c.dp, "DP"), 0), pgn_rec::Max_Data_Page,
                                            origin(c.dp, "DP"))
                                  : 0;
    const std::uint32_t pgn = id_part(ctx, ctx.number_or(origin(c.pgn, "PGN"), 0), pgn_rec::Max_PGN,
                                      origin(c.pgn, "PGN"));
    // In peer-to-peer mode the SA column is not read at all, so the identifier carries source
    // address 0 and no range warning can appear.
    const std::uint32_t sa = settings.peer_to_peer ? 0
                                                   : id_part(ctx, ctx.number_or(origin(c.sa, "SA"), 0),
                                                             pgn_rec::Max_Source_Address, origin(c.sa, "SA"));
    const bool tp = table_flag(row.at(c.tp));
    const bool fp = c.fp && table_flag(row.at(c.fp));

    // A plain frame defaults to start 0 and count 8, the whole 8-byte frame.
    std::int64_t start = 0, count = 8;
    if (tp || fp) {
      // For multi-packet rows, missing cells fall back to 0. A missing TP_NByte then yields a
      // zero-byte record that does not advance position.
      start = ctx.number_or(origin(c.start, "TP_Start"), 0);
      count = ctx.number_or(origin(c.count, "TP_NByte"), 0);
    } else {
      // A part of a single frame when both cells are numbers, else the whole frame.
      const auto s = util::parse_int_text(row.at(c.start).value_or(""));
      const auto k = util::parse_int_text(row.at(c.count).value_or(""));
      // Both cells must parse: start 2 and count 4 take bytes 2 to 5. If only one parses, the row
      // keeps 0 and 8.
      if (s && k) start = *s, count = *k;
    }

    auto rec = table.append();
    // Receive identifiers carry priority 0.
    put_number(rec, pgn_rec::Identifier, pgn_identifier(0, dp, pgn, sa));
    put_number(rec, pgn_rec::Send_Period, 0);
    // Only rows whose Delete cell is set get the time-out; the others keep 0 and never clear their
    // data.
    put_number(rec, pgn_rec::TimeOut, table_flag(row.at(c.del)) ? settings.timeout_ms : 0);
    // Position is the sum of the counts of earlier rows: counts 8, 4 and 20 give positions 0, 8
    // and 12 and an input area of 32.
    ctx.put_number(rec, pgn_rec::Position, position,
                   ValueOrigin{file, "TP_NByte (data position after the rows before)", n});
    ctx.put_number(rec, pgn_rec::Start_Byte, start, origin(c.start, "TP_Start"));
    ctx.put_number(rec, pgn_rec::Byte_Count, count, origin(c.count, "TP_NByte"));
    put_number(rec, pgn_rec::Multi_Packet, tp || fp ? 1 : 0);
    std::uint8_t flags = 0;
    // J1939 receive records keep flags 0 even for transport-protocol rows; only Multi_Packet marks
    // them.
    if (setup.nmea) {
      if (tp) flags |= pgn_rec::Flag_Transport_Protocol;
      if (fp) flags |= pgn_rec::Flag_Fast_Packet;
    }
    put_number(rec, pgn_rec::Flags, flags);
    position += count;
  }
  warn_rows_left_out(ctx, file, rows.size() - n);
  return position;
}

// The send file into PGN_Send_Table; returns the output area's size.
std::int64_t read_send(BuildContext& ctx, const FamilySetup& setup) {
  const auto& path = ctx.files.*setup.send_file;
  const auto content = ctx.read_table(setup.send_schema(), path);
  if (!content) return 0;
  const std::string file = file_label(path);
  const auto& c = setup.send;
  auto& table = ctx.image.PGN_Send_Table;
  std::int64_t position = 0;
  std::size_t n = 0;
  const auto& rows = content->section(0).rows;
  for (const auto& row : rows) {
    if (table.full()) break;
    ++n;
    auto origin = [&](int column, std::string_view attribute) {
      return ValueOrigin{file, attribute, n, {}, row.at(column)};
    };
    auto strict_part = [&](int column, std::string_view attribute, std::uint32_t max) {
      // Reads the cell through strict_int rather than number_or, then masks and warns as on the
      // receive side.
      return id_part(ctx, strict_int(ctx, row.at(column), file, n, attribute), max, origin(column, attribute));
    };
    const std::uint32_t priority = strict_part(c.priority, "Priority", pgn_rec::Max_Priority);
    const std::uint32_t dp = c.dp ? strict_part(c.dp, "DP", pgn_rec::Max_Data_Page) : 0;
    const std::uint32_t pgn = strict_part(c.pgn, "PGN", pgn_rec::Max_PGN);
    // Unlike receive rows, send rows always use the SA cell, even in peer-to-peer mode.
    const std::uint32_t sa = strict_part(c.sa, "SA", pgn_rec::Max_Source_Address);

    // Send mode: an older row names it in T_Type; a timer mode whose SendTimer is not a number
    // falls back to the flag attributes.
    std::uint8_t flags = pgn_rec::Flag_Send;
    std::int64_t period = 0;
    bool mode_known = false;
    // NMEA has no T_Type column and goes straight to the flags. A T_Type other than the
    // on-data-change name counts as a timer mode only when SendTimer parses as an integer.
    if (const auto mode = c.t_type ? row.at(c.t_type) : std::nullopt) {
      if (util::to_upper_ascii(*mode) == tables::kSendModeOnDataChange) {
        flags |= pgn_rec::Flag_On_Data_Change;
        mode_known = true;
      } else if (const auto timer = util::parse_int_text(row.at(c.send_timer).value_or(""))) {
        flags |= pgn_rec::Flag_On_Timer;
        period = *timer;
        mode_known = true;
      }
    }
    // The flag columns may combine several send modes in one record.
    if (!mode_known) {
      if (table_flag(row.at(c.on_request))) flags |= pgn_rec::Flag_On_Request;
      if (table_flag(row.at(c.on_data_change))) flags |= pgn_rec::Flag_On_Data_Change;
      if (table_flag(row.at(c.on_timer))) {
        flags |= pgn_rec::Flag_On_Timer;
        // Period comes from SendTimer only when On_Timer is set; otherwise it stays 0.
        period = ctx.number_or(origin(c.send_timer, "SendTimer"), 0);
      }
    }

    // A missing TP_NByte means one full frame of 8 bytes.
    const std::int64_t count = ctx.number_or(origin(c.count, "TP_NByte"), 8);
    bool multi_packet = count > 8;
    // Only NMEA has an FP column. Count 100 gives fast packet alone; count 300 exceeds 233 and
    // also sets the transport flag.
    if (c.fp && table_flag(row.at(c.fp))) {
      flags |= pgn_rec::Flag_Fast_Packet;
      multi_packet = true;
      if (count > Fast_Packet_Single_Message) flags |= pgn_rec::Flag_Transport_Protocol;
    } else if (setup.nmea && multi_packet) {
      flags |= pgn_rec::Flag_Transport_Protocol;
    }

    auto rec = table.append();
    put_number(rec, pgn_rec::Identifier, pgn_identifier(priority, dp, pgn, sa));
    ctx.put_number(rec, pgn_rec::Send_Period, period, origin(c.send_timer, "SendTimer"));
    ctx.put_number(rec, pgn_rec::Position, position,
                   ValueOrigin{file, "TP_NByte (data position after the rows before)", n});
    // Send records always start at byte 0 of their data.
    put_number(rec, pgn_rec::Start_Byte, 0);
    ctx.put_number(rec, pgn_rec::Byte_Count, count, origin(c.count, "TP_NByte"));
    put_number(rec, pgn_rec::Multi_Packet, multi_packet ? 1 : 0);
    put_number(rec, pgn_rec::Flags, flags);
    position += count;
  }
  warn_rows_left_out(ctx, file, rows.size() - n);
  return position;
}

// The ParGen.xml keys both families read, after the address group and the name.
TableSettings read_can_keys(BuildContext& ctx, const ParGenSource& pargen, const FamilySetup& setup,
                            RecordWriter& both) {
  // Index 5, the default, maps to 250000 bit/s.
  const std::uint32_t bit_rate = pgn_bit_rate(pargen.number(setup.baudrate, 5));
  both.put(gb::Fieldbus_Bitrate, bit_rate);
  // Word_4 is written only in the second block; the general block keeps 0 from the reset.
  put_number(both.second, gb::Word_4, bit_rate);

  TableSettings settings;
  const auto timeout_text = pargen.text(setup.timeout);
  // Seconds times 1000 in 64 bits, so large values cannot overflow before the range check: 30
  // gives 30000 ms.
  const std::int64_t timeout_ms = std::int64_t{pargen.number(setup.timeout, 0)} * 1000;
  if (!pgn_rec::TimeOut.fits(timeout_ms))
    ctx.warn(pargen_origin(setup.timeout, timeout_text).describe() + " " + timeout_text.value_or("") +
             " s is outside the range of the receive time-out (0 to " + std::to_string(pgn_rec::TimeOut.max_value()) +
             " ms): the bank holds its low-order bits.");
  // Out-of-range values keep their low 32 bits after the warning.
  settings.timeout_ms = static_cast<std::uint32_t>(timeout_ms);
  settings.peer_to_peer = pargen.flag(setup.peer_to_peer);
  both.put(Peer_To_Peer, settings.peer_to_peer ? 1 : 0);
  return settings;
}

void read_address_and_name(BuildContext& ctx, const ParGenSource& pargen, RecordWriter& both, bool snmp) {
  put_address_group(ctx, pargen, both, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  // The name used when ParGen.xml has no station-name value.
  const std::string name = name_text.value_or("devicename1");
  const auto origin = pargen_origin(key::PROFINET_NAME_STA, name_text);
  // The SNMP product keeps the name at Text_440 of the general block only, leaving Station_Name at
  // 0. The other products write Station_Name in both blocks, and the second copy goes through
  // put_text without an origin.
  if (snmp) {
    ctx.put_text(both.general, gb::Text_440, name, origin);
  } else {
    ctx.put_text(both.general, gb::Station_Name, name, origin);
    put_text(both.second, gb::Station_Name, name);
  }
  both.put(gb::Input_Size, 0);
  both.put(gb::Output_Size, 0);
}

// Build steps 4: both frame files, the area sizes and the record counts.
void read_frame_files(BuildContext& ctx, const FamilySetup& setup, const TableSettings& settings, RecordWriter& both,
                      bool snmp) {
  // Receive is read before send; both tables were reset by the builder, so each starts empty.
  const std::int64_t input = read_receive(ctx, setup, settings);
  const std::int64_t output = read_send(ctx, setup);
  // The gateway takes an empty area as one byte, except the J1939 / SNMP product.
  auto area = [snmp](std::int64_t size) { return size == 0 && !snmp ? 1 : size; };
  const auto& rec_path = ctx.files.*setup.receive_file;
  const auto& send_path = ctx.files.*setup.send_file;
  const std::string rec_file = file_label(rec_path), send_file = file_label(send_path);
  both.put(ctx, gb::Input_Size, area(input), ValueOrigin{rec_file, "TP_NByte (all rows)"});
  both.put(ctx, gb::Output_Size, area(output), ValueOrigin{send_file, "TP_NByte (all rows)"});
  // Counts are the records actually appended, after any rows left out.
  both.put(Receive_Count, ctx.image.PGN_Receive_Table.count());
  both.put(Send_Count, ctx.image.PGN_Send_Table.count());
}

void reset_tables(ParameterImage& im) {
  // Receive and send tables differ only in the Flag_Send bit of their empty records.
  im.PGN_Receive_Table.reset(empty_record(false));
  im.PGN_Send_Table.reset(empty_record(true));
}

}  // namespace

std::uint32_t pgn_bit_rate(std::int32_t index) {
  static constexpr std::array<std::uint32_t, 9> kRates = {10000,  20000,  50000,  100000, 125000,
                                                          250000, 500000, 800000, 1000000};
  // Indexes 0 to 8 map to the table, so 4 gives 125000. Any other index, such as -1 or 9, gives
  // 250000.
  return index >= 0 && index < static_cast<std::int32_t>(kRates.size()) ? kRates[static_cast<std::size_t>(index)]
                                                                        : 250000;
}

std::size_t serialize_pgn_tables(const ParameterImage& image, BankBuffer& buffer, std::size_t pos) {
  // Receive first, then send, the order pgn_bank_sections lists for bank2.bin. The returned
  // position is after the send table.
  pos = buffer.put(pos, image.PGN_Receive_Table.bytes(PGN_Table_Capacity));
  return buffer.put(pos, image.PGN_Send_Table.bytes(PGN_Table_Capacity));
}

void build_j1939_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const int dt = ctx.device_type;
  const bool snmp = is_snmp_agent(dt);
  const auto& setup = j1939_setup();
  RecordWriter both{im.general, im.second_general};

  // 1. Reset.
  reset_general_block(im.general);
  // Both blocks are reset even without a second processor; the second one is serialized only when
  // has_second_processor holds.
  reset_second_general_block(im.second_general);
  reset_tables(im);
  // SNMP tables exist only on the SNMP agent product.
  if (snmp) reset_snmp_tables(im);

  // 2. Mode fields.
  put_number(im.general, gb::Word_58, 0);
  if (snmp) {
    // SNMP product: mode bytes 0 and service port 10000 in the general block only.
    for (const auto& f : {gb::Mode_96, gb::Mode_97, gb::Mode_98, gb::Mode_99}) put_number(im.general, f, 0);
    put_number(im.general, gb::Service_Port_1, 10000);
  } else {
    // Mode bytes go to both blocks, except Mode_98, which only the general block gets. Service
    // port 5000 replaces the 10000 default in both.
    both.put(gb::Mode_96, 2);
    both.put(gb::Mode_97, 0);
    put_number(im.general, gb::Mode_98, 0);
    both.put(gb::Mode_99, 0x10);
    both.put(gb::Service_Port_1, 5000);
  }

  // 3. ParGen.xml, when it exists.
  TableSettings settings;
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  // Without ParGen.xml, settings keep timeout 0 and peer to peer off. Node_Address stays 0, and
  // byte 131 keeps the 255 that the reset default of Bytes_128 puts there.
  if (pargen.exists()) {
    read_address_and_name(ctx, pargen, both, snmp);
    if (snmp) {
      read_snmp_keys(ctx, pargen);
      put_number(im.general, Word_300, 0);
      // Word_300 and Word_356 are set only for the SNMP product.
      put_number(im.general, Word_356, 2);
    }
    settings = read_can_keys(ctx, pargen, setup, both);
    const auto id_text = pargen.text(key::J1939_ID);
    both.put(ctx, gb::Node_Address, pargen.number(key::J1939_ID, 0), pargen_origin(key::J1939_ID, id_text));
    // 0xFF applies unless the non-standard flag is set; the value key is read only then, with 0xFF
    // as its own default.
    std::int32_t cancel = 0xFF;
    const auto cancel_text = pargen.text(key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE);
    if (pargen.flag(key::J1939_EN_NOT_STANDARD_CANCEL_DATA))
      cancel = pargen.number(key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE, 0xFF);
    ctx.put_number(im.general, Cancel_Data_Value, cancel,
                   pargen_origin(key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE, cancel_text));
  }
  // Runs whether or not ParGen.xml exists, so the second processor's byte 1789 always mirrors byte
  // 131 of the general block.
  put_number(im.second_general, Second_Cancel_Data_Value, get_number(im.general, Cancel_Data_Value));

  // 4. The frame files.
  read_frame_files(ctx, setup, settings, both, snmp);

  // 5. The SNMP agent's objects and where the tables lie.
  if (snmp) {
    read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);
    // Table addresses go into the general block only on the SNMP product; the second processor
    // gets its own below.
    put_number(im.general, Receive_Table_Address, Snmp_Product_Receive_Table);
    put_number(im.general, Send_Table_Address, Snmp_Product_Send_Table);
  }

  // 6. Serialize.
  seal_block(im.general);
  // pos is the end of the general block, where the SNMP tables follow, matching pgn_bank_sections
  // for bank1.bin.
  std::size_t pos = im.Bank_Buffer_A.put(0, im.general);
  // The PGN tables fill bank B on their own from offset 0; its end position is not needed.
  serialize_pgn_tables(im, im.Bank_Buffer_B, 0);
  if (snmp) pos = serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
  if (has_second_processor(dt)) {
    put_number(im.second_general, Receive_Table_Address, Second_Processor_Receive_Table);
    put_number(im.second_general, Send_Table_Address, Second_Processor_Send_Table);
    // Sealed after the address writes so the checksum covers them.
    seal_block(im.second_general);
    im.Bank_Buffer_C.put(0, im.second_general);
  }
}

void build_nmea2000_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const auto& setup = nmea_setup();
  RecordWriter both{im.general, im.second_general};

  reset_general_block(im.general);
  // Mode bytes and the port below go into the general block only. NMEA has no node address or
  // cancel-data value.
  reset_second_general_block(im.second_general);  // not serialized: no product of the family has a second processor
  reset_tables(im);

  put_number(im.general, gb::Word_58, 0);
  put_number(im.general, gb::Mode_96, 2);
  put_number(im.general, gb::Mode_97, 0);
  put_number(im.general, gb::Mode_98, 0);
  // Differs from the J1939 builder's 0x10 at the byte that pgn_field_name calls the CAN family
  // code.
  put_number(im.general, gb::Mode_99, 0x30);
  put_number(im.general, gb::Service_Port_1, 5000);

  TableSettings settings;
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_address_and_name(ctx, pargen, both, false);
    settings = read_can_keys(ctx, pargen, setup, both);
  }
  // Frame files are read even without ParGen.xml, then with time-out 0 and peer to peer off.
  read_frame_files(ctx, setup, settings, both, false);

  seal_block(im.general);
  im.Bank_Buffer_A.put(0, im.general);
  serialize_pgn_tables(im, im.Bank_Buffer_B, 0);
}

std::vector<BankSection> pgn_bank_sections(int device_type, std::string_view file_name) {
  // Size of one full table; bank2.bin holds two of them back to back.
  constexpr std::size_t table = PGN_Table_Capacity * PGN_Record_Size;
  if (file_name == "bank1.bin") {
    std::vector<BankSection> s{{SectionKind::GeneralBlock, 0, General_Block_Size}};
    // The SNMP read and write tables follow the general block directly, each of the same size.
    if (is_snmp_agent(device_type)) {
      const std::size_t snmp = SNMP_Table_Capacity * SNMP_Record_Size;
      s.push_back({SectionKind::SnmpReadTable, General_Block_Size, snmp});
      s.push_back({SectionKind::SnmpWriteTable, General_Block_Size + snmp, snmp});
    }
    return s;
  }
  if (file_name == "bank2.bin")
    return {{SectionKind::PgnReceiveTable, 0, table}, {SectionKind::PgnSendTable, table, table}};
  // bank3.bin exists only for products with a second processor; any other name gives no sections.
  if (file_name == "bank3.bin" && has_second_processor(device_type))
    return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  return {};
}

std::string_view pgn_field_name(int device_type, std::size_t offset) {
  const auto* product = product_of(device_type);
  // False for an unknown device type, which blanks the J1939-only names at 28 and 128.
  const bool j1939 = product && product->caps.family == app::FamilyId::J1939;
  switch (offset) {
    case 0: return "CAN bit rate (bit/s)";
    case 4: return "CAN bit rate (bit/s, second processor)";
    case 28: return j1939 ? "own J1939 source address" : "";
    case 52: return "service port";
    case 96: return "mode byte";
    case 99: return "CAN family code";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    case 128: return j1939 ? "bytes 128 to 131 (131: cancel-data value)" : "";
    case 132: return "words 132 to 156 (144 receive records, 148 send records, 152 peer to peer)";
    case 196: return "words 196 to 256 (204, 208: addresses of the receive and send tables)";
    default: break;
  }
  // From 416 on, only the SNMP product names fields, through can_field_name; other offsets get an
  // empty name.
  if (offset >= 416 && is_snmp_agent(device_type)) return can_field_name(device_type, offset);
  return "";
}

}  // namespace gs::image
