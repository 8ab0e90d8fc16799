// DMX Default Value driven as a user drives it: opened by its step on 22 with as many rows as the
// project's channels, a level outside 0 to 255 refused with its row message and nothing written,
// OK writing every channel; on 29 without ParGen.xml all 512 channels.
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/app/catalog.h"
#include "gui/tables/dmx_default_values_window.h"
#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

namespace fs = std::filesystem;
using gs::app::Step;
using gs::gui::MessageInterceptor;

namespace {

// Creates PROJECTS/Show and its bin folder under the session's executable folder, writes
// ParGen.xml and DMX_Default_Values.xml only when their text is non-empty, so an empty argument
// leaves that file absent, and activates the project only after the files are in place. It returns
// the levels file's path so a test can compare its bytes before and after OK.
fs::path open_show(gs::test::TestSession& s, const std::string& pargen, const std::string& levels) {
  const auto dir = s.exe_dir() / "PROJECTS" / "Show";
  fs::create_directories(dir / "bin");
  if (!pargen.empty()) gs::test::write_bytes(dir / "ParGen.xml", pargen);
  if (!levels.empty()) gs::test::write_bytes(dir / "DMX_Default_Values.xml", levels);
  s.state().activate_project("Show");
  return dir / "DMX_Default_Values.xml";
}

// Tests count rows and columns from 1 while the model counts from 0: row 3, column 1 becomes
// index(2, 0).
QModelIndex cell_index(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->index(row - 1, col - 1);
}
QString cell(gs::gui::GridEditor* grid, int row, int col) {
  return grid->grid_model()->data(cell_index(grid, row, col), Qt::EditRole).toString();
}
// Returns the model's own answer, so a QVERIFY around it fails when the cell refuses the text;
// out-of-range levels are expected to be taken here and refused only by OK.
bool set(gs::gui::GridEditor* grid, int row, int col, const QString& text) {
  return grid->grid_model()->setData(cell_index(grid, row, col), text, Qt::EditRole);
}
QString header(gs::gui::GridEditor* grid, int col) {
  return grid->grid_model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Each level is i % 256, so row 3 holds "3", row 255 holds "255" and rows 256 and 512 hold "0";
// the trailing version comment reads 1.002.
std::string rows_file(int rows) {
  std::string xml = "<DMX_Default_Values>";
  for (int i = 1; i <= rows; ++i)
    xml += "<Row Default_Value=\"" + std::to_string(i % 256) + "\" Mnemonic=\"Dimmer " + std::to_string(i) + "\"/>";
  return xml + "</DMX_Default_Values><!--SW_VERSION = 1.002-->";
}

// Searching again from at + 1 counts every start position, overlapping ones too: "<Row " in "<Row
// a<Row b" gives 2.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

class DmxWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void channels_follow_the_project_and_ok_checks_every_level();
  void without_pargen_every_channel_is_written();
};

void DmxWindowTest::channels_follow_the_project_and_ok_checks_every_level() {
  gs::test::TestSession s(22);
  const auto file = open_show(s,
                              "<Par_Gen><DMX_TYPE>1</DMX_TYPE><PROFINET_NB_IN>16</PROFINET_NB_IN>"
                              "<PROFINET_NB_OUT>1</PROFINET_NB_OUT></Par_Gen>",
                              rows_file(512));
  auto* w = s.window<gs::gui::TFDMXDefVal>("TFDMXDefVal");
  QVERIFY(w);
  // Kept to prove that an OK refused for a bad level leaves the file byte for byte as it was.
  const std::string before = gs::test::read_bytes(file);
  bool opened = false;
  // Made before the step is clicked so it also records the message raised when the window opens,
  // read afterwards through front().
  MessageInterceptor intercept;
  gs::test::when_shown(w, [&] {
    // Set first, so that the QVERIFY after the click shows that this lambda ran at all.
    opened = true;
    QCOMPARE(w->windowTitle(), QString("DMX Default Value"));
    QVERIFY(!w->Btn_DelRow && !w->Btn_InsRow);
    auto* grid = w->ACG_DMX_Def_Val();
    QCOMPARE(grid->grid_model()->rowCount(), 16);
    QCOMPARE(header(grid, 1), QString("Default Value"));
    QCOMPARE(header(grid, 2), QString("Mnemonic"));
    QCOMPARE(cell(grid, 3, 1), QString("3"));
    QCOMPARE(cell(grid, 16, 2), QString("Dimmer 16"));
    // The bad values are one above 255, a negative, an empty cell and a non-number. Each stays in
    // row 3 until the next one overwrites it, and each must give the same row message with nothing
    // written.
    for (const char* bad : {"256", "-1", "", "x"}) {
      QVERIFY(set(grid, 3, 1, bad));
      w->Btn_OK->click();
      QCOMPARE(intercept.last().text, std::string("Error row 3!! Default Value must be between 0 and 255"));
      QCOMPARE(gs::test::read_bytes(file), before);
    }
    QVERIFY(set(grid, 3, 1, "255"));
    // Hex text must pass OK and be stored exactly as typed, as the file's last row shows
    // afterwards.
    QVERIFY(set(grid, 16, 1, "0x10"));
    // The message count is taken before OK; if it is equal afterwards, OK raised nothing.
    const auto shown = intercept.messages().size();
    w->Btn_OK->click();
    QCOMPARE(intercept.messages().size(), shown);
  });
  s.main().step_button(Step::DMX_Default)->click();
  QVERIFY(opened);
  // The file held 512 channels where the project has 16: the window said so when it opened.
  QVERIFY(intercept.messages().front().text.find("496 rows more") != std::string::npos);
  const std::string after = gs::test::read_bytes(file);
  // Only the 16 shown rows are written; the other 496 are dropped.
  QCOMPARE(count(after, "<Row "), std::size_t{16});
  QVERIFY(after.starts_with("<DMX_Default_Values><Row Default_Value=\"1\" Mnemonic=\"Dimmer 1\"/>"));
  QVERIFY(after.find("<Row Default_Value=\"255\" Mnemonic=\"Dimmer 3\"/>") != std::string::npos);
  // The version comment read from the file, 1.002, is kept when the file is rewritten.
  QVERIFY(
      after.ends_with("<Row Default_Value=\"0x10\" Mnemonic=\"Dimmer 16\"/></DMX_Default_Values>"
                      "<!--SW_VERSION = 1.002-->"));
}

void DmxWindowTest::without_pargen_every_channel_is_written() {
  gs::test::TestSession s(29);
  // Both texts are empty, so the project has neither ParGen.xml nor a levels file.
  const auto file = open_show(s, "", "");
  auto* w = s.window<gs::gui::TFDMXDefVal>("TFDMXDefVal");
  QVERIFY(w);
  w->show();
  auto* grid = w->ACG_DMX_Def_Val();
  QCOMPARE(grid->grid_model()->rowCount(), 512);
  // With no levels file, the last row and every other row start at 0.
  QCOMPARE(cell(grid, 512, 1), QString("0"));
  QVERIFY(set(grid, 512, 2, "last"));
  {
    // Scoped so that the interceptor sees only the messages raised by OK.
    MessageInterceptor intercept;
    w->Btn_OK->click();
    QVERIFY(intercept.messages().empty());
  }
  const std::string written = gs::test::read_bytes(file);
  // All 512 rows carry level 0, including row 512, whose mnemonic was changed.
  QCOMPARE(count(written, "<Row Default_Value=\"0\""), std::size_t{512});
  // With no file to keep it from, the version comment is written as 1.000, unlike the 1.002 kept
  // in the other test.
  QVERIFY(written.find("<!--SW_VERSION = 1.000-->") != std::string::npos);
  QVERIFY(written.find("Mnemonic=\"last\"/></DMX_Default_Values>") != std::string::npos);
}

QTEST_MAIN(DmxWindowTest)
#include "dmx_window_test.moc"
