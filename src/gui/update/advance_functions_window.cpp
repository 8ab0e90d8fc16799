/*
 * Sends diagnostic requests to a gateway over UDP and shows the answers on four tab pages. A
 * button handler builds a request datagram and passes it to send_request. For a read, send_request
 * records the peer and code in expected_ and starts a single-shot timer. When datagrams arrive,
 * the socket notifier calls datagrams_arrived, which gives the first accepted one to use_answer to
 * fill a grid column or the transparent label; if the timer fires first, answer_timed_out writes
 * the no-answer text instead. At most one read is awaited at a time, and showEvent opens the
 * socket and clears every shown value, while hideEvent closes it.
 */
#include "gui/update/advance_functions_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <chrono>

#include "core/update/diag_project.h"
#include "core/update/diag_protocol.h"
#include "core/util/strings.h"
#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

namespace {

constexpr int kClientWidth = 635;
constexpr int kClientHeight = 465;
constexpr int kPagesTop = 92;
constexpr int kPagesHeight = 330;
constexpr int kGridHeight = 252;

// These texts are both what the grid cells show and what the handlers compare cell text against. A
// cell counts as Enable or Disable only if it equals one of them exactly.
const QString kEnable = QString::fromLatin1(update::kDiagEnable.data(), update::kDiagEnable.size());
const QString kDisable = QString::fromLatin1(update::kDiagDisable.data(), update::kDiagDisable.size());

// The "Write Status" cells: a drop-down list of Enable and Disable.
class EnableDisableDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The combo box gets the view's editor parent, and the view deletes it when editing ends.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->addItems({kEnable, kDisable});
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
  }
  // Stores the chosen text, which Btn_Write_StatusClick later compares with kDisable.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

QPushButton* make_button(QWidget* parent, const char* name, int x, int y, int w = 150) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, 28);
  // Without auto-default, pressing Enter in a line edit does not press whichever button last had
  // focus.
  b->setAutoDefault(false);
  return b;
}

QLabel* make_label(QWidget* parent, const char* name, int x, int y, int w, int h = 20) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

// Every cell gets an item up front, and the other methods call item(row, column) without a null
// check. All cells are read-only, and column 0 numbers the rows from 1, so row 0 shows "1".
QTableWidget* make_grid(QWidget* parent, const char* name, int columns) {
  auto* grid = new QTableWidget(update::kDiagPollRows, columns, parent);
  grid->setObjectName(name);
  grid->setGeometry(8, 8, kClientWidth - 20, kGridHeight);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int row = 0; row < update::kDiagPollRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      auto* item = new QTableWidgetItem(column == 0 ? QString::number(row + 1) : QString());
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      grid->setItem(row, column, item);
    }
  }
  grid->setColumnWidth(0, 50);
  grid->setColumnWidth(1, 95);
  return grid;
}

// A port from the environment, or `fallback` when the variable is not set or holds no port in
// `lowest`..65535.
std::uint16_t port_from_environment(const char* name, int lowest, std::uint16_t fallback) {
  // Example: a variable holding "0" is below `lowest` (1) for the device port, so the default is
  // kept. For the local port, `lowest` is 0, so 0 (any free port) is allowed.
  if (!qEnvironmentVariableIsSet(name)) return fallback;
  const auto value = util::parse_decimal(qEnvironmentVariable(name).toStdString());
  if (!value || *value < lowest || *value > 65535) return fallback;
  return static_cast<std::uint16_t>(*value);
}

QComboBox* make_choice(QWidget* parent, const char* name, int x, int y) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setGeometry(x, y, 110, 26);
  // The items start empty and Set_Lang fills them. The handlers treat currentIndex() 0 as Enable,
  // so this order must stay.
  box->addItems({QString(), QString()});  // Enable, Disable (Set_Lang)
  return box;
}

}  // namespace

