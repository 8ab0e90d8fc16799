#pragma once
// Scan & Decode (TFScanDecode): scans the wired M-Bus network behind a gateway in analyzer mode,
// shows every meter and record found in a tree with check boxes, and saves the ticked ones as the
// project's M_Bus.xml. Three views: set-up, scanning (the report lines), result (the tree). The
// scan runs on a worker thread; its reports are carried over to the GUI thread in order. The
// rules live in core/mbus/scan_engine.h and core/mbus/scan_export.h.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/mbus/scan_engine.h"
#include "gui/app/app_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;

namespace gs::gui {

class TFScanDecode : public AppWindow {
  Q_OBJECT
 public:
  explicit TFScanDecode(WindowContext& context);
  ~TFScanDecode() override;
  void Set_Lang() override;

  // Set before showing: 11 for product 10, 20 for product 21, 0 otherwise; the M_Bus.xml path.
  int XML_Code_Dev = 0;
  std::filesystem::path FileName_MBus;
  // The gateway's UDP port and the protocol's waits (a test points them at a simulated gateway
  // and shortens the waits).
  std::uint16_t gateway_port = mbus::kGatewayPort;
  mbus::ScanTiming timing;

  void Start_Scan();
  void Stop_Scan();
  void Abort_Scan();
  void New_Scan();
  void Save_Conf();
  // 1 set-up, 2 scanning, 3 result.
  int view() const;
  bool scanning() const { return engine_.FInScan() || worker_.joinable(); }
  const mbus::Slave_List& Wired_Slave_List() const { return engine_.Wired_Slave_List(); }
  // Shows `meters` as the result of a finished scan (the screenshots' demonstration).
  void show_result(mbus::Slave_List meters);

  QComboBox* CB_ScanBy = nullptr;
  QComboBox* CB_HardwareType = nullptr;
  QLineEdit* E_IP1 = nullptr;
  QLineEdit* E_IP2 = nullptr;
  QLineEdit* E_IP3 = nullptr;
  QLineEdit* E_IP4 = nullptr;
  QComboBox* CB_MBus_Baud = nullptr;
  QComboBox* CB_MBus_Parity = nullptr;
  QCheckBox* CB_Opt_App_Reset = nullptr;
  QCheckBox* CB_Opt_SND_NKE = nullptr;
  QLineEdit* E_Opt_Cut_After = nullptr;
  QCheckBox* CB_Opt_Use_Fix_C_Field = nullptr;
  QComboBox* CB_Opt_Use_Fix_C_Field_Value = nullptr;
  QCheckBox* CB_Opt_Check_BCD_to_Int = nullptr;
  QCheckBox* CB_Opt_Enable_Remote_Scan = nullptr;
  QLabel* L_ScanProgress = nullptr;
  QLabel* L_Num_Slave = nullptr;
  QLabel* L_Status = nullptr;  // the scan's outcome when something needs saying
  QListWidget* LB_AvailableDevice = nullptr;
  QTreeWidget* VST = nullptr;
  QPushButton* Btn_StartScan = nullptr;
  QPushButton* Btn_StopScan = nullptr;
  QPushButton* Btn_AbortScan = nullptr;
  QPushButton* Btn_NewScan = nullptr;
  QPushButton* Btn_SaveConf = nullptr;
  QTimer* T_InScan = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void show_view(int view);
  void read_gateway_address();
  void add_report_line(int event, std::uint32_t value, int flag, int kind);
  void on_timer();
  void build_tree();
  void finish_worker();

  QStackedWidget* views_ = nullptr;
  QLabel* L_SW_Code = nullptr;
  QLabel* L_SW_Desc = nullptr;
  QLabel* L_ScanBy = nullptr;
  QLabel* L_Hardware = nullptr;
  QLabel* L_IP = nullptr;
  QLabel* L_MBus_Params = nullptr;
  QLabel* L_Baud = nullptr;
  QLabel* L_Parity = nullptr;
  QLabel* L_Options = nullptr;
  QLabel* L_Cut_After = nullptr;
  QLabel* L_List = nullptr;

  mbus::TMBusScanDecode engine_;
  std::thread worker_;
  std::atomic<bool> worker_done_{false};
  std::optional<mbus::ScanOutcome> outcome_;
};

}  // namespace gs::gui
