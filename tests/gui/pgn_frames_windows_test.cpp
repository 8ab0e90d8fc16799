// The J1939 frame windows driven as a user drives them: the receive window typed into, refused
// with the row message and nothing written, then saved; the send window over an older file,
// whose hidden send mode becomes the three boxes and is written in the newer form by OK.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "../core/test_support.h"
#include "core/app/catalog.h"
#include "core/project/app_state.h"
#include "core/tables/j1939_frames.h"
#include "gui/app/message_helper.h"
#include "gui/tables/pgn_frames_windows.h"
#include "gui/widgets/grid_editor.h"

namespace fs = std::filesystem;
using gs::gui::MessageInterceptor;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// The program's state over a temporary folder with an active configuration "Genset".
class Session {
 public:
  explicit Session(int device_type)
      : exe_dir_(dir_.path().toStdString()),
        state_(gs::project::start_up(gs::app::product(device_type), exe_dir_)),
        context_{state_, registry_, nullptr, {}} {
    fs::create_directories(exe_dir_ / "PROJECTS" / "Genset" / "bin");
    state_.activate_project("Genset");
  }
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

QString text(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}

// Types into a cell as a user does: the cell editor opens, takes the keys and Enter closes it.
void type_cell(gs::gui::GridEditor* grid, int row, int col, const QString& typed) {
  grid->set_current_cell(row, col);
  const QModelIndex index = grid->currentIndex();
  grid->edit(index);
  auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  QVERIFY(line);
  line->selectAll();
  QTest::keyClicks(line, typed);
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
  QVERIFY(!grid->indexWidget(index));
}

}  // namespace

class PgnFramesWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void j1939_receive_check_refuses_then_saves();
  void j1939_send_converts_an_older_file_on_ok();
};

void PgnFramesWindowsTest::j1939_receive_check_refuses_then_saves() {
  Session s(6);
  fs::copy_file(kWritten / "J1939_Rec_Frames.xml", s.file("J1939_Rec_Frames.xml"));
  gs::gui::TFReceiveJ1939 w(s.context());
  w.show();
  auto* grid = w.grid(0);
  QCOMPARE(w.windowTitle(), QString("Receive J1939 Frames"));
  QCOMPARE(grid->grid_model()->rowCount(), 62);
  QCOMPARE(grid->grid_model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("PGN"));
  QCOMPARE(text(grid, 2, 2), QString("0xFECA"));
  const std::string before = gs::test::read_bytes(s.file("J1939_Rec_Frames.xml"));

  // A fourth group with a send PGN: refused by the receive table, nothing written.
  QVERIFY(grid->grid_model()->setData(cell_index(grid, 4, 1), "1", Qt::EditRole));
  type_cell(grid, 4, 2, "0x1FEF1");
  type_cell(grid, 4, 3, "17");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.indices(), std::vector<int>{600});
    QCOMPARE(intercept.last().text, std::string("Error in row 4!! PGN must be between 0x0000 and 0xFFFF"));
    QVERIFY(w.isVisible());
    QCOMPARE(gs::test::read_bytes(s.file("J1939_Rec_Frames.xml")), before);
  }
  // Only the start byte of a part of a frame.
  type_cell(grid, 4, 2, "0xFEF1");
  type_cell(grid, 4, 5, "2");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.last().text, std::string("Error in row 4!! Start Byte and Number Bytes must be both compiled"));
  }
  type_cell(grid, 4, 6, "6");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QVERIFY(intercept.messages().empty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
  }
  const std::string after = gs::test::read_bytes(s.file("J1939_Rec_Frames.xml"));
  QVERIFY(after.find("<row DP=\"1\" PGN=\"0xFEF1\" SA=\"17\" TP=\"\" TP_Start=\"2\" TP_NByte=\"6\" Delete=\"\" "
                     "Mnemonic=\"\"/></Receive_J1939><!--SW_VERSION = 1.205-->") != std::string::npos);

  // Delete Row asks with the window's own text.
  w.show();
  grid->set_current_cell(2, 3);
  MessageInterceptor intercept;
  intercept.answer_next(false);
  w.Btn_DelRow->click();
  QCOMPARE(intercept.indices(), std::vector<int>{605});
  QCOMPARE(intercept.last().text, std::string("Are you sure to delete the Row number 2"));
  QCOMPARE(text(grid, 2, 2), QString("0xFECA"));
}

void PgnFramesWindowsTest::j1939_send_converts_an_older_file_on_ok() {
  Session s(32);
  gs::test::write_bytes(s.file("J1939_Send_Frames.xml"),
                        "<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"20\" "
                        "T_Type=\"On Timer\" On_Request=\"Y\" SendTimer=\"100\" Mnemonic=\"Set points\"/>"
                        "<row Priority=\"3\" DP=\"0\" PGN=\"0\" SA=\"128\" TP_NByte=\"\" T_Type=\"On Data Change\" "
                        "SendTimer=\"\" Mnemonic=\"Speed request\"/></Receive_J1939>");
  gs::gui::TFTransmitJ1939 w(s.context());
  w.show();
  auto* grid = w.grid(0);
  QCOMPARE(w.windowTitle(), QString("Transmit J1939 Frames"));
  using namespace gs::tables::j1939_send;
  // The older send mode is not a column the user sees.
  QCOMPARE(grid->grid_model()->columnCount(), int(Mnemonic));
  QCOMPARE(text(grid, 1, On_Request), QString("N"));
  QCOMPARE(text(grid, 1, On_Timer), QString("Y"));
  QCOMPARE(text(grid, 2, On_Data_Change), QString("Y"));
  QCOMPARE(text(grid, 2, TP_NByte), QString("8"));

  // A timer of 0 on a timer row is refused; 250 passes and the file takes the newer form.
  type_cell(grid, 1, SendTimer, "0");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QCOMPARE(intercept.last().text, std::string("Error in row 1!! Send Timer must be between 1 and 65535 ms"));
  }
  type_cell(grid, 1, SendTimer, "250");
  {
    MessageInterceptor intercept;
    w.Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  }
  QCOMPARE(
      gs::test::read_bytes(s.file("J1939_Send_Frames.xml")),
      std::string("<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"20\" "
                  "On_Request=\"N\" On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"250\" Mnemonic=\"Set points\"/>"
                  "<row Priority=\"3\" DP=\"0\" PGN=\"0\" SA=\"128\" TP_NByte=\"8\" On_Request=\"N\" "
                  "On_Data_Change=\"Y\" On_Timer=\"N\" SendTimer=\"\" Mnemonic=\"Speed request\"/>"
                  "</Receive_J1939><!--SW_VERSION = 1.000-->"));
}

QTEST_MAIN(PgnFramesWindowsTest)
#include "pgn_frames_windows_test.moc"
