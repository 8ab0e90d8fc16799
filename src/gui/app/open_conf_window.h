#pragma once
// Open Configuration: lists the folders under PROJECTS and makes the chosen one active.
#include "gui/app/app_window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace gs::gui {

class TitlePanel;

class TFOpenConf : public AppWindow {
  Q_OBJECT
 public:
  explicit TFOpenConf(WindowContext& context);
  void Set_Lang() override;

  QListWidget* LB_Conf = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Btn_OKClick();
  TitlePanel* title_ = nullptr;
  QLabel* L_List = nullptr;
};

}  // namespace gs::gui
