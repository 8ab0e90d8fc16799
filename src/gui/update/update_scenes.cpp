// Screenshots of the update window: the address page after a ping that found the device, the
// options page, and the address page after a ping error.
#include <QApplication>
#include <QThread>

#include "gui/app/screenshot_scenes.h"
#include "gui/update/boot_tcp_window.h"

namespace gs::gui {

void update_window_scenes(ScreenshotContext& ctx) {
  auto* w = ctx.windows().find_as<TFBootTCP>("TFBootTCP");
  if (!w) return;
  // The pictures show the window as a gateway that answers leaves it; no packet is sent.
  w->set_ping_function([](const std::string&, const std::atomic<bool>*) {
    update::PingResult found;
    found.status = update::PingStatus::Found;
    found.requests = found.answered = 2;
    return found;
  });
  w->show();
  w->LbButton1Click();
  for (int i = 0; i < 200 && w->ping_running(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  ctx.shot(w, "update_address");
  w->LbButton2Click();
  ctx.shot_and_hide(w, "update_options");

  // A ping that could not be sent: the reason shown whole under the ping row.
  w->set_ping_function([](const std::string&, const std::atomic<bool>*) {
    update::PingResult error;
    error.status = update::PingStatus::Error;
    error.error =
        "no ICMP socket can be opened (datagram ICMP socket: Permission denied; raw ICMP socket: "
        "Operation not permitted)";
    return error;
  });
  w->show();
  w->LbButton1Click();
  for (int i = 0; i < 200 && w->ping_running(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  ctx.shot_and_hide(w, "update_ping_error");
}

}  // namespace gs::gui
