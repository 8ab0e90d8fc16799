// The CANopen editors driven as a user drives them: Set SDO Server Access opened by its step on 8,
// its addresses limited by ParGen.xml, a reserved index refused with its row message and nothing
// written, OK writing the file; Set PDO Access and Node Guarding on the SNMP agent 33.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "core/app/catalog.h"
#include "gui/tables/canopen_windows.h"
#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// Builds PROJECTS/Station with a bin folder under the session's executable directory. It copies
// the named fixture only when kWritten holds it. It writes ParGen.xml only for non-empty text, so
// "" leaves the project without one. Then it activates "Station" and returns the path the editor
// reads and writes.
fs::path open_station(gs::test::TestSession& s, const std::string& file, const std::string& pargen) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Station";
  fs::create_directories(dir / "bin");
  if (fs::exists(kWritten / file)) fs::copy_file(kWritten / file, dir / file);
  if (!pargen.empty()) gs::test::write_bytes(dir / "ParGen.xml", pargen);
  s.state().activate_project("Station");
  return dir / file;
}

// Grids are addressed 1-based here and 0-based in the model, so cell_index(grid, 1, 1) is model
// index (0, 0).
QModelIndex cell_index(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->index(row - 1, col - 1);
}
// Returns setData's result, so QVERIFY(set(...)) fails whenever the model refuses the text.
bool set(gs::gui::GridEditor* grid, int row, int col, const QString& text) {
  return grid->grid_model()->setData(cell_index(grid, row, col), text, Qt::EditRole);
}
// Same 1-based shift as cell_index: header(read, 3) reads horizontal section 2.
QString header(gs::gui::GridEditor* grid, int col) {
  return grid->grid_model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
}

}  // namespace

// QTest runs these private slots in declaration order, and each one builds its own TestSession.
class CanopenWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void sdo_server_on_8_checks_and_saves();
  void sdo_server_object_read_and_written();
  void pdo_and_node_guarding_on_33();
  void restart_writes_every_node();
};

void CanopenWindowsTest::sdo_server_on_8_checks_and_saves() {
  gs::test::TestSession s(8);
  // With PROFINET_NB_IN at 100, the valid read addresses run from 0 to 99.
  const auto file = open_station(s, "SDO_Server_CANopen.xml",
                                 "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN></Par_Gen>");
  auto* w = s.window<gs::gui::TFSet_SDO_Server_Access>("TFSet_SDO_Server_Access");
  QVERIFY(w);
  // Taken before the window opens, so the check after the refused OK can show that not one byte
  // was written.
  const std::string before = gs::test::read_bytes(file);
  bool opened = false;
  // The step click further down is what shows the window, so every check runs in this callback;
  // opened proves that it ran.
  gs::test::when_shown(w, [&] {
    opened = true;
    QCOMPARE(w->windowTitle(), QString("Set SDO Server Access"));
    QCOMPARE(w->PageControl1->tabText(0), QString("SDO in Read"));
    QCOMPARE(w->PageControl1->tabText(1), QString("SDO in Write"));
    auto* read = w->sga();
    QCOMPARE(read->grid_model()->rowCount(), 500);
    QCOMPARE(header(read, 3), QString("N Byte"));
    // Compared exactly, including the leading and trailing spaces of the cell text.
    QCOMPARE(read->grid_model()->data(cell_index(read, 2, 8), Qt::EditRole).toString(), QString(" Position & limit "));
    // 0x7010 lies inside the first reserved range, 0x7000 to 0x701D.
    QVERIFY(set(read, 1, 1, "0x7010"));
    {
      // Each interceptor lives only in its block, so last() holds only what this one click
      // produced.
      MessageInterceptor intercept;
      w->Btn_OK->click();
      QCOMPARE(intercept.last().text, std::string("Error row 1!! [SDO in Read] Index must be different from 0x7000 "
                                                  "to 0x701D and from 0x7050 to 0x706D"));
      QCOMPARE(gs::test::read_bytes(file), before);
    }
    // The read page's addresses span PROFINET_NB_IN (100 bytes).
    QVERIFY(set(read, 1, 1, "0x701E"));
    QVERIFY(set(read, 1, 4, "100"));
    {
      MessageInterceptor intercept;
      w->Btn_OK->click();
      QCOMPARE(intercept.last().text,
               std::string("Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 99"));
    }
    QVERIFY(set(read, 1, 4, "99"));
    MessageInterceptor intercept;
    w->Btn_OK->click();
    // No message means the check passed and the file was written; the file is read after the step
    // returns.
    QVERIFY(intercept.messages().empty());
  });
  s.main().step_button(Step::SDO_Server_CANopen)->click();
  QVERIFY(opened);
  const std::string after = gs::test::read_bytes(file);
  // Attributes appear in this order in the saved row; NByte 2 here comes from the fixture's row,
  // not from this test.
  QVERIFY(after.find("<row Index=\"0x701E\" SubIndex=\"0\" NByte=\"2\" Address_B1=\"99\"") != std::string::npos);
  QVERIFY(after.find("<!--SW_VERSION = 1.506-->") != std::string::npos);
}

