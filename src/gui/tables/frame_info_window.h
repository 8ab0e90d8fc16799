#pragma once
// Receive CAN Frames Info (TF_Rec_Info) and Send CAN Frames Info (TF_Sen_Info): for the frame
// chosen in the list (the frames of CAN_Rec_Frames.xml or CAN_Send_Frames.xml), the exchange-area
// byte of each of its data bytes. OK writes CAN_Rec_Info.xml / CAN_Send_Info.xml; the receive
// editor first refuses a position used by two CAN bytes.
#include <array>
#include <cstdint>
#include <vector>

#include "core/tables/can_frame_info.h"
#include "gui/app/app_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gs::gui {

class TitlePanel;

class FrameInfoWindow : public AppWindow {
  Q_OBJECT
 public:
  FrameInfoWindow(WindowContext& context, tables::InfoSide side);
  void Set_Lang() override;

  // What showing does: the exchange size, the frames of the frame file and the info file.
  void load();
  // Receive: Controlla_dati (positions used twice); the send editor has no check.
  bool Controlla_dati();
  void Btn_OKClick();
  // Cancel, Escape and the close box: asks before dropping positions changed since the window
  // was shown.
  void Btn_CancelClick();
  void reject() override;
  bool has_changes() const;

  const tables::FrameInfo& info() const { return info_; }
  int selected_frame() const;

  QListWidget* ListBox1 = nullptr;
  std::array<QWidget*, 8> Panel{};
  std::array<QLineEdit*, 8> Edit{};
  std::array<QLabel*, 8> L_Byte{};      // "Byte k of frame CAN go to byte" / "... is the byte"
  std::array<QLabel*, 8> L_Of{};        // "of SNMP" / "of PROFINET"
  std::array<QLabel*, 8> L_Not_Used{};  // "Not in use"
  QLabel* L_COB_ID = nullptr;
  QLabel* L_Bytes = nullptr;
  QPushButton* Btn_OK = nullptr;
  QPushButton* Btn_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the selected frame's positions in the byte fields.
  void show_frame(int entry);
  // Leaving byte field k (1..8): stores its value or shows the range message and keeps the old.
  bool leave_field(int k);
  // Every field whose text differs from its stored position goes through leave_field; a text
  // whose error was just shown (the focus left the field for the button) is refused quietly.
  bool commit_fields();

  tables::InfoSide side_;
  tables::FrameInfo info_;
  TitlePanel* title_ = nullptr;
  int shown_ = -1;
  bool busy_ = false;
  int refused_field_ = 0;  // the field whose text was refused last, until it is edited
  std::vector<std::array<std::uint16_t, 8>> shown_positions_;  // by frame, as loaded
};

class TF_Rec_Info : public FrameInfoWindow {
  Q_OBJECT
 public:
  explicit TF_Rec_Info(WindowContext& context) : FrameInfoWindow(context, tables::InfoSide::Receive) {
    setObjectName("F_Rec_Info");
  }
};

class TF_Sen_Info : public FrameInfoWindow {
  Q_OBJECT
 public:
  explicit TF_Sen_Info(WindowContext& context) : FrameInfoWindow(context, tables::InfoSide::Send) {
    setObjectName("F_Sen_Info");
  }
};

}  // namespace gs::gui
