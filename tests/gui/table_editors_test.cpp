// What every table editor window does alike, driven through the real windows: the questions that
// drop data default to No (and Enter on the real box answers No), Cancel, Escape and the close box
// ask before dropping changes, the keyboard starts in the current cell on every page and comes
// back to it after a row button, typing right after a click on the current cell reaches the cell,
// the running byte total of the frame tables, the Modbus port offered to new TCP rows, and where
// the windows open.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/tables/nmea_frames.h"
#include "gui/tables/can_frames_windows.h"
#include "gui/tables/canopen_windows.h"
#include "gui/tables/dmx_default_values_window.h"
#include "gui/tables/frame_info_window.h"
#include "gui/tables/mbus_network_window.h"
#include "gui/tables/modbus_master_access_window.h"
#include "gui/tables/modbus_tcp_master_access_window.h"
#include "gui/tables/pgn_frames_windows.h"
#include "gui/tables/snmp_trap_window.h"
#include "gui/widgets/grid_editor.h"
#include "gui/widgets/window_placement.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::gui::DefaultButton;
using gs::gui::GridEditor;
using gs::gui::MessageInterceptor;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// The program of `device_type` with configuration "Plant" holding every written table file.
struct Plant {
  gs::test::TestSession session;
  explicit Plant(int device_type) : session(device_type) {
    const auto dir = session.exe_dir() / "PROJECTS" / "Plant";
    fs::create_directories(dir / "bin");
    for (const auto& e : fs::directory_iterator(kWritten)) fs::copy_file(e.path(), dir / e.path().filename());
    session.state().activate_project("Plant");
  }
  template <class W>
  W* window(const char* name) {
    return session.window<W>(name);
  }
  fs::path file(const char* name) { return session.state().Project_Dir / name; }
};

QModelIndex cell_index(GridEditor* grid, int row, int col) { return grid->grid_model()->index(row - 1, col - 1); }
QString text(GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}
bool set(GridEditor* grid, int row, int col, const QString& value) {
  return grid->grid_model()->setData(cell_index(grid, row, col), value, Qt::EditRole);
}

void show_active(QWidget* w) {
  w->show();
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
}

// A key as the keyboard sends it: to the widget that has the focus.
void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
void type(const QString& keys) {
  for (const QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// True when the keyboard is in `grid` (the grid itself or a cell editor open in it).
bool focus_in(GridEditor* grid) {
  QWidget* f = QApplication::focusWidget();
  return f && (f == grid || grid->isAncestorOf(f));
}

// Runs `action` while the real question box of the next question is up: the box's default button
// text goes to `default_text`, then `answer` is sent to it as a key. `shown` tells whether a box
// appeared at all.
struct RealBox {
  QString default_text;
  bool shown = false;
  void answer_with(Qt::Key answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, timer, answer] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      timer->stop();
      timer->deleteLater();
      shown = true;
      default_text = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
      QTest::keyClick(box, answer);
    });
    timer->start();
  }
};

}  // namespace

class TableEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void questions_that_drop_data_default_to_no();
  void enter_on_the_gap_question_keeps_the_file();
  void interceptors_ending_out_of_order_leave_the_boxes_showing();
  void exit_without_saving_is_asked_data();
  void exit_without_saving_is_asked();
  void mbus_network_editor_asks_on_escape_and_close_box();
  void keyboard_starts_in_the_current_cell_data();
  void keyboard_starts_in_the_current_cell();
  void typing_right_after_a_click_on_the_current_cell();
  void byte_total_names_the_row_over_the_budget();
  void new_modbus_tcp_rows_are_offered_port_502();
  void column_titles_are_not_cut();
  void windows_open_in_one_place_on_the_screen();
  void placed_geometry_keeps_windows_on_the_screen();
};

