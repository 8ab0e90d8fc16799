// The CAN frame, CAN frame info and SNMP access windows driven as a user drives them: typing
// into the grid, row operations, OK with a bad cell (the row message, nothing written), the
// question before OK drops rows after a gap, Cancel, and the byte fields of the info editors.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../core/test_support.h"
#include "core/app/catalog.h"
#include "core/project/app_state.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "gui/app/message_helper.h"
#include "gui/tables/can_frames_windows.h"
#include "gui/tables/frame_info_window.h"
#include "gui/tables/snmp_trap_window.h"
#include "gui/widgets/grid_editor.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// The program's state over a temporary folder with an active configuration "Plant" holding the
// written table files.
class TableSession {
 public:
  explicit TableSession(int device_type = 34, bool with_files = true)
      : exe_dir_(dir_.path().toStdString()),
        state_(gs::project::start_up(gs::app::product(device_type), exe_dir_)),
        context_{state_, registry_, nullptr, {}} {
    fs::create_directories(exe_dir_ / "PROJECTS" / "Plant" / "bin");
    state_.activate_project("Plant");
    if (with_files)
      for (const auto& e : fs::directory_iterator(kWritten))
        fs::copy_file(e.path(), state_.Project_Dir / e.path().filename());
  }
  gs::project::AppState& state() { return state_; }
  gs::gui::WindowContext& context() { return context_; }
  fs::path file(const char* name) const { return state_.Project_Dir / name; }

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

// Types into a cell as a user does: the cell editor opens, takes the keys and Enter closes it.
void type_cell(gs::gui::GridEditor* grid, int row, int col, const QString& text) {
  grid->set_current_cell(row, col);
  const QModelIndex index = grid->currentIndex();
  grid->edit(index);
  QWidget* editor = grid->indexWidget(index);
  QVERIFY(editor);
  auto* line = qobject_cast<QLineEdit*>(editor);
  QVERIFY(line);
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits and closes on the next turn of the loop
  QVERIFY(!grid->indexWidget(index));
}

QString header_of(gs::gui::GridEditor* grid, int row) {
  return grid->grid_model()->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
}

}  // namespace

class TablesWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void can_receive_frames_type_check_and_save();
  void can_receive_frames_row_operations_and_gap_question();
  void can_send_frames_cancel_and_reopen();
  void can_grids_have_no_enter_jump();
  void snmp_numbering_columns_and_round_trip();
  void snmp_copy_paste_and_description_clash();
  void snmp_gap_question_names_the_page();
  void receive_info_fields_and_positions_used_twice();
  void send_info_without_frames();
  void info_follows_frames_inserted_and_deleted();
  void info_of_a_shortened_frame_cleared_only_when_agreed();
};

void TablesWindowsTest::can_receive_frames_type_check_and_save() {
  TableSession s;
  gs::gui::TFCAN_Rec_Frames w(s.context());
  w.show();
  auto* grid = w.grid(0);
  QCOMPARE(w.windowTitle(), QString("Receive CAN Frames"));
  QCOMPARE(grid->grid_model()->rowCount(), 500);
  QCOMPARE(grid->grid_model()->data(cell_index(grid, 1, 1), Qt::DisplayRole).toString(), QString("0x181"));
  QCOMPARE(grid->grid_model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Dimension"));
  const std::string before = gs::test::read_bytes(s.file("CAN_Rec_Frames.xml"));

  // A new frame in row 5, typed; its Dimension is out of range.
  type_cell(grid, 5, 1, "0x7FF");
  QVERIFY(grid->grid_model()->setData(cell_index(grid, 5, 2), "2.0A (11 bits)", Qt::EditRole));
  type_cell(grid, 5, 3, "9");
  type_cell(grid, 5, 4, "250");
  type_cell(grid, 5, 5, "Pump 3 pressure");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.indices(), std::vector<int>{312});
    QCOMPARE(intercept.last().text, std::string("Error row 5!! CAN Dimension must be between 1 and 8"));
    QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Frames.xml")), before);
    QVERIFY(w.isVisible());
  }
  type_cell(grid, 5, 3, "8");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QVERIFY(intercept.messages().empty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
  }
  const std::string after = gs::test::read_bytes(s.file("CAN_Rec_Frames.xml"));
  QVERIFY(after.find("<row Cob_Id=\"0x7FF\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"250\" "
                     "Mnemonic=\"Pump 3 pressure\"/></Receive_Frames>") != std::string::npos);
  QVERIFY(after.rfind(before.substr(0, before.find("</Receive_Frames>")), 0) == 0);
}

