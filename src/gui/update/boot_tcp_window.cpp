#include "gui/update/boot_tcp_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/update/device_address.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

namespace {

constexpr int kClientWidth = 350;
constexpr int kClientHeight = 233;
constexpr int kButtonPanelTop = 192;
// After the updater ends, events already received are handled (for at most this long) before the
// controls are enabled again.
constexpr int kInputDrainMs = 50;

const QColor kGood(0, 128, 0);
const QColor kBad(200, 0, 0);

QLabel* make_label(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

QCheckBox* make_check(QWidget* parent, const char* name, int x, int y) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(name);
  c->setGeometry(x, y, 270, 20);
  c->setChecked(true);  // all four are checked when the program starts; the user's choice then stays
  return c;
}

QString short_end_text(const update::ProgramEnd& end) {
  using How = update::ProgramEnd::How;
  switch (end.how) {
    case How::Exited: return QStringLiteral("Updater ended (status %1)").arg(end.exit_status);
    case How::Killed: return QStringLiteral("Updater ended (signal %1)").arg(end.exit_status);
    case How::StillRunning: return QStringLiteral("Updater still running");
    case How::NotStarted: break;
  }
  return QStringLiteral("Updater not started");
}

}  // namespace

TFBootTCP::TFBootTCP(WindowContext& context) : AppWindow(context) {
  setObjectName("FBootTCP");
  setFixedSize(kClientWidth, kClientHeight);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, kClientWidth, TitlePanel::Height);
  // The window is narrow: the title beside the product code goes on two lines.
  for (QLabel* desc : title_->findChildren<QLabel*>()) {
    if (desc->objectName() == QLatin1String("L_SW_Code")) continue;
    QFont font = desc->font();
    font.setPixelSize(12);
    desc->setFont(font);
    desc->setWordWrap(true);
    desc->setMinimumWidth(150);
  }

  // Both pages cover the client area above the button panel; only one is visible at a time.
  address_page_ = new QWidget(this);
  address_page_->setObjectName("P_Address");
  address_page_->setGeometry(0, 0, kClientWidth, kButtonPanelTop);
  options_page_ = new QWidget(this);
  options_page_->setObjectName("P_Options");
  options_page_->setGeometry(0, 0, kClientWidth, kButtonPanelTop);

  L_IP_Address = make_label(address_page_, "L_IP_Address", 16, 75, 326, 18);
  const char* field_names[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
  const int field_x[4] = {35, 91, 147, 203};
  for (int i = 0; i < 4; ++i) {
    auto* e = new QLineEdit(QStringLiteral("0"), address_page_);
    e->setObjectName(field_names[i]);
    e->setGeometry(field_x[i], 97, 45, 24);
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(15);
    fields_[i] = e;
    // An address that changes is no longer the one the ping found.
    connect(e, &QLineEdit::textChanged, this, &TFBootTCP::address_changed);
    if (i < 3) {
      e->installEventFilter(this);
      auto* dot = make_label(address_page_, "L_Dot", field_x[i] + 48, 105, 6, 16);
      dot->setText(QStringLiteral("."));
      QFont bold = dot->font();
      bold.setBold(true);
      dot->setFont(bold);
    }
  }
  E_IP1 = fields_[0];
  E_IP2 = fields_[1];
  E_IP3 = fields_[2];
  E_IP4 = fields_[3];

  L_Ping = make_label(address_page_, "L_Ping", 16, 136, 326, 18);
  Btn_Ping = new QPushButton(address_page_);
  Btn_Ping->setObjectName("Btn_Ping");
  Btn_Ping->setGeometry(35, 155, 100, 28);
  // Two lines beside the Ping button: the longest status text does not fit on one in bold.
  LPing = make_label(address_page_, "LPing", 151, 153, 195, 34);
  LPing->setWordWrap(true);
  QFont status_font = LPing->font();
  status_font.setBold(true);
  LPing->setFont(status_font);
  // The reason of a ping error, whole: wrapped across the page under the ping row, the window
  // growing to hold it.
  L_Ping_Error = make_label(address_page_, "L_Ping_Error", 16, kButtonPanelTop, kClientWidth - 32, 0);
  L_Ping_Error->setWordWrap(true);
  L_Ping_Error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  L_Ping_Error->setTextInteractionFlags(Qt::TextSelectableByMouse);
  L_Ping_Error->hide();

  L_Options = make_label(options_page_, "L_Options", 16, 75, 326, 18);
  QFont options_font = L_Options->font();
  options_font.setBold(true);
  L_Options->setFont(options_font);
  CB_Firmware = make_check(options_page_, "CB_Firmware", 36, 96);
  CB_Read_Firm = make_check(options_page_, "CB_Read_Firm", 56, 119);
  CB_Conf = make_check(options_page_, "CB_Conf", 36, 142);
  CB_Read_Conf = make_check(options_page_, "CB_Read_Conf", 56, 165);

  // The bottom button panel.
  buttons_ = new QWidget(this);
  buttons_->setObjectName("P_Buttons");
  buttons_->setGeometry(0, kButtonPanelTop, kClientWidth, kClientHeight - kButtonPanelTop);
  auto* line = new QWidget(buttons_);
  line->setGeometry(0, 0, kClientWidth, 1);
  line->setStyleSheet("background-color: #c8c8c8;");
  Btn_Cancel = new QPushButton(buttons_);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(166, 7, 84, 28);
  Btn_Cancel->setAutoDefault(false);
  Btn_Next = new QPushButton(buttons_);
  Btn_Next->setObjectName("Btn_Next");
  Btn_Next->setGeometry(258, 7, 84, 28);
  Btn_Next->setAutoDefault(false);
  Btn_Update = new QPushButton(buttons_);
  Btn_Update->setObjectName("Btn_Update");
  Btn_Update->setGeometry(16, 7, 170, 28);
  Btn_Update->setAutoDefault(false);
  // The whole height of the panel under its top line: two wrapped lines fit without touching the
  // window's bottom edge.
  L_Updater = make_label(buttons_, "L_Updater", 194, 2, 150, kClientHeight - kButtonPanelTop - 3);
  L_Updater->setWordWrap(true);
  L_Updater->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  for (QPushButton* b : {Btn_Ping, Btn_Cancel, Btn_Next, Btn_Update}) b->setAutoDefault(false);
  connect(Btn_Ping, &QPushButton::clicked, this, &TFBootTCP::LbButton1Click);
  connect(Btn_Next, &QPushButton::clicked, this, &TFBootTCP::LbButton2Click);
  connect(Btn_Update, &QPushButton::clicked, this, &TFBootTCP::LbButton4Click);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  ping_ = [](const std::string& host, const std::atomic<bool>* cancel) {
    return update::ping_device(host, {}, cancel);
  };
  show_page(false);
  Set_Lang();
}

