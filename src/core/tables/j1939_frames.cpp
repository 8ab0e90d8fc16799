/*
 * Builds the J1939 receive and send table schemas and their checks on top of the shared PGN-frame
 * rules. Two private functions map each table's column indices and message numbers into
 * PgnReceiveRules and PgnSendRules. The public byte-use and check functions pass the model to the
 * shared pgn_* routines with those rules. Both schemas use one version table. The send schema also
 * reads a T_Type column from older files, and convert_older_send_rows turns it into the newer flag
 * columns after loading.
 */
#include "core/tables/j1939_frames.h"

#include <algorithm>

#include "core/tables/pgn_frames.h"
#include "core/tables/table_file.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

// The version lines by product: a default line, then lines for device types 6, 14 and 32.
const PerProduct<std::string_view> kJ1939Version{
    "SW_VERSION = 1.000", {{{6}, "SW_VERSION = 1.205"}, {{14}, "SW_VERSION = 1.100"}, {{32}, "SW_VERSION = 1.000"}}};

// A column kept only to read older files: never shown, never written.
bool never_present(int) { return false; }

// A send file of an older version names the send mode in T_Type; such a row loads with that mode
// ticked and Request cleared, whatever its newer flag attributes say. An empty data length loads
// as a whole frame.
void convert_older_send_rows(TableModel& model, const TableFileContent& content) {
  using namespace j1939_send;
  const auto& rows = content.section(0).rows;
  // Only file rows that found a place in the model are converted: with 300 file rows and 256 model
  // rows, i runs from 0 to 255.
  const int placed = std::min(static_cast<int>(rows.size()), model.rows(0));
  for (int i = 0; i < placed; ++i) {
    const int r = i + 1;
    // This runs before the T_Type test, so an empty data length becomes "8" in rows of newer files
    // too.
    if (model.cell(0, r, TP_NByte).empty()) model.set_cell(0, r, TP_NByte, "8");
    const auto mode = rows[static_cast<std::size_t>(i)].at(T_Type);
    // A row without a T_Type attribute keeps the flags it was loaded with.
    if (!mode) continue;
    // The mode is compared in capitals, so "On Timer" matches kSendModeOnTimer. Any other text
    // leaves both flags "N". T_Type is then emptied, so the row keeps only the flags.
    const auto upper = util::to_upper_ascii(*mode);
    model.set_cell(0, r, On_Request, "N");
    model.set_cell(0, r, On_Data_Change, upper == kSendModeOnDataChange ? "Y" : "N");
    model.set_cell(0, r, On_Timer, upper == kSendModeOnTimer ? "Y" : "N");
    model.set_cell(0, r, T_Type, "");
  }
}

// Receive rules: PGN up to 0xFFFF and the shared 1438-byte budget. The texts list gives the
// message numbers in the order the shared check takes them, with -1 in two slots.
PgnReceiveRules j1939_rec_rules() {
  using namespace j1939_rec;
  return PgnReceiveRules{.data_page = DP,
                         .pgn = PGN,
                         .source_address = SA,
                         .transport = TP,
                         .start = TP_Start,
                         .count = TP_NByte,
                         .pgn_max = 0xFFFF,
                         .budget = J1939_Data_Budget,
                         .texts = {598, 599, 600, 601, 602, 603, -1, -1, 633, 634, 635, 636, 604}};
}

// Send rules: min_count 1 makes a data length of 0 fail, and send_timer is tied to the On_Timer
// column, which decides when the timer is checked.
PgnSendRules j1939_send_rules() {
  using namespace j1939_send;
  return PgnSendRules{.priority = Priority,
                      .data_page = DP,
                      .pgn = PGN,
                      .source_address = SA,
                      .count = TP_NByte,
                      .on_timer = On_Timer,
                      .send_timer = SendTimer,
                      .min_count = 1,
                      .budget = J1939_Data_Budget,
                      .texts = {622, 623, 624, 625, 626, 627, 628, 630}};
}

}  // namespace

// Byte use is counted with the same rules as the checks, so the reported use matches what the
// budget test sees.
ByteUse J1939_Rec_Byte_Use(const TableModel& model) { return pgn_receive_byte_use(model, j1939_rec_rules()); }
ByteUse J1939_Send_Byte_Use(const TableModel& model) { return pgn_send_byte_use(model, j1939_send_rules()); }

std::optional<Message> Controllo_Dati_J1939_Rec(const TableModel& model, const app::LangTable& texts) {
  return check_pgn_receive(model, texts, j1939_rec_rules());
}

std::optional<Message> Controllo_Dati_J1939_Send(const TableModel& model, const app::LangTable& texts) {
  return check_pgn_send(model, texts, j1939_send_rules());
}

const TableSchema& j1939_rec_frames_schema() {
  // Built on the first call; every later call returns the same object.
  static const TableSchema schema{
      .file_name = "J1939_Rec_Frames.xml",
      .root = "Receive_J1939",
      .sections = {{
          .name = "",
          .number_header = 589,
          .rows = {Pgn_Frame_Rows},
          .key_column = j1939_rec::PGN,
          .columns =
              {
                  data_page_column(590),
                  pgn_column(591),
                  number_column("SA", 592, 110),
                  tick_column("TP", 593, 120),
                  number_column("TP_Start", 594),
                  number_column("TP_NByte", 595),
                  tick_column("Delete", 596),
                  mnemonic_column(597),
              },
      }},
      .version = kJ1939Version,
      .check = &Controllo_Dati_J1939_Rec,
  };
  return schema;
}

const TableSchema& j1939_send_frames_schema() {
  // after_load hooks convert_older_send_rows in, so older send files are converted as soon as
  // their content is in the model.
  static const TableSchema schema{
      .file_name = "J1939_Send_Frames.xml",
      .root = "Receive_J1939",
      .sections = {{
          .name = "",
          .number_header = 612,
          .rows = {Pgn_Frame_Rows},
          .key_column = j1939_send::PGN,
          .columns =
              {
                  number_column("Priority", 613, 60),
                  data_page_column(614),
                  pgn_column(615),
                  number_column("SA", 616, 110),
                  {.attribute = "TP_NByte", .header = 618, .if_missing = "8", .width = 80},
                  tick_column("On_Request", 619, 70),
                  tick_column("On_Data_Change", 617, 90),
                  tick_column("On_Timer", 632, 70),
                  number_column("SendTimer", 620),
                  mnemonic_column(621),
                  {.attribute = "T_Type", .present = never_present},
              },
      }},
      .version = kJ1939Version,
      .check = &Controllo_Dati_J1939_Send,
      .after_load = &convert_older_send_rows,
  };
  return schema;
}

}  // namespace gs::tables
