// The "Update Device" step: build and write the banks, then the update window; a stopped build,
// a failed write and a product without its bank builder each give a message and open nothing.
#include <QPushButton>
#include <QTimer>

#include "core/app/projects.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {

void open_project(gs::test::TestSession& s, const std::string& dimension = "2") {
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><CAN_BAUDRATE>6</CAN_BAUDRATE></Par_Gen>");
  gs::test::write_bytes(dir / "CAN_Rec_Frames.xml",
                       "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"" +
                           dimension + "\" TimeOut=\"100\" Mnemonic=\"\"/></Receive_Frames></PROFINET_to_Receive_CAN>");
  s.state().activate_project("Plant");
}

// Closes whatever modal window the step opens, and tells which one it was.
struct ModalCloser {
  QString seen;
  QObject context;  // the timer dies with the closer
  void arm() {
    QTimer::singleShot(0, &context, [this] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seen = w->metaObject()->className();
        w->close();
      }
    });
  }
};

}  // namespace

class UpdateDeviceTest : public QObject {
  Q_OBJECT
 private slots:
  void writes_the_banks_then_opens_the_update_window();
  void strict_error_writes_nothing_and_opens_nothing();
  void unwritable_bin_is_reported();
  void cut_tables_are_reported();
  void product_without_builder_says_so();
};

void UpdateDeviceTest::writes_the_banks_then_opens_the_update_window() {
  gs::test::TestSession s(34);
  open_project(s);
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  const auto bin = s.state().Project_Dir / "bin";
  QCOMPARE(fs::file_size(bin / "bank1.bin"), std::uintmax_t{26624});
  QCOMPARE(fs::file_size(bin / "bank2.bin"), std::uintmax_t{32});
  if (s.main().windows().find("TFBootTCP")) {
    QVERIFY(intercept.messages().empty());
    QCOMPARE(closer.seen, QStringLiteral("gs::gui::TFBootTCP"));
  } else {
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    QVERIFY(intercept.last().text.find("update window is not available yet") != std::string::npos);
  }
}

void UpdateDeviceTest::strict_error_writes_nothing_and_opens_nothing() {
  gs::test::TestSession s(34);
  open_project(s, "two");
  const auto bin = s.state().Project_Dir / "bin";
  gs::test::write_bytes(bin / "bank1.bin", "earlier build");
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  QCoreApplication::processEvents();
  QVERIFY(closer.seen.isEmpty());
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  QVERIFY(intercept.last().text.find("CAN_Rec_Frames.xml, row 1, attribute Dimension: \"two\"") != std::string::npos);
  QCOMPARE(gs::test::read_bytes(bin / "bank1.bin"), std::string("earlier build"));
  QVERIFY(!fs::exists(bin / "bank2.bin"));
}

void UpdateDeviceTest::unwritable_bin_is_reported() {
  gs::test::TestSession s(34);
  open_project(s);
  gs::test::write_bytes(s.state().Project_Dir / "bin", "a file where the folder should be");
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  QCoreApplication::processEvents();
  QVERIFY(closer.seen.isEmpty());
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(intercept.last().text.find("not a folder") != std::string::npos);
}

void UpdateDeviceTest::cut_tables_are_reported() {
  gs::test::TestSession s(34);
  open_project(s);
  gs::test::write_bytes(s.state().Project_Dir / "ParGen.xml",
                       "<Par_Gen><SNMP_Contact>a contact far longer than sixteen</SNMP_Contact></Par_Gen>");
  MessageInterceptor intercept;
  ModalCloser closer;
  closer.arm();
  s.main().step_button(Step::CreateBin)->click();
  QVERIFY(!intercept.messages().empty());
  QCOMPARE(intercept.messages().front().kind, gs::MessageKind::Warning);
  QVERIFY(intercept.messages().front().text.find("SNMP_Contact") != std::string::npos);
  QVERIFY(fs::exists(s.state().Project_Dir / "bin" / "bank1.bin"));
}

void UpdateDeviceTest::product_without_builder_says_so() {
  gs::test::TestSession s(4);
  open_project(s);
  MessageInterceptor intercept;
  s.main().step_button(Step::CreateBin)->click();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QVERIFY(intercept.last().text.find("not built yet") != std::string::npos);
  QVERIFY(!fs::exists(s.state().Project_Dir / "bin" / "bank.bin"));
}

QTEST_MAIN(UpdateDeviceTest)
#include "update_device_test.moc"
