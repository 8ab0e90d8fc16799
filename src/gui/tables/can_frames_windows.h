#pragma once
// Receive CAN Frames (TFCAN_Rec_Frames) and Send CAN Frames (TFCAN_Send_Frame): the frame tables
// of the CAN products, CAN_Rec_Frames.xml and CAN_Send_Frames.xml. The frame info
// (CAN_Rec_Info.xml, CAN_Send_Info.xml) pairs with the frames by position: OK moves its rows as
// Delete Row and Insert Row moved the frames and writes both files together.
#include "core/tables/can_frame_info.h"
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class CanFramesWindow : public TableEditorWindow {
  Q_OBJECT
 public:
  CanFramesWindow(WindowContext& context, TableEditorSetup setup, tables::InfoSide side,
                  std::filesystem::path app::ProjectFiles::*info_file);

 protected:
  bool save() override;

 private:
  tables::InfoSide side_;
  std::filesystem::path app::ProjectFiles::*info_file_;
};

class TFCAN_Rec_Frames : public CanFramesWindow {
  Q_OBJECT
 public:
  explicit TFCAN_Rec_Frames(WindowContext& context);
};

class TFCAN_Send_Frame : public CanFramesWindow {
  Q_OBJECT
 public:
  explicit TFCAN_Send_Frame(WindowContext& context);
};

}  // namespace gs::gui