void TableEditorsTest::questions_that_drop_data_default_to_no() {
  // NMEA receive (28): row 1's PGN emptied with saved rows after it; Delete Row; Cancel after a change.
  {
    Plant p(28);
    auto* w = p.window<gs::gui::TFReceiveNMEA>("TFReceiveNMEA");
    w->show();
    MessageInterceptor intercept;
    QVERIFY(set(w->grid(0), 1, 1, ""));
    w->Btn_OKClick();
    w->grid(0)->set_current_cell(2, 1);
    w->Btn_DelRowClick();
    w->Btn_CancelClick();
    QCOMPARE(intercept.questions().size(), std::size_t{3});
    QVERIFY(QString::fromStdString(intercept.questions()[0].message.text).startsWith("The table ends at row 1"));
    QCOMPARE(intercept.questions()[1].message.index, 220);
    QCOMPARE(intercept.questions()[2].message.index, 187);
    for (const auto& q : intercept.questions()) QVERIFY(q.default_button == DefaultButton::No);
    w->hide();
  }
  // Paste Row over a used row (25).
  {
    Plant p(25);
    auto* w = p.window<gs::gui::TFSetAccess>("TFSetAccess");
    w->show();
    MessageInterceptor intercept;
    w->grid(0)->set_current_cell(1, 1);
    w->Btn_CopyRowClick();
    w->grid(0)->set_current_cell(2, 1);
    w->Btn_PasteRowClick();
    QCOMPARE(intercept.questions().size(), std::size_t{1});
    QCOMPARE(intercept.questions()[0].message.index, 1100);
    QVERIFY(intercept.questions()[0].default_button == DefaultButton::No);
    w->hide();
  }
}

void TableEditorsTest::enter_on_the_gap_question_keeps_the_file() {
  // The real box: one Enter on "The table ends at row 1 ... Save anyway?" must not write an empty
  // table.
  Plant p(28);
  const auto file = p.file("NMEA_Rec_Frames.xml");
  const std::string before = gs::test::read_bytes(file);
  auto* w = p.window<gs::gui::TFReceiveNMEA>("TFReceiveNMEA");
  show_active(w);
  QVERIFY(set(w->grid(0), 1, 1, ""));
  RealBox box;
  box.answer_with(Qt::Key_Return);
  w->Btn_OKClick();
  QVERIFY(box.shown);
  QCOMPARE(box.default_text, QString("No"));
  QVERIFY(w->isVisible());
  QCOMPARE(gs::test::read_bytes(file), before);
  QVERIFY(w->has_changes());
  w->done(QDialog::Rejected);
}

void TableEditorsTest::interceptors_ending_out_of_order_leave_the_boxes_showing() {
  gs::test::TestSession session;
  // Two interceptors of two parts of a test, ending in the order they were made.
  auto first = std::make_unique<MessageInterceptor>();
  auto second = std::make_unique<MessageInterceptor>();
  first->set_default_answer(true);
  second->answer_next(false);
  QVERIFY(!gs::gui::ask_question(nullptr, gs::Message{1100, "asked while both are alive", gs::MessageKind::Question}));
  QCOMPARE(second->questions().size(), std::size_t{1});
  first.reset();
  // The second still answers: no box (one would be answered with Escape and show up here).
  RealBox box;
  box.answer_with(Qt::Key_Escape);
  QVERIFY(!gs::gui::ask_question(nullptr, gs::Message{1100, "asked of the second", gs::MessageKind::Question}));
  QVERIFY(!box.shown);
  QCOMPARE(second->questions().size(), std::size_t{2});
  second.reset();
  // None is alive: the question shows its box, and Escape answers No.
  QVERIFY(!gs::gui::ask_question(nullptr, gs::Message{1100, "Row Already used.", gs::MessageKind::Question}));
  QVERIFY(box.shown);
  QCOMPARE(box.default_text, QString("No"));
}

void TableEditorsTest::exit_without_saving_is_asked_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("way");
  for (const char* way : {"Cancel", "Escape", "close box"}) {
    QTest::newRow(qPrintable(QString("Set Access 4, ") + way)) << 4 << "TFSetAccess" << way;
    QTest::newRow(qPrintable(QString("Receive NMEA 28, ") + way)) << 28 << "TFReceiveNMEA" << way;
    QTest::newRow(qPrintable(QString("SDO Client 8, ") + way)) << 8 << "TFSet_SDO_Client_Access" << way;
    QTest::newRow(qPrintable(QString("ReStart 8, ") + way)) << 8 << "TFReStart_Devices" << way;
    QTest::newRow(qPrintable(QString("Info Receive 34, ") + way)) << 34 << "TF_Rec_Info" << way;
    QTest::newRow(qPrintable(QString("DMX 22, ") + way)) << 22 << "TFDMXDefVal" << way;
  }
}