void TablesWindowsTest::can_receive_frames_row_operations_and_gap_question() {
  TableSession s;
  gs::gui::TFCAN_Rec_Frames w(s.context());
  w.show();
  auto* grid = w.grid(0);
  auto text = [&](int row, int col) {
    return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
  };
  const std::string before = gs::test::read_bytes(s.file("CAN_Rec_Frames.xml"));

  // Delete Row asks first; No leaves the grid as it was, Yes moves the later rows up.
  grid->set_current_cell(2, 3);
  {
    MessageInterceptor intercept;
    intercept.answer_next(false);
    w.Btn_DelRow->click();
    QCOMPARE(intercept.last().text, std::string("Are you sure to delete the Row number 2"));
    QCOMPARE(text(2, 1), QString("0x182"));
    intercept.answer_next(true);
    w.Btn_DelRow->click();
    QCOMPARE(text(2, 1), QString("$18FF0010"));
    QCOMPARE(text(4, 1), QString());
  }
  // Insert Row at row 1 opens an empty first row: every frame now follows a gap.
  grid->set_current_cell(1, 1);
  w.Btn_InsRow->click();
  QCOMPARE(text(1, 1), QString());
  QCOMPARE(text(2, 1), QString("0x181"));
  {
    MessageInterceptor intercept;
    intercept.answer_next(false);
    w.Btn_OK->click();
    QCOMPARE(intercept.indices(), std::vector<int>{-1});
    QCOMPARE(intercept.last().text,
             std::string("The table ends at row 1, whose Cob-ID is empty: row 2 and every row after it will not be "
                         "saved. Save anyway?"));
    QCOMPARE(intercept.last().kind, gs::MessageKind::Question);
    QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Frames.xml")), before);
    QVERIFY(w.isVisible());
    QCOMPARE(grid->current_row(), 2);
  }
  {
    // Yes saves what the table holds: nothing before the gap.
    MessageInterceptor intercept;
    intercept.answer_next(true);
    w.Btn_OK->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(
        gs::test::read_bytes(s.file("CAN_Rec_Frames.xml")),
        std::string("<PROFINET_to_Receive_CAN><Receive_Frames/></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.000-->"));
  }
}

void TablesWindowsTest::can_send_frames_cancel_and_reopen() {
  TableSession s;
  gs::gui::TFCAN_Send_Frame w(s.context());
  w.show();
  auto* grid = w.grid(0);
  QCOMPARE(grid->grid_model()->columnCount(), 6);
  type_cell(grid, 1, 6, "edited, then abandoned");
  const std::string before = gs::test::read_bytes(s.file("CAN_Send_Frames.xml"));
  {
    // The edit is dropped only once the user agrees.
    MessageInterceptor intercept;
    intercept.answer_next(true);
    w.Btn_Cancel->click();
    QCOMPARE(intercept.indices(), std::vector<int>{187});
  }
  QCOMPARE(w.result(), int(QDialog::Rejected));
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Send_Frames.xml")), before);
  // Showing again reads the file: the abandoned edit is gone.
  w.show();
  QCOMPARE(grid->grid_model()->data(cell_index(grid, 1, 6), Qt::EditRole).toString(), QString("Motor 1 set point"));
  // OK on an unchanged table writes the same bytes.
  MessageInterceptor intercept;
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Send_Frames.xml")), before);
}

