#pragma once
// Receive CAN Frames (TFCAN_Rec_Frames) and Send CAN Frames (TFCAN_Send_Frame): the frame tables
// of the CAN products, CAN_Rec_Frames.xml and CAN_Send_Frames.xml.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFCAN_Rec_Frames : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFCAN_Rec_Frames(WindowContext& context);
};

class TFCAN_Send_Frame : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFCAN_Send_Frame(WindowContext& context);
};

}  // namespace gs::gui
