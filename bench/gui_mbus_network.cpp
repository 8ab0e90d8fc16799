// The M-Bus network at the largest size the PROFINET / M-Bus product takes with the automatic
// byte count: 1439 one-byte values on 240 meters (the window refuses 1440). Times show + OK of
// the network window (load, tree, paint; the check, the count into ParGen.xml and M_Bus.xml
// written with an atomic replace) and the bank build of the same project in-process.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_mbus_network [RUNS] [PROJECT_PARENT_DIR]
//
// Prints the least, the median and the worst, in milliseconds; the build also as CPU time of the
// thread, which a busy machine does not inflate. Goals: show + OK at most 20 ms, build at most 1 ms.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/param_image.h"
#include "core/mbus/network.h"
#include "core/project/app_state.h"
#include "core/util/files.h"
#include "gui/app/message_helper.h"
#include "gui/tables/mbus_network_window.h"

using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// CPU time of this thread in milliseconds: what the build costs whatever else the machine runs.
double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void line(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-44s min %7.3f ms   median %7.3f ms   worst %7.3f ms   (%zu runs)\n", what, v.front(), v[v.size() / 2],
              v.back(), v.size());
}

gs::mbus::Network largest_network() {
  gs::mbus::Network net;
  int values = 1439;
  for (int meter = 1; values > 0; ++meter) {
    gs::mbus::TNodo n;
    n.Description = "Meter " + std::to_string(meter);
    n.Node_ID_Primary = meter;
    for (int k = 0; k < 6 && values > 0; ++k, --values) {
      gs::mbus::TVariabile v;
      v.Description = "Value " + std::to_string(k + 1);
      v.Dimension = 0;  // one byte
      n.Var_List.push_back(v);
    }
    net.Nodi_List.push_back(n);
  }
  return net;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  QTemporaryDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/gatesmith-bench-XXXXXX" : QString());
  const std::filesystem::path exe_dir = dir.path().toStdString();
  gs::project::AppState state = gs::project::start_up(gs::app::product(10), exe_dir);
  std::filesystem::create_directories(exe_dir / "PROJECTS" / "Bench" / "bin");
  state.activate_project("Bench");
  gs::util::write_file_atomic(state.files.File_ParGen,
                              "<Par_Gen><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE><PROFINET_NB_OUT>1439</"
                              "PROFINET_NB_OUT><Meter_Baud>3</Meter_Baud><Meter_Par>2</Meter_Par><Meter_Req_Delay>"
                              "100</Meter_Req_Delay></Par_Gen>");
  const auto net = largest_network();
  gs::mbus::save_network(net, state.files.File_M_Bus, false);
  std::printf("network: %zu meters, %lld bytes\n", net.Nodi_List.size(),
              static_cast<long long>(gs::mbus::Calcola_Byte_Usati(net)));

  gs::gui::WindowRegistry registry;
  gs::gui::WindowContext context{state, registry, nullptr, {}};
  gs::gui::TFMeter_Bus window(context);
  std::vector<double> show, ok, total, build, build_cpu;
  for (int i = 0; i < runs; ++i) {
    gs::gui::MessageInterceptor quiet;
    auto t = Clock::now();
    window.show();
    window.repaint();
    const double shown = ms_since(t);
    t = Clock::now();
    window.Btn_OK->click();
    const double oked = ms_since(t);
    if (window.isVisible() || !quiet.messages().empty()) {
      for (const auto& m : quiet.messages()) std::fprintf(stderr, "message: %s\n", m.text.c_str());
      return 1;
    }
    show.push_back(shown);
    ok.push_back(oked);
    total.push_back(shown + oked);
  }
  auto image = std::make_unique<gs::image::ParameterImage>();
  for (int i = 0; i < runs; ++i) {
    const auto t = Clock::now();
    const double cpu = thread_cpu_ms();
    const auto out = gs::image::Build_Bank_Image(*image, 10, state.files);
    build_cpu.push_back(thread_cpu_ms() - cpu);
    build.push_back(ms_since(t));
    if (!out.built()) {
      std::fprintf(stderr, "build: %s\n", out.error.text.c_str());
      return 1;
    }
  }
  line("M-Bus network window: show", show);
  line("M-Bus network window: OK", ok);
  line("M-Bus network window: show + OK", total);
  line("M-Bus banks: Build_Bank_Image (in-process)", build);
  line("M-Bus banks: the same, CPU time of the thread", build_cpu);
  return 0;
}