TFAdvanceFunctions::TFAdvanceFunctions(WindowContext& context) : AppWindow(context) {
  setObjectName("FAdvanceFunctions");
  setFixedSize(kClientWidth, kClientHeight);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, kClientWidth, TitlePanel::Height);

  L_IP_Address = make_label(this, "L_IP_Address", 12, 64, 90);
  E_IP_Address = new QLineEdit(this);
  E_IP_Address->setObjectName("E_IP_Address");
  E_IP_Address->setGeometry(104, 62, 160, 24);

  PC_Pages = new QTabWidget(this);
  PC_Pages->setObjectName("PC_Pages");
  PC_Pages->setGeometry(2, kPagesTop, kClientWidth - 4, kPagesHeight);
  // The four page titles side by side in the window's width, none hidden behind scroll arrows.
  PC_Pages->setUsesScrollButtons(false);
  PC_Pages->setStyleSheet("QTabBar::tab { padding: 4px 3px; font-size: 10px; }");

  // Poll status.
  TS_Status = new QWidget;
  TS_Status->setObjectName("TS_Status");
  ACG = make_grid(TS_Status, "ACG", 4);
  ACG->setColumnWidth(kWriteStatus, 95);
  ACG->setItemDelegateForColumn(kWriteStatus, new EnableDisableDelegate(ACG));
  // Only the Write Status column can be edited. The other cells keep the read-only flags set by
  // make_grid.
  for (int row = 0; row < update::kDiagPollRows; ++row)
    ACG->item(row, kWriteStatus)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  ACG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  Btn_Read_Status = make_button(TS_Status, "Btn_Read_Status", 8, kGridHeight + 16);
  Btn_Write_Status = make_button(TS_Status, "Btn_Write_Status", 166, kGridHeight + 16);
  Btn_Copy = make_button(TS_Status, "Btn_Copy", 324, kGridHeight + 16);
  // Tabs are added untitled, and Set_Lang names them by index 0 to 3, so the order of addTab calls
  // is the order of the titles.
  PC_Pages->addTab(TS_Status, {});

  // Error counters.
  TS_Errors = new QWidget;
  TS_Errors->setObjectName("TS_Errors");
  ACG2 = make_grid(TS_Errors, "ACG2", 3);
  Btn_Read_Errors = make_button(TS_Errors, "Btn_Read_Errors", 8, kGridHeight + 16);
  PC_Pages->addTab(TS_Errors, {});

  // Transparent mode.
  TS_Transparent = new QWidget;
  TS_Transparent->setObjectName("TS_Transparent");
  GB_Read_Transparent = new QGroupBox(TS_Transparent);
  GB_Read_Transparent->setObjectName("GB_Read_Transparent");
  GB_Read_Transparent->setGeometry(12, 12, 596, 110);
  Btn_Read_Status_Transparent_Mode = make_button(GB_Read_Transparent, "Btn_Read_Status_Transparent_Mode", 16, 32);
  L_Status_TransparenMode = make_label(GB_Read_Transparent, "L_Status_TransparenMode", 16, 72, 400, 22);
  QFont bold = L_Status_TransparenMode->font();
  bold.setBold(true);
  L_Status_TransparenMode->setFont(bold);
  GB_Write_Transparent = new QGroupBox(TS_Transparent);
  GB_Write_Transparent->setObjectName("GB_Write_Transparent");
  GB_Write_Transparent->setGeometry(12, 136, 596, 80);
  CB_WS_TransparentMode = make_choice(GB_Write_Transparent, "CB_WS_TransparentMode", 16, 34);
  Btn_Write_Status_Transparent_Mode = make_button(GB_Write_Transparent, "Btn_Write_Status_Transparent_Mode", 140, 33);
  PC_Pages->addTab(TS_Transparent, {});

  // Commands B5 and B6.
  TS_Other = new QWidget;
  TS_Other->setObjectName("TS_Other");
  GB_B5 = new QGroupBox(TS_Other);
  GB_B5->setObjectName("GB_B5");
  GB_B5->setGeometry(12, 12, 596, 100);
  L_B5_IDSlave = make_label(GB_B5, "L_B5_IDSlave", 16, 30, 110);
  E_B5_IDSlave = new QLineEdit(GB_B5);
  E_B5_IDSlave->setObjectName("E_B5_IDSlave");
  E_B5_IDSlave->setGeometry(16, 54, 80, 26);
  CB_B5_EnableDisable = make_choice(GB_B5, "CB_B5_EnableDisable", 112, 54);
  Btn_B5_Write = make_button(GB_B5, "Btn_B5_Write", 240, 53);
  GB_B6 = new QGroupBox(TS_Other);
  GB_B6->setObjectName("GB_B6");
  GB_B6->setGeometry(12, 126, 596, 100);
  L_B6_NumPoll = make_label(GB_B6, "L_B6_NumPoll", 16, 30, 200);
  E_B6_NumPoll = new QLineEdit(GB_B6);
  E_B6_NumPoll->setObjectName("E_B6_NumPoll");
  E_B6_NumPoll->setGeometry(16, 54, 80, 26);
  E_B6_NumPoll->setToolTip(
      QStringLiteral("The poll's N in the status grid, 1 to %1: command B6 reaches the first %1 polls")
          .arg(update::kDiagPollCommandPolls));
  CB_B6_EnableDisable = make_choice(GB_B6, "CB_B6_EnableDisable", 112, 54);
  Btn_B6_Write = make_button(GB_B6, "Btn_B6_Write", 240, 53);
  PC_Pages->addTab(TS_Other, {});

  L_Answer = make_label(this, "L_Answer", 12, kClientHeight - 36, kClientWidth - 130, 28);
  L_Answer->setWordWrap(true);
  L_Answer->setStyleSheet("color: #c80000;");
  Btn_Exit = make_button(this, "Btn_Exit", kClientWidth - 108, kClientHeight - 38, 96);

  connect(Btn_Read_Status, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_StatusClick);
  connect(Btn_Write_Status, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_StatusClick);
  connect(Btn_Copy, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_CopyClick);
  connect(Btn_Read_Errors, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_ErrorsClick);
  connect(Btn_Read_Status_Transparent_Mode, &QPushButton::clicked, this,
          &TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick);
  connect(Btn_Write_Status_Transparent_Mode, &QPushButton::clicked, this,
          &TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick);
  connect(Btn_B5_Write, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B5_WriteClick);
  connect(Btn_B6_Write, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B6_WriteClick);
  connect(Btn_Exit, &QPushButton::clicked, this, &QDialog::accept);

  // Single-shot, so each read gets exactly one timeout. send_request restarts the timer for every
  // read.
  answer_timer_ = new QTimer(this);
  answer_timer_->setSingleShot(true);
  connect(answer_timer_, &QTimer::timeout, this, &TFAdvanceFunctions::answer_timed_out);

  // The gateway and this window both use port 5000, so a stand-in gateway on the same machine
  // needs other ports; the environment may give them (tools/diag-gateway, README).
  device_port = port_from_environment("GATESMITH_DIAG_PORT", 1, update::kDiagPort);
  local_port = port_from_environment("GATESMITH_DIAG_LOCAL_PORT", 0, update::kDiagPort);

  E_B5_IDSlave->setText(QStringLiteral("1"));
  E_B6_NumPoll->setText(QStringLiteral("1"));
  // Runs last because it writes texts into widgets and grid headers created above.
  Set_Lang();
}

