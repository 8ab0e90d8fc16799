#include "gui/tables/canopen_windows.h"

#include <QTabWidget>

#include "core/tables/canopen_tables.h"

namespace gs::gui {

namespace {

// Texts in the editors' order: title, description, OK, Cancel, Delete Row, Insert Row.
TableEditorSetup setup(const tables::TableSchema& schema, std::filesystem::path app::ProjectFiles::*file,
                       int first_text, int delete_question, int width) {
  TableEditorSetup s;
  s.schema = &schema;
  s.file = file;
  s.texts = {.title = first_text,
             .description = first_text + 1,
             .ok = first_text + 2,
             .cancel = first_text + 3,
             .del_row = first_text + 4,
             .ins_row = first_text + 5,
             .delete_question = delete_question};
  s.conveniences = false;  // no Enter jump, no double-click auto-size
  s.width = width;
  s.height = 460;
  return s;
}

void name_pages(TableEditorWindow& w, const char* first, const char* second) {
  w.PageControl1->widget(0)->setObjectName(first);
  w.PageControl1->widget(1)->setObjectName(second);
  w.grid(0)->setObjectName("sga");
  w.grid(1)->setObjectName("sgb");
}

}  // namespace

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(WindowContext& context)
    : TableEditorWindow(
          context, setup(tables::sdo_server_schema(), &app::ProjectFiles::File_SDO_Server_CANopen, 502, 545, 900)) {
  setObjectName("FSet_SDO_Server_Access");
  name_pages(*this, "TS_SDO_Read", "TS_SDO_Write");
}

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(WindowContext& context)
    : TableEditorWindow(
          context, setup(tables::sdo_client_schema(), &app::ProjectFiles::File_SDO_Client_CANopen, 451, 501, 1050)) {
  setObjectName("FSet_SDO_Client_Access");
  name_pages(*this, "TS_SDO_Read", "TS_SDO_Write");
}

TFSet_PDO_Access::TFSet_PDO_Access(WindowContext& context)
    : TableEditorWindow(context, setup(tables::pdo_schema(), &app::ProjectFiles::File_PDO_CANopen, 392, 450, 1200)) {
  setObjectName("FSet_PDO_Access");
  name_pages(*this, "TS_Receive_PDO", "TS_Transmit_PDO");
}

TFNodeGuard::TFNodeGuard(WindowContext& context)
    : TableEditorWindow(context,
                        setup(tables::node_guard_schema(), &app::ProjectFiles::File_NodeGuard, 1700, 1715, 640)) {
  setObjectName("FNodeGuard");
  ASG()->setObjectName("ASG");
}

}  // namespace gs::gui
