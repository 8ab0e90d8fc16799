/*
 * Builds the fixed-size PROFINET file-name dialog from absolutely placed widgets: captions over
 * the fixed first part, the user's line edit and the fixed last part, with the built name in bold
 * below. Typing refreshes the built name through show_built_name, and each show resets the date
 * and empties the user part. OK runs check_and_accept, which keeps the dialog open on a bad user
 * part. The caller reads the result through GSDML_File_Name after exec returns.
 */
#include "gui/descfiles/profinet_file_name_window.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

TFProfinetFileName::TFProfinetFileName(WindowContext& context) : AppWindow(context) {
  setObjectName("FProfinetFileName");
  setFixedSize(640, 250);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, 640, TitlePanel::Height);

  L_Select = new QLabel(this);
  L_Select->setObjectName("L_Select");
  L_Select->setGeometry(24, 70, 592, 20);

  // The caption columns line up with the fields below: 24 plus 250 plus a gap of 8 gives 282, 282
  // plus 196 plus 8 gives 486, and 486 plus 130 ends at 616. That leaves the same 24-pixel margin
  // to the width of 640.
  L_First_Caption = new QLabel(this);
  L_First_Caption->setObjectName("L_First_Caption");
  L_First_Caption->setGeometry(24, 100, 250, 18);
  L_User_Caption = new QLabel(this);
  L_User_Caption->setObjectName("L_User_Caption");
  L_User_Caption->setGeometry(282, 100, 196, 18);
  L_Last_Caption = new QLabel(this);
  L_Last_Caption->setObjectName("L_Last_Caption");
  L_Last_Caption->setGeometry(486, 100, 130, 18);

  L_Fixed_First = new QLabel(this);
  L_Fixed_First->setObjectName("L_Fixed_First");
  L_Fixed_First->setGeometry(24, 120, 250, 26);
  L_Fixed_First->setFrameShape(QFrame::StyledPanel);
  E_XML_User = new QLineEdit(this);
  E_XML_User->setObjectName("E_XML_User");
  E_XML_User->setGeometry(282, 120, 196, 26);
  L_Fixed_Last = new QLabel(this);
  L_Fixed_Last->setObjectName("L_Fixed_Last");
  L_Fixed_Last->setGeometry(486, 120, 130, 26);
  L_Fixed_Last->setFrameShape(QFrame::StyledPanel);

  // The whole name as it will be written, updated while the user types.
  L_File_Name = new QLabel(this);
  L_File_Name->setObjectName("L_File_Name");
  L_File_Name->setGeometry(24, 158, 592, 22);
  // Selectable so the built name can be copied, but not editable.
  L_File_Name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = L_File_Name->font();
  bold.setBold(true);
  L_File_Name->setFont(bold);

  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(416, 202, 96, 30);
  // OK is the default button and Cancel is kept from becoming one, so Enter in the line edit runs
  // check_and_accept.
  Btn_OK->setDefault(true);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(520, 202, 96, 30);
  Btn_Cancel->setAutoDefault(false);

  connect(E_XML_User, &QLineEdit::textChanged, this, &TFProfinetFileName::show_built_name);
  connect(Btn_OK, &QPushButton::clicked, this, &TFProfinetFileName::check_and_accept);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // date_ must be set before show_built_name, which puts it into the last part and the built name.
  date_ = descfiles::local_today();
  Set_Lang();
  show_built_name();
}

void TFProfinetFileName::Set_Lang() {
  setWindowTitle(lang(188));
  title_->set_title(lang(189));
  L_Select->setText(lang(190));
  L_First_Caption->setText(lang(191));
  L_User_Caption->setText(lang(192));
  L_Last_Caption->setText(lang(193));
  Btn_OK->setText(lang(194));
  Btn_Cancel->setText(lang(195));
}

std::string TFProfinetFileName::GSDML_File_Name() const {
  // Products without a GSDML give an empty name.
  if (!descfiles::has_gsdml(state().device_type())) return {};
  return descfiles::GSDML_File_Name(state().device_type(), to_std(E_XML_User->text()), date_);
}

void TFProfinetFileName::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // The user part starts empty every time, and the date is the day the dialog is shown.
  date_ = descfiles::local_today();
  E_XML_User->clear();
  E_XML_User->setFocus();
  show_built_name();
}

void TFProfinetFileName::check_and_accept() {
  const int device_type = state().device_type();
  if (descfiles::has_gsdml(device_type)) {
    // Only products with a GSDML check the user part; for the rest OK accepts at once.
    if (auto problem = descfiles::gsdml_user_part_problem(device_type, to_std(E_XML_User->text()))) {
      show_message(this, Message{-1, *problem, MessageKind::Error});
      E_XML_User->setFocus();
      return;
    }
  }
  accept();
}

void TFProfinetFileName::show_built_name() {
  // Every product's program creates the dialog; only the products with the step have a name.
  if (!descfiles::has_gsdml(state().device_type())) return;
  // The labels are rebuilt from the current device type and date_ on every change of the user
  // part.
  L_Fixed_First->setText(to_qstring(descfiles::gsdml_name_first_part(state().device_type())));
  L_Fixed_Last->setText(to_qstring(descfiles::gsdml_name_last_part(date_)));
  L_File_Name->setText(to_qstring(GSDML_File_Name()));
}

}  // namespace gs::gui
