#pragma once
// The base of every window the main window opens: created once at start-up, shown modally and
// reused for the program's whole run; its captions come from the language table (Set_Lang).
#include <QDialog>
#include <QString>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/project/app_state.h"

namespace gs::gui {

class AppWindow;

// The windows created at start-up, in creation order, found by their class name.
class WindowRegistry {
 public:
  void add(std::string_view name, AppWindow* window) { windows_.emplace_back(name, window); }
  AppWindow* find(std::string_view name) const;
  template <class W>
  W* find_as(std::string_view name) const {
    return dynamic_cast<W*>(find(name));
  }
  const std::vector<std::pair<std::string_view, AppWindow*>>& all() const { return windows_; }

 private:
  std::vector<std::pair<std::string_view, AppWindow*>> windows_;
};

// What a window gets when it is created: the shared state, the other windows (to open one from
// another, e.g. Advanced Functions from Software Options) and the main window as its parent.
struct WindowContext {
  project::AppState& state;
  WindowRegistry& windows;
  QWidget* main_window;
  // Change_Language of the main window: every window takes the captions of the current table.
  std::function<void()> change_language;
};

class AppWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AppWindow(WindowContext& context);
  // Assigns every caption, hint and column title from Lang_Table.
  virtual void Set_Lang() = 0;
  // Showing places the window on its screen each time (gui/widgets/window_placement.h).
  void setVisible(bool visible) override;

 protected:
  // The text of a language-table index.
  QString lang(int index) const;
  project::AppState& state() const { return context_.state; }
  WindowRegistry& windows() const { return context_.windows; }
  WindowContext& context() const { return context_; }

 private:
  WindowContext& context_;
};

QString to_qstring(const std::string& text);
QString to_qstring(std::string_view text);
std::string to_std(const QString& text);

}  // namespace gs::gui
