// The shared grid editor: typed columns as the user edits them, row shifting, the one-row
// clipboard across editors, the Enter jump and the title double-click, each switched by the
// settings.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

#include "gui/widgets/grid_editor.h"
#include "gui_test_support.h"

using gs::gui::GridColumnView;
using gs::gui::GridEditor;
using gs::gui::MessageInterceptor;
using gs::util::ColumnKind;
using gs::util::GridColumn;
using gs::util::GridTable;

namespace {

// Columns: 1 text of at most 4 characters, 2 drop-down list, 3 drop-down with free text,
// 4 check box, 5 read-only, 6 hidden text.
GridTable sample_table(int rows = 6) {
  return GridTable(rows + 1, {{ColumnKind::Text},
                              {ColumnKind::ComboList},
                              {ColumnKind::ComboEdit},
                              {ColumnKind::CheckBox},
                              {ColumnKind::ReadOnly},
                              {ColumnKind::Text, true}});
}

std::vector<GridColumnView> sample_views() {
  return {{"Name", "The object's name", 4, {}, 70},
          {"Type", "", 0, {"Byte", "Int 2 bytes"}, 90},
          {"Unit", "", 6, {"V", "A"}, 60},
          {"Enable", "", 0, {}, 50},
          {"Offset", "", 0, {}, 60},
          {"Hidden", "", 0, {}, 60}};
}

void fill_rows(GridTable& t, int from, int to) {
  for (int r = from; r <= to; ++r) {
    t.set_cell(r, 1, "R" + std::to_string(r));
    t.set_cell(r, 6, "h" + std::to_string(r));
  }
}

struct Fixture {
  gs::test::TestSession session;
  GridTable table = sample_table();
  GridEditor editor{session.state()};
  Fixture() {
    for (int r = 1; r < table.row_count(); ++r) table.set_cell(r, 0, std::to_string(r));
    editor.set_table(&table, sample_views());
    editor.resize(600, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
  }
  void type_into(int row, int col, const QString& text, int enter_key = Qt::Key_Return) {
    editor.set_current_cell(row, col);
    editor.edit(editor.currentIndex());
    QWidget* w = editor.indexWidget(editor.currentIndex());
    QVERIFY(w);
    QWidget* target = w;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
      combo->lineEdit()->selectAll();
      target = combo->lineEdit();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
      line->selectAll();
    }
    QTest::keyClicks(target, text);
    if (enter_key) QTest::keyClick(target, static_cast<Qt::Key>(enter_key));
    QTest::qWait(20);  // the view closes the editor through a queued call
  }
};

}  // namespace

class GridEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void shows_visible_columns_with_titles_and_hints();
  void typed_columns();
  void row_shifting_keeps_hidden_columns();
  void copy_and_paste_through_the_shared_clipboard();
  void enter_jump_follows_the_setting();
  void title_double_click_follows_the_setting();
  void typing_edits_the_cell_it_lands_on_data();
  void typing_edits_the_cell_it_lands_on();
  void typing_a_name_picks_the_list_entry_data();
  void typing_a_name_picks_the_list_entry();
  void delete_empties_the_current_cell();
  void columns_are_as_wide_as_their_titles();
};

void GridEditorTest::shows_visible_columns_with_titles_and_hints() {
  Fixture f;
  auto* model = f.editor.grid_model();
  QCOMPARE(model->rowCount(), 6);
  QCOMPARE(model->columnCount(), 5);  // the hidden column is not shown
  QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
  QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("The object's name"));
  QCOMPARE(model->headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), QString("3"));
  QCOMPARE(f.editor.columnWidth(1), 90);
  f.editor.set_titles({"Nome", "Tipo"}, {"Il nome"});
  QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Nome"));
  QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Il nome"));
  QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Unit"));
}

