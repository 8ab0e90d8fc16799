/*
 * Loads, edits, checks and saves the byte positions that belong to each CAN frame, paired with it
 * by row order alone. Loading reads the frame file first, and reads the info file only when frames
 * exist. Each entry keeps positions for bytes within its Dimension in pos, and positions saved for
 * bytes past it in beyond_dim. Editing, the duplicate check and the save question all work on that
 * FrameInfo, and saving writes pos only. When a frame editor inserts or deletes rows,
 * plan_frames_save moves the stored info rows the same way, so that write_frames_save can replace
 * both files together.
 */
#include "core/tables/can_frame_info.h"

#include <algorithm>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_file.h"
#include "core/util/file_set.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"
#include "core/util/xml.h"

namespace gs::tables {

namespace {

// The version text written per device type: types 0 and 15 get their own, while 27, 34 and the
// fallback share one.
const PerProduct<std::string_view> kInfoVersion{
    "SW_VERSION = 1.000",
    {{{0}, "SW_VERSION = 1.110"}, {{15}, "SW_VERSION = 1.202"}, {{27, 34}, "SW_VERSION = 1.000"}}};

// One plain column per data byte, B1 .. B8; the readers below take them as cells 1 .. 8 of a row.
std::vector<ColumnSchema> byte_columns() {
  static constexpr std::string_view kNames[] = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};
  std::vector<ColumnSchema> columns;
  for (auto name : kNames) columns.push_back({.attribute = name});
  return columns;
}

// Both info files share this layout and differ only in file name and root element; the row count
// of 500 matches the frame files, so every frame can have its row.
TableSchema info_schema(std::string_view file, std::string_view root) {
  return TableSchema{.file_name = file,
                     .root = root,
                     .sections = {{.name = "", .rows = {500}, .key_column = 0, .columns = byte_columns()}},
                     .version = kInfoVersion};
}

// A ParGen.xml element read as an exchange size; nothing when the file or the number is missing.
std::optional<int> pargen_number(const std::filesystem::path& file_pargen, const char* key) {
  // An empty path means no ParGen file is known, and the caller falls back to its default.
  if (file_pargen.empty()) return std::nullopt;
  util::XmlDocument doc;
  if (!doc.load_file(file_pargen).ok()) return std::nullopt;
  const auto text = util::child_text(doc.root(), key);
  if (!text) return std::nullopt;
  return util::parse_int_text(*text);
}

}  // namespace

const TableSchema& can_rec_info_schema() {
  // Function-local static, built once on first use and then shared by every caller.
  static const TableSchema schema = info_schema("CAN_Rec_Info.xml", "Receive_Frames_Info");
  return schema;
}

const TableSchema& can_send_info_schema() {
  static const TableSchema schema = info_schema("CAN_Send_Info.xml", "Send_Frames_Info");
  return schema;
}

const TableSchema& can_info_schema(InfoSide side) {
  return side == InfoSide::Receive ? can_rec_info_schema() : can_send_info_schema();
}

int Num_Byte_Max(InfoSide side, int device_type, const std::filesystem::path& file_pargen) {
  // The PROFINET / CAN products size the positions by their exchange area; the SNMP agents have
  // a fixed 1024-byte area.
  const auto* product = app::find_product(device_type);
  // A device type missing from the catalog, one outside the Can family, or one marked as an SNMP
  // agent gets 1024 without ParGen being read.
  if (!product || product->caps.family != app::FamilyId::Can || product->caps.snmp_agent) return 1024;
  const auto n = pargen_number(file_pargen, side == InfoSide::Receive ? "PROFINET_NB_OUT" : "PROFINET_NB_IN");
  // The clamp keeps num_byte_max - 1 below kNoPosition: PROFINET_NB_OUT = 70000 on the receive
  // side gives 65535, so the highest position is 65534, and -5 gives 0.
  const int value = n.value_or(1439);
  return value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value;
}