// Deletes the notifier and releases the socket.
TFAdvanceFunctions::~TFAdvanceFunctions() { close_socket(); }

void TFAdvanceFunctions::Set_Lang() {
  setWindowTitle(lang(814));
  title_->set_title(lang(815));
  L_IP_Address->setText(lang(816));
  PC_Pages->setTabText(0, lang(817));
  PC_Pages->setTabText(1, lang(818));
  PC_Pages->setTabText(2, lang(819));
  PC_Pages->setTabText(3, lang(820));
  Btn_Read_Status->setText(lang(821));
  Btn_Write_Status->setText(lang(822));
  Btn_Copy->setText(lang(823));
  ACG->setHorizontalHeaderLabels({lang(824), lang(825), lang(826), lang(827)});
  Btn_Read_Errors->setText(lang(828));
  ACG2->setHorizontalHeaderLabels({lang(829), lang(830), lang(831)});
  GB_Read_Transparent->setTitle(lang(832));
  Btn_Read_Status_Transparent_Mode->setText(lang(833));
  GB_Write_Transparent->setTitle(lang(834));
  Btn_Write_Status_Transparent_Mode->setText(lang(835));
  CB_WS_TransparentMode->setItemText(0, lang(836));
  CB_WS_TransparentMode->setItemText(1, lang(837));
  GB_B5->setTitle(lang(838));
  L_B5_IDSlave->setText(lang(839));
  CB_B5_EnableDisable->setItemText(0, lang(840));
  CB_B5_EnableDisable->setItemText(1, lang(841));
  Btn_B5_Write->setText(lang(842));
  GB_B6->setTitle(lang(843));
  // The poll is named by its N in the status grid; the range is how far command B6 reaches.
  L_B6_NumPoll->setText(lang(844) + QStringLiteral(" (1..%1)").arg(update::kDiagPollCommandPolls));
  CB_B6_EnableDisable->setItemText(0, lang(845));
  CB_B6_EnableDisable->setItemText(1, lang(846));
  Btn_B6_Write->setText(lang(847));
  Btn_Exit->setText(lang(848));
  // The language may change after a read. transparent_state_ keeps the last answer so the label
  // can be shown again in the new language.
  L_Status_TransparenMode->setText(transparent_state_ < 0 ? QStringLiteral("--")
                                                          : lang(transparent_state_ == 1 ? 852 : 851));
}