void GridEditorTest::typed_columns() {
  Fixture f;
  // Text: at most the column's length.
  f.type_into(1, 1, "ABCDEFG");
  QCOMPARE(f.table.cell(1, 1), std::string("ABCD"));
  // Drop-down list: one of its entries.
  f.editor.set_current_cell(1, 2);
  f.editor.edit(f.editor.currentIndex());
  auto* list = qobject_cast<QComboBox*>(f.editor.indexWidget(f.editor.currentIndex()));
  QVERIFY(list);
  QVERIFY(!list->isEditable());
  list->setCurrentIndex(1);
  f.editor.commit_edits();
  QCOMPARE(f.table.cell(1, 2), std::string("Int 2 bytes"));
  QVERIFY(!f.editor.grid_model()->setData(f.editor.grid_model()->index(0, 1), "Word", Qt::EditRole));
  // Drop-down with free text, with its length.
  f.type_into(2, 3, "mA rms");
  QCOMPARE(f.table.cell(2, 3), std::string("mA rms"));
  // Check box: kept as "Y" / "N"; an untouched cell stays empty and shows cleared.
  QCOMPARE(f.editor.grid_model()->index(0, 3).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
  f.editor.set_current_cell(1, 4);
  QTest::keyClick(&f.editor, Qt::Key_Space);
  QCOMPARE(f.table.cell(1, 4), std::string("Y"));
  QTest::keyClick(&f.editor, Qt::Key_Space);
  QCOMPARE(f.table.cell(1, 4), std::string("N"));
  // Read-only: no editor opens, and typing changes nothing.
  f.table.set_cell(1, 5, "128");
  f.editor.set_current_cell(1, 5);
  f.editor.edit(f.editor.currentIndex());
  QVERIFY(!f.editor.indexWidget(f.editor.currentIndex()));
  QTest::keyClicks(&f.editor, "9");
  QCOMPARE(f.table.cell(1, 5), std::string("128"));
}

void GridEditorTest::row_shifting_keeps_hidden_columns() {
  Fixture f;
  fill_rows(f.table, 1, 6);
  f.editor.set_current_cell(1, 1);
  f.editor.Del_Row_Shift();
  QCOMPARE(f.table.cell(1, 1), std::string("R2"));
  QCOMPARE(f.table.cell(5, 1), std::string("R6"));
  QCOMPARE(f.table.cell(6, 1), std::string(""));
  QCOMPARE(f.editor.grid_model()->index(0, 0).data().toString(), QString("R2"));
  // Hidden cells stay where they were.
  QCOMPARE(f.table.cell(1, 6), std::string("h1"));

  f.editor.set_current_cell(3, 2);
  f.editor.Ins_Row_Shift();
  QCOMPARE(f.table.cell(3, 1), std::string(""));
  QCOMPARE(f.table.cell(4, 1), std::string("R4"));
  QCOMPARE(f.table.cell(6, 1), std::string("R6"));
}

void GridEditorTest::copy_and_paste_through_the_shared_clipboard() {
  Fixture f;
  fill_rows(f.table, 1, 2);
  f.table.set_cell(2, 4, "Y");
  // A second editor of another window, with a table of the same shape.
  GridTable other_table = sample_table();
  GridEditor other(f.session.state());
  other.set_table(&other_table, sample_views());
  // And one of another shape.
  GridTable narrow_table(4, {{ColumnKind::Text}, {ColumnKind::Text}});
  GridEditor narrow(f.session.state());
  narrow.set_table(&narrow_table, {{"A"}, {"B"}});

  MessageInterceptor messages;
  f.editor.set_current_cell(4, 1);
  f.editor.Paste_Row();  // nothing copied from this grid yet
  QCOMPARE(messages.indices(), std::vector<int>{1102});

  f.editor.set_current_cell(2, 1);
  f.editor.Copy_Row();
  QCOMPARE(f.session.state().Row_Clipboard, (std::vector<std::string>{"R2", "", "", "Y", "", "h2"}));
  QVERIFY(f.editor.copied());
  other.set_current_cell(1, 1);
  other.Paste_Row();  // copied from another grid: refused
  QCOMPARE(messages.indices(), (std::vector<int>{1102, 1102}));

  // An empty row (a tick box alone does not count) is written without a question.
  f.table.set_cell(4, 4, "N");
  f.editor.set_current_cell(4, 3);
  f.editor.Paste_Row();
  QCOMPARE(messages.messages().size(), std::size_t{2});
  QCOMPARE(f.table.cell(4, 1), std::string("R2"));
  QCOMPARE(f.table.cell(4, 6), std::string("h2"));
  QCOMPARE(f.editor.grid_model()->index(3, 0).data().toString(), QString("R2"));

  // A used row asks first; No keeps it.
  f.editor.set_current_cell(1, 1);
  messages.answer_next(false);
  f.editor.Paste_Row();
  QCOMPARE(messages.last().index, 1100);
  QCOMPARE(f.table.cell(1, 1), std::string("R1"));
  messages.answer_next(true);
  f.editor.Paste_Row();
  QCOMPARE(f.table.cell(1, 1), std::string("R2"));

  // Another window copied a row of another shape meanwhile.
  narrow_table.set_cell(1, 1, "x");
  narrow.set_current_cell(1, 1);
  narrow.Copy_Row();
  f.editor.set_current_cell(5, 1);
  f.editor.Paste_Row();
  QCOMPARE(messages.last().index, 1101);
  QCOMPARE(f.table.cell(5, 1), std::string(""));
}

void GridEditorTest::enter_jump_follows_the_setting() {
  Fixture f;
  auto& settings = f.session.state().settings;
  settings.enable_jump_field_tables = false;
  f.editor.set_current_cell(2, 5);
  QTest::keyClick(&f.editor, Qt::Key_Return);
  QCOMPARE(f.editor.current_row(), 2);
  QCOMPARE(f.editor.current_col(), 5);

  settings.enable_jump_field_tables = true;
  struct Case {
    int row, col, to_row, to_col;
  };
  // The last visible column is 5: the hidden column is never a target.
  for (const Case c : {Case{2, 1, 2, 2}, Case{2, 5, 3, 1}, Case{6, 5, 1, 1}}) {
    f.editor.set_current_cell(c.row, c.col);
    QTest::keyClick(&f.editor, Qt::Key_Enter);
    QCOMPARE(f.editor.current_row(), c.to_row);
    QCOMPARE(f.editor.current_col(), c.to_col);
  }
  // Enter in an open cell editor keeps the text and moves on.
  f.type_into(3, 1, "AB");
  QCOMPARE(f.table.cell(3, 1), std::string("AB"));
  QCOMPARE(f.editor.current_col(), 2);
}

void GridEditorTest::title_double_click_follows_the_setting() {
  Fixture f;
  f.table.set_cell(3, 3, "a much longer unit text than the column");
  auto* header = f.editor.horizontalHeader();
  const QPoint title(header->sectionViewportPosition(2) + 20, header->height() / 2);
  f.session.state().settings.double_click_auto_size = false;
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
  QCOMPARE(f.editor.columnWidth(2), 60);

  f.session.state().settings.double_click_auto_size = true;
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
  const int text_width = f.editor.fontMetrics().horizontalAdvance("a much longer unit text than the column");
  QVERIFY(f.editor.columnWidth(2) >= text_width);
  QVERIFY(f.editor.columnWidth(2) <= text_width + 12);
}

void GridEditorTest::typing_edits_the_cell_it_lands_on_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<bool>("click_again");
  QTest::addColumn<QString>("expected");
  // A click on the cell already selected waits to tell itself from a double-click; typing within
  // that wait must still edit this cell.
  QTest::newRow("selected cell clicked again") << 1 << true << "0x201";
  QTest::newRow("selected cell") << 1 << false << "0x201";
  // A read-only cell takes no text, and the selection does not move to a row starting with "0".
  QTest::newRow("read-only cell") << 2 << false << "07";
}

