// Screenshots of the Scan & Decode window: the set-up view, and the result view with two
// recorded meters, one record unticked.
#include <QListWidget>
#include <QTreeWidget>

#include "core/mbus/hex_text.h"
#include "core/mbus/telegram.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/mbus/scan_decode_window.h"

namespace gs::gui {

namespace {

// Two real meter answers (a heat meter and an electricity meter).
constexpr const char* kDemoTelegrams[] = {
    "68 4A 4A 68 08 01 72 45 23 11 70 93 15 0A 07 02 00 00 00 0C 13 67 45 23 01 04 6D 3A 0D E6 02 42 6C E1 01 "
    "4C 13 51 69 45 00 42 EC 7E 01 11 12 3B 39 17 42 6C 01 11 02 3B F9 17 0F 0E 42 20 01 01 01 00 05 08 5E 01 "
    "20 3D 12 08 3D 12 08 00 C0 16",
    "68 21 21 68 08 05 72 02 37 62 00 A8 15 00 02 07 00 00 00 8C 10 04 09 04 00 00 C4 00 2A 00 00 00 00 01 FD "
    "17 00 90 16",
};

}  // namespace

void scan_window_scenes(ScreenshotContext& ctx) {
  if (ctx.device_type() != 10 && ctx.device_type() != 21) return;
  ctx.open_project("District_Heating_3");
  auto* w = ctx.windows().find_as<TFScanDecode>("TFScanDecode");
  if (!w) return;
  ctx.shot(w, "scan_decode_setup");
  mbus::Slave_List meters;
  for (const char* text : kDemoTelegrams)
    if (const auto frame = mbus::parse_hex_bytes(text); frame && mbus::Is_Long_Frame(*frame))
      mbus::Add_Wired_Slave(meters, -1, *frame);
  w->show_result(std::move(meters));
  w->VST->expandItem(w->VST->topLevelItem(0));
  if (auto* meter = w->VST->topLevelItem(0); meter && meter->childCount() > 1)
    meter->child(1)->setCheckState(0, Qt::Unchecked);
  ctx.shot_and_hide(w, "scan_decode_result");
  w->New_Scan();
}

}  // namespace gs::gui
