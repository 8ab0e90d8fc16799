#pragma once
// The title panel at the top of every dialog: the product's software code in large grey type
// and the window's title beside it, on a white band. In a narrow window the code's type gets
// smaller until the whole code fits beside the title's room; it is never cut.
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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit_code();
  QLabel* code_;
  QLabel* title_;
  int code_pixel_size_ = 32;  // the code's type as the product gives it
};

}  // namespace gs::gui
