// The "EDS File" and "PROFIBUS GSD" steps of the main window: what they ask, what they write and
// what they refuse.
#include <QPushButton>

#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

// Each slot builds its own session and project, so no file carries over between tests.
class DescfilesStepsTest : public QObject {
  Q_OBJECT
 private slots:
  void eds_replaces_the_chosen_file_without_question();
  void eds_refuses_what_cannot_be_described();
  void gsd_needs_pargen();
  void gsd_name_rule_and_overwrite_question();
};

namespace {
const fs::path kFixtures = fs::path(GS_FIXTURES_DIR) / "descfiles";

// Creates PROJECTS/Plant and copies each entry of the fixture folder into it, one level deep. An
// empty path skips the copy. Then it activates "Plant" and returns the folder.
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
  // Seeded with "old" to show that the EDS step overwrites the chosen file.
  gs::test::write_bytes(file, "old");
  MessageInterceptor intercept;
  // Preset answer for the save dialog; file_questions records each time the dialog was asked.
  intercept.next_save_file_name(QString::fromStdString(file.string()));
  s.main().step_button(Step::CANopen_EDS)->click();
  QCOMPARE(intercept.file_questions.size(), std::size_t{1});
  // Exactly one dialog and no message, so the existing file is replaced without an overwrite
  // question.
  QVERIFY(intercept.messages().empty());
  const auto text = gs::test::read_bytes(file);
  // rfind(..., 0) == 0 is a starts-with test; the text uses CRLF line ends.
  QVERIFY(text.rfind("[FileInfo]\r\nFileName=PROFINET_CANopen.eds\r\n", 0) == 0);
  QVERIFY(text.find("\r\nOrderCode=GW-QAY\r\n") != std::string::npos);
  QVERIFY(text.find("\r\n[2A0Fsub12]\r\n") != std::string::npos);
}

void DescfilesStepsTest::eds_refuses_what_cannot_be_described() {
  struct Case {
    std::string read_row, write_row, message;
  };
  // Builds one SDO row with the given index, sub-index and NByte. Its addresses are always 0 and
  // 1, and every other field is blank.
  auto row = [](const std::string& index, const std::string& sub, const std::string& nbyte) {
    return "<row Index=\"" + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + nbyte +
           "\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
  };
  // Case one puts object 0x2000, sub-index 2 on both pages with NByte 1 and 2, which the EDS step
  // refuses. Case two has an index outside 0x2000 to 0x7FFF.
  const Case cases[] = {
      {row("0x2000", "2", "1"), row("0x2000", "2", "2"),
       "SDO_Server_CANopen.xml: The object 0x2000 has the SubIndex 2 with NByte 1 on SDO_Read row 1 and NByte 2 on "
       "SDO_Write row 1"},
      {row("0x12345", "2", "1"), "",
       "SDO_Server_CANopen.xml does not pass its check: Error row 1!! [SDO in Read] Index must be between 0x2000 and "
       "0x7FFF."},
  };
  for (const auto& c : cases) {
    gs::test::TestSession s(8);
    const auto dir = open_project(s, {});
    // An empty write_row leaves SDO_Write with no rows.
    gs::test::write_bytes(dir / "SDO_Server_CANopen.xml", "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + c.read_row +
                                                              "</SDO_Read><SDO_Write>" + c.write_row +
                                                              "</SDO_Write></EtherNetIP_to_SDO_CANopen>");
    const auto file = dir / "node.eds";
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString(file.string()));
    s.main().step_button(Step::CANopen_EDS)->click();
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    QCOMPARE(intercept.last().kind, gs::MessageKind::Error);
    // The message is checked by prefix only; QVERIFY2 prints the real text when it fails.
    QVERIFY2(intercept.last().text.rfind(c.message, 0) == 0, intercept.last().text.c_str());
    // A refused step leaves no EDS file at the chosen path.
    QVERIFY(!fs::exists(file));
  }
}

void DescfilesStepsTest::gsd_needs_pargen() {
  // Session 3 on a project with no ParGen.xml.
  gs::test::TestSession s(3);
  const auto dir = open_project(s, {});
  MessageInterceptor intercept;
  intercept.next_save_file_name(QString::fromStdString((dir / "plant").string()));
  s.main().step_button(Step::PROFIBUS_GSD)->click();
  // Only the recorded message index is checked. No save dialog was asked and no file was written.
  QCOMPARE(intercept.indices(), std::vector<int>{336});
  QVERIFY(intercept.file_questions.empty());
  QVERIFY(!fs::exists(dir / "plant.gsd"));
}

void DescfilesStepsTest::gsd_name_rule_and_overwrite_question() {
  gs::test::TestSession s(23);
  const auto dir = open_project(s, kFixtures / "profibus");
  // Reference GSD for session 23, built from the profibus fixture files.
  const auto golden = gs::test::read_bytes(kFixtures / "profibus-23.gsd");
  {
    MessageInterceptor intercept;
    // Given without an extension; the step writes plant.gsd.
    intercept.next_save_file_name(QString::fromStdString((dir / "plant").string()));
    s.main().step_button(Step::PROFIBUS_GSD)->click();
    // After writing, the step says where the file went.
    QCOMPARE(intercept.messages().size(), std::size_t{1});
    QCOMPARE(intercept.last().kind, gs::MessageKind::Information);
    QCOMPARE(intercept.last().text, "The GSD file was written to " + (dir / "plant.gsd").string() + ".");
    QCOMPARE(gs::test::read_bytes(dir / "plant.gsd"), golden);
  }
  gs::test::write_bytes(dir / "plant.gsd", "old");
  // The same overwrite question is answered No, then Yes; the file must keep "old" after No and
  // match the golden file after Yes.
  for (bool yes : {false, true}) {
    MessageInterceptor intercept;
    intercept.next_save_file_name(QString::fromStdString((dir / "plant.gsd").string()));
    intercept.answer_next(yes);
    s.main().step_button(Step::PROFIBUS_GSD)->click();
    // Yes also records a second message with index -1, after the question.
    QCOMPARE(intercept.indices(), yes ? (std::vector<int>{335, -1}) : std::vector<int>{335});
    QCOMPARE(intercept.messages().front().text, std::string("File already exists! Do you want to overwrite the file?"));
    QCOMPARE(gs::test::read_bytes(dir / "plant.gsd"), yes ? golden : std::string("old"));
  }
  // A chosen name that already ends in .gsd gets no second extension.
  QVERIFY(!fs::exists(dir / "plant.gsd.gsd"));
}

QTEST_MAIN(DescfilesStepsTest)
#include "descfiles_steps_test.moc"
