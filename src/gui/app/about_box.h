#pragma once
// The about box: the product's identity, version and manual code, with the maker's logo and web
// link (a customer logo and no link for the customer editions). Its texts are fixed.
#include "gui/app/app_window.h"

class QLabel;
class QPushButton;

namespace gs::gui {

class TFAbout : public AppWindow {
  Q_OBJECT
 public:
  explicit TFAbout(WindowContext& context);
  void Set_Lang() override {}  // the about box does not follow the language

  QLabel* I_Logo = nullptr;    // the maker's logo
  QLabel* I_Orla = nullptr;    // customer logo of 1018
  QLabel* I_Pellam = nullptr;  // customer logo of 2004
  QLabel* L_Software = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QLabel* L_SW_Code = nullptr;
  QLabel* L_Version = nullptr;
  QLabel* L_Doc_Code = nullptr;
  QLabel* L_Norvia = nullptr;
  QPushButton* Btn_OK = nullptr;
};

}  // namespace gs::gui