// One object on both pages (read and written by the other nodes) is valid; the same sub-index
// twice on one page is two definitions of one value and is refused.
void CanopenWindowsTest::sdo_server_object_read_and_written() {
  // Session 24 with an empty ParGen argument, so no ParGen.xml is written and the address limit
  // from the first test does not apply.
  gs::test::TestSession s(24);
  const auto file = open_station(s, "SDO_Server_CANopen.xml", "");
  auto* w = s.window<gs::gui::TFSet_SDO_Server_Access>("TFSet_SDO_Server_Access");
  QVERIFY(w);
  // Kept outside the callbacks so that both clicks' messages can be compared after each step
  // returns.
  std::vector<std::string> messages;
  gs::test::when_shown(w, [&] {
    auto* write = w->sgb();
    // Write row 1 becomes read row 1's object (0x2000 sub 0).
    QVERIFY(set(write, 1, 1, "0x2000"));
    // NByte 2 matches the read row's object, and the saved row below shows NByte="2".
    QVERIFY(set(write, 1, 3, "2"));
    QVERIFY(set(write, 1, 5, "1"));
    {
      MessageInterceptor intercept;
      w->Btn_OK->click();
      for (const auto& m : intercept.messages()) messages.push_back(m.text);
    }
  });
  s.main().step_button(Step::SDO_Server_CANopen)->click();
  // An empty list means one object on both pages was accepted.
  QCOMPARE(messages, std::vector<std::string>{});
  QVERIFY(gs::test::read_bytes(file).find("<SDO_Write><row Index=\"0x2000\" SubIndex=\"0\" NByte=\"2\"") !=
          std::string::npos);

  // The file as saved by the first step; the refused second edit must leave it exactly so.
  const std::string before = gs::test::read_bytes(file);
  gs::test::when_shown(w, [&] {
    auto* write = w->sgb();
    // Row 2 repeats row 1's index and sub-index 0 on the same write page, giving one value two
    // definitions.
    const char* row[] = {"0x2000", "0", "1", "7"};
    for (int c = 0; c < 4; ++c) QVERIFY(set(write, 2, c + 1, row[c]));
    {
      MessageInterceptor intercept;
      w->Btn_OK->click();
      // Copied before Cancel, so the exit question that Cancel raises is not in messages.
      for (const auto& m : intercept.messages()) messages.push_back(m.text);
      intercept.answer_next(true);  // leave without saving the refused rows
      w->Btn_Cancel->click();
    }
  });
  s.main().step_button(Step::SDO_Server_CANopen)->click();
  // messages holds only the second run's single message, because the first run added none.
  QCOMPARE(messages, (std::vector<std::string>{"The object 0x2000 has the SubIndex 0 twice (SDO_Write row 1 and "
                                               "SDO_Write row 2); a page defines each sub-index of an object once."}));
  QCOMPARE(gs::test::read_bytes(file), before);
}

void CanopenWindowsTest::pdo_and_node_guarding_on_33() {
  // Session 33 with no ParGen.xml. The windows are shown directly rather than through a step, so
  // the checks follow in line.
  gs::test::TestSession s(33);
  const auto pdo = open_station(s, "PDO_CANopen.xml", "");
  auto* w = s.window<gs::gui::TFSet_PDO_Access>("TFSet_PDO_Access");
  QVERIFY(w);
  w->show();
  QCOMPARE(w->windowTitle(), QString("Set PDO Access"));
  QCOMPARE(w->sgb()->grid_model()->rowCount(), 30);
  QCOMPARE(header(w->sgb(), 12), QString("On Change"));
  // Without ParGen.xml every address up to 1439 passes.
  QVERIFY(set(w->sga(), 1, 3, "1439"));
  {
    MessageInterceptor intercept;
    w->Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  }
  // OK writes at once, so the file can be read straight after the click.
  const std::string written = gs::test::read_bytes(pdo);
  QVERIFY(written.find("Address_B1=\"1439\"") != std::string::npos);
  // This file carries a different SW_VERSION comment from the SDO file.
  QVERIFY(written.find("<!--SW_VERSION = 1.000-->") != std::string::npos);

  auto* guard = s.window<gs::gui::TFNodeGuard>("TFNodeGuard");
  QVERIFY(guard);
  guard->show();
  QCOMPARE(guard->ASG()->grid_model()->rowCount(), 32);
  QVERIFY(set(guard->ASG(), 1, 1, "5"));
  // A guard time of 0 in column 2 is below the range of 1 to 65535 ms, so row 1 is refused.
  QVERIFY(set(guard->ASG(), 1, 2, "0"));
  QVERIFY(set(guard->ASG(), 1, 3, "3"));
  {
    MessageInterceptor intercept;
    guard->Btn_OK->click();
    QCOMPARE(intercept.last().text, std::string("Error row 1!! Guard Time must be between 1 and 65535 ms"));
  }
  // The refused OK must not create the node guard file at the path the session state holds.
  QVERIFY(!fs::exists(s.state().files.File_NodeGuard));
  guard->hide();
}

