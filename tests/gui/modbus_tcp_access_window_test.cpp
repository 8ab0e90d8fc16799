// The Modbus TCP master access window (Set Modbus TCP Master Access) driven as a user drives it:
// opened by "Set Access" on 11 and 19, its columns and Position lists from ParGen.xml, a bad server
// address refused with its row message and nothing written, and OK writing the file in the
// product's form.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "core/app/catalog.h"
#include "gui/tables/modbus_tcp_master_access_window.h"
#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;
using gs::gui::TFModbus_TCP_Master_Set_Access;

namespace {

// Folder of written access tables kept as test data; GS_FIXTURES_DIR is a macro giving the
// fixtures root.
const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// Opens configuration "Station" with the written access table and the given ParGen.xml.
fs::path open_station(gs::test::TestSession& s, const std::string& pargen) {
  // Builds configuration "Station" with its bin folder and a copy of the fixture table; an empty
  // pargen string leaves no ParGen.xml in the folder. Returns the path of the copied table, which
  // the test reads before and after OK.
  const auto dir = s.exe_dir() / "PROJECTS" / "Station";
  fs::create_directories(dir / "bin");
  fs::copy_file(kWritten / "ModbusTCPM_SetAccess.xml", dir / "ModbusTCPM_SetAccess.xml");
  if (!pargen.empty()) gs::test::write_bytes(dir / "ParGen.xml", pargen);
  s.state().activate_project("Station");
  return dir / "ModbusTCPM_SetAccess.xml";
}

// The helpers take 1-based row and column, matching the "Error row 1" numbering of the window's
// messages; cell_index(grid, 1, 9) becomes model index (0, 8).
QModelIndex cell_index(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->index(row - 1, col - 1);
}
QString text(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}
QString header(gs::gui::GridEditor* grid, int col) {
  return grid->grid_model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
}

}  // namespace

class ModbusTcpAccessWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void set_access_on_11_checks_and_saves();
  void product_19_format_snmp_follows_the_map_type();
};

void ModbusTcpAccessWindowTest::set_access_on_11_checks_and_saves() {
  gs::test::TestSession s(11);
  const auto file = open_station(s,
                                 "<Par_Gen><MODBUS_TCP_MASTER_NB_IN>200</MODBUS_TCP_MASTER_NB_IN>"
                                 "<MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT></Par_Gen>");
  // The window is looked up by object name in the session, so the same instance is the one the
  // step button later shows.
  auto* w = s.window<TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
  QVERIFY(w);
  const std::string before = gs::test::read_bytes(file);
  // The step button shows the window and the checks must run while it is up, so they are queued
  // with when_shown; opened proves the callback actually ran.
  bool opened = false;
  gs::test::when_shown(w, [&] {
    opened = true;
    QCOMPARE(w->windowTitle(), QString("Set Modbus TCP Master Access"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Modbus Write"));
    auto* read = w->ACG_Modbus_Read();
    auto* write = w->ACG_Modbus_Write();
    // Product 11 gives the read grid 480 rows.
    QCOMPARE(read->grid_model()->rowCount(), 480);
    // No Format SNMP on 11.
    QCOMPARE(read->grid_model()->columnCount(), 13);
    QCOMPARE(header(read, 1), QString("Slave IP Address"));
    QCOMPARE(header(write, 8), QString("On Change"));
    QCOMPARE(text(read, 2, 1), QString(" 10.0.0.2"));
    // The read positions span MODBUS_TCP_MASTER_NB_OUT (100 bytes), the write positions NB_IN (200).
    QVERIFY(read->grid_model()->setData(cell_index(read, 1, 9), "80", Qt::EditRole));
    QVERIFY(!read->grid_model()->setData(cell_index(read, 1, 9), "100", Qt::EditRole));
    QVERIFY(write->grid_model()->setData(cell_index(write, 1, 10), "199", Qt::EditRole));
    QVERIFY(!write->grid_model()->setData(cell_index(write, 1, 10), "200", Qt::EditRole));
    QVERIFY(write->grid_model()->setData(cell_index(write, 1, 10), "198", Qt::EditRole));
    // A server address of three parts: refused with the row's message, nothing written.
    QVERIFY(write->grid_model()->setData(cell_index(write, 1, 1), "192.168.1", Qt::EditRole));
    {
      MessageInterceptor intercept;
      w->Btn_OK->click();
      QCOMPARE(intercept.last().text, std::string("Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP "
                                                  "IP Address (Ex. 192.168.1.125)"));
      // The refused OK leaves the file byte for byte as before and keeps the window open for
      // correction.
      QCOMPARE(gs::test::read_bytes(file), before);
      QVERIFY(w->isVisible());
    }
    QVERIFY(write->grid_model()->setData(cell_index(write, 1, 1), "192.168.1.9", Qt::EditRole));
    MessageInterceptor intercept;
    // With a valid address OK raises no message and closes the window, which lets the step click
    // at the end of the test return.
    w->Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  });
  // "Set Access" on product 11 is the ModM_SetAccess step, which opens this window.
  s.main().step_button(Step::ModM_SetAccess)->click();
  QVERIFY(opened);
  const std::string after = gs::test::read_bytes(file);
  // Port 502 and Slave_ID 0 are written next to the corrected address of write row 1.
  QVERIFY(after.find("<row IP_Address=\"192.168.1.9\" Port=\"502\" Slave_ID=\"0\"") != std::string::npos);
  QVERIFY(after.find("Position=\"198\"") != std::string::npos);
  QVERIFY(after.find("Position=\"80\"") != std::string::npos);
  // Product 11 writes no Format_SNMP attribute at all.
  QVERIFY(after.find("Format_SNMP") == std::string::npos);
  QVERIFY(after.find("<!--SW_VERSION = 1.109-->") != std::string::npos);
}

void ModbusTcpAccessWindowTest::product_19_format_snmp_follows_the_map_type() {
  gs::test::TestSession s(19);
  // SNMP_MapType 0 makes the Format SNMP column appear on product 19, giving 14 columns against 13
  // without it.
  const auto file = open_station(s, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  auto* w = s.window<TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
  QVERIFY(w);
  w->show();
  auto* read = w->ACG_Modbus_Read();
  QCOMPARE(read->grid_model()->columnCount(), 14);
  QCOMPARE(header(read, 13), QString("Format SNMP"));
  QCOMPARE(text(read, 1, 13), QString("Byte"));  // missing from the file
  // Only read row 2 gets a format; row 1 keeps the loaded "Byte", so the OK check passes with no
  // message.
  QVERIFY(read->grid_model()->setData(cell_index(read, 2, 13), QString("Int 8 bytes"), Qt::EditRole));
  MessageInterceptor intercept;
  w->Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  const std::string after = gs::test::read_bytes(file);
  QVERIFY(after.find("Swap_Word=\"N\" Format_SNMP=\"Int 8 bytes\" Mnemonic=\"Pump states\"") != std::string::npos);
  QVERIFY(after.find("<!--SW_VERSION = 1.505-->") != std::string::npos);
  // With the dynamic map the column is hidden.
  gs::test::write_bytes(s.state().files.File_ParGen, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
  w->show();
  QCOMPARE(read->grid_model()->columnCount(), 13);
  w->hide();
}

QTEST_MAIN(ModbusTcpAccessWindowTest)
#include "modbus_tcp_access_window_test.moc"
