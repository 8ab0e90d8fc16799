#pragma once
// The update window: asks for the gateway's address, proves with ICMP echo requests that the
// gateway answers, lets the user choose what to write and hands over to the updater.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/update/flasher.h"
#include "core/update/icmp_ping.h"
#include "core/update/start_program.h"
#include "gui/app/app_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace gs::gui {

class TitlePanel;

class TFBootTCP : public AppWindow {
  Q_OBJECT
 public:
  explicit TFBootTCP(WindowContext& context);
  ~TFBootTCP() override;
  void Set_Lang() override;

  // Address page.
  QLabel* L_IP_Address = nullptr;
  QLineEdit* E_IP1 = nullptr;
  QLineEdit* E_IP2 = nullptr;
  QLineEdit* E_IP3 = nullptr;
  QLineEdit* E_IP4 = nullptr;
  QLabel* L_Ping = nullptr;
  QPushButton* Btn_Ping = nullptr;
  QLabel* LPing = nullptr;
  QLabel* L_Ping_Error = nullptr;  // the reason of a ping error, under the ping row
  QPushButton* Btn_Cancel = nullptr;
  QPushButton* Btn_Next = nullptr;
  // Options page.
  QLabel* L_Options = nullptr;
  QCheckBox* CB_Firmware = nullptr;
  QCheckBox* CB_Read_Firm = nullptr;
  QCheckBox* CB_Conf = nullptr;
  QCheckBox* CB_Read_Conf = nullptr;
  QPushButton* Btn_Update = nullptr;
  // Shown while the updater runs: the time waited so far; afterwards how it ended.
  QLabel* L_Updater = nullptr;

  // True once a ping of the current showing has found the device.
  bool Esegui_Ping() const { return esegui_ping_; }
  bool options_page_shown() const;
  bool ping_running() const { return ping_running_; }
  bool updater_running() const { return updater_running_; }
  // The address as the four fields hold it, joined with ".".
  std::string typed_address() const;
  update::UpdateOptions options() const;

  // The ping itself, run on a worker thread; tests replace it.
  using PingFunction = std::function<update::PingResult(const std::string& host, const std::atomic<bool>* cancel)>;
  void set_ping_function(PingFunction ping) { ping_ = std::move(ping); }
  // How long "Execute update firmware" waits for the updater (tests shorten it).
  update::Milliseconds updater_wait_limit = update::kUpdaterWaitLimit;
  // How the last started updater ended (for the tests and the status line).
  const update::ProgramEnd& last_updater_end() const { return last_end_; }

  void LbButton1Click();  // Btn_Ping
  void LbButton2Click();  // Btn_Next
  void LbButton4Click();  // Btn_Update
  // Escape and Cancel; refused while the updater runs.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void show_page(bool options);
  void ping_finished(unsigned generation, const update::PingResult& result);
  void stop_ping();
  void set_status(const QString& text, bool good, const QString& detail = {});
  void clear_status();
  void fit_height();
  void address_changed();
  void set_updater_running(bool running);

  TitlePanel* title_ = nullptr;
  QWidget* address_page_ = nullptr;
  QWidget* options_page_ = nullptr;
  QWidget* buttons_ = nullptr;
  QLineEdit* fields_[4] = {};

  bool esegui_ping_ = false;
  bool ping_running_ = false;
  bool updater_running_ = false;
  unsigned ping_generation_ = 0;
  std::shared_ptr<std::atomic<bool>> ping_cancel_;
  std::thread ping_thread_;
  PingFunction ping_;
  update::ProgramEnd last_end_;
};

// Opens the update window modally (the Update Device step, once the banks are written).
void show_update_window(WindowContext& context);

}  // namespace gs::gui