QString TFAdvanceFunctions::cell(QTableWidget* grid, int row, int column) const {
  const auto* item = grid->item(row, column);
  // An empty string when the cell has no item.
  return item ? item->text() : QString();
}

void TFAdvanceFunctions::set_write_status(int row, bool disable) {
  // `row` must lie in 0 to kDiagPollRows-1, because item() is used without a check.
  ACG->item(row, kWriteStatus)->setText(disable ? kDisable : kEnable);
}

void TFAdvanceFunctions::clear_column(QTableWidget* grid, int column) {
  for (int row = 0; row < grid->rowCount(); ++row) grid->item(row, column)->setText(QString());
}

void TFAdvanceFunctions::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // The window always opens on the status page.
  PC_Pages->setCurrentIndex(0);
  // Nothing read before this showing is shown as if it were current.
  expected_.reset();
  answer_timer_->stop();
  clear_column(ACG, kReadStatus);
  clear_column(ACG2, kReadErrors);
  transparent_state_ = -1;
  L_Status_TransparenMode->setText(QStringLiteral("--"));
  L_Answer->clear();

  const bool project = state().project_active();
  // Without an active project, an empty path is passed and the grids get no descriptions.
  E_IP_Address->setText(to_qstring(update::diag_device_address(project ? state().files.File_ParGen : "")));
  const auto descriptions = project ? update::diag_poll_descriptions(state().files.File_ModbusM_SetAccess,
                                                                     state().Lang_Table)
                                    : std::vector<std::string>{};
  for (int row = 0; row < update::kDiagPollRows; ++row) {
    // Rows past the last description get empty text, so no description is left over from a
    // previous project.
    const QString text = static_cast<std::size_t>(row) < descriptions.size() ? to_qstring(descriptions[row])
                                                                             : QString();
    // The write column goes back to Enable on every showing.
    set_write_status(row, false);
    // The column is narrower than most descriptions: the whole text is the cell's hint.
    for (auto* item : {ACG->item(row, kStatusDescription), ACG2->item(row, kErrorDescription)}) {
      item->setText(text);
      item->setToolTip(text);
    }
  }
  // A port that cannot be opened is reported, but the window stays open. send_request tries to
  // open it again.
  if (const auto error = open_socket(); !error.empty()) show_failure(error);
}

