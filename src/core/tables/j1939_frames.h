#pragma once
// J1939 receive and send parameter groups (J1939_Rec_Frames.xml, J1939_Send_Frames.xml) of the
// J1939 products: the two table descriptions and their check passes. Each table holds at most
// 1438 data bytes.
#include <optional>
#include <string_view>

#include "core/message.h"
#include "core/tables/pgn_frames.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

namespace j1939_rec {
enum Column { DP = 1, PGN, SA, TP, TP_Start, TP_NByte, Delete, Mnemonic };
}
namespace j1939_send {
// T_Type: the send mode of older files ("On Data Change", "On Timer"), read and never written.
enum Column { Priority = 1, DP, PGN, SA, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer, Mnemonic, T_Type };
}  // namespace j1939_send

inline constexpr int J1939_Data_Budget = 1438;

const TableSchema& j1939_rec_frames_schema();
const TableSchema& j1939_send_frames_schema();

// Controllo_Dati of the receive groups: Data Page 0 or 1 (599), PGN 0..0xFFFF (600), Source
// Address 0..255 (601), the bytes of a transport-protocol message (602, 603) or of a single frame
// (633..636), the budget (604), after "Error in row " (598).
std::optional<Message> Controllo_Dati_J1939_Rec(const TableModel& model, const app::LangTable& texts);
// Controllo_Dati of the send groups: Priority 0..7 (623), Data Page 0 or 1 (624), PGN 0..0x1FFFF
// (625), Source Address (626), Num Byte 1..1438 (627), the budget (628), Send Timer 1..65535 on
// a timer (630), after "Error in row " (622).
std::optional<Message> Controllo_Dati_J1939_Send(const TableModel& model, const app::LangTable& texts);

// The send mode of an older row's T_Type, compared in capitals.
inline constexpr std::string_view kSendModeOnDataChange = "ON DATA CHANGE";
inline constexpr std::string_view kSendModeOnTimer = "ON TIMER";

// The data bytes the rows of each table take of its budget, counted as its check counts them.
ByteUse J1939_Rec_Byte_Use(const TableModel& model);
ByteUse J1939_Send_Byte_Use(const TableModel& model);

}  // namespace gs::tables
