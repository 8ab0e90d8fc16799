#include "gui/widgets/title_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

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
  big.setPixelSize(state.product->title_point_size() * 4 / 3);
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

void TitlePanel::set_title(const QString& title) { title_->setText(title); }

QString TitlePanel::title() const { return title_->text(); }

}  // namespace gs::gui
