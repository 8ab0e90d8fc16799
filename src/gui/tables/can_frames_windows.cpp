#include "gui/tables/can_frames_windows.h"

#include "core/tables/can_frames.h"

namespace gs::gui {

namespace {

TableEditorSetup rec_setup() {
  TableEditorSetup s;
  s.schema = &tables::can_rec_frames_schema();
  s.file = &app::ProjectFiles::File_CAN_Rec_Frames;
  s.texts.title = 296;
  s.texts.description = 297;
  s.texts.ok = 298;
  s.texts.cancel = 299;
  s.texts.del_row = 300;
  s.texts.ins_row = 301;
  s.texts.delete_question = 314;
  s.width = 860;
  return s;
}

TableEditorSetup send_setup() {
  TableEditorSetup s;
  s.schema = &tables::can_send_frames_schema();
  s.file = &app::ProjectFiles::File_CAN_Send_Frames;
  s.texts.title = 315;
  s.texts.description = 316;
  s.texts.ok = 317;
  s.texts.cancel = 318;
  s.texts.del_row = 319;
  s.texts.ins_row = 320;
  s.texts.delete_question = 334;
  s.width = 860;
  return s;
}

}  // namespace

TFCAN_Rec_Frames::TFCAN_Rec_Frames(WindowContext& context) : TableEditorWindow(context, rec_setup()) {
  setObjectName("FCAN_Rec_Frames");
}

TFCAN_Send_Frame::TFCAN_Send_Frame(WindowContext& context) : TableEditorWindow(context, send_setup()) {
  setObjectName("FCAN_Send_Frame");
}

}  // namespace gs::gui