void TFAdvanceFunctions::hideEvent(QHideEvent* event) {
  // Closing on hide frees the local port and stops datagrams from arriving while hidden.
  close_socket();
  expected_.reset();
  answer_timer_->stop();
  AppWindow::hideEvent(event);
}

std::string TFAdvanceFunctions::open_socket() {
  // Closing first means a second call replaces the socket and notifier instead of adding another
  // notifier.
  close_socket();
  std::string error;
  socket_ = update::DiagSocket::open(local_port, error);
  if (!socket_) return error;
  notifier_ = new QSocketNotifier(static_cast<qintptr>(socket_->native_handle()), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TFAdvanceFunctions::datagrams_arrived);
  return {};
}

void TFAdvanceFunctions::show_failure(const std::string& reason) {
  L_Answer->setText(to_qstring(reason));
  show_message(this, Message{-1, reason, MessageKind::Error});
}

void TFAdvanceFunctions::close_socket() {
  // The notifier is deleted before the socket it watches is released.
  delete notifier_;
  notifier_ = nullptr;
  socket_.reset();
}

bool TFAdvanceFunctions::send_request(const update::DiagBytes& datagram, std::optional<update::DiagCode> read) {
  L_Answer->clear();
  // A new read drops any earlier expectation before sending. A late answer to the earlier read is
  // then no longer accepted.
  if (read) {
    expected_.reset();
    answer_timer_->stop();
  }
  // A port that could not be opened on show is tried again.
  std::string error = socket_ ? std::string() : open_socket();
  std::optional<update::DiagPeer> peer;
  // If the socket still could not be opened, `error` holds the reason from open_socket. Otherwise
  // send fills it when sending fails.
  if (socket_) peer = socket_->send(to_std(E_IP_Address->text()), device_port, datagram, error);
  if (!peer) {
    show_failure(error);
    return false;
  }
  if (read) {
    // The expectation is set only after a send that succeeded, and it holds the peer returned by
    // send.
    expected_ = update::DiagExpectation{*peer, *read};
    answer_timer_->start(answer_timeout_ms);
  }
  return true;
}

void TFAdvanceFunctions::datagrams_arrived() {
  if (!socket_) return;
  for (const auto& datagram : socket_->take_pending()) {
    // Resetting expected_ below means only the first accepted datagram in a batch is used. Repeats
    // and strays are skipped.
    if (!expected_ || !expected_->accepts(datagram)) continue;
    const auto code = expected_->code;
    expected_.reset();
    answer_timer_->stop();
    use_answer(code, datagram.bytes);
  }
}

void TFAdvanceFunctions::use_answer(update::DiagCode code, const update::DiagBytes& answer) {
  switch (code) {
    case update::DiagCode::ReadStatus: {
      const auto disabled = update::diag_poll_disabled(answer);
      // At most kDiagPollRows rows are written. An answer with fewer states leaves the remaining
      // cells blank, since the click cleared them.
      for (std::size_t i = 0; i < disabled.size() && i < update::kDiagPollRows; ++i)
        ACG->item(static_cast<int>(i), kReadStatus)->setText(disabled[i] ? kDisable : kEnable);
      break;
    }
    case update::DiagCode::ReadErrors: {
      const auto counters = update::diag_error_counters(answer);
      for (std::size_t i = 0; i < counters.size() && i < update::kDiagPollRows; ++i)
        ACG2->item(static_cast<int>(i), kReadErrors)->setText(QString::number(counters[i]));
      break;
    }
    case update::DiagCode::ReadTransparent:
      transparent_state_ = update::diag_transparent_enabled(answer) ? 1 : 0;
      L_Status_TransparenMode->setText(lang(transparent_state_ == 1 ? 852 : 851));
      break;
    // Write requests never set an expectation, so other codes do nothing.
    default: break;
  }
}