void TablesWindowsTest::can_grids_have_no_enter_jump() {
  // With both settings on, the CAN grids keep Enter and the title double-click to themselves;
  // the SNMP grids jump and fit the column.
  TableSession s;
  s.state().settings.enable_jump_field_tables = true;
  s.state().settings.double_click_auto_size = true;
  gs::gui::TFCAN_Rec_Frames can(s.context());
  can.show();
  auto* grid = can.grid(0);
  grid->set_current_cell(3, 2);
  QTest::keyClick(grid, Qt::Key_Return);
  QCOMPARE(grid->current_row(), 3);
  QCOMPARE(grid->current_col(), 2);
  const int width = grid->columnWidth(4);
  emit grid->horizontalHeader()->sectionDoubleClicked(4);
  QCOMPARE(grid->columnWidth(4), width);

  gs::gui::TFSNMP_Trap_Access snmp(s.context());
  snmp.show();
  auto* read = snmp.ACG_SNMP_Read();
  read->set_current_cell(3, 2);
  QTest::keyClick(read, Qt::Key_Return);
  QCOMPARE(read->current_col(), 3);
  const int mnemonic = read->columnWidth(12);
  emit read->horizontalHeader()->sectionDoubleClicked(12);
  QVERIFY(read->columnWidth(12) != mnemonic);
}

