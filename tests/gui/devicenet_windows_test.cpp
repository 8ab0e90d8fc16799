// The DeviceNet master's editors driven as a user drives them: Define DeviceNet Offset opened by
// its step, its slaves from DNETM_Net.xml, the byte grids following the chosen slave and keeping
// its edits, an output offset given twice refused with nothing written, OK writing the file, every
// showing on Byte IN and Tab passing over the byte numbers; the network editor's row check, and its
// deleted slave taking its offsets along.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "core/app/catalog.h"
#include "gui/tables/devicenet_windows.h"
#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {

// Sets PROFINET_NB_OUT to 16 and lists two slaves: ID 3 "Valves" with 2 bytes in and 1 out, and ID
// 7 "Drive" with 0 in and 3 out. The offsets file holds one Nodo_DNET block, with one ByteIN and
// one ByteOUT row, for the first slave only.
fs::path open_line(gs::test::TestSession& s) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Line";
  fs::create_directories(dir / "bin");
  gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><PROFINET_NB_OUT>16</PROFINET_NB_OUT></Par_Gen>");
  gs::test::write_bytes(dir / "DNETM_Net.xml",
                        "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" "
                        "Mnemonic=\"Valves\"/><row ID=\"7\" NB_IN=\"0\" NB_OUT=\"3\" Reset_DeviceNet=\"N\" "
                        "Reset_PROFINET=\"N\" Mnemonic=\"Drive\"/></DNET_Net>");
  gs::test::write_bytes(dir / "DNETM_DefOff.xml",
                        "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"4\" Mnemonic=\"status\"/></ByteIN><ByteOUT>"
                        "<row Offset=\"5\" Mnemonic=\"valves\"/></ByteOUT></Nodo_DNET></Define_Offset>");
  s.state().activate_project("Line");
  return dir;
}

// The model is 0-based while these helpers take 1-based rows and columns.
QModelIndex cell_index(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->index(row - 1, col - 1);
}
// Reads the EditRole text, so a cell's stored value is compared rather than its display.
QString cell(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}
// Returns whether the model took the text, so a refused value fails the QVERIFY around it.
bool set(gs::gui::GridEditor* grid, int row, int col, const QString& text) {
  return grid->grid_model()->setData(cell_index(grid, row, col), text, Qt::EditRole);
}

}  // namespace

// Each slot opens the same Line project afresh in a new session.
class DeviceNetWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void offsets_follow_the_slave_and_refuse_a_shared_output();
  void network_rows_are_checked();
  void deleted_slave_takes_its_offsets_along();
  void offset_window_opens_on_byte_in_and_tab_skips_the_byte_numbers();
  void offset_window_asks_before_dropping_changes();
};

