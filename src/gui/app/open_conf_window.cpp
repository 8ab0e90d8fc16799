/*
 * Lists the configurations that app::list_projects finds, refilled every time the window is shown,
 * with the row picked by app::preselected_project made current. OK or a double-click hands the
 * selected entry's name to AppState::activate_project, and both close the dialog with accept.
 * Captions come from language-table entries 46 to 50.
 */
#include "gui/app/open_conf_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/app/projects.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

TFOpenConf::TFOpenConf(WindowContext& context) : AppWindow(context) {
  setObjectName("FOpenConf");
  setFixedSize(460, 360);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, 460, TitlePanel::Height);

  L_List = new QLabel(this);
  L_List->setObjectName("L_List");
  L_List->setGeometry(24, 70, 412, 20);
  LB_Conf = new QListWidget(this);
  LB_Conf->setObjectName("LB_Conf");
  LB_Conf->setGeometry(24, 94, 412, 210);
  LB_Conf->setSelectionMode(QAbstractItemView::SingleSelection);

  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(236, 316, 96, 30);
  Btn_OK->setDefault(true);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(340, 316, 96, 30);
  Btn_Cancel->setAutoDefault(false);

  connect(Btn_OK, &QPushButton::clicked, this, &TFOpenConf::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double-click opens the entry, as OK would.
  connect(LB_Conf, &QListWidget::itemDoubleClicked, this, &TFOpenConf::Btn_OKClick);
  Set_Lang();
}

void TFOpenConf::Set_Lang() {
  setWindowTitle(lang(46));
  title_->set_title(lang(47));
  L_List->setText(lang(48));
  Btn_OK->setText(lang(49));
  Btn_Cancel->setText(lang(50));
}

void TFOpenConf::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // Every subfolder, in the order the file system gives them.
  const auto names = app::list_projects(state().Projects_Dir);
  // Cleared first, so a window shown again does not list the names twice.
  LB_Conf->clear();
  for (const auto& name : names) LB_Conf->addItem(to_qstring(name));
  // When no index is given, no row is made current, and OK then activates nothing.
  if (const auto pre = app::preselected_project(names, state().Projects_Dir, state().Project_Dir))
    LB_Conf->setCurrentRow(static_cast<int>(*pre));
  LB_Conf->setFocus();
}

void TFOpenConf::Btn_OKClick() {
  const auto* item = LB_Conf->currentItem();
  // A current item that is not selected, or an empty list, still closes the dialog but leaves the
  // active configuration unchanged.
  if (item && item->isSelected()) state().activate_project(to_std(item->text()));
  accept();
}

}  // namespace gs::gui