void TablesWindowsTest::snmp_numbering_columns_and_round_trip() {
  TableSession s;
  gs::gui::TFSNMP_Trap_Access w(s.context());
  w.show();
  auto* read = w.ACG_SNMP_Read();
  QCOMPARE(w.PageControl1->currentWidget(), w.TS_SNMP_Read());
  QCOMPARE(w.PageControl1->tabText(1), QString("SNMP Write"));
  // Product 34: On CMD shown, Conversion hidden (13 of 14 columns visible).
  QCOMPARE(read->grid_model()->columnCount(), 13);
  QCOMPARE(read->grid_model()->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Mnemonic"));
  QCOMPARE(read->grid_model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
           QString("Enable/Disable the possibility to Send the SNMP Trap when a Command Arrive"));
  // Rows 1, 2 and 4 of the file are enabled, row 3 is not; new rows start enabled.
  QCOMPARE(header_of(read, 1), QString("1"));
  QCOMPARE(header_of(read, 3), QString());
  QCOMPARE(header_of(read, 4), QString("3"));
  QCOMPARE(header_of(read, 5), QString("4"));
  // Ticking Enable off on row 2 renumbers at once.
  QVERIFY(read->grid_model()->setData(cell_index(read, 2, 1), Qt::Unchecked, Qt::CheckStateRole));
  QCOMPARE(header_of(read, 2), QString());
  QCOMPARE(header_of(read, 4), QString("2"));
  QVERIFY(read->grid_model()->setData(cell_index(read, 2, 1), Qt::Checked, Qt::CheckStateRole));
  QCOMPARE(header_of(read, 4), QString("3"));
  // OK writes the file back as it was (hidden Conversion cells included).
  const std::string before = gs::test::read_bytes(s.file("SNMP_Trap.xml"));
  MessageInterceptor intercept;
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(w.result(), int(QDialog::Accepted));
  QCOMPARE(gs::test::read_bytes(s.file("SNMP_Trap.xml")), before);
}

void TablesWindowsTest::snmp_copy_paste_and_description_clash() {
  TableSession s;
  gs::gui::TFSNMP_Trap_Access w(s.context());
  w.show();
  auto* read = w.ACG_SNMP_Read();
  auto* write = w.ACG_SNMP_Write();
  auto text = [](gs::gui::GridEditor* g, int row, int col) {
    return g->grid_model()->data(cell_index(g, row, col), Qt::EditRole).toString();
  };
  const std::string before = gs::test::read_bytes(s.file("SNMP_Trap.xml"));
  MessageInterceptor intercept;
  // Paste before any copy since the window was shown: 1102.
  read->set_current_cell(5, 2);
  w.Btn_PasteRow->click();
  QCOMPARE(intercept.indices(), std::vector<int>{1102});
  // A read row cannot be pasted into the write table.
  read->set_current_cell(1, 2);
  w.Btn_CopyRow->click();
  w.PageControl1->setCurrentIndex(1);
  write->set_current_cell(3, 2);
  w.Btn_PasteRow->click();
  QCOMPARE(intercept.last().index, 1102);
  QCOMPARE(text(write, 3, 2), QString());
  // Pasting onto a row in use asks first (1100); No keeps it.
  w.PageControl1->setCurrentIndex(0);
  read->set_current_cell(2, 2);
  intercept.answer_next(false);
  w.Btn_PasteRow->click();
  QCOMPARE(intercept.last().index, 1100);
  QCOMPARE(text(read, 2, 11), QString("motorStatus"));
  // An unused row takes the copy without a question; its description now clashes with row 1's.
  intercept.clear();
  read->set_current_cell(5, 2);
  w.Btn_PasteRow->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(text(read, 5, 11), QString("motorSpeed"));
  w.Btn_OK->click();
  QCOMPARE(intercept.last().text, std::string("Error!! The Descriptions must be all differents"));
  QCOMPARE(gs::test::read_bytes(s.file("SNMP_Trap.xml")), before);
  // A bad cell names its row and page.
  type_cell(read, 5, 11, "pumpSpeed");
  type_cell(read, 5, 12, "192.168.1");
  w.Btn_OK->click();
  QCOMPARE(intercept.last().text,
           std::string("Error row 5!! [SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"));
  type_cell(read, 5, 12, "192.168.1.20");
  w.Btn_OK->click();
  QCOMPARE(w.result(), int(QDialog::Accepted));
  QVERIFY(gs::test::read_bytes(s.file("SNMP_Trap.xml")).find("Description=\"pumpSpeed\" IP_Address=\"192.168.1.20\"") !=
          std::string::npos);
}

void TablesWindowsTest::snmp_gap_question_names_the_page() {
  TableSession s;
  gs::gui::TFSNMP_Trap_Access w(s.context());
  w.show();
  auto* write = w.ACG_SNMP_Write();
  type_cell(write, 4, 7, "orphan");  // row 3 has no community: row 4 lies after the gap
  MessageInterceptor intercept;
  intercept.answer_next(false);
  w.Btn_OK->click();
  QCOMPARE(intercept.last().text,
           std::string("SNMP Write: the table ends at row 3, whose Community Name is empty: row 4 and every row "
                       "after it will not be saved. Save anyway?"));
  QCOMPARE(w.PageControl1->currentIndex(), 1);
  QCOMPARE(write->current_row(), 4);
  QVERIFY(w.isVisible());
}

void TablesWindowsTest::receive_info_fields_and_positions_used_twice() {
  TableSession s;
  gs::gui::TF_Rec_Info w(s.context());
  w.show();
  QCOMPARE(w.ListBox1->count(), 4);
  QCOMPARE(w.ListBox1->item(3)->text(), QString("1025"));
  QCOMPARE(w.L_Of[0]->text(), QString("of SNMP"));
  QCOMPARE(w.L_Byte[7]->text(), QString("Byte 8 of frame CAN go to byte"));
  QCOMPARE(w.Edit[1]->text(), QString("1"));
  const std::string before = gs::test::read_bytes(s.file("CAN_Rec_Info.xml"));

  MessageInterceptor intercept;
  // Out of range: the message, the old value kept.
  w.Edit[1]->setText("1024");
  emit w.Edit[1]->editingFinished();
  QCOMPARE(intercept.last().text, std::string("Error Byte 2!! Value have to be between 0 to 1023 or none"));
  QCOMPARE(w.info().entries[0].pos[1], std::uint16_t{1});
  // Another frame cannot be chosen while the field is bad, nor can OK pass; the refused text is
  // not reported a second time.
  w.ListBox1->setCurrentRow(3);
  QCOMPARE(w.selected_frame(), 0);
  w.Btn_OK->click();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(w.isVisible());
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")), before);
  w.Edit[1]->setText("  NONE ");
  emit w.Edit[1]->editingFinished();
  QCOMPARE(w.Edit[1]->text(), QString("none"));
  QCOMPARE(w.info().entries[0].pos[1], gs::tables::kNoPosition);
  // Frame 1025 has two bytes: bytes 3 to 8 are "Not in use".
  w.ListBox1->setCurrentRow(3);
  QCOMPARE(w.selected_frame(), 3);
  QVERIFY(w.Panel[1]->isEnabled());
  QVERIFY(!w.Panel[2]->isEnabled());
  QVERIFY(w.L_Not_Used[2]->isVisible());
  QVERIFY(!w.L_Not_Used[1]->isVisible());
  // Its byte 2 onto position 9, which frame 0x182 owns as its byte 2.
  w.Edit[1]->setText("9");
  intercept.clear();
  w.Btn_OK->click();
  QCOMPARE(intercept.indices(), std::vector<int>{362});
  QCOMPARE(intercept.last().text,
           std::string("Error!! The Byte 9 is used in COB ID 1025 in Byte 2 and in COB ID 0x182 in Byte 2"));
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")), before);
  w.Edit[1]->setText("33");
  w.Btn_OK->click();
  QCOMPARE(w.result(), int(QDialog::Accepted));
  const std::string after = gs::test::read_bytes(s.file("CAN_Rec_Info.xml"));
  QVERIFY(after.find("<row B1=\"0\" B2=\"65535\" B3=\"2\"") != std::string::npos);
  QVERIFY(after.find("<row B1=\"30\" B2=\"33\" B3=\"65535\"") != std::string::npos);
}

void TablesWindowsTest::send_info_without_frames() {
  TableSession s(0, false);
  gs::gui::TF_Sen_Info w(s.context());
  w.show();
  QCOMPARE(w.ListBox1->count(), 0);
  QCOMPARE(w.L_Of[0]->text(), QString("of PROFINET"));
  for (int k = 0; k < 8; ++k) QVERIFY(!w.Panel[k]->isEnabled());
  MessageInterceptor intercept;
  w.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Send_Info.xml")),
           std::string("<Send_Frames_Info/><!--SW_VERSION = 1.110-->"));
}

