#pragma once
// The one list that binds the main window's steps to the windows that perform them.
//
// Every window of the program is created once at start-up, in the order of this list, and
// reused; Change_Language gives new captions to them in the same order. An entry names the
// window (its class name, by which other windows find it), the factory that creates it, the
// main-window steps it performs and the action run when one of those steps is clicked while a
// configuration is active (by default: show the window modally). A step that no entry performs
// shows the "not available yet" message.
#include <functional>
#include <string_view>
#include <vector>

#include "core/app/catalog.h"
#include "gui/app/app_window.h"

namespace gs::gui {

struct StepRun {
  app::Step step;
  AppWindow* window;  // the entry's window; nullptr when the entry has none
  WindowContext& context;
  QWidget* parent() const { return context.main_window; }
};

using WindowFactory = std::function<AppWindow*(WindowContext&)>;
using StepAction = std::function<void(StepRun&)>;

struct StepWindowEntry {
  std::string_view name;         // window class name, e.g. "TFNewConf"
  WindowFactory create;          // empty when the entry's steps need no window of their own
  std::vector<app::Step> steps;  // the steps it performs; empty for windows opened from other windows
  StepAction run;                // empty: window->exec()
};

// The factory of a window class constructed from the context.
template <class W>
AppWindow* create_window(WindowContext& context) {
  return new W(context);
}

const std::vector<StepWindowEntry>& step_windows();
// The entry performing a step; nothing when the step has no window yet.
const StepWindowEntry* step_window_entry(app::Step step);

// Creates every window of the list once, in list order, into context.windows.
void create_step_windows(WindowContext& context);
// Performs a step: the entry's action, or the "not available yet" message.
void run_step(app::Step step, WindowContext& context);

}  // namespace gs::gui
