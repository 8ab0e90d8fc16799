#pragma once
// CAN receive and send frames (CAN_Rec_Frames.xml, CAN_Send_Frames.xml) of the CAN products
// (DeviceType 0, 15, 27, 34): the two table descriptions and their check passes.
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

// Columns of the receive frames (file order).
enum CanRecColumn { kRecCobId = 1, kRecType, kRecDimension, kRecTimeOut, kRecMnemonic };
// Columns of the send frames.
enum CanSendColumn { kSendCobId = 1, kSendType, kSendDimension, kSendSendType, kSendTimer, kSendMnemonic };

const TableSchema& can_rec_frames_schema();
const TableSchema& can_send_frames_schema();

// The frame type list entries.
inline constexpr std::string_view kCan11Bit = "2.0A (11 bits)";
inline constexpr std::string_view kCan29Bit = "2.0B (29 bits)";

// Controllo_dati of the receive frames: per content row, Type (309), Cob-ID by type (310, 311),
// Dimension 1..8 (312), TimeOut 0..10000000 (313), after "Error row " (308).
std::optional<Message> Controllo_dati_CAN_Rec(const TableModel& model, const app::LangTable& texts);
// Controllo_dati of the send frames: the same with the send texts (328..331), Dimension 0..8
// (332) and Timer Send 0..10000000 (333).
std::optional<Message> Controllo_dati_CAN_Send(const TableModel& model, const app::LangTable& texts);

// A Cob-ID cell as the checks read it: the integer rule as an unsigned 32-bit value, a text that
// is not a number giving 0x80000000 (so it fails both ranges).
std::uint32_t cob_id_value(std::string_view text);

}  // namespace gs::tables
