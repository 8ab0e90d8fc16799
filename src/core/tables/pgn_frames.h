#pragma once
// What the J1939 and the NMEA 2000 frame tables share: the column definitions of their parameter
// groups and the two check passes, each set up by the family's columns, limits and texts
// (j1939_frames.h, nmea_frames.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

// Rows of each frame table.
inline constexpr int Pgn_Frame_Rows = 62;

// The columns both families give their parameter groups.
ColumnSchema data_page_column(int header);
ColumnSchema pgn_column(int header);
ColumnSchema number_column(std::string_view attribute, int header, int width = 80);
// A check box; a row without the attribute loads it cleared ("N").
ColumnSchema tick_column(std::string_view attribute, int header, int width = 80);
ColumnSchema mnemonic_column(int header);

// A receive table's check. Columns are the table's column numbers (0: the table has none);
// texts are language-table indexes.
struct PgnReceiveRules {
  int data_page = 0, pgn = 0, source_address = 0, transport = 0, fast_packet = 0, start = 0, count = 0;
  std::int32_t pgn_max = 0;
  int budget = 0;  // data bytes of all rows together
  struct Texts {
    int error_row, data_page, pgn, source_address;
    int tp_start, tp_sum;         // transport protocol: start 0..1785, start + count <= 1785
    int fp_start, fp_sum;         // fast packet: start 0..223, start + count <= 223
    int both, start, count, sum;  // single frame: both or neither, start 1..8, count 1..8, sum <= 8
    int too_many;
  } texts;
};

// A send table's check.
struct PgnSendRules {
  int priority = 0, data_page = 0, pgn = 0, source_address = 0, count = 0, on_timer = 0, send_timer = 0;
  int min_count = 0;  // fewest data bytes of a row
  int budget = 0;
  struct Texts {
    int error_row, priority, data_page, pgn, source_address, count, too_many, send_timer;
  } texts;
};

// Rows from 1 while the PGN cell is not empty; the first failing rule as its message.
std::optional<Message> check_pgn_receive(const TableModel& model, const app::LangTable& texts,
                                         const PgnReceiveRules& rules);
std::optional<Message> check_pgn_send(const TableModel& model, const app::LangTable& texts, const PgnSendRules& rules);

// The data bytes a table's rows take of its budget, counted as its check counts them (a row whose
// byte count is not a number counts nothing): the total over the content rows, and the first row
// that takes the total past the budget (0: none does).
struct ByteUse {
  std::int64_t total = 0;
  int budget = 0;
  int first_row_over = 0;
};
ByteUse pgn_receive_byte_use(const TableModel& model, const PgnReceiveRules& rules);
ByteUse pgn_send_byte_use(const TableModel& model, const PgnSendRules& rules);

// Largest start byte plus byte count of a transport-protocol message and of a fast-packet message.
inline constexpr int Transport_Protocol_Bytes = 1785;
inline constexpr int Fast_Packet_Bytes = 223;

}  // namespace gs::tables
