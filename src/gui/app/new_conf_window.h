#pragma once
// New Configuration: asks for a name and creates the configuration's folder under PROJECTS.
#include "gui/app/app_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gs::gui {

class TitlePanel;

class TFNewConf : public AppWindow {
  Q_OBJECT
 public:
  explicit TFNewConf(WindowContext& context);
  void Set_Lang() override;

  QLineEdit* E_Name = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Btn_OKClick();
  TitlePanel* title_ = nullptr;
  QLabel* L_Name = nullptr;
};

}  // namespace gs::gui
