#pragma once
// The main window's "Update Device" step (Update_Device): builds the bank image of the active
// configuration, writes the bank files into its bin folder, then opens the update window.

#include "gui/app/step_windows.h"

namespace gs::gui {

void Update_Device(StepRun& run);

}  // namespace gs::gui