void TFAdvanceFunctions::answer_timed_out() {
  // Returns if the expectation was dropped before the timer fired.
  if (!expected_) return;
  L_Answer->setText(
      to_qstring(update::diag_no_answer_text(expected_->peer, std::chrono::milliseconds(answer_timeout_ms))));
  expected_.reset();
}

void TFAdvanceFunctions::Btn_Read_StatusClick() {
  // Cleared before sending, so a failed send or an unanswered read leaves the column blank rather
  // than stale.
  clear_column(ACG, kReadStatus);
  send_request(update::diag_read_request(update::DiagCode::ReadStatus), update::DiagCode::ReadStatus);
}

void TFAdvanceFunctions::Btn_Write_StatusClick() {
  std::vector<bool> disabled(update::kDiagPollRows);
  // Any text other than kDisable counts as enabled.
  for (int row = 0; row < update::kDiagPollRows; ++row) disabled[row] = cell(ACG, row, kWriteStatus) == kDisable;
  // The polls' states change: what was read no longer holds.
  clear_column(ACG, kReadStatus);
  send_request(update::diag_write_status_request(disabled), std::nullopt);
}

void TFAdvanceFunctions::Btn_CopyClick() {
  for (int row = 0; row < update::kDiagPollRows; ++row) {
    const QString read = cell(ACG, row, kReadStatus);
    // Blank or unknown read cells leave their write cells unchanged.
    if (read == kEnable || read == kDisable) ACG->item(row, kWriteStatus)->setText(read);
  }
}

void TFAdvanceFunctions::Btn_Read_ErrorsClick() {
  clear_column(ACG2, kReadErrors);
  send_request(update::diag_read_request(update::DiagCode::ReadErrors), update::DiagCode::ReadErrors);
}

void TFAdvanceFunctions::Btn_Read_Status_Transparent_ModeClick() {
  // The mode is about to be read again. The label shows "--" until an answer comes.
  transparent_state_ = -1;
  L_Status_TransparenMode->setText(QStringLiteral("--"));
  send_request(update::diag_read_request(update::DiagCode::ReadTransparent), update::DiagCode::ReadTransparent);
}

void TFAdvanceFunctions::Btn_Write_Status_Transparent_ModeClick() {
  transparent_state_ = -1;
  // A write changes the mode, so the value shown before no longer holds.
  L_Status_TransparenMode->setText(QStringLiteral("--"));
  send_request(update::diag_write_transparent_request(CB_WS_TransparentMode->currentIndex() == 0), std::nullopt);
}

void TFAdvanceFunctions::Btn_B5_WriteClick() {
  const auto id = update::diag_slave_id(to_std(E_B5_IDSlave->text()));
  if (!id) {
    // An invalid slave ID shows message 853 and sends nothing. Any read still awaited stays
    // awaited.
    show_message(this, Message{853, to_std(lang(853)), MessageKind::Error});
    return;
  }
  // A new command: an answer still awaited for an earlier read is no longer wanted.
  expected_.reset();
  answer_timer_->stop();
  clear_column(ACG, kReadStatus);
  send_request(update::diag_slave_command_request(*id, CB_B5_EnableDisable->currentIndex() == 0), std::nullopt);
}

void TFAdvanceFunctions::Btn_B6_WriteClick() {
  const auto number = update::diag_poll_number(to_std(E_B6_NumPoll->text()));
  if (!number) {
    show_message(this, Message{update::kDiagPollNumberMessage, to_std(lang(update::kDiagPollNumberMessage)),
                               MessageKind::Error});
    return;
  }
  // As for B5: the poll's state changes, so a pending read is dropped and the read status column
  // is cleared.
  expected_.reset();
  answer_timer_->stop();
  clear_column(ACG, kReadStatus);
  send_request(update::diag_poll_command_request(*number, CB_B6_EnableDisable->currentIndex() == 0), std::nullopt);
}

}  // namespace gs::gui
