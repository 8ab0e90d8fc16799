// Show and OK of a full table editor grid: 1024 rows of 10 columns, shown in the shared grid
// editor and, on OK, every cell read back and written as a table file. Prints the median and
// the worst of each over the runs.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_grid [runs]
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/project/app_state.h"
#include "core/util/xml.h"
#include "gui/app/program.h"
#include "gui/widgets/grid_editor.h"

using Clock = std::chrono::steady_clock;
using gs::util::ColumnKind;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void report(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-28s median %7.2f ms   worst %7.2f ms   (%zu runs)\n", what, v[v.size() / 2], v.back(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  gs::gui::apply_application_style(app);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  QTemporaryDir dir;
  gs::project::AppState state = gs::project::start_up(gs::app::product(34), dir.path().toStdString());

  constexpr int rows = 1024;
  std::vector<gs::util::GridColumn> columns = {{ColumnKind::Text},      {ColumnKind::ComboList}, {ColumnKind::Text},
                                               {ColumnKind::Text},      {ColumnKind::ComboEdit}, {ColumnKind::CheckBox},
                                               {ColumnKind::ReadOnly},  {ColumnKind::Text},      {ColumnKind::Text},
                                               {ColumnKind::Text, true}};
  gs::util::GridTable table(rows + 1, columns);
  std::vector<gs::gui::GridColumnView> views;
  for (int c = 1; c <= 10; ++c)
    views.push_back({QStringLiteral("Column %1").arg(c), {}, 16, {"Byte", "Int 2 bytes", "Int 4 bytes"}, 80});
  const char* attributes[] = {"", "Name", "Type", "Id", "Len", "Unit", "En", "Offset", "Min", "Max", "Extra"};
  auto fill = [&] {
    for (int r = 1; r <= rows; ++r) {
      table.set_cell(r, 0, std::to_string(r));
      for (int c = 1; c <= 10; ++c) table.set_cell(r, c, c == 6 ? "Y" : "V" + std::to_string(r * 10 + c));
    }
  };

  QDialog window;
  window.resize(900, 600);
  gs::gui::GridEditor editor(state, &window);
  editor.setGeometry(8, 8, 884, 584);
  editor.set_table(&table, views);
  const auto file = std::filesystem::path(dir.path().toStdString()) / "Table.xml";

  std::vector<double> show_ms, ok_ms;
  for (int i = 0; i < runs + 1; ++i) {
    fill();  // loading the file is the table area's part; here the grid is filled directly
    auto t = Clock::now();
    editor.reload();
    window.show();
    editor.viewport()->repaint();
    const double shown = ms_since(t);

    t = Clock::now();
    editor.commit_edits();
    gs::util::XmlDocument doc;
    auto root = doc.reset("Table");
    doc.add_comment_after_root("SW_VERSION = 1.000");
    auto section = root.append_child("Rows");
    for (int r = 1; r <= rows; ++r) {
      auto row = section.append_child("row");
      for (int c = 1; c <= 10; ++c) row.append_attribute(attributes[c]).set_value(table.cell(r, c).c_str());
    }
    const std::string error = doc.save_file(file);
    window.hide();
    const double ok = ms_since(t);
    if (!error.empty()) {
      std::fprintf(stderr, "cannot write %s: %s\n", file.string().c_str(), error.c_str());
      return 1;
    }
    if (i > 0) {  // the first run pays for fonts and styles once
      show_ms.push_back(shown);
      ok_ms.push_back(ok);
    }
  }
  std::printf("grid editor, %d rows x 10 columns\n", rows);
  report("show (reload + paint)", show_ms);
  report("OK (read back + write)", ok_ms);
  return 0;
}
