/*
 * Implements the shared dialog base: each window is a modal child of the main window, is placed on
 * screen when it goes from hidden to shown, and reads its captions through the language table.
 * Also holds the UTF-8 conversions between std::string and QString.
 */
#include "gui/app/app_window.h"

#include "gui/widgets/window_placement.h"

namespace gs::gui {

// A linear search in creation order; when a name was registered twice, the first window wins.
AppWindow* WindowRegistry::find(std::string_view name) const {
  for (const auto& [n, w] : windows_)
    if (n == name) return w;
  return nullptr;
}

AppWindow::AppWindow(WindowContext& context) : QDialog(context.main_window), context_(context) {
  setModal(true);
  // Fixed-size dialogs without the context-help button of some platforms.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void AppWindow::setVisible(bool visible) {
  // Placement runs only on the change from hidden to shown, so a repeated setVisible(true) does
  // not move a window that is already showing.
  if (visible && !isVisible()) place_on_screen(this);
  QDialog::setVisible(visible);
}

QString AppWindow::lang(int index) const { return to_qstring(context_.state.Lang_Table.text(index)); }

QString to_qstring(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString to_qstring(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string to_std(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace gs::gui
