#pragma once
// The main window's "SNMP MIB" step: asks for the file (SaveMIB), the overwrite question, then
// writes the project's MIB module.
#include "gui/app/step_windows.h"

namespace gs::gui {

void run_snmp_mib_step(StepRun& run);

}  // namespace gs::gui
