#include "gui/tables/can_frames_windows.h"

#include "core/tables/can_frames.h"

namespace gs::gui {

namespace {

TableEditorSetup rec_setup() {
  return {.schema = &tables::can_rec_frames_schema(),
          .file = &app::ProjectFiles::File_CAN_Rec_Frames,
          .texts = {.title = 296, .description = 297, .ok = 298, .cancel = 299, .del_row = 300, .ins_row = 301,
                    .delete_question = 314},
          .width = 860};
}

TableEditorSetup send_setup() {
  return {.schema = &tables::can_send_frames_schema(),
          .file = &app::ProjectFiles::File_CAN_Send_Frames,
          .texts = {.title = 315, .description = 316, .ok = 317, .cancel = 318, .del_row = 319, .ins_row = 320,
                    .delete_question = 334},
          .width = 860};
}

}  // namespace

TFCAN_Rec_Frames::TFCAN_Rec_Frames(WindowContext& context) : TableEditorWindow(context, rec_setup()) {
  setObjectName("FCAN_Rec_Frames");
}

TFCAN_Send_Frame::TFCAN_Send_Frame(WindowContext& context) : TableEditorWindow(context, send_setup()) {
  setObjectName("FCAN_Send_Frame");
}

}  // namespace gs::gui
