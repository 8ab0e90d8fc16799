#pragma once
// Software Options: the language (with flags, six per page), the internet connection and update
// check, the two table conveniences and the way to the Advanced Functions window. The choices
// take effect in the shared settings only with OK; a language tried here shows at once and is
// undone by Cancel.
#include <array>
#include <string>
#include <vector>

#include "gui/app/app_window.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace gs::gui {

class TitlePanel;
class VersionChecker;

class TFSoftOptions : public AppWindow {
  Q_OBJECT
 public:
  // The window the "Open Advance Functions Page" button shows.
  static constexpr const char* Advanced_Functions_Window = "TFAdvanceFunctions";

  explicit TFSoftOptions(WindowContext& context);
  void Set_Lang() override;

  // The language chosen in this window (stored as Language_Name only by OK).
  const std::string& Language_In_Use() const { return language_in_use_; }
  int Show_Page() const { return show_page_; }
  int page_count() const;
  const std::vector<std::string>& SL_Languages() const { return languages_; }
  // Chooses the language of a visible slot (0..5), as a click on its flag or name does.
  void choose_language_slot(int slot);
  // Cancel, Escape and the close box: the windows return to the stored language.
  void reject() override;

  QTabWidget* PC_Options = nullptr;
  QWidget* TS_Language = nullptr;
  QWidget* TS_Connection = nullptr;
  QWidget* TS_Advanced = nullptr;
  QWidget* TS_Software = nullptr;
  QLabel* L_Selected_Language = nullptr;
  std::array<QToolButton*, 6> Btn_Lang{};
  QLabel* L_Page = nullptr;
  QPushButton* Btn_Previous = nullptr;
  QPushButton* Btn_Next = nullptr;
  QCheckBox* CB_En_Con = nullptr;
  QCheckBox* CB_Update = nullptr;
  QPushButton* Btn_Check_Update = nullptr;
  QLabel* LL_Check_Update = nullptr;
  QPushButton* Btn_Advance_Functions = nullptr;
  QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
  QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;
  VersionChecker* checker() const { return checker_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void show_language_page(int page);
  void refresh_selected_language();
  void refresh_connection_enabling();
  void Btn_Check_UpdateClick();
  void Btn_OKClick();

  TitlePanel* title_ = nullptr;
  VersionChecker* checker_ = nullptr;
  std::vector<std::string> languages_;
  std::string language_in_use_;
  int show_page_ = 1;
  bool update_found_ = false;
};

}  // namespace gs::gui
