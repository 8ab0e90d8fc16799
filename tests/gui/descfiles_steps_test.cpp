// The "EDS File" and "PROFIBUS GSD" steps of the main window: what they ask, what they write and
// what they refuse.
#include <QPushButton>

#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

class DescfilesStepsTest : public QObject {
  Q_OBJECT
 private slots:
  void eds_replaces_the_chosen_file_without_question();
  void eds_refuses_a_repeated_sub_index();
  void gsd_needs_pargen();
  void gsd_name_rule_and_overwrite_question();
};

namespace {
const fs::path kFixtures = fs::path(GS_FIXTURES_DIR) / "descfiles";

fs::path open_project(gs::test::TestSession& s, const fs::path& fixture) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Plant";
  fs::create_directories(dir);
  if (!fixture.empty())
    for (const auto& e : fs::directory_iterator(fixture)) fs::copy_file(e.path(), dir / e.path().filename());
  s.state().activate_project("Plant");
  return dir;
}
}  // namespace

void DescfilesStepsTest::eds_replaces_the_chosen_file_without_question() {
  gs::test::TestSession s(24);
  const auto dir = open_project(s, kFixtures / "canopen");
  const auto file = dir / "node.eds";
  gs::test::write_bytes(file, "old");
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  s.main().step_button(Step::CANopen_EDS)->click();
  QCOMPARE(intercept.file_questions.size(), std::size_t{1});
  QVERIFY(intercept.messages().empty());
  const auto text = gs::test::read_bytes(file);
  QVERIFY(text.rfind("[FileInfo]\r\nFileName=PROFINET_CANopen.eds\r\n", 0) == 0);
  QVERIFY(text.find("\r\nOrderCode=GW-QAY\r\n") != std::string::npos);
  QVERIFY(text.find("\r\n[2A0Fsub12]\r\n") != std::string::npos);
}

void DescfilesStepsTest::eds_refuses_a_repeated_sub_index() {
  gs::test::TestSession s(8);
  const auto dir = open_project(s, {});
  gs::test::write_bytes(dir / "SDO_Server_CANopen.xml",
                        "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"2\" NByte=\"1\"/>"
                        "</SDO_Read><SDO_Write><row Index=\"0x2000\" SubIndex=\"2\" NByte=\"2\"/></SDO_Write>"
                        "</EtherNetIP_to_SDO_CANopen>");
  const auto file = dir / "node.eds";
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  s.main().step_button(Step::CANopen_EDS)->click();
  QCOMPARE(intercept.messages().size(), std::size_t{1});
  QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
  QVERIFY(intercept.last().text.find("The object 0x2000 has the SubIndex 2 twice") != std::string::npos);
  QVERIFY(!fs::exists(file));
}

void DescfilesStepsTest::gsd_needs_pargen() {
  gs::test::TestSession s(3);
  const auto dir = open_project(s, {});
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString((dir / "plant").string()));
  s.main().step_button(Step::PROFIBUS_GSD)->click();
  QCOMPARE(intercept.indices(), std::vector<int>{336});
  QVERIFY(intercept.file_questions.empty());
  QVERIFY(!fs::exists(dir / "plant.gsd"));
}

void DescfilesStepsTest::gsd_name_rule_and_overwrite_question() {
  gs::test::TestSession s(23);
  const auto dir = open_project(s, kFixtures / "profibus");
  const auto golden = gs::test::read_bytes(kFixtures / "profibus-23.gsd");
  {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString((dir / "plant").string()));
    s.main().step_button(Step::PROFIBUS_GSD)->click();
    QVERIFY(intercept.messages().empty());
    QCOMPARE(gs::test::read_bytes(dir / "plant.gsd"), golden);
  }
  gs::test::write_bytes(dir / "plant.gsd", "old");
  for (bool yes : {false, true}) {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString((dir / "plant.gsd").string()));
    intercept.answer_next(yes);
    s.main().step_button(Step::PROFIBUS_GSD)->click();
    QCOMPARE(intercept.indices(), std::vector<int>{335});
    QCOMPARE(intercept.last().text, std::string("File already exists! Do you want to overwrite the file?"));
    QCOMPARE(gs::test::read_bytes(dir / "plant.gsd"), yes ? golden : std::string("old"));
  }
  QVERIFY(!fs::exists(dir / "plant.gsd.gsd"));
}

QTEST_MAIN(DescfilesStepsTest)
#include "descfiles_steps_test.moc"
