// Start-up time of the desktop program: from main() to the main window shown (painted) with
// every other window created, in a fresh folder. Each run is a new process so fonts, styles and
// plugins load as they do for the user.
//   build/bench/bench_gui_startup [runs]        (runs the program with --bench-startup)
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gui/app/main_window.h"
#include "gui/app/program.h"

namespace {

// One start-up, measured inside this process from the top of main().
int measure_once(int argc, char** argv, std::chrono::steady_clock::time_point start) {
  QApplication app(argc, argv);
  gs::gui::apply_application_style(app);
  QTemporaryDir dir;
  auto session = gs::gui::open_session(gs::app::product(GATESMITH_BUILD_DEVICE_TYPE), dir.path().toStdString());
  auto& w = *session->main_window;
  w.show();
  while (!w.painted()) app.processEvents(QEventLoop::AllEvents, 5);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.2f %zu\n", ms, w.windows().all().size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return measure_once(argc, argv, start);

  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::vector<double> times;
  long windows = 0;
  for (int i = 0; i < runs; ++i) {
    QProcess p;
    p.start(QString::fromLocal8Bit(argv[0]), {"--once"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
      std::fprintf(stderr, "start-up run failed: %s\n", p.readAllStandardError().constData());
      return 1;
    }
    const auto parts = QString::fromLocal8Bit(p.readAllStandardOutput()).split(' ');
    times.push_back(parts.value(0).toDouble());
    windows = parts.value(1).toLong();
  }
  std::sort(times.begin(), times.end());
  std::printf("start-up of product %d, main() to main window painted, %ld other windows created\n",
              GATESMITH_BUILD_DEVICE_TYPE, windows);
  std::printf("median %.1f ms   best %.1f ms   worst %.1f ms   (%d runs, QT_QPA_PLATFORM=%s)\n",
              times[times.size() / 2], times.front(), times.back(), runs,
              qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
  return 0;
}