void DeviceNetWindowsTest::offsets_follow_the_slave_and_refuse_a_shared_output() {
  gs::test::TestSession s(1);
  const auto dir = open_line(s);
  const auto file = dir / "DNETM_DefOff.xml";
  const std::string before = gs::test::read_bytes(file);
  auto* w = s.window<gs::gui::TFDefOffset>("TFDefOffset");
  QVERIFY(w);
  bool opened = false;
  gs::test::when_shown(w, [&] {
    opened = true;
    QCOMPARE(w->windowTitle(), QString("Define DeviceNet Offset"));
    QCOMPARE(w->PageControl1->tabText(1), QString("Byte OUT"));
    // One slave row for each row of DNETM_Net.xml; column 4 holds its Mnemonic.
    QCOMPARE(w->ACG_DN_Slaves->grid_model()->rowCount(), 2);
    QCOMPARE(cell(w->ACG_DN_Slaves, 2, 4), QString("Drive"));
    // The first slave is shown: two input bytes (the second "None"), one output byte.
    QCOMPARE(w->selected_slave(), 0);
    // Row count equals the slave's NB_IN, 2. The file gives byte 1 offset 4; byte 2 has no file
    // row and shows "None".
    QCOMPARE(w->ACG_ByteIN->grid_model()->rowCount(), 2);
    QCOMPARE(cell(w->ACG_ByteIN, 1, 2), QString("4"));
    QCOMPARE(cell(w->ACG_ByteIN, 2, 1), QString("1"));
    QCOMPARE(cell(w->ACG_ByteIN, 2, 2), QString("None"));
    // The output offsets list "None", then 0 to PROFINET_NB_OUT - 1.
    const auto items = w->ACG_ByteOUT->grid_model()->column_view(2).items;
    // 17 entries: "None" plus 0 to 15 for PROFINET_NB_OUT 16.
    QCOMPARE(items.size(), 17);
    QCOMPARE(items.last(), QString("15"));
    QVERIFY(set(w->ACG_ByteIN, 2, 3, "count"));

    // The drive: its edits stay with it when the valves are chosen again.
    w->ACG_DN_Slaves->set_current_cell(2, 1);
    QCOMPARE(w->selected_slave(), 1);
    QCOMPARE(w->ACG_ByteIN->grid_model()->rowCount(), 0);
    QCOMPARE(w->ACG_ByteOUT->grid_model()->rowCount(), 3);
    // Offset 5 is already the valves' output byte 1 in the file, so two slaves now share one
    // output offset.
    QVERIFY(set(w->ACG_ByteOUT, 3, 2, "5"));
    w->ACG_DN_Slaves->set_current_cell(1, 1);
    QCOMPARE(cell(w->ACG_ByteIN, 2, 3), QString("count"));
    {
      MessageInterceptor intercept;
      w->Btn_OK->click();
      // Byte numbers in the message are 0-based: the drive's grid row 3 is Byte 2, and the valves'
      // row 1 is Byte 0.
      QCOMPARE(intercept.last().text,
               std::string("Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet\n\r"
                           "(First ID = 3 Byte = 0, Second ID = 7 Byte = 2)"));
      QCOMPARE(gs::test::read_bytes(file), before);
    }
    // Back on the drive, its refused edit is still held; changing it to 6 clears the clash.
    w->ACG_DN_Slaves->set_current_cell(2, 1);
    QCOMPARE(cell(w->ACG_ByteOUT, 3, 2), QString("5"));
    QVERIFY(set(w->ACG_ByteOUT, 3, 2, "6"));
    MessageInterceptor intercept;
    w->Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  });
  s.main().step_button(Step::DNet_Offset)->click();
  QVERIFY(opened);
  // Blocks follow the slave order. The drive's block is added with "None" for its two untouched
  // bytes. The valves' edited mnemonic "count" is kept on its second input byte.
  QCOMPARE(gs::test::read_bytes(file),
           std::string("<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"4\" "
                       "Mnemonic=\"status\"/><row Offset=\"None\" Mnemonic=\"count\"/></ByteIN><ByteOUT><row "
                       "Offset=\"5\" Mnemonic=\"valves\"/></ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT><row "
                       "Offset=\"None\" Mnemonic=\"\"/><row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"6\" "
                       "Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset><!--SW_VERSION = 1.102-->"));
}

void DeviceNetWindowsTest::network_rows_are_checked() {
  gs::test::TestSession s(1);
  const auto dir = open_line(s);
  // The network editor works on the same DNETM_Net.xml that open_line wrote.
  auto* w = s.window<gs::gui::TFDNet>("TFDNet");
  QVERIFY(w);
  w->show();
  QCOMPARE(w->windowTitle(), QString("DeviceNet Network"));
  // 64 rows; rows past the two file slaves are blank and are not saved.
  QCOMPARE(w->ASG()->grid_model()->rowCount(), 64);
  QCOMPARE(cell(w->ASG(), 2, 1), QString("7"));
  // Row 3 gets ID 64, NB_IN 1 and NB_OUT 1; the row check refuses this ID.
  QVERIFY(set(w->ASG(), 3, 1, "64"));
  QVERIFY(set(w->ASG(), 3, 2, "1"));
  QVERIFY(set(w->ASG(), 3, 3, "1"));
  const std::string before = gs::test::read_bytes(dir / "DNETM_Net.xml");
  {
    MessageInterceptor intercept;
    w->Btn_OK->click();
    QCOMPARE(intercept.last().text, std::string("Error in row 3!! ID must be 0 or 63"));
  }
  // The refused OK leaves DNETM_Net.xml unchanged.
  QCOMPARE(gs::test::read_bytes(dir / "DNETM_Net.xml"), before);
  QVERIFY(set(w->ASG(), 3, 1, "63"));
  {
    MessageInterceptor intercept;
    w->Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  }
  // The new row is saved last, with the defaults "N" and an empty Mnemonic.
  QVERIFY(gs::test::read_bytes(dir / "DNETM_Net.xml")
              .find("<row ID=\"63\" NB_IN=\"1\" NB_OUT=\"1\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"\"/>"
                    "</DNET_Net><!--SW_VERSION = 1.102-->") != std::string::npos);
}