// Types positions into the info editor for every byte of every frame: frame i (from 1), byte k
// goes to 100 * i + k.
void fill_info(gs::gui::FrameInfoWindow& w) {
  for (int i = 0; i < w.ListBox1->count(); ++i) {
    w.ListBox1->setCurrentRow(i);
    QCOMPARE(w.selected_frame(), i);
    for (int k = 1; k <= w.info().entries[static_cast<std::size_t>(i)].dim; ++k) {
      w.Edit[k - 1]->setText(QString::number(100 * (i + 1) + k));
      emit w.Edit[k - 1]->editingFinished();
    }
  }
}

// The positions the info editor shows for frame `entry`, bytes 1 to 8 ("none" where it has none).
QStringList shown_positions(gs::gui::FrameInfoWindow& w, int entry) {
  w.ListBox1->setCurrentRow(entry);
  QStringList texts;
  for (auto* edit : w.Edit) texts << edit->text();
  return texts;
}

QStringList positions(int frame, int dim) {
  QStringList texts;
  for (int k = 1; k <= 8; ++k) texts << (frame && k <= dim ? QString::number(100 * frame + k) : QString("none"));
  return texts;
}

void TablesWindowsTest::info_follows_frames_inserted_and_deleted() {
  TableSession s;
  gs::gui::TF_Rec_Info info(s.context());
  info.show();
  QVERIFY(info.Btn_Cancel->geometry().left() - info.Btn_OK->geometry().right() > 4);  // the buttons do not touch
  fill_info(info);
  MessageInterceptor intercept;
  info.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(info.result(), int(QDialog::Accepted));

  // A new frame inserted at row 2 of the receive frames; Cancel first moves nothing.
  gs::gui::TFCAN_Rec_Frames frames(s.context());
  frames.show();
  auto* grid = frames.grid(0);
  const std::string info_saved = gs::test::read_bytes(s.file("CAN_Rec_Info.xml"));
  grid->set_current_cell(2, 1);
  frames.Btn_InsRow->click();
  intercept.answer_next(true);  // exit without saving
  frames.Btn_Cancel->click();
  QCOMPARE(intercept.indices(), std::vector<int>{187});
  intercept.clear();
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")), info_saved);
  frames.show();
  grid->set_current_cell(2, 1);
  frames.Btn_InsRow->click();
  type_cell(grid, 2, 1, "0x190");
  QVERIFY(grid->grid_model()->setData(cell_index(grid, 2, 2), "2.0A (11 bits)", Qt::EditRole));
  type_cell(grid, 2, 3, "2");
  type_cell(grid, 2, 4, "0");
  frames.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(frames.result(), int(QDialog::Accepted));

  // Every frame keeps its own byte map; the new one has none. OK saves it unchanged, unasked.
  info.show();
  QCOMPARE(info.ListBox1->count(), 5);
  QCOMPARE(info.ListBox1->item(1)->text(), QString("0x190"));
  QCOMPARE(shown_positions(info, 0), positions(1, 8));
  QCOMPARE(shown_positions(info, 1), positions(0, 2));
  QCOMPARE(shown_positions(info, 2), positions(2, 4));
  QCOMPARE(shown_positions(info, 3), positions(3, 8));
  QCOMPARE(shown_positions(info, 4), positions(4, 2));
  const std::string info_moved = gs::test::read_bytes(s.file("CAN_Rec_Info.xml"));
  info.Btn_OK->click();
  QVERIFY(intercept.messages().empty());
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")), info_moved);

  // Delete Row of the first frame: its map goes with it.
  frames.show();
  grid->set_current_cell(1, 1);
  intercept.answer_next(true);
  frames.Btn_DelRow->click();
  frames.Btn_OK->click();
  QCOMPARE(frames.result(), int(QDialog::Accepted));
  info.show();
  QCOMPARE(info.ListBox1->count(), 4);
  QCOMPARE(shown_positions(info, 0), positions(0, 2));
  QCOMPARE(shown_positions(info, 1), positions(2, 4));
  QCOMPARE(shown_positions(info, 3), positions(4, 2));
}