FrameInfo load_frame_info(InfoSide side, int num_byte_max, const std::filesystem::path& frame_file,
                          const std::filesystem::path& info_file) {
  const auto& frame_schema = side == InfoSide::Receive ? can_rec_frames_schema() : can_send_frames_schema();
  const auto frames = read_table_file(frame_schema, frame_file);
  // The info file is read only when there are frames to give positions to.
  const auto info = frames.section(0).rows.empty() ? TableFileContent{{}, {TableSection{}}}
                                                   : read_table_file(can_info_schema(side), info_file);
  // This overload adds only the notice; the pairing is done over the contents. When there are no
  // frames, an empty content with one empty section is passed, so the info file is never opened.
  auto loaded = load_frame_info(side, num_byte_max, frames, info);
  loaded.notice = unreadable_notice(can_info_schema(side), info);
  return loaded;
}

FrameInfo load_frame_info(InfoSide side, int num_byte_max, const TableFileContent& frames,
                          const TableFileContent& rows) {
  FrameInfo info;
  info.side = side;
  info.num_byte_max = num_byte_max;
  // Every frame row becomes an entry, in file order, with all positions none; the entries exist
  // even when the info file has no rows.
  for (const auto& row : frames.section(0).rows) {
    FrameInfoEntry entry;
    entry.cob_id = row.value_or("Cob_Id", "");
    // The Dimension is held as an unsigned 8-bit value; a text that is not a number gives 0.
    entry.dim = static_cast<std::uint8_t>(util::int_text_or(row.value_or("Dimension", ""), 0));
    info.entries.push_back(std::move(entry));
  }
  // With no frames, or an info content with no sections, every position stays none.
  if (info.entries.empty() || rows.sections.empty()) return info;

  const auto& info_rows = rows.section(0).rows;
  // Pairing is by index: info row i belongs to frame i. With 5 frames and 3 info rows, entries 0
  // .. 2 get positions and entries 3 and 4 keep none. Info rows past the last frame are ignored.
  const std::size_t n = std::min(info.entries.size(), info_rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto& entry = info.entries[i];
    const auto row = info_rows[i];
    // k is both the byte number and the cell read. Its position goes to pos when k <= Dimension,
    // otherwise to beyond_dim: Dimension 3 with B5 = 40 puts 40 in beyond_dim[4].
    for (int k = 1; k <= 8; ++k) {
      const auto text = row.at(k);
      const auto v = text ? util::parse_int_text(*text) : std::nullopt;
      // Only a 16-bit position is a position; anything else reads as "none".
      const auto position = v && *v >= 0 && *v <= 0xFFFF ? static_cast<std::uint16_t>(*v) : kNoPosition;
      (entry.byte_in_use(k) ? entry.pos : entry.beyond_dim)[static_cast<std::size_t>(k - 1)] = position;
    }
  }
  return info;
}

std::string position_text(std::uint16_t position) {
  // kNoPosition (65535) shows as none; every other value shows in decimal.
  return position == kNoPosition ? std::string("none") : std::to_string(position);
}

std::optional<Message> set_byte_field(FrameInfo& info, std::size_t entry, int k, std::string_view text,
                                      const app::LangTable& texts) {
  // Bytes beyond the frame's dimension have no field to leave: they stay "none".
  if (entry >= info.entries.size() || !info.entries[entry].byte_in_use(k)) return std::nullopt;
  // A reference into the entry, so each branch below writes the position in place.
  auto& pos = info.entries[entry].pos[static_cast<std::size_t>(k - 1)];
  const auto trimmed = util::trim(text);
  // Blank text, or none in any case, clears the byte: " NONE " trims to NONE and clears it.
  if (trimmed.empty() || util::iequals_ascii(trimmed, "none")) {
    pos = kNoPosition;
    return std::nullopt;
  }
  const auto v = util::parse_int_text(trimmed);
  // The upper bound is exclusive: with num_byte_max 1024, 1023 is accepted and 1024 fails.
  if (v && *v >= 0 && *v < info.num_byte_max) {
    pos = static_cast<std::uint16_t>(*v);
    return std::nullopt;
  }
  // On failure pos is left as it was. The text for byte k is counted from a first index that
  // depends on the side, then the highest allowed position, then the side's closing text. For the
  // receive side, byte 3 and num_byte_max 1024, this gives text 355, then 1023, then text 361.
  const bool receive = info.side == InfoSide::Receive;
  const int first = receive ? 353 : 383;
  const int tail = receive ? 361 : 391;
  return Message{first + k - 1, texts.text(first + k - 1) + std::to_string(info.num_byte_max - 1) + texts.text(tail),
                 MessageKind::Error};
}

