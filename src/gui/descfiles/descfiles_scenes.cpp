// Screenshots of the PROFINET XML file-name dialog: as it opens (the user part empty) and with a
// user part typed, the built name shown under the three parts.
#include <QLineEdit>

#include "core/descfiles/gsdml.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/descfiles/profinet_file_name_window.h"

namespace gs::gui {

void descfiles_scenes(ScreenshotContext& ctx) {
  if (!descfiles::has_gsdml(ctx.device_type())) return;
  auto* w = ctx.windows().find_as<TFProfinetFileName>("TFProfinetFileName");
  if (!w) return;
  ctx.shot(w, "profinet_file_name");
  w->E_XML_User->setText("Hall2");
  ctx.shot_and_hide(w, "profinet_file_name_user_part");
}

}  // namespace gs::gui
