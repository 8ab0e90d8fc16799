/*
 * Asks for the MIB file name with a strict-SMIv2 option and confirms an overwrite. It then reads
 * the trap objects from the project's SNMP file and writes the module in the chosen dialect;
 * success shows no message.
 */
#include "gui/descfiles/mib_step.h"

#include <filesystem>

#include "core/descfiles/mib.h"
#include "gui/app/app_window.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

void run_snmp_mib_step(StepRun& run) {
  auto& state = run.context.state;
  // Starts false, so the classic module is the default; the dialog's option decides which dialect
  // goes to mib_lines.
  bool smiv2 = false;
  const QString name = ask_save_file_name_with_option(
      run.parent(), QStringLiteral("SNMP MIB"), to_qstring(state.Project_Dir.string()),
      QStringLiteral("Management Information Base (*.mib)"), QStringLiteral("mib"),
      QStringLiteral("Strict SMIv2 form (for managers that refuse the classic module)"), smiv2);
  if (name.isEmpty()) return;
  const std::filesystem::path file(name.toStdString());
  std::error_code ec;
  // The overwrite question comes before the objects are read. An invalid description can therefore
  // still stop the step after the user agreed to replace the file, and nothing is written then.
  if (std::filesystem::exists(file, ec) &&
      !ask_question(run.parent(), Message{1103, state.Lang_Table.text(1103), MessageKind::Question}))
    return;
  const auto objects = descfiles::read_mib_objects(state.files.File_SNMP_Trap);
  if (const auto invalid = descfiles::invalid_description(objects)) {
    show_message(run.parent(), Message{-1, *invalid, MessageKind::Error});
    return;
  }
  const auto error = descfiles::write_mib(
      file, descfiles::mib_lines(objects, smiv2 ? descfiles::MibDialect::SMIv2 : descfiles::MibDialect::Classic),
      state.files.File_SNMP_Trap);
  // A file that cannot be written is told, naming it, so nobody loads an old module unknowingly.
  if (!error.empty())
    show_message(run.parent(),
                 Message{-1, "The MIB file " + file.string() + " cannot be written: " + error, MessageKind::Error});
}

}  // namespace gs::gui
