// Show + OK of full table editors through the real windows, offscreen: Receive CAN Frames with
// 500 frames, Receive CAN Frames Info for them, Set SNMP Trap Access with 256 read and 256
// write objects, Set Modbus Access (product 4) with 512 read and 512 write polls, Set Modbus TCP
// Master Access (product 11) with 480 read and 480 write polls, the four J1939 and NMEA 2000
// frame tables with 62 groups each, the CANopen SDO server, SDO client and PDO editors full, DeviceNet Network (product
// 1) with 64 slaves and Define DeviceNet Offset with their 1536 + 1536 mapped bytes, and DMX Default Value (product 22)
// with 512 channels. Show reads the project file into the grid and paints it; OK runs the check pass and writes the
// file (atomic replace with fsync).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_tables [RUNS] [PROJECT_PARENT_DIR]
//
// Prints the median and the worst of show, OK and both, in milliseconds. PROJECT_PARENT_DIR picks
// the disk the project lives on (default: the system's temporary folder).
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

#include "core/app/catalog.h"
#include "core/project/app_state.h"
#include "gui/app/message_helper.h"
#include "gui/tables/can_frames_windows.h"
#include "gui/tables/canopen_windows.h"
#include "gui/tables/devicenet_windows.h"
#include "gui/tables/dmx_default_values_window.h"
#include "gui/tables/frame_info_window.h"
#include "gui/tables/modbus_master_access_window.h"
#include "gui/tables/modbus_tcp_master_access_window.h"
#include "gui/tables/pgn_frames_windows.h"
#include "gui/tables/snmp_trap_window.h"
#include "gui/widgets/grid_editor.h"
#include "table_samples.h"

using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Figures {
  std::vector<double> show, ok, total;
};

void report(const char* what, Figures f) {
  auto line = [what](const char* part, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%-34s %-10s median %7.2f ms   worst %7.2f ms   (%zu runs)\n", what, part, v[v.size() / 2], v.back(),
                v.size());
  };
  line("show", f.show);
  line("OK", f.ok);
  line("show + OK", f.total);
}

