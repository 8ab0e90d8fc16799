// The main window: step rows and sizes per product, the click handler's refusals and dispatch,
// the active-configuration text, closing.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "gui_test_support.h"

using gs::app::Step;
using gs::gui::TFGatesmithFirmWare;

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void step_rows_and_client_size_data();
  void step_rows_and_client_size();
};

void MainWindowTest::step_rows_and_client_size_data() {
  QTest::addColumn<int>("device_type");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("update_row");
  QTest::newRow("34") << 34 << 528 << 7;
  QTest::newRow("33") << 33 << 660 << 10;
  QTest::newRow("2004") << 2004 << 352 << 3;
  QTest::newRow("2") << 2 << 396 << 4;
  QTest::newRow("21") << 21 << 396 << 4;
}

void MainWindowTest::step_rows_and_client_size() {
  QFETCH(int, device_type);
  QFETCH(int, height);
  QFETCH(int, update_row);
  gs::test::TestSession s(device_type);
  auto& w = s.main();
  QCOMPARE(w.size(), QSize(694, height));
  auto* update = w.step_button(Step::CreateBin);
  QVERIFY(update);
  QCOMPARE(update->geometry(), QRect(80, 112 + 44 * (update_row - 1), 170, 36));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