std::optional<Message> Controlla_dati(const FrameInfo& info, const app::LangTable& texts) {
  // owner[position] = entry * 8 + (byte - 1), or -1 while the position is free.
  std::vector<std::int32_t> owner(0x10000, -1);
  // owner spans all 65536 values a uint16 position can take, so every pos can index it directly.
  // Only pos is checked; beyond_dim is never looked at.
  for (std::size_t e = 0; e < info.entries.size(); ++e) {
    const auto& entry = info.entries[e];
    for (int k = 1; k <= 8; ++k) {
      const auto pos = entry.pos[static_cast<std::size_t>(k - 1)];
      if (pos == kNoPosition) continue;
      // Bytes are visited frame by frame, and bytes 1 .. 8 within each frame. The first claimant
      // of a position is therefore the earlier byte, and the clash is reported at the later one.
      const auto o = owner[pos];
      if (o < 0) {
        owner[pos] = static_cast<std::int32_t>(e * 8 + static_cast<std::size_t>(k - 1));
        continue;
      }
      // The owner code decodes back: o / 8 is the earlier entry and o % 8 + 1 its byte, so o = 19
      // means entry 2 (the third frame), byte 4.
      const auto& first = info.entries[static_cast<std::size_t>(o / 8)];
      return Message{362,
                     texts.text(362) + std::to_string(pos) + texts.text(363) + entry.cob_id + texts.text(364) +
                         std::to_string(k) + texts.text(365) + first.cob_id + texts.text(366) +
                         std::to_string(o % 8 + 1),
                     MessageKind::Error};
    }
  }
  return std::nullopt;
}

std::optional<Message> cleared_positions_question(const FrameInfo& info) {
  // Reads beyond_dim only, since positions within a frame's Dimension are kept by saving.
  std::string frames;
  for (std::size_t e = 0; e < info.entries.size(); ++e) {
    const auto& entry = info.entries[e];
    std::string bytes;
    for (int k = 1; k <= 8; ++k) {
      const auto pos = entry.beyond_dim[static_cast<std::size_t>(k - 1)];
      if (pos == kNoPosition) continue;
      bytes += (bytes.empty() ? "" : ", ") + std::string("byte ") + std::to_string(k) + " at " + std::to_string(pos);
    }
    if (bytes.empty()) continue;
    // Frames are numbered from 1 in the text. Entry index 2 with Dimension 1 and B4 = 12 gives
    // "COB ID <id> (frame 3, 1 byte): byte 4 at 12".
    frames += "\nCOB ID " + entry.cob_id + " (frame " + std::to_string(e + 1) + ", " + std::to_string(entry.dim) +
              (entry.dim == 1 ? " byte): " : " bytes): ") + bytes;
  }
  // When no frame has such positions, no question is asked and OK can save straight away.
  if (frames.empty()) return std::nullopt;
  return Message{-1,
                 "These frames are now shorter than the byte map saved for them; saving clears the positions "
                 "of their bytes beyond the frame's length:" +
                     frames + "\nSave anyway?",
                 MessageKind::Question};
}

namespace {
// Only pos is written, so positions held in beyond_dim go out as 65535. Each entry gives eight
// cells in byte order, and the rows are wrapped as the schema's single section.
std::vector<SectionRows> info_rows(const FrameInfo& info) {
  SectionRows rows;
  rows.reserve(info.entries.size());
  for (const auto& entry : info.entries) {
    std::vector<std::string> cells;
    for (auto p : entry.pos) cells.push_back(std::to_string(p));
    rows.push_back(std::move(cells));
  }
  return {std::move(rows)};
}
}  // namespace

