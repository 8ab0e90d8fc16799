/*
 * Asks for the name of a new configuration, hands it to app::create_project together with the
 * projects folder and the language table, and on success makes it active and closes with accept. A
 * failure is shown in a message box and leaves the dialog open, so another name can be typed.
 * Captions come from language-table entries 38 to 42 through Set_Lang, and every showing starts
 * with an empty name field.
 */
#include "gui/app/new_conf_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/app/projects.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

TFNewConf::TFNewConf(WindowContext& context) : AppWindow(context) {
  setObjectName("FNewConf");
  setFixedSize(460, 186);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, 460, TitlePanel::Height);

  L_Name = new QLabel(this);
  L_Name->setObjectName("L_Name");
  L_Name->setGeometry(24, 72, 412, 20);
  E_Name = new QLineEdit(this);
  E_Name->setObjectName("E_Name");
  E_Name->setGeometry(24, 96, 412, 26);

  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(236, 140, 96, 30);
  Btn_OK->setDefault(true);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(340, 140, 96, 30);
  // Without this, Cancel could become the button Enter presses once it has focus.
  Btn_Cancel->setAutoDefault(false);

  // The Enter key in the name field presses the default button, OK.
  connect(Btn_OK, &QPushButton::clicked, this, &TFNewConf::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Set_Lang();
}

void TFNewConf::Set_Lang() {
  setWindowTitle(lang(38));
  title_->set_title(lang(39));
  L_Name->setText(lang(40));
  Btn_OK->setText(lang(41));
  Btn_Cancel->setText(lang(42));
}

void TFNewConf::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // Cleared on each showing, so a window that is reused does not offer the previous name.
  E_Name->clear();
  E_Name->setFocus();
}

void TFNewConf::Btn_OKClick() {
  // The name is used exactly as typed: no trimming, no change of letter case.
  const std::string name = to_std(E_Name->text());
  if (auto error = app::create_project(state().Projects_Dir, name, state().Lang_Table)) {
    show_message(this, *error);
    return;
  }
  // Activation happens only after creation reported no error, so a name that failed is never made
  // active.
  state().activate_project(name);
  accept();
}

}  // namespace gs::gui