void TablesWindowsTest::info_of_a_shortened_frame_cleared_only_when_agreed() {
  TableSession s;
  // Frame 0x181 (8 bytes, positions 0 to 7) made 2 bytes long.
  gs::gui::TFCAN_Rec_Frames frames(s.context());
  frames.show();
  type_cell(frames.grid(0), 1, 3, "2");
  frames.Btn_OK->click();
  const std::string before = gs::test::read_bytes(s.file("CAN_Rec_Info.xml"));

  gs::gui::TF_Rec_Info info(s.context());
  info.show();
  QVERIFY(!info.Panel[2]->isEnabled());
  MessageInterceptor intercept;
  intercept.answer_next(false);
  info.Btn_OK->click();
  QCOMPARE(intercept.last().kind, gs::MessageKind::Question);
  QVERIFY(intercept.last().text.find("COB ID 0x181 (frame 1, 2 bytes): byte 3 at 2, byte 4 at 3") != std::string::npos);
  QVERIFY(info.isVisible());
  QCOMPARE(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")), before);
  intercept.answer_next(true);
  info.Btn_OK->click();
  QCOMPARE(info.result(), int(QDialog::Accepted));
  QVERIFY(gs::test::read_bytes(s.file("CAN_Rec_Info.xml")).find("<row B1=\"0\" B2=\"1\" B3=\"65535\"") !=
          std::string::npos);
}

QTEST_MAIN(TablesWindowsTest)
#include "tables_windows_test.moc"