TFBootTCP::~TFBootTCP() {
  if (ping_cancel_) ping_cancel_->store(true);
  if (ping_thread_.joinable()) ping_thread_.join();
}

void TFBootTCP::Set_Lang() {
  setWindowTitle(lang(70));
  title_->set_title(lang(70));
  L_Ping->setText(lang(72));
  Btn_Ping->setText(lang(73));
  Btn_Cancel->setText(lang(74));
  Btn_Next->setText(lang(75));
  L_Options->setText(lang(76));
  CB_Firmware->setText(lang(77));
  CB_Read_Firm->setText(lang(78));
  CB_Conf->setText(lang(79));
  CB_Read_Conf->setText(lang(80));
  Btn_Update->setText(lang(81));
  // The hardware order code of the product (the customer editions name their own model).
  L_IP_Address->setText(lang(71) + to_qstring(state().product->update_model_name()));
}

bool TFBootTCP::options_page_shown() const { return !options_page_->isHidden(); }

std::string TFBootTCP::typed_address() const {
  return update::join_address(
      {to_std(E_IP1->text()), to_std(E_IP2->text()), to_std(E_IP3->text()), to_std(E_IP4->text())});
}

update::UpdateOptions TFBootTCP::options() const {
  return {CB_Firmware->isChecked(), CB_Read_Firm->isChecked(), CB_Conf->isChecked(), CB_Read_Conf->isChecked()};
}