void GridEditorTest::typing_edits_the_cell_it_lands_on() {
  QFETCH(int, col);
  QFETCH(bool, click_again);
  QFETCH(QString, expected);
  gs::test::TestSession session;
  // Every row of both columns starts with "0", as Cob-IDs and offsets do.
  GridTable table(9, {{ColumnKind::Text}, {ColumnKind::ReadOnly}});
  for (int r = 1; r < table.row_count(); ++r) {
    table.set_cell(r, 0, std::to_string(r));
    table.set_cell(r, 1, "0x10" + std::to_string(r));
    table.set_cell(r, 2, "0" + std::to_string(r));
  }
  const GridTable before = table;
  GridEditor editor(session.state());
  editor.set_table(&table, {{"Cob-ID", "", 0, {}, 80}, {"Offset", "", 0, {}, 60}});
  editor.resize(300, 300);
  editor.show();
  editor.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&editor));

  const QPoint cell = editor.visualRect(editor.grid_model()->index(6, col - 1)).center();
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, cell);
  QCOMPARE(editor.current_row(), 7);
  if (click_again) {
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, cell);
    QTest::qWait(QApplication::doubleClickInterval() / 3);
  }
  // Each key goes where the user's keyboard sends it: the widget that has the focus.
  for (const QChar c : QStringLiteral("0x201")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // a delayed edit, if any, has fired

  QCOMPARE(editor.current_row(), 7);
  QCOMPARE(editor.current_col(), col);
  QCOMPARE(QString::fromStdString(table.cell(7, col)), expected);
  for (int r = 1; r < table.row_count(); ++r) {
    if (r == 7) continue;
    for (int c = 1; c <= 2; ++c) QCOMPARE(table.cell(r, c), before.cell(r, c));
  }
}

