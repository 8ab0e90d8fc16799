#include "gui/descfiles/gsdml_step.h"

#include <filesystem>

#include "core/descfiles/description_file.h"
#include "core/descfiles/gsdml.h"
#include "gui/app/message_helper.h"
#include "gui/descfiles/profinet_file_name_window.h"

namespace gs::gui {

void run_profinet_xml_step(StepRun& run) {
  auto* dialog = dynamic_cast<TFProfinetFileName*>(run.window);
  auto& state = run.context.state;
  if (!dialog || !descfiles::has_gsdml(state.device_type())) {
    show_message(run.parent(), step_not_available_message());
    return;
  }
  if (dialog->exec() != QDialog::Accepted) return;
  const std::string name = dialog->GSDML_File_Name();
  // The save dialog only chooses the folder: the file is always named as the dialog built it.
  const QString preset = to_qstring((state.Project_Dir / name).string());
  const QString chosen = ask_save_file_name(run.parent(), QStringLiteral("PROFINET XML"), preset,
                                            QStringLiteral("PROFINET XML (%1)").arg(to_qstring(name)),
                                            QStringLiteral("xml"));
  if (chosen.isEmpty()) return;
  const std::filesystem::path file = std::filesystem::path(to_std(chosen)).parent_path() / name;
  std::error_code ec;
  if (std::filesystem::exists(file, ec) &&
      !ask_question(run.parent(), Message{196, state.Lang_Table.text(196), MessageKind::Question}))
    return;
  // A station name that cannot be written, or a file that cannot be, is told: nobody should load
  // an older description unknowingly.
  const auto error = descfiles::Write_GSDML(file, state.device_type(), state.files);
  if (!error.empty()) {
    show_message(run.parent(), Message{-1, error, MessageKind::Error});
    return;
  }
  show_message(run.parent(),
               Message{-1, descfiles::description_written_text("PROFINET XML", file), MessageKind::Information});
}

}  // namespace gs::gui
