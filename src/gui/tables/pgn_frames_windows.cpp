/*
 * Builds the four parameter-group frame editors (J1939 and NMEA 2000, receive and transmit) as
 * plain table editors. They differ only in schema, project file, text block, delete question and
 * byte-use function. Each constructor hands these to setup(), which turns the first text index
 * into the window's six button and caption indexes. The result has a fixed width of 1060, the
 * default height, Delete Row and Insert Row buttons, no Copy/Paste buttons and no tooltips.
 */
#include "gui/tables/pgn_frames_windows.h"

#include "core/tables/j1939_frames.h"
#include "core/tables/nmea_frames.h"

namespace gs::gui {

namespace {

// The texts of one window: title, description, OK, Cancel, Delete Row, Insert Row follow each
// other in the language table.
TableEditorSetup setup(const tables::TableSchema& schema, app::ProjectFilePath file, int first_text,
                       int delete_question, tables::ByteUse (*byte_use)(const tables::TableModel&)) {
  // The six texts must be consecutive in the language table. For J1939 receive, 583 gives title
  // 583, description 584, OK 585, Cancel 586, Delete Row 587 and Insert Row 588. The delete
  // question is passed on its own because it is not part of that block. Hint indexes stay at -1,
  // so Set_Lang clears every button tooltip.
  return {.schema = &schema,
          .file = file,
          .texts = {.title = first_text,
                    .description = first_text + 1,
                    .ok = first_text + 2,
                    .cancel = first_text + 3,
                    .del_row = first_text + 4,
                    .ins_row = first_text + 5,
                    .delete_question = delete_question},
          .byte_use = byte_use,
          .width = 1060};
}

}  // namespace

// Receive J1939 table; passing J1939_Rec_Byte_Use makes the base window add the byte-use label and
// refresh it after every edit and row operation.
TFReceiveJ1939::TFReceiveJ1939(WindowContext& context)
    : TableEditorWindow(context, setup(tables::j1939_rec_frames_schema(), &app::ProjectFiles::File_J1939_Rec_Frames,
                                       583, 605, &tables::J1939_Rec_Byte_Use)) {
  setObjectName("FReceiveJ1939");
}

// Same window for the send table, with texts starting at 606 and the delete question at 631.
TFTransmitJ1939::TFTransmitJ1939(WindowContext& context)
    : TableEditorWindow(context, setup(tables::j1939_send_frames_schema(), &app::ProjectFiles::File_J1939_Send_Frames,
                                       606, 631, &tables::J1939_Send_Byte_Use)) {
  setObjectName("FTransmitJ1939");
}

// The NMEA 2000 tables use text blocks starting at 197 and 221.
TFReceiveNMEA::TFReceiveNMEA(WindowContext& context)
    : TableEditorWindow(context, setup(tables::nmea_rec_frames_schema(), &app::ProjectFiles::File_NMEA_Rec_Frames, 197,
                                       220, &tables::NMEA_Rec_Byte_Use)) {
  setObjectName("FReceiveNMEA");
}

TFTransmitNMEA::TFTransmitNMEA(WindowContext& context)
    : TableEditorWindow(context, setup(tables::nmea_send_frames_schema(), &app::ProjectFiles::File_NMEA_Send_Frames,
                                       221, 246, &tables::NMEA_Send_Byte_Use)) {
  setObjectName("FTransmitNMEA");
}

}  // namespace gs::gui
