// The Modbus master access window (Set Modbus Access) driven as a user drives it: the product's
// columns and Position lists from ParGen.xml, a bad cell refused with its row message and nothing
// written, copy and paste between rows, and OK writing the file in the product's form.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "../core/test_support.h"
#include "core/app/catalog.h"
#include "core/project/app_state.h"
#include "core/tables/modbus_master_access.h"
#include "gui/app/message_helper.h"
#include "gui/tables/modbus_master_access_window.h"
#include "gui/widgets/grid_editor.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// A program state over a temporary folder, product `device_type`, configuration "Station" holding
// the written access table and the given ParGen.xml ("" for none).
class AccessSession {
 public:
  AccessSession(int device_type, const std::string& pargen)
      : exe_dir_(dir_.path().toStdString()),
        state_(gs::project::start_up(gs::app::product(device_type), exe_dir_)),
        context_{state_, registry_, nullptr, {}} {
    fs::create_directories(exe_dir_ / "PROJECTS" / "Station" / "bin");
    state_.activate_project("Station");
    fs::copy_file(kWritten / "ModbusM_SetAccess.xml", file());
    if (!pargen.empty()) gs::test::write_bytes(state_.files.File_ParGen, pargen);
  }
  gs::gui::WindowContext& context() { return context_; }
  fs::path file() const { return state_.Project_Dir / "ModbusM_SetAccess.xml"; }

 private:
  QTemporaryDir dir_;
  fs::path exe_dir_;
  gs::project::AppState state_;
  gs::gui::WindowRegistry registry_;
  gs::gui::WindowContext context_;
};

QModelIndex cell_index(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->index(row - 1, col - 1);
}
QString text(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}
QString header(gs::gui::GridEditor* grid, int col) {
  return grid->grid_model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
}

void type_cell(gs::gui::GridEditor* grid, int row, int col, const QString& value) {
  grid->set_current_cell(row, col);
  const QModelIndex index = grid->currentIndex();
  grid->edit(index);
  auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  QVERIFY(line);
  line->selectAll();
  QTest::keyClicks(line, value);
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
}

}  // namespace

class ModbusAccessWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void product_4_columns_positions_check_and_save();
  void copy_paste_and_cancel();
  void product_18_format_snmp_follows_the_map_type();
};

void ModbusAccessWindowTest::product_4_columns_positions_check_and_save() {
  AccessSession s(4,
                  "<Par_Gen><MODBUS_MASTER_NB_IN>200</MODBUS_MASTER_NB_IN>"
                  "<MODBUS_MASTER_NB_OUT>100</MODBUS_MASTER_NB_OUT></Par_Gen>");
  gs::gui::TFSetAccess w(s.context());
  w.show();
  QCOMPARE(w.windowTitle(), QString("Set Modbus Access"));
  QCOMPARE(w.PageControl1->tabText(0), QString("Modbus Read"));
  QCOMPARE(w.PageControl1->tabText(1), QString("Modbus Write"));
  QCOMPARE(w.Btn_CopyRow->text(), QString("Copy Row"));
  auto* read = w.ACG_Modbus_Read();
  auto* write = w.ACG_Modbus_Write();
  QCOMPARE(read->grid_model()->rowCount(), 512);
  QCOMPARE(write->grid_model()->rowCount(), 512);
  // No Format SNMP on product 4; Force F16 always.
  QCOMPARE(read->grid_model()->columnCount(), 11);
  QCOMPARE(header(read, 11), QString("Mnemonic"));
  QCOMPARE(write->grid_model()->columnCount(), 13);
  QCOMPARE(header(write, 12), QString("Force F16"));
  QCOMPARE(text(read, 2, 2), QString("Coil Status"));
  QCOMPARE(text(read, 3, 1), QString(" 17"));
  // The read positions span NB_OUT (100 bytes), the write positions NB_IN (200); the start bit
  // lists 0 to 7.
  auto* model = read->grid_model();
  QVERIFY(model->setData(cell_index(read, 1, 7), "99", Qt::EditRole));
  QVERIFY(!model->setData(cell_index(read, 1, 7), "100", Qt::EditRole));
  QVERIFY(write->grid_model()->setData(cell_index(write, 2, 8), "199", Qt::EditRole));
  QVERIFY(!write->grid_model()->setData(cell_index(write, 2, 8), "200", Qt::EditRole));
  QVERIFY(!write->grid_model()->setData(cell_index(write, 2, 9), "8", Qt::EditRole));
  // Ten registers from position 99 end beyond the area: refused with the row's message.
  const std::string before = gs::test::read_bytes(s.file());
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.indices(), std::vector<int>{285});
    QCOMPARE(intercept.last().text,
             std::string("Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"));
    QCOMPARE(gs::test::read_bytes(s.file()), before);
    QVERIFY(w.isVisible());
  }
  QVERIFY(model->setData(cell_index(read, 1, 7), "80", Qt::EditRole));
  // Three coils from bit 6 of byte 199 reach byte 200.
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.last().text,
             std::string("Error row 2!! [Modbus Write] Too many bytes to read starting from the Position indicate"));
  }
  w.PageControl1->setCurrentIndex(1);
  QVERIFY(write->grid_model()->setData(cell_index(write, 2, 9), "0", Qt::EditRole));
  type_cell(write, 2, 5, "750");
  MessageInterceptor intercept;
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(w.result(), int(QDialog::Accepted));
  const std::string after = gs::test::read_bytes(s.file());
  QVERIFY(after.find("NPoint=\"10\" PollTime=\"100\" MaxError=\"3\" Position=\"80\" Bit=\"0\"") != std::string::npos);
  QVERIFY(after.find("PollTime=\"750\" OnChange=\"N\" MaxError=\"5\" Position=\"199\" Bit=\"0\" Swap=\"N\" "
                     "Swap_Word=\"N\" Force_F16=\"N\"") != std::string::npos);
  QVERIFY(after.find("Format_SNMP") == std::string::npos);
  QVERIFY(after.find("<!--SW_VERSION = 1.811-->") != std::string::npos);
}