void TableEditorsTest::exit_without_saving_is_asked() {
  QFETCH(int, device_type);
  QFETCH(QString, window);
  QFETCH(QString, way);
  Plant p(device_type);
  auto* w = p.session.main().windows().find(window.toStdString());
  QVERIFY(w);
  // One change a user makes in the window.
  std::function<void()> change;
  if (auto* table = dynamic_cast<gs::gui::TableEditorWindow*>(w)) {
    change = [table] {
      auto* g = table->grid(0);
      QVERIFY(set(g, 2, 1, text(g, 2, 1) == "77" ? "78" : "77"));
    };
  } else if (auto* restart = dynamic_cast<gs::gui::TFReStart_Devices*>(w)) {
    change = [restart] { QVERIFY(set(restart->sga, 3, 3, "Pump")); };
  } else if (auto* info = dynamic_cast<gs::gui::FrameInfoWindow*>(w)) {
    change = [info] { info->Edit[0]->setText(info->Edit[0]->text() == "777" ? "778" : "777"); };
  }
  QVERIFY(change);
  auto leave = [&] {
    if (way == "Cancel") {
      QTest::mouseClick(w->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
    } else if (way == "Escape") {
      QWidget* f = QApplication::focusWidget();
      QTest::keyClick(f && w->isAncestorOf(f) ? f : w, Qt::Key_Escape);
    } else {
      w->close();
    }
  };

  MessageInterceptor intercept;
  // Nothing changed: it closes at once.
  show_active(w);
  leave();
  QVERIFY(!w->isVisible());
  QVERIFY(intercept.questions().empty());

  // Changed: the question; No keeps the window open with the change.
  show_active(w);
  change();
  intercept.answer_next(false);
  leave();
  QVERIFY(w->isVisible());
  QCOMPARE(intercept.indices(), std::vector<int>{187});
  QVERIFY(intercept.questions()[0].default_button == DefaultButton::No);
  QCOMPARE(QString::fromStdString(intercept.last().text), QString("Do you want to exit without saving changes?"));
  // Yes closes without writing.
  intercept.answer_next(true);
  leave();
  QVERIFY(!w->isVisible());
  QCOMPARE(intercept.indices(), (std::vector<int>{187, 187}));
}

void TableEditorsTest::mbus_network_editor_asks_on_escape_and_close_box() {
  Plant p(10);
  auto* w = p.window<gs::gui::TFMeter_Bus>("TFMeter_Bus");
  QVERIFY(w);
  MessageInterceptor intercept;
  for (const bool escape : {true, false}) {
    show_active(w);
    // A node added by hand.
    w->select(-1);
    w->RB_ID_Primary->setChecked(true);
    w->E_New_Node_ID_Pri->setText(escape ? "7" : "8");
    w->E_New_Node_Desc->setText("Meter");
    w->btn_Add_Node->click();
    QVERIFY(w->Is_Change());
    intercept.clear();
    intercept.answer_next(false);
    if (escape)
      QTest::keyClick(w, Qt::Key_Escape);
    else
      w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(intercept.indices(), std::vector<int>{798});
    QVERIFY(intercept.questions()[0].default_button == DefaultButton::No);
    intercept.answer_next(true);
    if (escape)
      QTest::keyClick(w, Qt::Key_Escape);
    else
      w->close();
    QVERIFY(!w->isVisible());
    QVERIFY(!fs::exists(p.file("M_Bus.xml")));
  }
}

void TableEditorsTest::keyboard_starts_in_the_current_cell_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<QString>("window");
  QTest::addColumn<bool>("second_is_text");  // the second column takes "0x6000" as typed
  QTest::newRow("Set SDO Client 8") << 8 << "TFSet_SDO_Client_Access" << true;
  QTest::newRow("Set SDO Server 33") << 33 << "TFSet_SDO_Server_Access" << true;
  QTest::newRow("Set PDO Access 8") << 8 << "TFSet_PDO_Access" << true;
  QTest::newRow("Node Guarding 8") << 8 << "TFNodeGuard" << true;
  QTest::newRow("Set Access 4") << 4 << "TFSetAccess" << false;
}

