#pragma once
// DMX Default Value (TFDMXDefVal, DMX_Default_Values.xml, DeviceType 22 and 29): one row per DMX
// channel of the project (PROFINET_NB_IN channels, 512 without it), each with its default level
// and mnemonic. The rows are the channels, so the window has no row operations: OK checks every
// level and writes every channel.
#include "gui/tables/table_editor_window.h"

namespace gs::gui {

class TFDMXDefVal : public TableEditorWindow {
  Q_OBJECT
 public:
  explicit TFDMXDefVal(WindowContext& context);
  GridEditor* ACG_DMX_Def_Val() const { return grid(0); }
};

}  // namespace gs::gui
