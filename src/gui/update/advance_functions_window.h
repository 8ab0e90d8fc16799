#pragma once
// Advanced Functions: reads and writes which Modbus polls of a running gateway are enabled, reads
// the error counter of every poll, reads and sets the transparent mode, and enables or disables
// the polls of one Modbus slave or one poll, over UDP. Answers are taken only from the address
// asked, with the code of the last read; values shown are cleared on show and when a request
// makes them stale, and a read that stays unanswered says so.
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "core/update/diag_client.h"
#include "gui/app/app_window.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSocketNotifier;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace gs::gui {

class TitlePanel;

class TFAdvanceFunctions : public AppWindow {
  Q_OBJECT
 public:
  explicit TFAdvanceFunctions(WindowContext& context);
  ~TFAdvanceFunctions() override;
  void Set_Lang() override;

  // Columns of the status grid ACG and the error grid ACG2.
  enum StatusColumn { kStatusN, kReadStatus, kWriteStatus, kStatusDescription };
  enum ErrorColumn { kErrorN, kReadErrors, kErrorDescription };

  QLabel* L_IP_Address = nullptr;
  QLineEdit* E_IP_Address = nullptr;
  QTabWidget* PC_Pages = nullptr;
  QWidget* TS_Status = nullptr;
  QWidget* TS_Errors = nullptr;
  QWidget* TS_Transparent = nullptr;
  QWidget* TS_Other = nullptr;
  QTableWidget* ACG = nullptr;
  QTableWidget* ACG2 = nullptr;
  QPushButton* Btn_Read_Status = nullptr;
  QPushButton* Btn_Write_Status = nullptr;
  QPushButton* Btn_Copy = nullptr;
  QPushButton* Btn_Read_Errors = nullptr;
  QGroupBox* GB_Read_Transparent = nullptr;
  QGroupBox* GB_Write_Transparent = nullptr;
  QLabel* L_Status_TransparenMode = nullptr;
  QPushButton* Btn_Read_Status_Transparent_Mode = nullptr;
  QComboBox* CB_WS_TransparentMode = nullptr;
  QPushButton* Btn_Write_Status_Transparent_Mode = nullptr;
  QGroupBox* GB_B5 = nullptr;
  QLabel* L_B5_IDSlave = nullptr;
  QLineEdit* E_B5_IDSlave = nullptr;
  QComboBox* CB_B5_EnableDisable = nullptr;
  QPushButton* Btn_B5_Write = nullptr;
  QGroupBox* GB_B6 = nullptr;
  QLabel* L_B6_NumPoll = nullptr;
  QLineEdit* E_B6_NumPoll = nullptr;
  QComboBox* CB_B6_EnableDisable = nullptr;
  QPushButton* Btn_B6_Write = nullptr;
  // What became of the last read: empty, or that no answer came in time, or why nothing was sent.
  QLabel* L_Answer = nullptr;
  QPushButton* Btn_Exit = nullptr;

  // The gateway's port, the local port (0: any free one) and how long a read waits: 5000, 5000
  // and 2000 ms, the ports taken from GATESMITH_DIAG_PORT and GATESMITH_DIAG_LOCAL_PORT when set
  // (a stand-in gateway on the same machine); tests on loopback change them before showing.
  std::uint16_t device_port = update::kDiagPort;
  std::uint16_t local_port = update::kDiagPort;
  int answer_timeout_ms = update::kDiagDefaultTimeoutMs;

  // The button handlers.
  void Btn_Read_StatusClick();
  void Btn_Write_StatusClick();
  void Btn_CopyClick();
  void Btn_Read_ErrorsClick();
  void Btn_Read_Status_Transparent_ModeClick();
  void Btn_Write_Status_Transparent_ModeClick();
  void Btn_B5_WriteClick();
  void Btn_B6_WriteClick();

  // True while a read waits for its answer.
  bool waiting_for_answer() const { return expected_.has_value(); }
  QString cell(QTableWidget* grid, int row, int column) const;
  void set_write_status(int row, bool disable);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Opens the socket on `local_port`; the reason when it cannot be opened.
  std::string open_socket();
  void close_socket();
  // A request that could not be sent: a message box, and the reason under the pages.
  void show_failure(const std::string& reason);
  // Sends a request; for a read, waits for its answer. False (and the reason shown) when the
  // datagram could not be sent.
  bool send_request(const update::DiagBytes& datagram, std::optional<update::DiagCode> read);
  void datagrams_arrived();
  void use_answer(update::DiagCode code, const update::DiagBytes& answer);
  void answer_timed_out();
  void clear_column(QTableWidget* grid, int column);

  TitlePanel* title_ = nullptr;
  std::unique_ptr<update::DiagSocket> socket_;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* answer_timer_ = nullptr;
  std::optional<update::DiagExpectation> expected_;  // Last_CMD with the address asked
  int transparent_state_ = -1;                       // -1 "--", 0 disable, 1 enable (for Set_Lang)
};

}  // namespace gs::gui
