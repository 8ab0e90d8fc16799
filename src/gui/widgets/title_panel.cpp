#include "gui/widgets/title_panel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <algorithm>

#include "gui/app/app_window.h"

namespace gs::gui {

TitlePanel::TitlePanel(const project::AppState& state, QWidget* parent) : QWidget(parent) {
  setObjectName("P_Title");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFixedHeight(Height);

  code_ = new QLabel(to_qstring(state.SW_Code), this);
  code_->setObjectName("L_SW_Code");
  QFont big = code_->font();
  // 24 points (18 for the longer code of product 2004) at 96 dpi.
  code_pixel_size_ = state.product->title_point_size() * 4 / 3;
  big.setPixelSize(code_pixel_size_);
  big.setBold(true);
  code_->setFont(big);
  code_->setStyleSheet("color: #8a8a8a;");

  title_ = new QLabel(this);
  title_->setObjectName("L_SW_Desc");
  QFont bold = title_->font();
  bold.setPixelSize(15);
  bold.setBold(true);
  title_->setFont(bold);
  title_->setStyleSheet("color: #404040;");
  title_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A long title (or a translation) wraps onto a second line instead of running under the code.
  title_->setWordWrap(true);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 4, 14, 4);
  row->setSpacing(16);
  row->addWidget(code_, 0);
  row->addWidget(title_, 1);
}

void TitlePanel::set_title(const QString& title) {
  title_->setText(title);
  fit_code();
}

void TitlePanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit_code();
}

void TitlePanel::fit_code() {
  const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
  const int spacing = layout() ? layout()->spacing() : 0;
  // The title keeps at least the room its owner asked for (its minimum width), or a third.
  const int title_room = std::max(title_->minimumWidth(), width() / 3);
  const int room = width() - margins.left() - margins.right() - spacing - title_room;
  QFont font = code_->font();
  int size = code_pixel_size_;
  for (; size > 10; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance(code_->text()) <= room) break;
  }
  font.setPixelSize(size);
  if (font != code_->font()) code_->setFont(font);
}

QString TitlePanel::title() const { return title_->text(); }

}  // namespace gs::gui