void CanopenWindowsTest::restart_writes_every_node() {
  gs::test::TestSession s(8);
  // Nothing was written yet in this session; the rows come from whatever open_station found.
  const auto file = open_station(s, "ReStart_CANopen.xml", "");
  auto* w = s.window<gs::gui::TFReStart_Devices>("TFReStart_Devices");
  QVERIFY(w);
  // OK on a fresh project: 127 rows, every node "N".
  w->show();
  QCOMPARE(w->windowTitle(), QString("ReStart CANopen Devices"));
  QCOMPARE(w->sga->grid_model()->rowCount(), 127);
  // Calls the handler directly instead of clicking; the file is read straight afterwards.
  w->Btn_OKClick();
  std::string written = gs::test::read_bytes(file);
  std::size_t rows = 0;
  // Counts each "<row " by searching again from one past the last match; there is one row per
  // node, 127 in all.
  for (auto at = written.find("<row "); at != std::string::npos; at = written.find("<row ", at + 1)) ++rows;
  QCOMPARE(rows, std::size_t{127});
  QVERIFY(written.find("Enable_ReStart=\"Y\"") == std::string::npos);
  // Select All then Cancel leaves the file as it was, once the exit question is answered Yes.
  w->show();
  w->Btn_SelectAll->click();
  {
    MessageInterceptor intercept;
    intercept.answer_next(true);
    w->Btn_Cancel->click();
    // Exactly one message is recorded, the exit question that answer_next answered Yes.
    QCOMPARE(intercept.indices(), std::vector<int>{187});
  }
  QVERIFY(!w->isVisible());
  // Byte-for-byte the file from the first OK, so Select All changed nothing on disk.
  QCOMPARE(gs::test::read_bytes(file), written);
  // Node 2 enabled and named: the second row of the file.
  w->show();
  // Column 2 is a check box set through CheckStateRole and saved as Enable_ReStart "Y" or "N".
  QVERIFY(w->sga->grid_model()->setData(cell_index(w->sga, 2, 2), Qt::Checked, Qt::CheckStateRole));
  // The ampersand is escaped as &amp; in the saved Mnemonic.
  QVERIFY(set(w->sga, 2, 3, "Drive & pump"));
  w->Btn_OK->click();
  written = gs::test::read_bytes(file);
  QVERIFY(written.find("<Enable_ReStart_CANopen><row Enable_ReStart=\"N\" Mnemonic=\"\"/><row Enable_ReStart=\"Y\" "
                       "Mnemonic=\"Drive &amp; pump\"/><row Enable_ReStart=\"N\"") != std::string::npos);
  // A file of three rows loads them; the nodes after them are "N".
  gs::test::write_bytes(file,
                        "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\"/><row Mnemonic=\"m\"/>"
                        "<row Enable_ReStart=\"Y\"/></Enable_ReStart_CANopen>");
  // Showing again reloads from the three-row file just written. Row 2 has no Enable_ReStart and
  // reads as "N"; rows 4 to 127 have no file row and read as "N".
  w->show();
  auto cell = [&](int row, int col) { return w->sga->grid_model()->data(cell_index(w->sga, row, col), Qt::EditRole); };
  // Column 1 holds the node number, so row 1 reads "1" and row 127 reads "127".
  QCOMPARE(cell(1, 1).toString(), QString("1"));
  QCOMPARE(cell(1, 2).toString(), QString("Y"));
  QCOMPARE(cell(2, 2).toString(), QString("N"));
  QCOMPARE(cell(2, 3).toString(), QString("m"));
  QCOMPARE(cell(3, 2).toString(), QString("Y"));
  QCOMPARE(cell(4, 2).toString(), QString("N"));
  QCOMPARE(cell(127, 1).toString(), QString("127"));
  // The node number column refuses edits, so setData returns false.
  QVERIFY(!w->sga->grid_model()->setData(cell_index(w->sga, 5, 1), "9", Qt::EditRole));
  w->hide();
}

QTEST_MAIN(CanopenWindowsTest)
#include "canopen_windows_test.moc"
