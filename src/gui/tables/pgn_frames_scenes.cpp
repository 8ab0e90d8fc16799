// Screenshots of the parameter-group editors over filled configurations: a generator set whose
// engine controller talks J1939 (product 32), and a motor yacht's NMEA 2000 backbone (product 28).
#include "core/project/app_state.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/nmea_frames.h"
#include "core/tables/table_file.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/pgn_frames_windows.h"

namespace gs::gui {

namespace {

using namespace gs::tables;

// The cells of one row as pairs of column number and text; columns that are not listed are not
// set.
struct Row {
  std::vector<std::pair<int, const char*>> cells;
};

// Writes the rows into section 0 from row 1 on and saves the table; an empty path means the
// product has no such file, and nothing is written.
void write_rows(const TableSchema& schema, int device_type, const std::vector<Row>& rows,
                const std::filesystem::path& file) {
  if (file.empty()) return;
  TableModel model(schema, TableEnv{device_type, 0});
  int r = 1;
  for (const auto& row : rows) {
    // Cells are set by column number, so each row sets only the columns it lists.
    for (const auto& [column, text] : row.cells) model.set_cell(0, r, column, text);
    ++r;
  }
  save_table(model, file);
}

// Writes the J1939 receive and send tables of the generator set demonstration.
void write_j1939_tables(const project::AppState& state) {
  namespace rc = j1939_rec;
  namespace sc = j1939_send;
  // The arguments map in order to the receive columns DP, PGN, SA, TP, TP_Start, TP_NByte, Delete
  // and Mnemonic.
  auto rec = [](const char* dp, const char* pgn, const char* sa, const char* tp, const char* start, const char* n,
                const char* del, const char* mnemonic) {
    return Row{{{rc::DP, dp},
                {rc::PGN, pgn},
                {rc::SA, sa},
                {rc::TP, tp},
                {rc::TP_Start, start},
                {rc::TP_NByte, n},
                {rc::Delete, del},
                {rc::Mnemonic, mnemonic}}};
  };
  // PGNs are written as typed, in decimal or as "0x" hex. The TP "Y" rows give a start and a byte
  // count (0 and 50, 0 and 26), and 65263 gives start 3 and 2 bytes with TP "N".
  write_rows(j1939_rec_frames_schema(), state.device_type(),
             {rec("0", "61444", "0", "N", "", "", "Y", "EEC1 engine speed and torque"),
              rec("0", "65262", "0", "N", "", "", "Y", "ET1 coolant and oil temperature"),
              rec("0", "65263", "0", "N", "3", "2", "Y", "EFL/P1 oil pressure only"),
              rec("0", "65266", "0", "N", "", "", "N", "LFE fuel rate"),
              rec("0", "65269", "0", "N", "", "", "N", "AMB ambient conditions"),
              rec("0", "0xFEE5", "0", "N", "", "", "N", "HOURS engine hours"),
              rec("0", "65226", "0", "Y", "0", "50", "Y", "DM1 active diagnostic codes"),
              rec("0", "0xFECA", "3", "Y", "0", "26", "Y", "DM1 of the transmission controller")},
             state.files.File_J1939_Rec_Frames);
  // DP is fixed at "0"; SendTimer is left empty where On_Timer is "N".
  auto send = [](const char* prio, const char* pgn, const char* sa, const char* n, const char* request,
                 const char* change, const char* timer, const char* ms, const char* mnemonic) {
    return Row{{{sc::Priority, prio},
                {sc::DP, "0"},
                {sc::PGN, pgn},
                {sc::SA, sa},
                {sc::TP_NByte, n},
                {sc::On_Request, request},
                {sc::On_Data_Change, change},
                {sc::On_Timer, timer},
                {sc::SendTimer, ms},
                {sc::Mnemonic, mnemonic}}};
  };
  write_rows(j1939_send_frames_schema(), state.device_type(),
             {send("3", "0", "128", "8", "N", "Y", "N", "", "TSC1 speed request to the engine"),
              send("6", "65280", "128", "20", "N", "N", "Y", "100", "Proprietary B: generator set points"),
              send("6", "0xFF01", "128", "8", "Y", "N", "Y", "1000", "Proprietary B: gateway status"),
              send("7", "0xFF02", "128", "4", "Y", "Y", "N", "", "Proprietary B: alarm acknowledge")},
             state.files.File_J1939_Send_Frames);
}

// Writes the NMEA 2000 receive and send tables of the motor yacht demonstration.
void write_nmea_tables(const project::AppState& state) {
  namespace rc = nmea_rec;
  namespace sc = nmea_send;
  auto rec = [](const char* pgn, const char* sa, const char* tp, const char* fp, const char* start, const char* n,
                const char* mnemonic) {
    // Every receive row sets Delete to "Y"; FP "Y" rows carry a start of 0 and a byte count.
    return Row{{{rc::PGN, pgn},
                {rc::SA, sa},
                {rc::TP, tp},
                {rc::FP, fp},
                {rc::TP_Start, start},
                {rc::TP_NByte, n},
                {rc::Delete, "Y"},
                {rc::Mnemonic, mnemonic}}};
  };
  write_rows(
      nmea_rec_frames_schema(), state.device_type(),
      {rec("127250", "1", "N", "N", "", "", "Vessel heading"),
       rec("128259", "2", "N", "N", "", "", "Speed through water"),
       rec("129025", "3", "N", "N", "", "", "Position, rapid update"),
       rec("129029", "3", "N", "Y", "0", "43", "GNSS position data"), rec("130306", "4", "N", "N", "", "", "Wind data"),
       rec("127488", "16", "N", "N", "", "", "Engine parameters, rapid update"),
       rec("127489", "16", "N", "Y", "0", "26", "Engine parameters, dynamic"),
       rec("127505", "20", "N", "Y", "0", "13", "Fluid level, fuel tank"),
       rec("126996", "1", "Y", "N", "0", "134", "Product information of the compass")},
      state.files.File_NMEA_Rec_Frames);
  // SA is fixed at "35", and On_Data_Change is the opposite of the timer flag. ("Y", "2000") gives
  // On_Timer Y and On_Data_Change N, while ("N", "") gives On_Data_Change Y and an empty
  // SendTimer.
  auto send = [](const char* prio, const char* pgn, const char* fp, const char* n, const char* timer, const char* ms,
                 const char* mnemonic) {
    return Row{{{sc::Priority, prio},
                {sc::PGN, pgn},
                {sc::SA, "35"},
                {sc::FP, fp},
                {sc::TP_NByte, n},
                {sc::On_Request, "N"},
                {sc::On_Data_Change, timer[0] == 'Y' ? "N" : "Y"},
                {sc::On_Timer, timer},
                {sc::SendTimer, ms},
                {sc::Mnemonic, mnemonic}}};
  };
  write_rows(nmea_send_frames_schema(), state.device_type(),
             {send("3", "127501", "N", "8", "Y", "2000", "Binary switch bank status, bilge pumps"),
              send("5", "130316", "Y", "22", "Y", "2000", "Temperature, engine room"),
              send("3", "127502", "N", "8", "N", "", "Switch bank control, navigation lights")},
             state.files.File_NMEA_Send_Frames);
}

}  // namespace

// Opens the demonstration project, writes the demo tables in scratch sessions, then shoots the
// windows of whichever family the product has files for.
void pgn_frames_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Genset_Marine_3");
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) {
    write_j1939_tables(ctx.state());
    write_nmea_tables(ctx.state());
  }
  // The windows of the product's own family.
  const auto& files = ctx.state().files;
  // An empty receive path marks a product outside the family, and the send window of the same
  // family is shot under the same test.
  if (!files.File_J1939_Rec_Frames.empty()) {
    // Each window is hidden after its shot, so every picture shows one window alone.
    if (auto* w = ctx.windows().find_as<TFReceiveJ1939>("TFReceiveJ1939")) ctx.shot_and_hide(w, "j1939_receive_frames");
    if (auto* w = ctx.windows().find_as<TFTransmitJ1939>("TFTransmitJ1939")) ctx.shot_and_hide(w, "j1939_send_frames");
  }
  if (!files.File_NMEA_Rec_Frames.empty()) {
    if (auto* w = ctx.windows().find_as<TFReceiveNMEA>("TFReceiveNMEA")) ctx.shot_and_hide(w, "nmea_receive_frames");
    if (auto* w = ctx.windows().find_as<TFTransmitNMEA>("TFTransmitNMEA")) ctx.shot_and_hide(w, "nmea_send_frames");
  }
}

}  // namespace gs::gui
