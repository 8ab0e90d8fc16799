#include "gui/widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace gs::gui {

QRect placed_geometry(QSize size, const QRect& parent_frame, const QRect& available, bool fixed_size) {
  const QRect room = available.marginsRemoved(kFrameAllowance);
  if (!fixed_size) size = size.boundedTo(room.size());
  const QPoint centre = parent_frame.isValid() ? parent_frame.center() : available.center();
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(centre);
  // Kept on the screen: the right and bottom edges first, so that a window larger than the
  // screen shows its top-left corner (title, first columns).
  placed.moveLeft(std::max(std::min(placed.left(), room.right() - size.width() + 1), room.left()));
  placed.moveTop(std::max(std::min(placed.top(), room.bottom() - size.height() + 1), room.top()));
  return placed;
}

void place_on_screen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The parent's client area, with the same allowance for its frame: its measured frame changes
  // between the first show and later ones too.
  const QRect parent_frame = parent && parent->isVisible() ? parent->geometry().marginsAdded(kFrameAllowance) : QRect();
  const bool fixed_size = window->minimumSize() == window->maximumSize();
  const QRect placed = placed_geometry(window->size(), parent_frame, screen->availableGeometry(), fixed_size);
  if (placed.size() != window->size()) window->resize(placed.size());
  // move() places the frame's corner; the allowance is the frame's guessed size.
  window->move(placed.topLeft() - QPoint(kFrameAllowance.left(), kFrameAllowance.top()));
}

}  // namespace gs::gui