void TFBootTCP::show_page(bool options) {
  if (options) L_Ping_Error->hide();
  fit_height();
  address_page_->setVisible(!options);
  Btn_Cancel->setVisible(!options);
  Btn_Next->setVisible(!options);
  options_page_->setVisible(options);
  Btn_Update->setVisible(options);
  L_Updater->setVisible(options);
}

void TFBootTCP::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  FormShow();
}

void TFBootTCP::FormShow() {
  show_page(false);
  L_Updater->clear();
  if (const auto parts = update::Valid_IP(state().settings.last_ip)) {
    for (int i = 0; i < 4; ++i) fields_[i]->setText(to_qstring((*parts)[static_cast<std::size_t>(i)]));
  }
  esegui_ping_ = false;
  clear_status();
  Set_Lang();
  E_IP1->setFocus();
}

void TFBootTCP::hideEvent(QHideEvent* event) {
  // A ping still running belongs to this showing only: its answer is no longer wanted.
  if (ping_running_) stop_ping();
  AppWindow::hideEvent(event);
}

void TFBootTCP::closeEvent(QCloseEvent* event) {
  if (updater_running_) {
    event->ignore();
    return;
  }
  AppWindow::closeEvent(event);
}

void TFBootTCP::reject() {
  if (updater_running_) return;
  AppWindow::reject();
}

bool TFBootTCP::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int i = 0; i < 3; ++i) {
      if (watched != fields_[i]) continue;
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->text() == QStringLiteral(".") &&
          update::address_field_key(i, U'.') == update::AddressKey::MoveToNextField) {
        QLineEdit* next = fields_[i + 1];
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus)
          next->setFocus(Qt::TabFocusReason);  // selects its text, so typing replaces it
        return true;                           // the "." itself is not typed
      }
    }
  }
  return AppWindow::eventFilter(watched, event);
}

void TFBootTCP::set_status(const QString& text, bool good, const QString& detail) {
  QPalette pal = LPing->palette();
  pal.setColor(QPalette::WindowText, good ? kGood : kBad);
  LPing->setPalette(pal);
  L_Ping_Error->setPalette(pal);
  LPing->setText(text);
  L_Ping_Error->setText(detail);
  L_Ping_Error->setVisible(!detail.isEmpty());
  fit_height();
}

void TFBootTCP::clear_status() {
  LPing->clear();
  L_Ping_Error->clear();
  L_Ping_Error->hide();
  fit_height();
}

void TFBootTCP::fit_height() {
  int extra = 0;
  if (!L_Ping_Error->isHidden()) {
    const int text_height = L_Ping_Error->heightForWidth(L_Ping_Error->width());
    L_Ping_Error->resize(L_Ping_Error->width(), text_height);
    extra = text_height + 6;
  }
  setFixedSize(kClientWidth, kClientHeight + extra);
  address_page_->resize(kClientWidth, kButtonPanelTop + extra);
  buttons_->move(0, kButtonPanelTop + extra);
}

void TFBootTCP::address_changed() {
  if (ping_running_) stop_ping();  // its answer would be for the address before the edit
  esegui_ping_ = false;
  clear_status();
}

void TFBootTCP::LbButton1Click() {
  if (ping_running_) return;
  esegui_ping_ = false;
  if (ping_thread_.joinable()) ping_thread_.join();  // an abandoned ping ends within one reply time-out
  clear_status();
  const std::string host = typed_address();
  const unsigned generation = ++ping_generation_;
  ping_cancel_ = std::make_shared<std::atomic<bool>>(false);
  ping_running_ = true;
  Btn_Ping->setEnabled(false);
  // The echo requests run on a worker thread; the window keeps painting and answering meanwhile.
  ping_thread_ = std::thread([this, generation, host, cancel = ping_cancel_, ping = ping_] {
    const auto result = ping(host, cancel.get());
    QMetaObject::invokeMethod(
        this, [this, generation, result] { ping_finished(generation, result); }, Qt::QueuedConnection);
  });
}

