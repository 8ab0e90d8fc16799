#pragma once
// The main window's "Update Device" step (Update_Device): builds the bank image of the active
// configuration, writes the bank files into its bin folder, then opens the update window. When
// the build has warnings (values that do not fit, check failures, no ParGen.xml) it asks first.
#include <vector>

#include "core/message.h"

#include "gui/app/step_windows.h"

namespace gs::gui {

void Update_Device(StepRun& run);

// The question asked before writing banks that have warnings: the missing ParGen.xml first, on
// its own, then the other warnings as a list (the first 12, the rest counted).
Message build_warnings_question(const std::vector<Message>& warnings);

}  // namespace gs::gui
