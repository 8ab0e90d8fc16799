#include "gui/image/update_device.h"

#include <memory>
#include <string>

#include "core/image/bank_writer.h"
#include "core/image/build.h"
#include "core/image/pargen_source.h"
#include "core/project/project_build.h"
#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

namespace {

// The parameter image lives for the program's whole run and is reset by every build.
image::ParameterImage& parameter_image() {
  static const auto image = std::make_unique<image::ParameterImage>();
  return *image;
}

}  // namespace

Message build_warnings_question(const std::vector<Message>& warnings) {
  std::string lead, list;
  std::size_t listed = 0, more = 0;
  constexpr std::size_t kShown = 12;  // a box stays readable; the rest is counted
  for (const auto& w : warnings) {
    if (image::is_missing_pargen_warning(w.text)) {
      lead = w.text + "\n\n";
    } else if (listed < kShown) {
      list += "\n- " + w.text;
      ++listed;
    } else {
      ++more;
    }
  }
  std::string text = lead;
  if (listed > 0) {
    text += "The banks do not hold everything as the project says:" + list;
    if (more > 0) text += "\n... and " + std::to_string(more) + " more.";
    text += "\n\n";
  }
  text += "Write the banks and go on to the update anyway?";
  return Message{-1, text, MessageKind::Warning};
}

void Update_Device(StepRun& run) {
  auto& state = run.context.state;
  const int device_type = state.device_type();
  auto& image = parameter_image();

  // Build_Bank_Image, with the project check. A stopped build, or a product whose bank layout is
  // not built yet, writes nothing and does not open the update window: the gateway must never get
  // an old bank.
  const auto built = project::build_project(image, *state.product, state.Project_Dir, state.files, state.Lang_Table);
  if (!built.built()) {
    show_message(run.parent(), built.error);
    return;
  }
  // Warnings mean the gateway would get something other than the project says: the engineer
  // decides whether to go on, and No writes nothing.
  if (!built.warnings.empty() && !ask_question(run.parent(), build_warnings_question(built.warnings))) return;

  // Write_Bank_Files: all or nothing; a failure names the file and keeps the earlier banks.
  const auto written = image::Write_Bank_Files(image, device_type, state.Project_Dir / "bin");
  if (!written.ok) {
    show_message(run.parent(), written.error);
    return;
  }

  // The update window (TFBootTCP), created at start-up with the other windows.
  if (AppWindow* window = run.context.windows.find("TFBootTCP")) {
    window->exec();
    return;
  }
  show_message(run.parent(), Message{-1,
                                     "The bank files were written to " + (state.Project_Dir / "bin").string() +
                                         ". The update window is not available yet in this version.",
                                     MessageKind::Information});
}

}  // namespace gs::gui
