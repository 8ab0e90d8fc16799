#pragma once
// NMEA 2000 receive and send parameter groups (NMEA_Rec_Frames.xml, NMEA_Send_Frames.xml) of the
// NMEA 2000 products: the J1939 tables without a data page, with a fast-packet column and a data
// budget of 512 bytes per table.
#include <optional>

#include "core/message.h"
#include "core/tables/pgn_frames.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

namespace nmea_rec {
enum Column { PGN = 1, SA, TP, FP, TP_Start, TP_NByte, Delete, Mnemonic };
}
namespace nmea_send {
enum Column { Priority = 1, PGN, SA, FP, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer, Mnemonic };
}

inline constexpr int Nmea_Data_Budget = 512;

const TableSchema& nmea_rec_frames_schema();
const TableSchema& nmea_send_frames_schema();

// Controllo_Dati of the receive groups: PGN 0..0x1FFFF (213), Source Address (214), the bytes of
// a transport-protocol message (215, 216; also when Fast Packet is ticked), of a fast-packet
// message (217, 218) or of a single frame (637..640), the budget (219), after "Error in row " (212).
std::optional<Message> Controllo_Dati_NMEA_Rec(const TableModel& model, const app::LangTable& texts);
// Controllo_Dati of the send groups: Priority (238), PGN (239), Source Address (240), Num Byte
// 0..512 (241), the budget (243), Send Timer on a timer (245), after "Error in row " (237).
std::optional<Message> Controllo_Dati_NMEA_Send(const TableModel& model, const app::LangTable& texts);

// The data bytes the rows of each table take of its budget, counted as its check counts them.
ByteUse NMEA_Rec_Byte_Use(const TableModel& model);
ByteUse NMEA_Send_Byte_Use(const TableModel& model);

}  // namespace gs::tables
