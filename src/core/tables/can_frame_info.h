#pragma once
// Frame info of the CAN products (CAN_Rec_Info.xml, CAN_Send_Info.xml): for every frame of the
// matching frame file, the exchange-area position of each of its eight data bytes. An info row
// belongs to the frame at the same position in the frame file; there is no key linking them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/tables/table_file.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

enum class InfoSide { Receive, Send };

// The position of a byte that goes nowhere ("none"), as held and as written.
inline constexpr std::uint16_t kNoPosition = 0xFFFF;

struct FrameInfoEntry {
  std::string cob_id;  // the frame's Cob_Id text, as the list shows it
  std::uint8_t dim = 0;  // the frame's Dimension: bytes 1 .. dim can hold a position
  std::array<std::uint16_t, 8> pos{kNoPosition, kNoPosition, kNoPosition, kNoPosition,
                                   kNoPosition, kNoPosition, kNoPosition, kNoPosition};

  bool byte_in_use(int k) const { return k >= 1 && k <= 8 && k <= dim; }
};

struct FrameInfo {
  InfoSide side = InfoSide::Receive;
  int num_byte_max = 1024;  // positions run from 0 to num_byte_max - 1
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

// The info file: one row per entry, B1 .. B8 in decimal, 65535 for "none".
std::string frame_info_to_xml(const FrameInfo& info, int device_type);
std::string save_frame_info(const FrameInfo& info, int device_type, const std::filesystem::path& info_file);

}  // namespace gs::tables
