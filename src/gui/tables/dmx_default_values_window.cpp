#include "gui/tables/dmx_default_values_window.h"

#include <QHeaderView>

#include "core/tables/dmx_default_values.h"

namespace gs::gui {

namespace {

TableEditorSetup dmx_setup() {
  TableEditorSetup s;
  s.schema = &tables::dmx_default_values_schema();
  s.file = &app::ProjectFiles::File_DMX_Default_Values;
  s.texts = {.title = 941, .description = 942, .ok = 943, .cancel = 944};
  s.row_buttons = false;
  s.conveniences = false;  // no Enter jump, no double-click auto-size
  s.width = 580;
  s.height = 560;
  return s;
}

}  // namespace

TFDMXDefVal::TFDMXDefVal(WindowContext& context) : TableEditorWindow(context, dmx_setup()) {
  setObjectName("FDMXDefVal");
  ACG_DMX_Def_Val()->setObjectName("ACG_DMX_Def_Val");
  // The row numbers are the channels: wide enough for the title "Channel" above them.
  ACG_DMX_Def_Val()->verticalHeader()->setMinimumWidth(64);
}

}  // namespace gs::gui
