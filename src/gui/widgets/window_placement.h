#pragma once
// Where a window opens: on the screen of the window it belongs to (its parent's, else the
// primary screen), centred over its parent, and never past the screen's edges. A window larger
// than the screen's free area is made to fit it (its grids scroll); a window of fixed size keeps
// its size and only moves.
//
// The place is computed from the parent's place and the window's own size only, with a fixed
// allowance for the frame the window manager adds: the frame measured after an earlier show
// differs from the one guessed before the first, and a place computed from either would move the
// window by the title bar's height from one opening to the next.
#include <QMargins>
#include <QRect>

class QWidget;

namespace gs::gui {

// The room left around a window's client area for its frame and title bar.
inline constexpr QMargins kFrameAllowance{6, 32, 6, 6};

// The client-area geometry a window of `size` gets: centred over `parent_frame` (or over
// `available` when it is empty), inside `available`, shrunk to fit unless `fixed_size`.
QRect placed_geometry(QSize size, const QRect& parent_frame, const QRect& available, bool fixed_size);

// Places `window` (a top-level window about to be shown) on its screen.
void place_on_screen(QWidget* window);

}  // namespace gs::gui