void TableEditorsTest::keyboard_starts_in_the_current_cell() {
  QFETCH(int, device_type);
  QFETCH(QString, window);
  QFETCH(bool, second_is_text);
  Plant p(device_type);
  auto* w = p.session.main().windows().find_as<gs::gui::TableEditorWindow>(window.toStdString());
  QVERIFY(w);
  MessageInterceptor intercept;  // the exit question, answered Yes
  intercept.set_default_answer(true);
  for (int opening = 1; opening <= 2; ++opening) {
    show_active(w);
    auto* g = w->grid(0);
    QVERIFY2(focus_in(g), qPrintable(QString("opening %1").arg(opening)));
    QCOMPARE(g->current_row(), 1);
    QCOMPARE(g->current_col(), 1);
    // "2 Tab 0x6000 Tab 1": each value in its own column, nothing lost.
    g->set_current_cell(7, 1);
    type("2");
    key(Qt::Key_Tab);
    type("0x6000");
    key(Qt::Key_Tab);
    QVERIFY(focus_in(g));
    QCOMPARE(text(g, 7, 1), QString("2"));
    if (second_is_text) QCOMPARE(text(g, 7, 2), QString("0x6000"));
    QCOMPARE(g->current_col(), 3);
    // The row buttons give the keyboard back to the grid.
    QTest::mouseClick(w->Btn_InsRow, Qt::LeftButton);
    QVERIFY(focus_in(g));
    QCOMPARE(text(g, 8, 1), QString("2"));
    if (w->PageControl1) {
      w->PageControl1->setCurrentIndex(1);
      QVERIFY(focus_in(w->grid(1)));
      QTest::mouseClick(w->Btn_DelRow, Qt::LeftButton);  // asks; the default answer here is Yes
      QVERIFY(focus_in(w->grid(1)));
    }
    // Button focus on closing must not carry over to the next opening.
    w->Btn_OK->setFocus();
    w->reject();
    QVERIFY(!w->isVisible());
  }
}

void TableEditorsTest::typing_right_after_a_click_on_the_current_cell() {
  // Set Access (4), Address of row 3: click, click again once it is current, type at once.
  Plant p(4);
  auto* w = p.window<gs::gui::TFSetAccess>("TFSetAccess");
  show_active(w);
  auto* g = w->grid(0);
  constexpr int kAddress = 3;
  const QPoint cell = g->visualRect(cell_index(g, 3, kAddress)).center();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
  type("75");
  key(Qt::Key_Tab);
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // a delayed edit, if any, has fired
  QCOMPARE(text(g, 3, kAddress), QString("75"));
  QCOMPARE(g->current_col(), kAddress + 1);
  QVERIFY(!g->indexWidget(cell_index(g, 3, kAddress)));
  w->done(QDialog::Rejected);
}