std::string frame_info_to_xml(const FrameInfo& info, int device_type) {
  return build_table_document(can_info_schema(info.side), device_type, info_rows(info)).to_string();
}

// The document is rebuilt from the entries, so the info file gets exactly one row per frame. A
// frame without a stored row gains a row, and stored rows past the last frame are gone.
std::string save_frame_info(const FrameInfo& info, int device_type, const std::filesystem::path& info_file) {
  return build_table_document(can_info_schema(info.side), device_type, info_rows(info)).save_file(info_file);
}

std::optional<SectionRows> moved_info_rows(const SectionRows& info_rows, const std::vector<int>& origins,
                                           int content_rows) {
  // No stored info rows means there is nothing to move.
  if (info_rows.empty()) return std::nullopt;
  // Per frame of the content, a source is either the 1-based stored row the frame held at load or
  // 0 for an inserted row.
  const auto sources = util::paired_entry_sources(origins, content_rows, static_cast<int>(info_rows.size()));
  if (!sources) return std::nullopt;
  // The row for a new frame is eight 65535 cells, the written form of none.
  const std::vector<std::string> no_positions(8, std::to_string(kNoPosition));
  SectionRows rows;
  rows.reserve(sources->size());
  // Sources {1, 0, 3} keep stored row 1, add a none row, then stored row 3; stored row 2 is
  // dropped.
  for (int from : *sources) rows.push_back(from ? info_rows[static_cast<std::size_t>(from - 1)] : no_positions);
  return rows;
}

FramesSave plan_frames_save(const TableModel& frames, InfoSide side, std::span<const util::RowOperation> operations,
                            const std::filesystem::path& info_file) {
  FramesSave save;
  // The frame document is always produced; info_xml is produced only when rows moved and the info
  // file reads cleanly.
  save.frames_xml = table_to_xml(frames);
  // Without inserts or deletes, every info row keeps its frame, so the info file is not touched.
  if (operations.empty()) return save;
  const auto content = read_table_file(can_info_schema(side), info_file);
  if (!content.exists()) return save;  // no info yet: nothing to move
  // An existing but unreadable info file is left alone, and info_xml stays empty; the question
  // lets the user save the frames alone.
  if (!content.status.ok()) {
    save.info_unreadable = Message{-1,
                                   "The file " + info_file.string() +
                                       " cannot be read as frame info, so its rows cannot follow the rows "
                                       "inserted and deleted here; it is left as it is. Save the frames anyway?",
                                   MessageKind::Question};
    return save;
  }
  // The info rows as stored, a missing byte as "none".
  SectionRows stored;
  // Cells are carried as text and not parsed, so stored values, including out-of-range ones, move
  // unchanged.
  for (const auto& row : content.section(0).rows) {
    std::vector<std::string> cells;
    for (int k = 1; k <= 8; ++k) {
      const auto cell = row.at(k);
      cells.push_back(cell ? std::string(*cell) : std::to_string(kNoPosition));
    }
    stored.push_back(std::move(cells));
  }
  // origins maps each current frame row back to its row at load; together with the content row
  // count it tells moved_info_rows where each stored row goes.
  const auto origins = util::row_origins(frames.rows(0), operations);
  // When moved_info_rows gives nothing, info_xml stays empty and only the frame file is written.
  if (auto moved = moved_info_rows(stored, origins, frames.content_rows(0)))
    save.info_xml =
        build_table_document(can_info_schema(side), frames.env().device_type, {std::move(*moved)}).to_string();
  return save;
}

std::string write_frames_save(const FramesSave& save, const std::filesystem::path& frame_file,
                              const std::filesystem::path& info_file) {
  return util::replace_table_and_partner(frame_file, save.frames_xml, info_file, save.info_xml);
}

}  // namespace gs::tables
