#pragma once
// The title panel at the top of every dialog: the product's software code in large grey type
// and the window's title beside it, on a white band.
#include <QWidget>

#include "core/project/app_state.h"

class QLabel;

namespace gs::gui {

class TitlePanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Height = 56;
  TitlePanel(const project::AppState& state, QWidget* parent);
  void set_title(const QString& title);
  QString title() const;

 private:
  QLabel* code_;
  QLabel* title_;
};

}  // namespace gs::gui