void GridEditorTest::typing_a_name_picks_the_list_entry_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("expected");
  // The blank is part of the name: it neither opens the list nor loses the keys after it.
  QTest::newRow("whole name") << "Int 2 bytes"
                              << "Int 2 bytes";
  QTest::newRow("enough of it") << "int 4"
                                << "Int 4 bytes";
  QTest::newRow("first letters") << "Fl"
                                 << "Float to Int 1 byte";
  QTest::newRow("blank and digit after Float") << "Float to Int 8"
                                               << "Float to Int 8 bytes";
  QTest::newRow("a text no entry starts: from the last key") << "Ix"
                                                             << "Int 1 byte";
  QTest::newRow("typed back with Backspace") << "Int 4\b2"
                                             << "Int 2 bytes";
}

void GridEditorTest::typing_a_name_picks_the_list_entry() {
  QFETCH(QString, keys);
  QFETCH(QString, expected);
  gs::test::TestSession session;
  GridTable table(4, {{ColumnKind::ComboList}, {ColumnKind::Text}});
  for (int r = 1; r < table.row_count(); ++r) table.set_cell(r, 0, std::to_string(r));
  table.set_cell(2, 1, "Byte");
  GridEditor editor(session.state());
  editor.set_table(&table,
                   {{"Format",
                     "",
                     0,
                     {"Byte", "Int 1 byte", "Int 2 bytes", "Int 4 bytes", "Int 8 bytes", "Octet String",
                      "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes"},
                     160},
                    {"Mnemonic", "", 0, {}, 100}});
  editor.resize(400, 200);
  editor.show();
  editor.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&editor));
  editor.set_current_cell(2, 1);
  editor.setFocus();
  keys.replace("\\b", QString(QChar(8)));
  for (const QChar c : keys) {
    if (c == QChar(8))
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    else
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  auto* combo = qobject_cast<QComboBox*>(editor.indexWidget(editor.currentIndex()));
  QVERIFY(combo);
  QVERIFY(!combo->view()->isVisible());  // the list did not open
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::qWait(20);
  QCOMPARE(QString::fromStdString(table.cell(2, 1)), expected);
  QCOMPARE(editor.current_col(), 2);
}

void GridEditorTest::delete_empties_the_current_cell() {
  Fixture f;
  fill_rows(f.table, 1, 3);
  f.table.set_cell(2, 2, "Byte");
  f.table.set_cell(2, 3, "A");
  f.table.set_cell(2, 4, "Y");
  f.table.set_cell(2, 5, "128");
  struct Case {
    int col;
    std::string after;
  };
  // Text, drop-down list, drop-down with text and tick box empty; a read-only cell stays.
  for (const Case& c : {Case{1, ""}, Case{2, ""}, Case{3, ""}, Case{4, ""}, Case{5, "128"}}) {
    f.editor.set_current_cell(2, c.col);
    QTest::keyClick(&f.editor, Qt::Key_Delete);
    QCOMPARE(f.table.cell(2, c.col), c.after);
    QVERIFY(!f.editor.indexWidget(f.editor.currentIndex()));
  }
  // The other rows and the hidden column are untouched.
  QCOMPARE(f.table.cell(1, 1), std::string("R1"));
  QCOMPARE(f.table.cell(2, 6), std::string("h2"));
}

void GridEditorTest::columns_are_as_wide_as_their_titles() {
  gs::test::TestSession session;
  GridTable table(3, {{ColumnKind::Text}, {ColumnKind::Text}});
  GridEditor editor(session.state());
  // 40 pixels are less than the title needs; 200 are more.
  editor.set_table(&table, {{"Guard Time", "", 0, {}, 40}, {"Mnemonic", "", 0, {}, 200}});
  const int title = editor.horizontalHeader()->fontMetrics().horizontalAdvance("Guard Time");
  QVERIFY(editor.columnWidth(0) > title);
  QCOMPARE(editor.columnWidth(1), 200);
  // A longer title of another language widens the column too.
  editor.set_titles({"Tempo di guardia del nodo", "Mnemonico"});
  QVERIFY(editor.columnWidth(0) >
          editor.horizontalHeader()->fontMetrics().horizontalAdvance("Tempo di guardia del nodo"));
  QCOMPARE(editor.columnWidth(1), 200);
}

QTEST_MAIN(GridEditorTest)
#include "grid_editor_test.moc"
