/*
 * Sets up the NMEA 2000 receive and send tables as instances of the shared parameter-group checks
 * in pgn_frames. Each table is described by a rules value built here and by a schema, and each
 * public function passes the model with those rules to the shared check or byte count. Both the
 * checks and the byte-use counts take their rules from the same two builders, so the displayed
 * byte use and the check count bytes the same way. Neither table has a data-page column, so that
 * field stays 0 and the data-page rule is skipped.
 */
#include "core/tables/nmea_frames.h"

#include "core/tables/pgn_frames.h"

namespace gs::tables {

namespace {

// Both schemas share this SW_VERSION choice: product 7 has its own line, and product 28 gets the
// same text as the default.
const PerProduct<std::string_view> kNmeaVersion{"SW_VERSION = 1.000",
                                                {{{7}, "SW_VERSION = 1.003"}, {{28}, "SW_VERSION = 1.000"}}};

// PGN may go up to 0x1FFFF. The text list follows the field order of PgnReceiveRules::Texts, with
// -1 in the data-page slot, which is never read because the data-page column is 0.
PgnReceiveRules nmea_rec_rules() {
  using namespace nmea_rec;
  return PgnReceiveRules{.pgn = PGN,
                         .source_address = SA,
                         .transport = TP,
                         .fast_packet = FP,
                         .start = TP_Start,
                         .count = TP_NByte,
                         .pgn_max = 0x1FFFF,
                         .budget = Nmea_Data_Budget,
                         .texts = {212, -1, 213, 214, 215, 216, 217, 218, 637, 638, 639, 640, 219}};
}

// There is no transport column. min_count 0 lets a row send no data bytes, and a byte count above
// the 512-byte budget fails the count rule before the running total is tested.
PgnSendRules nmea_send_rules() {
  using namespace nmea_send;
  return PgnSendRules{.priority = Priority,
                      .pgn = PGN,
                      .source_address = SA,
                      .count = TP_NByte,
                      .on_timer = On_Timer,
                      .send_timer = SendTimer,
                      .min_count = 0,
                      .budget = Nmea_Data_Budget,
                      .texts = {237, 238, -1, 239, 240, 241, 243, 245}};
}

}  // namespace

ByteUse NMEA_Rec_Byte_Use(const TableModel& model) { return pgn_receive_byte_use(model, nmea_rec_rules()); }
ByteUse NMEA_Send_Byte_Use(const TableModel& model) { return pgn_send_byte_use(model, nmea_send_rules()); }

std::optional<Message> Controllo_Dati_NMEA_Rec(const TableModel& model, const app::LangTable& texts) {
  return check_pgn_receive(model, texts, nmea_rec_rules());
}

std::optional<Message> Controllo_Dati_NMEA_Send(const TableModel& model, const app::LangTable& texts) {
  return check_pgn_send(model, texts, nmea_send_rules());
}

// Each schema holds Pgn_Frame_Rows rows keyed by PGN. The columns must appear in the order of
// nmea_rec and nmea_send, since the rules address cells by those enum values.
const TableSchema& nmea_rec_frames_schema() {
  static const TableSchema schema{
      .file_name = "NMEA_Rec_Frames.xml",
      .root = "Receive_NMEA_2000",
      .sections = {{
          .name = "",
          .number_header = 203,
          .rows = {Pgn_Frame_Rows},
          .key_column = nmea_rec::PGN,
          .columns =
              {
                  pgn_column(204),
                  number_column("SA", 205, 110),
                  tick_column("TP", 206, 120),
                  tick_column("FP", 207, 90),
                  number_column("TP_Start", 208),
                  number_column("TP_NByte", 209),
                  tick_column("Delete", 210),
                  mnemonic_column(211),
              },
      }},
      .version = kNmeaVersion,
      .check = &Controllo_Dati_NMEA_Rec,
  };
  return schema;
}

const TableSchema& nmea_send_frames_schema() {
  static const TableSchema schema{
      .file_name = "NMEA_Send_Frames.xml",
      .root = "Receive_NMEA_2000",
      .sections = {{
          .name = "",
          .number_header = 227,
          .rows = {Pgn_Frame_Rows},
          .key_column = nmea_send::PGN,
          .columns =
              {
                  number_column("Priority", 228, 60),
                  pgn_column(229),
                  number_column("SA", 230, 110),
                  tick_column("FP", 232, 90),
                  number_column("TP_NByte", 233),
                  tick_column("On_Request", 231, 70),
                  tick_column("On_Data_Change", 234, 90),
                  tick_column("On_Timer", 641, 70),
                  number_column("SendTimer", 235),
                  mnemonic_column(236),
              },
      }},
      .version = kNmeaVersion,
      .check = &Controllo_Dati_NMEA_Send,
  };
  return schema;
}

}  // namespace gs::tables