void TableEditorsTest::byte_total_names_the_row_over_the_budget() {
  Plant p(28);
  auto* w = p.window<gs::gui::TFReceiveNMEA>("TFReceiveNMEA");
  w->show();
  QVERIFY(w->L_Byte_Use);
  auto* g = w->grid(0);
  using namespace gs::tables::nmea_rec;
  for (int r = 1; r <= gs::tables::Pgn_Frame_Rows; ++r) QVERIFY(set(g, r, PGN, ""));
  // A transport-protocol message of 500 bytes, then single frames of 8 bytes each.
  auto single = [&](int r) {
    QVERIFY(set(g, r, PGN, "0x1F00" + QString::number(r)));
    QVERIFY(set(g, r, SA, "1"));
    for (const int tick : {TP, FP})
      QVERIFY(g->grid_model()->setData(cell_index(g, r, tick), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(set(g, r, TP_Start, ""));
    QVERIFY(set(g, r, TP_NByte, ""));
  };
  QVERIFY(set(g, 1, PGN, "0x1F010"));
  QVERIFY(set(g, 1, SA, "1"));
  QVERIFY(g->grid_model()->setData(cell_index(g, 1, TP), Qt::Checked, Qt::CheckStateRole));
  QVERIFY(g->grid_model()->setData(cell_index(g, 1, FP), Qt::Unchecked, Qt::CheckStateRole));
  QVERIFY(set(g, 1, TP_Start, "0"));
  QVERIFY(set(g, 1, TP_NByte, "500"));
  single(2);
  QCOMPARE(w->L_Byte_Use->text(), QString("Bytes of data: 508 of 512"));
  single(3);
  single(4);
  QCOMPARE(w->L_Byte_Use->text(), QString("Bytes of data: 524 of 512, over the limit from row 3"));
  // The check's own message is unchanged.
  MessageInterceptor intercept;
  w->Btn_OKClick();
  QCOMPARE(QString::fromStdString(intercept.last().text),
           QString("Error!! Too many bytes of data, the max number is 512"));
  // Delete Row of the transport message: the total follows.
  g->set_current_cell(1, 1);
  intercept.answer_next(true);
  w->Btn_DelRowClick();
  QCOMPARE(w->L_Byte_Use->text(), QString("Bytes of data: 24 of 512"));
  w->done(QDialog::Rejected);
}

void TableEditorsTest::new_modbus_tcp_rows_are_offered_port_502() {
  Plant p(11);
  auto* w = p.window<gs::gui::TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
  w->show();
  for (int page = 0; page < 2; ++page) {
    auto* g = w->grid(page);
    int row = 1;
    while (!text(g, row, 1).trimmed().isEmpty()) ++row;
    QVERIFY(text(g, row, 2).isEmpty());
    QVERIFY(set(g, row, 1, "192.168.1.20"));
    QCOMPARE(text(g, row, 2), QString("502"));
    // A port the user gave stays.
    QVERIFY(set(g, row, 2, "1502"));
    QVERIFY(set(g, row, 1, "192.168.1.21"));
    QCOMPARE(text(g, row, 2), QString("1502"));
    // Clearing the address offers nothing.
    QVERIFY(set(g, row + 1, 1, ""));
    QVERIFY(text(g, row + 1, 2).isEmpty());
  }
  w->done(QDialog::Rejected);
}

void TableEditorsTest::column_titles_are_not_cut() {
  // Node Guarding's "Guard Time" had 70 px.
  Plant p(8);
  auto* w = p.window<gs::gui::TFNodeGuard>("TFNodeGuard");
  w->show();
  auto* g = w->grid(0);
  auto* header = g->horizontalHeader();
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c < g->grid_model()->columnCount(); ++c) {
    const QString title = g->grid_model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QVERIFY2(header->fontMetrics().horizontalAdvance(title) + margins <= g->columnWidth(c), qPrintable(title));
  }
  w->done(QDialog::Rejected);
}

void TableEditorsTest::windows_open_in_one_place_on_the_screen() {
  Plant p(11);
  p.session.main().show();
  auto* w = p.window<gs::gui::TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
  const QRect screen = w->screen()->availableGeometry();
  std::optional<QRect> first;
  for (int opening = 1; opening <= 3; ++opening) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect placed = w->geometry();
    QVERIFY2(screen.contains(placed), qPrintable(QString("opening %1: %2,%3 %4x%5 on %6x%7")
                                                     .arg(opening)
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())
                                                     .arg(screen.width())
                                                     .arg(screen.height())));
    if (first)
      QCOMPARE(placed, *first);
    else
      first = placed;
    w->done(QDialog::Rejected);
  }
  p.session.main().hide();
}

void TableEditorsTest::placed_geometry_keeps_windows_on_the_screen() {
  using gs::gui::kFrameAllowance;
  using gs::gui::placed_geometry;
  const QRect screen(0, 0, 1280, 1024);
  const QRect room = screen.marginsRemoved(kFrameAllowance);
  auto near = [](QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; };
  const QRect parent(100, 100, 600, 500);
  const QPoint parent_centre = parent.center();

  QRect placed = placed_geometry({400, 300}, parent, screen, false);
  QCOMPARE(placed.size(), QSize(400, 300));
  QVERIFY(near(placed.center(), parent_centre));

  // Wider than the screen (Modbus TCP Set Access, 1300 px on 1280): made to fit.
  placed = placed_geometry({1300, 420}, parent, screen, false);
  QCOMPARE(placed.width(), room.width());
  QCOMPARE(placed.height(), 420);
  QVERIFY(room.contains(placed));

  // A parent near the bottom right corner: the window stays on the screen.
  placed = placed_geometry({400, 300}, QRect(1100, 900, 300, 300), screen, false);
  QCOMPARE(placed.size(), QSize(400, 300));
  QCOMPARE(placed.right(), room.right());
  QCOMPARE(placed.bottom(), room.bottom());

  // No parent: centred on the screen.
  placed = placed_geometry({400, 300}, QRect(), screen, false);
  QVERIFY(near(placed.center(), screen.center()));

  // A window of fixed size keeps it and shows its top-left corner.
  placed = placed_geometry({1400, 300}, parent, screen, true);
  QCOMPARE(placed.size(), QSize(1400, 300));
  QCOMPARE(placed.left(), room.left());
}

QTEST_MAIN(TableEditorsTest)
#include "table_editors_test.moc"
