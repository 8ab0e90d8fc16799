/*
 * Describes the CAN receive and send frame tables and checks their rows before a save. Each schema
 * names its columns, gives Type a combo list of the two CAN frame formats and points at its
 * Controllo_dati function. Both checks funnel into check_frames, which takes a FrameTexts of
 * language-table indices, the lowest Dimension allowed and the column that holds the time.
 */
#include "core/tables/can_frames.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

// The same version texts per device type as the frame info files use.
const PerProduct<std::string_view> kCanVersion{
    "SW_VERSION = 1.000",
    {{{0}, "SW_VERSION = 1.110"}, {{15}, "SW_VERSION = 1.202"}, {{27, 34}, "SW_VERSION = 1.000"}}};

// Built from the two type constants, so the combo list and check_frames' 11-bit test compare the
// same text.
const std::vector<std::string> kFrameTypes{std::string(kCan11Bit), std::string(kCan29Bit)};

// The texts of one frame check, by language-table index.
struct FrameTexts {
  int error_row, type, cob_11, cob_29, dimension, time;
  int min_dimension;
  int time_column;
};

// Rows are checked top to bottom and field by field; the first failure ends the pass as a row
// error.
std::optional<Message> check_frames(const TableModel& model, const app::LangTable& texts, const FrameTexts& t) {
  constexpr int kCobId = 1, kType = 2, kDimension = 3;
  const int n = model.content_rows(0);
  for (int r = 1; r <= n; ++r) {
    const auto type = util::trim(model.cell(0, r, kType));
    // A blank Type fails before anything else. Any non-blank Type other than the 11-bit text is
    // checked against the 29-bit limit.
    if (type.empty()) return row_error(texts, t.error_row, r, t.type);
    const std::uint32_t cob_id = cob_id_value(model.cell(0, r, kCobId));
    if (util::iequals_ascii(type, kCan11Bit)) {
      // Cob_Id 0x800 fails on an 11-bit frame but passes on a 29-bit one.
      if (cob_id > 0x7FFu) return row_error(texts, t.error_row, r, t.cob_11);
    } else if (cob_id > 0x1FFFFFFFu) {
      return row_error(texts, t.error_row, r, t.cob_29);
    }
    // A Dimension or time that is not a number reads as -1, below every lower bound. The receive
    // side needs a Dimension of at least 1, while the send side allows 0.
    const auto dimension = util::int_text_or(model.cell(0, r, kDimension), -1);
    if (dimension < t.min_dimension || dimension > 8) return row_error(texts, t.error_row, r, t.dimension);
    const auto time = util::int_text_or(model.cell(0, r, t.time_column), -1);
    if (time < 0 || time > 10000000) return row_error(texts, t.error_row, r, t.time);
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t cob_id_value(std::string_view text) {
  const auto v = util::parse_int_text(text);
  // A negative number wraps when cast, so -1 becomes 0xFFFFFFFF and fails both ranges.
  return v ? static_cast<std::uint32_t>(*v) : 0x80000000u;
}

std::optional<Message> Controllo_dati_CAN_Rec(const TableModel& model, const app::LangTable& texts) {
  // Receive: the texts start at 308, Dimension starts at 1 and the time is read from TimeOut.
  return check_frames(model, texts, {308, 309, 310, 311, 312, 313, 1, kRecTimeOut});
}

std::optional<Message> Controllo_dati_CAN_Send(const TableModel& model, const app::LangTable& texts) {
  // Send: the texts start at 328, Dimension may be 0 and the time is read from Timer_Send.
  return check_frames(model, texts, {328, 329, 330, 331, 332, 333, 0, kSendTimer});
}

const TableSchema& can_rec_frames_schema() {
  // The column order must match CanRecColumn, since check_frames and key_column read cells by
  // those numbers.
  static const TableSchema schema{
      .file_name = "CAN_Rec_Frames.xml",
      .root = "PROFINET_to_Receive_CAN",
      .sections = {{
          .name = "Receive_Frames",
          .number_header = 302,
          .rows = {500},
          .key_column = kRecCobId,
          .columns =
              {
                  {.attribute = "Cob_Id", .header = 303, .width = 90},
                  {.attribute = "Type",
                   .header = 304,
                   .kind = ColumnKind::ComboList,
                   .items = kFrameTypes,
                   .width = 110},
                  {.attribute = "Dimension", .header = 305, .width = 80},
                  {.attribute = "TimeOut", .header = 306, .width = 80},
                  {.attribute = "Mnemonic", .header = 307, .width = 420},
              },
      }},
      .version = kCanVersion,
      .check = &Controllo_dati_CAN_Rec,
  };
  return schema;
}

const TableSchema& can_send_frames_schema() {
  // The column order must match CanSendColumn; Send_Type sits before Timer_Send, which moves the
  // time column to 5.
  static const TableSchema schema{
      .file_name = "CAN_Send_Frames.xml",
      .root = "PROFINET_to_Send_CAN",
      .sections = {{
          .name = "Send_Frames",
          .number_header = 321,
          .rows = {500},
          .key_column = kSendCobId,
          .columns =
              {
                  {.attribute = "Cob_Id", .header = 322, .width = 90},
                  {.attribute = "Type",
                   .header = 323,
                   .kind = ColumnKind::ComboList,
                   .items = kFrameTypes,
                   .width = 110},
                  {.attribute = "Dimension", .header = 324, .width = 80},
                  {.attribute = "Send_Type",
                   .header = 325,
                   .kind = ColumnKind::ComboList,
                   .items = {"On Data Change", "On Timer"},
                   .width = 120},
                  {.attribute = "Timer_Send", .header = 326, .width = 80},
                  {.attribute = "Mnemonic", .header = 327, .width = 300},
              },
      }},
      .version = kCanVersion,
      .check = &Controllo_dati_CAN_Send,
  };
  return schema;
}

}  // namespace gs::tables
