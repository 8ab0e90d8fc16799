#pragma once
// The main window TFGatesmithFirmWare: the product's identity, the active configuration and the
// workflow as numbered rows of step buttons, laid out for the product once when it is created.
// One click handler dispatches every button; the steps' windows come from step_windows.
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "core/project/app_state.h"
#include "gui/app/app_window.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace gs::gui {

class VersionChecker;

class TFGatesmithFirmWare : public QWidget {
  Q_OBJECT
 public:
  // Layout of the step rows (pixels at 96 dpi).
  static constexpr int Client_Width = 694;
  static constexpr int Row_Top = 112;  // buttons of row 1
  static constexpr int Row_Step = 44;
  static constexpr int Label_Offset = 16;  // step label below the row's top
  static constexpr int Left_Column = 80;
  static constexpr int Right_Column = 258;
  static constexpr int Button_Width = 170;
  static constexpr int Button_Height = 36;
  static constexpr int Update_First_Interval = 60000;
  static constexpr int Update_Interval = 7200000;

  static int row_top(int row) { return Row_Top + Row_Step * (row - 1); }

  explicit TFGatesmithFirmWare(project::AppState& state);
  ~TFGatesmithFirmWare() override;

  void Set_Lang();
  // Rebuilds nothing: gives every window the captions of the current language table.
  void Change_Language();
  void Set_Files();
  void Select_Type();
  // Writes Gatesmith.xml; a failure is shown. True when written.
  bool Save_Setting();
  // Enables or disables Timer_Update by the two connection flags.
  void apply_update_timer_rule();
  // One tick of Timer_Update: stop, check, show or hide LL_Update, go on every two hours.
  void Timer_UpdateTimer();

  // The click handler of every button of the window.
  void Btn_Click(QAbstractButton* button);

  project::AppState& state() { return state_; }
  WindowRegistry& windows() { return windows_; }
  WindowContext& context() { return context_; }
  // The button of a step; nullptr when the product does not show it.
  QPushButton* step_button(app::Step step) const;
  // Step label of a row (1..10).
  QLabel* step_label(int row) const { return step_labels_.at(static_cast<std::size_t>(row - 1)); }
  QTimer* Timer_Update() const { return timer_update_; }
  VersionChecker* update_checker() const { return checker_; }
  // True once the window has been painted (start-up measurement).
  bool painted() const { return painted_; }

  QLabel* L_SW_Code = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QLabel* L_Begin = nullptr;
  QFrame* P_Conf = nullptr;
  QLabel* L_Name_Conf = nullptr;
  QLabel* L_Name_Conf_L2 = nullptr;
  QPushButton* Btn_Info = nullptr;
  QPushButton* Btn_Opz = nullptr;
  QPushButton* Btn_Close = nullptr;
  QLabel* L_Norvia = nullptr;
  QLabel* LL_Update = nullptr;
  QFrame* Separator = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void build_head();
  void build_step_rows();
  void refresh_configuration_text();
  QPushButton* make_icon_button(const char* name, const QString& icon, int x);

  project::AppState& state_;
  WindowRegistry windows_;
  WindowContext context_;
  std::map<app::Step, QPushButton*> step_buttons_;
  std::vector<QLabel*> step_labels_;
  QTimer* timer_update_ = nullptr;
  VersionChecker* checker_ = nullptr;
  bool timer_wanted_ = false;
  bool first_show_done_ = false;
  bool painted_ = false;
};

}  // namespace gs::gui