void TFBootTCP::stop_ping() {
  if (ping_cancel_) ping_cancel_->store(true);
  ++ping_generation_;  // its answer, when it comes, is dropped
  ping_running_ = false;
  Btn_Ping->setEnabled(true);
}

void TFBootTCP::ping_finished(unsigned generation, const update::PingResult& result) {
  if (generation != ping_generation_) return;
  if (ping_thread_.joinable()) ping_thread_.join();
  ping_running_ = false;
  Btn_Ping->setEnabled(true);
  switch (result.status) {
    case update::PingStatus::Found:
      esegui_ping_ = true;
      set_status(lang(82), true);
      break;
    case update::PingStatus::NotFound:
      esegui_ping_ = false;
      set_status(lang(83), false);
      break;
    case update::PingStatus::Error:
      esegui_ping_ = false;
      set_status(lang(84), false, to_qstring(result.error));
      break;
  }
}

void TFBootTCP::LbButton2Click() {
  if (!esegui_ping_) {
    show_message(this, Message{85, state().Lang_Table.text(85), MessageKind::Error});
    return;
  }
  show_page(true);
  state().settings.last_ip = typed_address();
  Btn_Update->setFocus();
}

void TFBootTCP::LbButton4Click() {
  if (updater_running_) return;
  const auto request = project::request_from_state(state(), typed_address(), options());
  // An updater given an image that is not there would stop half-way through the device.
  if (const auto missing = update::check_update_images(request)) {
    show_message(this, *missing);
    return;
  }
  const auto& product = *state().product;
  std::vector<std::string> arguments;
  if (update::hand_off_of(product.device_type) == update::HandOff::ParameterFile) {
    // The updater must never run on an old parameter file: a file that cannot be written stops here.
    if (const auto error = update::write_net_flasher_xml(request); !error.empty()) {
      const auto file = update::net_flasher_file(request.exe_dir);
      show_message(this, Message{-1, "Net_Flasher.xml cannot be written to " + file.string() + ": " + error,
                                 MessageKind::Error});
      return;
    }
  } else {
    arguments = update::updater_arguments(request);
  }
  const auto program = update::updater_path(state().Exe_Dir, product);

  // While the updater runs the event loop goes on normally with the options page and the button
  // disabled, and Escape and the close box refused (reject, closeEvent): input given meanwhile is
  // handled at once and dropped, so nothing of it can act once the controls are enabled again.
  set_updater_running(true);
  L_Updater->setText(QStringLiteral("Updater running: 0 s"));
  long shown_seconds = 0;
  update::StartOptions start;
  start.limit = updater_wait_limit;
  start.on_wait = [&](update::Milliseconds waited) {
    const long seconds = static_cast<long>(waited.count() / 1000);
    if (seconds != shown_seconds) {
      shown_seconds = seconds;
      L_Updater->setText(QStringLiteral("Updater running: %1 s").arg(seconds));
    }
    QCoreApplication::processEvents();
  };
  last_end_ = update::Start_Program(program, arguments, start);
  // Input that reached the program just before the end still meets the disabled controls.
  QCoreApplication::processEvents(QEventLoop::AllEvents, kInputDrainMs);
  set_updater_running(false);
  L_Updater->setText(short_end_text(last_end_));
  QPalette pal = L_Updater->palette();
  pal.setColor(QPalette::WindowText, last_end_.succeeded() ? kGood : kBad);
  L_Updater->setPalette(pal);
  show_message(this, update::update_result_message(program, last_end_));
}

void TFBootTCP::set_updater_running(bool running) {
  updater_running_ = running;
  options_page_->setEnabled(!running);
  Btn_Update->setEnabled(!running);
}

void show_update_window(WindowContext& context) {
  if (auto* window = context.windows.find_as<TFBootTCP>("TFBootTCP")) window->exec();
}

}  // namespace gs::gui
