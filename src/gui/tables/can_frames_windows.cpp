/*
 * Builds the two CAN frame editors on top of the shared table editor. Each one supplies its
 * schema, frames file, text ids and width, plus the side and the frame-info file that pair with
 * it. Saving plans the frames and their info rows together from the model, then writes both files
 * through save_with_partner.
 */
#include "gui/tables/can_frames_windows.h"

#include "core/tables/can_frames.h"
#include "gui/tables/paired_save.h"

namespace gs::gui {

namespace {

// The text ids are listed one by one rather than counted from the title id, because the delete
// question (314) does not follow Insert Row (301).
TableEditorSetup rec_setup() {
  return {.schema = &tables::can_rec_frames_schema(),
          .file = &app::ProjectFiles::File_CAN_Rec_Frames,
          .texts = {.title = 296,
                    .description = 297,
                    .ok = 298,
                    .cancel = 299,
                    .del_row = 300,
                    .ins_row = 301,
                    .delete_question = 314},
          .width = 860};
}

TableEditorSetup send_setup() {
  return {.schema = &tables::can_send_frames_schema(),
          .file = &app::ProjectFiles::File_CAN_Send_Frames,
          .texts = {.title = 315,
                    .description = 316,
                    .ok = 317,
                    .cancel = 318,
                    .del_row = 319,
                    .ins_row = 320,
                    .delete_question = 334},
          .width = 860};
}

}  // namespace

CanFramesWindow::CanFramesWindow(WindowContext& context, TableEditorSetup setup, tables::InfoSide side,
                                 std::filesystem::path app::ProjectFiles::*info_file)
    : TableEditorWindow(context, setup), side_(side), info_file_(info_file) {}

// The info path is read through the member pointer on every save, so it always follows the active
// session's files. row_operations(0) gives the Delete Row and Insert Row moves of the first grid,
// so the plan can move the info rows the same way. The lambda captures plan and info_path by
// reference and is only valid during this call.
bool CanFramesWindow::save() {
  const auto info_path = state().files.*info_file_;
  const auto plan = tables::plan_frames_save(model(), side_, row_operations(0), info_path);
  return save_with_partner(this, plan.info_unreadable,
                           [&] { return tables::write_frames_save(plan, file_path(), info_path); });
}

// Receive side: frames and info come from the two Rec files. The object name is the one the window
// registry and the screenshot scenes look it up by.
TFCAN_Rec_Frames::TFCAN_Rec_Frames(WindowContext& context)
    : CanFramesWindow(context, rec_setup(), tables::InfoSide::Receive, &app::ProjectFiles::File_CAN_Rec_Info) {
  setObjectName("FCAN_Rec_Frames");
}

TFCAN_Send_Frame::TFCAN_Send_Frame(WindowContext& context)
    : CanFramesWindow(context, send_setup(), tables::InfoSide::Send, &app::ProjectFiles::File_CAN_Send_Info) {
  setObjectName("FCAN_Send_Frame");
}

}  // namespace gs::gui