// The offsets file holds one Nodo_DNET block for each slave, in the order the network file lists
// them.
void DeviceNetWindowsTest::deleted_slave_takes_its_offsets_along() {
  gs::test::TestSession s(1);
  const auto dir = open_line(s);
  // Three slaves: the valves, slave ID 5 and the drive, each with its own offsets.
  gs::test::write_bytes(dir / "DNETM_Net.xml",
                        "<DNET_Net><row ID=\"3\" NB_IN=\"1\" NB_OUT=\"1\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" "
                        "Mnemonic=\"Valves\"/><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Reset_DeviceNet=\"N\" "
                        "Reset_PROFINET=\"N\" Mnemonic=\"Sensor\"/><row ID=\"7\" NB_IN=\"0\" NB_OUT=\"2\" "
                        "Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"Drive 1\"/></DNET_Net>");
  const std::string valves =
      "<Nodo_DNET><ByteIN><row Offset=\"4\" Mnemonic=\"status\"/></ByteIN><ByteOUT><row "
      "Offset=\"5\" Mnemonic=\"valves\"/></ByteOUT></Nodo_DNET>";
  const std::string sensor =
      "<Nodo_DNET><ByteIN><row Offset=\"8\" Mnemonic=\"level\"/></ByteIN><ByteOUT><row "
      "Offset=\"9\" Mnemonic=\"zero\"/></ByteOUT></Nodo_DNET>";
  const std::string drive =
      "<Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"10\" Mnemonic=\"speed\"/><row Offset=\"11\" "
      "Mnemonic=\"run\"/></ByteOUT></Nodo_DNET>";
  gs::test::write_bytes(dir / "DNETM_DefOff.xml", "<Define_Offset>" + valves + sensor + drive + "</Define_Offset>");

  // Delete the sensor's row (slave ID 5) and OK.
  auto* net = s.window<gs::gui::TFDNet>("TFDNet");
  QVERIFY(net);
  gs::test::when_shown(net, [&] {
    MessageInterceptor intercept;
    net->ASG()->set_current_cell(2, 1);
    // The delete question is answered Yes.
    intercept.answer_next(true);
    net->Btn_DelRow->click();
    QCOMPARE(intercept.last().text, std::string("Are you sure to delete the Row number 2"));
    // Rows move up after the delete, so row 2 now holds ID 7.
    QCOMPARE(cell(net->ASG(), 2, 1), QString("7"));
    net->Btn_OK->click();
    // Still only the delete question: OK raised no message of its own.
    QCOMPARE(intercept.messages().size(), std::size_t{1});
  });
  s.main().step_button(Step::DNet_Net)->click();
  // Only the sensor's block is removed; the valves' and drive's blocks keep their contents,
  // followed by the version comment.
  QCOMPARE(gs::test::read_bytes(dir / "DNETM_DefOff.xml"),
           "<Define_Offset>" + valves + drive + "</Define_Offset><!--SW_VERSION = 1.102-->");

  // Define Offset shows the drive with its own offsets.
  auto* offsets = s.window<gs::gui::TFDefOffset>("TFDefOffset");
  bool opened = false;
  gs::test::when_shown(offsets, [&] {
    opened = true;
    QCOMPARE(offsets->ACG_DN_Slaves->grid_model()->rowCount(), 2);
    offsets->ACG_DN_Slaves->set_current_cell(2, 1);
    QCOMPARE(cell(offsets->ACG_DN_Slaves, 2, 4), QString("Drive 1"));
    // The drive, now on slave row 2, still shows its own offsets 10 and 11 and the mnemonic "run",
    // not the sensor's.
    QCOMPARE(offsets->ACG_ByteOUT->grid_model()->rowCount(), 2);
    QCOMPARE(cell(offsets->ACG_ByteOUT, 1, 2), QString("10"));
    QCOMPARE(cell(offsets->ACG_ByteOUT, 2, 3), QString("run"));
  });
  s.main().step_button(Step::DNet_Offset)->click();
  QVERIFY(opened);
}

