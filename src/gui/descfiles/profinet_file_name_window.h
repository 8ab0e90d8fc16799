#pragma once
// The PROFINET XML file-name dialog: the fixed first part of the name, the user's part and the
// fixed last part side by side, with the whole name as it will be written shown under them.
#include "core/descfiles/gsdml.h"
#include "gui/app/app_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gs::gui {

class TitlePanel;

class TFProfinetFileName : public AppWindow {
  Q_OBJECT
 public:
  explicit TFProfinetFileName(WindowContext& context);
  void Set_Lang() override;

  // GSDML_File_Name: the name built from the parts as they stand.
  std::string GSDML_File_Name() const;

  QLabel* L_Fixed_First = nullptr;  // the first part's text
  QLineEdit* E_XML_User = nullptr;
  QLabel* L_Fixed_Last = nullptr;  // the last part's text
  QLabel* L_File_Name = nullptr;   // the built name
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void show_built_name();
  // OK: a user part that would make the file name a path is refused with its message and the
  // dialog stays open; otherwise the dialog closes with the result OK.
  void check_and_accept();

  TitlePanel* title_ = nullptr;
  QLabel* L_Select = nullptr;
  QLabel* L_First_Caption = nullptr;
  QLabel* L_User_Caption = nullptr;
  QLabel* L_Last_Caption = nullptr;
  descfiles::CalendarDate date_;  // the day the dialog was shown
};

}  // namespace gs::gui