// One run: show (load and paint), then OK; the window must close with OK and say nothing.
bool run_once(QDialog& window, QPushButton* ok, const std::function<void()>& paint, Figures& f) {
  gs::gui::MessageInterceptor quiet;
  auto t = Clock::now();
  window.show();
  paint();
  const double shown = ms_since(t);
  t = Clock::now();
  ok->click();
  const double oked = ms_since(t);
  if (window.isVisible() || window.result() != QDialog::Accepted || !quiet.messages().empty()) {
    for (const auto& m : quiet.messages()) std::fprintf(stderr, "message: %s\n", m.text.c_str());
    return false;
  }
  f.show.push_back(shown);
  f.ok.push_back(oked);
  f.total.push_back(shown + oked);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  QTemporaryDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/gatesmith-bench-XXXXXX" : QString());
  const std::filesystem::path exe_dir = dir.path().toStdString();
  gs::project::AppState state = gs::project::start_up(gs::app::product(34), exe_dir);
  std::filesystem::create_directories(exe_dir / "PROJECTS" / "Bench" / "bin");
  state.activate_project("Bench");
  gs::bench::write_full_can_tables(state.Project_Dir, 34);
  gs::bench::write_full_snmp_tables(state.Project_Dir, 34);
  gs::gui::WindowRegistry registry;
  gs::gui::WindowContext context{state, registry, nullptr, {}};
  std::printf("project in %s\n", state.Project_Dir.string().c_str());

  // The Modbus master access editor belongs to another product: a program of its own for it.
  gs::project::AppState state_4 = gs::project::start_up(gs::app::product(4), exe_dir / "product4");
  std::filesystem::create_directories(exe_dir / "product4" / "PROJECTS" / "Bench" / "bin");
  state_4.activate_project("Bench");
  gs::bench::write_full_modbus_master_access(state_4.Project_Dir, 4);
  gs::gui::WindowRegistry registry_4;
  gs::gui::WindowContext context_4{state_4, registry_4, nullptr, {}};

  gs::gui::TFCAN_Rec_Frames frames(context);
  gs::gui::TF_Rec_Info info(context);
  gs::gui::TFSNMP_Trap_Access snmp(context);
  gs::gui::TFSetAccess access(context_4);
  Figures f_frames, f_info, f_snmp, f_access, warm_up;
  for (int i = 0; i < runs + 1; ++i) {
    // The first run warms up and is not counted.
    Figures& a = i == 0 ? warm_up : f_frames;
    Figures& b = i == 0 ? warm_up : f_info;
    Figures& c = i == 0 ? warm_up : f_snmp;
    Figures& d = i == 0 ? warm_up : f_access;
    if (!run_once(
            frames, frames.Btn_OK, [&] { frames.grid(0)->viewport()->repaint(); }, a) ||
        frames.model().content_rows(0) != 500) {
      std::fprintf(stderr, "Receive CAN Frames did not close with OK on 500 frames\n");
      return 1;
    }
    if (!run_once(
            info, info.Btn_OK, [&] { info.repaint(); }, b) ||
        info.info().entries.size() != 500) {
      std::fprintf(stderr, "Receive CAN Frames Info did not close with OK on 500 frames\n");
      return 1;
    }
    if (!run_once(
            snmp, snmp.Btn_OK, [&] { snmp.ACG_SNMP_Read()->viewport()->repaint(); }, c) ||
        snmp.model().content_rows(1) != 256) {
      std::fprintf(stderr, "Set SNMP Trap Access did not close with OK on 2 x 256 objects\n");
      return 1;
    }
    if (!run_once(
            access, access.Btn_OK, [&] { access.ACG_Modbus_Read()->viewport()->repaint(); }, d) ||
        access.model().content_rows(0) != 512 || access.model().content_rows(1) != 512) {
      std::fprintf(stderr, "Set Modbus Access did not close with OK on 2 x 512 polls\n");
      return 1;
    }
  }
  report("Receive CAN Frames (500)", f_frames);
  report("Receive CAN Frames Info (500)", f_info);
  report("Set SNMP Trap Access (2 x 256)", f_snmp);

  // The parameter-group tables, each in a project of a product that has them.
  auto pgn_state = [&](int device_type, const char* folder) {
    const auto dir = exe_dir / folder;
    std::filesystem::create_directories(dir / "PROJECTS" / "Bench" / "bin");
    auto s = gs::project::start_up(gs::app::product(device_type), dir);
    s.activate_project("Bench");
    return s;
  };
  gs::project::AppState j1939_state = pgn_state(6, "j1939");
  gs::project::AppState nmea_state = pgn_state(28, "nmea");
  gs::bench::write_full_j1939_tables(j1939_state.Project_Dir, 6);
  gs::bench::write_full_nmea_tables(nmea_state.Project_Dir, 28);
  gs::gui::WindowContext j1939_context{j1939_state, registry, nullptr, {}};
  gs::gui::WindowContext nmea_context{nmea_state, registry, nullptr, {}};
  gs::gui::TFReceiveJ1939 j1939_rec(j1939_context);
  gs::gui::TFTransmitJ1939 j1939_send(j1939_context);
  gs::gui::TFReceiveNMEA nmea_rec(nmea_context);
  gs::gui::TFTransmitNMEA nmea_send(nmea_context);
  const std::pair<const char*, gs::gui::TableEditorWindow*> pgn_windows[] = {
      {"Receive J1939 Frames (62)", &j1939_rec},
      {"Transmit J1939 Frames (62)", &j1939_send},
      {"Receive NMEA 2000 Frames (62)", &nmea_rec},
      {"Transmit NMEA 2000 Frames (62)", &nmea_send},
  };
  for (const auto& [name, window] : pgn_windows) {
    Figures f, warm;
    for (int i = 0; i < runs + 1; ++i) {
      if (!run_once(
              *window, window->Btn_OK, [&] { window->grid(0)->viewport()->repaint(); }, i == 0 ? warm : f) ||
          window->model().content_rows(0) != 62) {
        std::fprintf(stderr, "%s did not close with OK on 62 groups\n", name);
        return 1;
      }
    }
    report(name, f);
  }
  report("Set Modbus Access (2 x 512)", f_access);

  // The Modbus TCP master access editor, in a project of product 11.
  gs::project::AppState tcp_state = pgn_state(11, "modbus_tcp");
  gs::bench::write_full_modbus_tcp_master_access(tcp_state.Project_Dir, 11);
  gs::gui::WindowContext tcp_context{tcp_state, registry, nullptr, {}};
  gs::gui::TFModbus_TCP_Master_Set_Access tcp_access(tcp_context);
  Figures f_tcp, warm_tcp;
  for (int i = 0; i < runs + 1; ++i) {
    if (!run_once(
            tcp_access, tcp_access.Btn_OK, [&] { tcp_access.ACG_Modbus_Read()->viewport()->repaint(); },
            i == 0 ? warm_tcp : f_tcp) ||
        tcp_access.model().content_rows(0) != 480 || tcp_access.model().content_rows(1) != 480) {
      std::fprintf(stderr, "Set Modbus TCP Master Access did not close with OK on 2 x 480 polls\n");
      return 1;
    }
  }
  report("Set Modbus TCP Master Access (2 x 480)", f_tcp);

  // The CANopen object editors, in a project of product 8.
  gs::project::AppState canopen_state = pgn_state(8, "canopen");
  gs::bench::write_full_canopen_tables(canopen_state.Project_Dir, 8);
  gs::gui::WindowContext canopen_context{canopen_state, registry, nullptr, {}};
  gs::gui::TFSet_SDO_Server_Access sdo_server(canopen_context);
  gs::gui::TFSet_SDO_Client_Access sdo_client(canopen_context);
  gs::gui::TFSet_PDO_Access pdo(canopen_context);
  const std::tuple<const char*, gs::gui::TableEditorWindow*, int> canopen_windows[] = {
      {"Set SDO Server Access (2 x 500)", &sdo_server, 500},
      {"Set SDO Client Access (2 x 256)", &sdo_client, 256},
      {"Set PDO Access (2 x 30)", &pdo, 30},
  };
  for (const auto& [name, window, rows] : canopen_windows) {
    Figures f, warm;
    for (int i = 0; i < runs + 1; ++i) {
      if (!run_once(
              *window, window->Btn_OK, [&] { window->grid(0)->viewport()->repaint(); }, i == 0 ? warm : f) ||
          window->model().content_rows(0) != rows || window->model().content_rows(1) != rows) {
        std::fprintf(stderr, "%s did not close with OK on full tables\n", name);
        return 1;
      }
    }
    report(name, f);
  }

  // The DeviceNet master's editors, in a project of product 1.
  gs::project::AppState dnet_state = pgn_state(1, "devicenet");
  gs::bench::write_full_devicenet_tables(dnet_state.Project_Dir, 1);
  gs::gui::WindowContext dnet_context{dnet_state, registry, nullptr, {}};
  gs::gui::TFDNet dnet(dnet_context);
  gs::gui::TFDefOffset def_offset(dnet_context);
  Figures f_net, f_offsets, warm_dnet;
  for (int i = 0; i < runs + 1; ++i) {
    if (!run_once(
            dnet, dnet.Btn_OK, [&] { dnet.grid(0)->viewport()->repaint(); }, i == 0 ? warm_dnet : f_net) ||
        dnet.model().content_rows(0) != 64) {
      std::fprintf(stderr, "DeviceNet Network did not close with OK on 64 slaves\n");
      return 1;
    }
    if (!run_once(
            def_offset, def_offset.Btn_OK, [&] { def_offset.repaint(); }, i == 0 ? warm_dnet : f_offsets) ||
        def_offset.offsets().slaves.size() != 64 || def_offset.offsets().slaves[63].out.offset(23) != 1535) {
      std::fprintf(stderr, "Define DeviceNet Offset did not close with OK on 64 slaves of 48 bytes\n");
      return 1;
    }
  }
  report("DeviceNet Network (64)", f_net);
  report("Define DeviceNet Offset (64 x 48)", f_offsets);
  // DMX Default Value, in a project of product 22 without ParGen.xml: all 512 channels.
  gs::project::AppState dmx_state = pgn_state(22, "dmx");
  gs::bench::write_full_dmx_table(dmx_state.Project_Dir, 22);
  gs::gui::WindowContext dmx_context{dmx_state, registry, nullptr, {}};
  gs::gui::TFDMXDefVal dmx(dmx_context);
  Figures f_dmx, warm_dmx;
  for (int i = 0; i < runs + 1; ++i) {
    if (!run_once(
            dmx, dmx.Btn_OK, [&] { dmx.ACG_DMX_Def_Val()->viewport()->repaint(); }, i == 0 ? warm_dmx : f_dmx) ||
        dmx.model().content_rows(0) != 512) {
      std::fprintf(stderr, "DMX Default Value did not close with OK on 512 channels\n");
      return 1;
    }
  }
  report("DMX Default Value (512)", f_dmx);
  return 0;
}