void DeviceNetWindowsTest::offset_window_opens_on_byte_in_and_tab_skips_the_byte_numbers() {
  gs::test::TestSession s(1);
  open_line(s);
  auto* w = s.window<gs::gui::TFDefOffset>("TFDefOffset");
  QVERIFY(w);
  // -1 is kept until a callback records the page index shown when the window opened.
  int shown_page = -1;
  gs::test::when_shown(w, [&] {
    shown_page = w->PageControl1->currentIndex();
    auto* g = w->ACG_ByteIN;  // the valves: two input bytes
    g->setFocus();
    // Tab: Offset, Mnemonic, then the next byte's Offset; Shift+Tab back the same way.
    g->set_current_cell(1, 2);
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(g->current_col(), 3);
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(g->current_row(), 2);
    QCOMPARE(g->current_col(), 2);
    QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(g->current_row(), 1);
    QCOMPARE(g->current_col(), 3);
    // Tab out of an open cell editor too.
    g->edit(cell_index(g, 1, 3));
    QVERIFY(g->indexWidget(cell_index(g, 1, 3)));
    QTest::keyClick(g->indexWidget(cell_index(g, 1, 3)), Qt::Key_Tab);
    QCOMPARE(g->current_row(), 2);
    QCOMPARE(g->current_col(), 2);
    // Left on Byte OUT.
    w->PageControl1->setCurrentIndex(1);
    w->Btn_Cancel->click();
  });
  s.main().step_button(Step::DNet_Offset)->click();
  QCOMPARE(shown_page, 0);
  gs::test::when_shown(w, [&] { shown_page = w->PageControl1->currentIndex(); });
  s.main().step_button(Step::DNet_Offset)->click();
  QCOMPARE(shown_page, 0);
}

void DeviceNetWindowsTest::offset_window_asks_before_dropping_changes() {
  gs::test::TestSession s(1);
  const auto dir = open_line(s);
  const auto file = dir / "DNETM_DefOff.xml";
  const std::string before = gs::test::read_bytes(file);
  auto* w = s.window<gs::gui::TFDefOffset>("TFDefOffset");
  QVERIFY(w);
  // One interceptor serves the whole test, so indices() gathers the questions of both steps.
  MessageInterceptor intercept;
  // Looking at another slave changes nothing: Cancel closes without a question.
  gs::test::when_shown(w, [&] {
    w->ACG_DN_Slaves->set_current_cell(2, 1);
    w->Btn_Cancel->click();
  });
  s.main().step_button(Step::DNet_Offset)->click();
  QVERIFY(!w->isVisible());
  // Choosing another slave alone counts as no change, so Cancel closes without asking.
  QVERIFY(intercept.questions().empty());

  // A changed mnemonic: No keeps the window open, Yes (here through the close box) drops it.
  bool kept_open = false;
  gs::test::when_shown(w, [&] {
    // Editing a mnemonic makes the window count as changed, so Cancel now asks before closing.
    QVERIFY(set(w->ACG_ByteIN, 1, 3, "level"));
    intercept.answer_next(false);
    w->Btn_Cancel->click();
    // Read after the answer No, so it shows whether the window stayed open.
    kept_open = w->isVisible();
    intercept.answer_next(true);
    w->close();
  });
  s.main().step_button(Step::DNet_Offset)->click();
  QVERIFY(kept_open);
  QVERIFY(!w->isVisible());
  // Two questions in all, both from the second opening; the first opening asked none.
  QCOMPARE(intercept.indices(), (std::vector<int>{187, 187}));
  // Yes dropped the change, so the file is unchanged.
  QCOMPARE(gs::test::read_bytes(file), before);
}

QTEST_MAIN(DeviceNetWindowsTest)
#include "devicenet_windows_test.moc"