void ModbusAccessWindowTest::copy_paste_and_cancel() {
  AccessSession s(25, "");
  gs::gui::TFSetAccess w(s.context());
  w.show();
  auto* read = w.ACG_Modbus_Read();
  auto* write = w.ACG_Modbus_Write();
  const std::string before = gs::test::read_bytes(s.file());
  MessageInterceptor intercept;
  // A read row copied cannot be pasted into the write grid.
  read->set_current_cell(2, 1);
  w.Btn_CopyRow->click();
  w.PageControl1->setCurrentIndex(1);
  write->set_current_cell(5, 1);
  w.Btn_PasteRow->click();
  QCOMPARE(intercept.last().index, 1102);
  QCOMPARE(text(write, 5, 1), QString());
  // Into a free read row it goes without a question.
  w.PageControl1->setCurrentIndex(0);
  intercept.clear();
  read->set_current_cell(4, 1);
  w.Btn_PasteRow->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(text(read, 4, 2), QString("Coil Status"));
  QCOMPARE(text(read, 4, 11), QString("Pump states"));
  // Cancel writes nothing (once the exit question is answered Yes), and the next show has the
  // file's rows and no copy.
  intercept.answer_next(true);
  w.Btn_Cancel->click();
  QCOMPARE(intercept.last().index, 187);
  QCOMPARE(gs::test::read_bytes(s.file()), before);
  w.show();
  QCOMPARE(text(read, 4, 1), QString());
  read->set_current_cell(4, 1);
  w.Btn_PasteRow->click();
  QCOMPARE(intercept.last().index, 1102);
}

void ModbusAccessWindowTest::product_18_format_snmp_follows_the_map_type() {
  AccessSession s(18, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  gs::gui::TFSetAccess w(s.context());
  w.show();
  auto* read = w.ACG_Modbus_Read();
  QCOMPARE(read->grid_model()->columnCount(), 12);
  QCOMPARE(header(read, 11), QString("Format SNMP"));
  // The written file has no Format_SNMP: the cells load "Byte", and the file is written with it.
  QCOMPARE(text(read, 1, 11), QString("Byte"));
  MessageInterceptor intercept;
  QVERIFY(read->grid_model()->setData(cell_index(read, 3, 11), QString(), Qt::EditRole));
  w.Btn_OK->click();
  QCOMPARE(intercept.last().text, std::string("Error row 3!! [Modbus Read] Select a Format SNMP from the list"));
  QVERIFY(read->grid_model()->setData(cell_index(read, 3, 11), QString("Int 4 bytes"), Qt::EditRole));
  intercept.clear();
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  const std::string after = gs::test::read_bytes(s.file());
  QVERIFY(after.find("Swap_Word=\"Y\" Format_SNMP=\"Int 4 bytes\" Mnemonic=\"\"") != std::string::npos);
  QVERIFY(after.find("<!--SW_VERSION = 1.609-->") != std::string::npos);

  // With the dynamic map the column is hidden and not checked.
  gs::test::write_bytes(s.context().state.files.File_ParGen, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
  w.show();
  QCOMPARE(read->grid_model()->columnCount(), 11);
}

QTEST_MAIN(ModbusAccessWindowTest)
#include "modbus_access_window_test.moc"
