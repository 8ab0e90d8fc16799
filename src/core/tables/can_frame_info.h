#pragma once
// Frame info of the CAN products (CAN_Rec_Info.xml, CAN_Send_Info.xml): for every frame of the
// matching frame file, the exchange-area position of each of its eight data bytes. An info row
// belongs to the frame at the same position in the frame file; there is no key linking them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"
#include "core/util/grid_model.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

enum class InfoSide { Receive, Send };

// The position of a byte that goes nowhere ("none"), as held and as written.
inline constexpr std::uint16_t kNoPosition = 0xFFFF;

struct FrameInfoEntry {
  std::string cob_id;    // the frame's Cob_Id text, as the list shows it
  std::uint8_t dim = 0;  // the frame's Dimension: bytes 1 .. dim can hold a position
  std::array<std::uint16_t, 8> pos{kNoPosition, kNoPosition, kNoPosition, kNoPosition,
                                   kNoPosition, kNoPosition, kNoPosition, kNoPosition};
  // Positions the info file holds for bytes beyond `dim` (a frame made shorter since the info was
  // saved), by byte - 1; "none" where it holds none. Saving writes those bytes as "none".
  std::array<std::uint16_t, 8> beyond_dim{kNoPosition, kNoPosition, kNoPosition, kNoPosition,
                                          kNoPosition, kNoPosition, kNoPosition, kNoPosition};

  bool byte_in_use(int k) const { return k >= 1 && k <= 8 && k <= dim; }
};

struct FrameInfo {
  InfoSide side = InfoSide::Receive;
  int num_byte_max = 1024;              // positions run from 0 to num_byte_max - 1
  std::vector<FrameInfoEntry> entries;  // one per frame of the frame file, in its order
  // Set by the loader from files when the info file exists but cannot be read as frame info:
  // the positions open as "none" and OK would replace the file.
  std::optional<Message> notice;
};

const TableSchema& can_rec_info_schema();
const TableSchema& can_send_info_schema();
const TableSchema& can_info_schema(InfoSide side);

// Num_Byte_Max: 1024 for 15 and 34; for 0 and 27 the text of PROFINET_NB_OUT (receive) or
// PROFINET_NB_IN (send) in ParGen.xml, 1439 when the file is missing or the text is not a
// number. Kept within 0 .. 65535 so that no position can reach the "none" value.
int Num_Byte_Max(InfoSide side, int device_type, const std::filesystem::path& file_pargen);

// Info editor show: the frames of the frame file (every row of its section) with their Cob-ID
// text and Dimension, all positions "none"; then the first rows of the info file give the
// positions of bytes 1 .. Dimension of the frame at the same place.
FrameInfo load_frame_info(InfoSide side, int num_byte_max, const std::filesystem::path& frame_file,
                          const std::filesystem::path& info_file);
// The same over the files as read (read_table_file with the frame and the info description).
FrameInfo load_frame_info(InfoSide side, int num_byte_max, const TableFileContent& frames,
                          const TableFileContent& info);

// A byte field's text for a position: decimal, or "none".
std::string position_text(std::uint16_t position);

// Leaving byte field k (1..8) of entry `entry`: empty text or "none" (any case, blanks around)
// clears the position; an integer 0 .. num_byte_max - 1 sets it. Anything else leaves the
// position as it was and returns the message for byte k ("Error Byte k!! ... or none").
std::optional<Message> set_byte_field(FrameInfo& info, std::size_t entry, int k, std::string_view text,
                                      const app::LangTable& texts);

// Controlla_dati of the receive info: every exchange-area position receives at most one CAN byte.
// The first byte whose position is owned already gives message 362 naming this frame and byte
// first and the owner last.
std::optional<Message> Controlla_dati(const FrameInfo& info, const app::LangTable& texts);

// The question OK asks before saving clears the positions the info file holds for bytes beyond a
// frame's dimension, naming each such frame with its bytes and positions; nothing when saving
// clears none.
std::optional<Message> cleared_positions_question(const FrameInfo& info);

// The info file: one row per entry, B1 .. B8 in decimal, 65535 for "none".
std::string frame_info_to_xml(const FrameInfo& info, int device_type);
std::string save_frame_info(const FrameInfo& info, int device_type, const std::filesystem::path& info_file);

// Frame editors and frame info. An info row pairs with the frame at its position, so when a
// frame editor moves rows (Delete Row, Insert Row), OK moves the info file's rows the same way and
// writes both files together.

// The info file's rows after the frame editor's row operations (`origins`: util::row_origins over
// the frame grid), one per frame of the content (`content_rows`): the row of the place the frame
// held when the editor loaded, cells unchanged, or a row of "none" for a frame in a row Insert Row
// opened. Nothing when no frame and no info row changed place, or there are no info rows.
std::optional<SectionRows> moved_info_rows(const SectionRows& info_rows, const std::vector<int>& origins,
                                           int content_rows);

// What OK of a frame editor writes.
struct FramesSave {
  std::string frames_xml;
  std::optional<std::string> info_xml;  // the info file with its rows moved, when they move
  // The rows should move but the info file cannot be read as frame info: it is left as it is, and
  // this asks whether the frames are to be saved alone.
  std::optional<Message> info_unreadable;
};
FramesSave plan_frames_save(const TableModel& frames, InfoSide side, std::span<const util::RowOperation> operations,
                            const std::filesystem::path& info_file);
// Writes the frame file and, when it moves, the info file: both or neither. Empty on success, else
// the message for the user.
std::string write_frames_save(const FramesSave& save, const std::filesystem::path& frame_file,
                              const std::filesystem::path& info_file);

}  // namespace gs::tables
