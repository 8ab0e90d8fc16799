/*
 * Runs an M-Bus scan through the gateway in three stacked views: set-up, scanning progress and the
 * result tree. Start_Scan copies the set-up into ScanSettings and runs engine_.run on worker_,
 * whose progress reports are queued back to this window's thread. T_InScan polls worker_done_ each
 * second; on_timer then joins the thread, flushes the queued reports and shows either the error or
 * the tree. build_tree stores each tree item in its meter's or record's Node, and Save_Conf reads
 * the tick states back from those items for the XML export. done and the destructor end a running
 * scan first.
 */
#include "gui/mbus/scan_decode_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "core/mbus/scan_export.h"
#include "core/util/strings.h"
#include "gui/app/message_choice.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

namespace {

const char* const kBaudRates[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};

// Keeps the low byte and writes it as two upper-case hex digits: 0x1FB gives "FB" and 7 gives
// "07". The buffer holds the two digits and the terminator.
std::string two_hex(unsigned value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Parses trimmed decimal text and falls back for anything that is not a number from 0 to
// 2147483647: " 12 " gives 12, while "-1" or "abc" give the fallback.
int number_or(const QString& text, int fallback) {
  const auto value = util::parse_decimal(to_std(text.trimmed()));
  if (!value || *value < 0 || *value > 2147483647) return fallback;
  return static_cast<int>(*value);
}

// Maps a tree item's check state to the export tick; a missing item counts as ticked and an
// unchecked one as unticked.
mbus::Tick tick_of(const QTreeWidgetItem* item) {
  if (!item) return mbus::Tick::Ticked;
  switch (item->checkState(0)) {
    case Qt::Checked: return mbus::Tick::Ticked;
    case Qt::PartiallyChecked: return mbus::Tick::Partly;
    default: return mbus::Tick::Unticked;
  }
}

// An IP field: digits only; "." moves on to the next field (and is dropped in the last one).
class IpField : public QLineEdit {
 public:
  explicit IpField(QWidget* parent) : QLineEdit(parent) {
    // The validator limits each field to numbers up to 255 and is owned by the field.
    setValidator(new QIntValidator(0, 255, this));
    setMaximumWidth(48);
  }
  // The field that "." moves to; the window chains the first three fields, so the fourth has none.
  QLineEdit* next = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->text() == ".") {
      if (next) next->setFocus();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

TFScanDecode::TFScanDecode(WindowContext& context) : AppWindow(context) {
  setObjectName("TFScanDecode");
  resize(760, 560);
  auto* outer = new QVBoxLayout(this);
  L_SW_Code = new QLabel(this);
  L_SW_Desc = new QLabel(this);
  // The title is at least 15 points: a point size of 8, or an unset one, gives 9 plus 6, and 10
  // gives 16.
  QFont title = L_SW_Code->font();
  title.setBold(true);
  title.setPointSize(std::max(title.pointSize(), 9) + 6);
  L_SW_Code->setFont(title);
  outer->addWidget(L_SW_Code);
  outer->addWidget(L_SW_Desc);
  // The views are pages 0 to 2 of the stack, seen by the rest of the class as views 1 to 3 through
  // view and show_view.
  views_ = new QStackedWidget(this);
  outer->addWidget(views_, 1);

  // View 1: set-up.
  auto* setup = new QWidget(views_);
  auto* form = new QGridLayout(setup);
  int row = 0;
  L_ScanBy = new QLabel(setup);
  CB_ScanBy = new QComboBox(setup);
  // Two empty items that Set_Lang names; Start_Scan takes index 1 as secondary addressing and any
  // other as primary.
  CB_ScanBy->addItems({QString(), QString()});
  form->addWidget(L_ScanBy, row, 0);
  form->addWidget(CB_ScanBy, row++, 1);
  L_Hardware = new QLabel(setup);
  CB_HardwareType = new QComboBox(setup);
  CB_HardwareType->addItems({QString(), QString()});
  CB_HardwareType->setEnabled(false);  // the gateway over Ethernet: the serial path has no receiver
  form->addWidget(L_Hardware, row, 0);
  form->addWidget(CB_HardwareType, row++, 1);
  L_IP = new QLabel(setup);
  auto* ip_row = new QHBoxLayout;
  IpField* fields[4];
  for (int i = 0; i < 4; ++i) {
    fields[i] = new IpField(setup);
    ip_row->addWidget(fields[i]);
  }
  ip_row->addStretch();
  // Each of the first three fields hands focus to the next on ".", so an address can be typed
  // straight through with its dots.
  for (int i = 0; i < 3; ++i) fields[i]->next = fields[i + 1];
  E_IP1 = fields[0];
  E_IP2 = fields[1];
  E_IP3 = fields[2];
  E_IP4 = fields[3];
  // A default address that read_gateway_address overwrites on each show while no scan runs, octet
  // by octet, wherever the project's ParGen file gives one.
  E_IP1->setText("192");
  E_IP2->setText("168");
  E_IP3->setText("2");
  E_IP4->setText("205");
  form->addWidget(L_IP, row, 0);
  form->addLayout(ip_row, row++, 1);
  L_MBus_Params = new QLabel(setup);
  form->addWidget(L_MBus_Params, row++, 0, 1, 2);
  L_Baud = new QLabel(setup);
  CB_MBus_Baud = new QComboBox(setup);
  for (const char* baud : kBaudRates) CB_MBus_Baud->addItem(baud);
  // Index 3 is "2400", the same value number_or falls back to in Start_Scan.
  CB_MBus_Baud->setCurrentIndex(3);
  form->addWidget(L_Baud, row, 0);
  form->addWidget(CB_MBus_Baud, row++, 1);
  L_Parity = new QLabel(setup);
  CB_MBus_Parity = new QComboBox(setup);
  CB_MBus_Parity->addItems({"NONE", "EVEN", "ODD"});
  // Index 1 is "EVEN". Start_Scan and Save_Conf pass the index itself on as the parity, so the
  // item order carries meaning.
  CB_MBus_Parity->setCurrentIndex(1);
  form->addWidget(L_Parity, row, 0);
  form->addWidget(CB_MBus_Parity, row++, 1);
  L_Options = new QLabel(setup);
  form->addWidget(L_Options, row++, 0, 1, 2);
  CB_Opt_App_Reset = new QCheckBox(setup);
  CB_Opt_SND_NKE = new QCheckBox(setup);
  form->addWidget(CB_Opt_App_Reset, row++, 0, 1, 2);
  form->addWidget(CB_Opt_SND_NKE, row++, 0, 1, 2);
  L_Cut_After = new QLabel(setup);
  // Starts at 3, matching the fallback used for an unreadable entry in Start_Scan and Save_Conf.
  E_Opt_Cut_After = new QLineEdit("3", setup);
  E_Opt_Cut_After->setMaximumWidth(60);
  form->addWidget(L_Cut_After, row, 0);
  form->addWidget(E_Opt_Cut_After, row++, 1);
  CB_Opt_Use_Fix_C_Field = new QCheckBox(setup);
  CB_Opt_Use_Fix_C_Field_Value = new QComboBox(setup);
  // The index of this choice goes into settings.c_field beside the check box, so the item order
  // carries meaning here too.
  CB_Opt_Use_Fix_C_Field_Value->addItems({"0x5X", "0x7X"});
  form->addWidget(CB_Opt_Use_Fix_C_Field, row, 0);
  form->addWidget(CB_Opt_Use_Fix_C_Field_Value, row++, 1);
  CB_Opt_Check_BCD_to_Int = new QCheckBox(setup);
  CB_Opt_Enable_Remote_Scan = new QCheckBox(setup);
  form->addWidget(CB_Opt_Check_BCD_to_Int, row++, 0, 1, 2);
  form->addWidget(CB_Opt_Enable_Remote_Scan, row++, 0, 1, 2);
  // A stretching empty row keeps the set-up rows packed at the top.
  form->setRowStretch(row, 1);
  views_->addWidget(setup);

  // View 2: scanning.
  auto* progress = new QWidget(views_);
  auto* progress_layout = new QVBoxLayout(progress);
  L_ScanProgress = new QLabel(progress);
  L_List = new QLabel(progress);
  LB_AvailableDevice = new QListWidget(progress);
  progress_layout->addWidget(L_ScanProgress);
  progress_layout->addWidget(L_List);
  progress_layout->addWidget(LB_AvailableDevice, 1);
  views_->addWidget(progress);

  // View 3: result.
  auto* result = new QWidget(views_);
  auto* result_layout = new QVBoxLayout(result);
  L_Num_Slave = new QLabel(result);
  VST = new QTreeWidget(result);
  VST->setHeaderHidden(true);
  result_layout->addWidget(L_Num_Slave);
  result_layout->addWidget(VST, 1);
  views_->addWidget(result);

  L_Status = new QLabel(this);
  L_Status->setWordWrap(true);
  // Sits below every view, so the analyzer-mode warning stays visible until Start_Scan or New_Scan
  // clears it.
  L_Status->setStyleSheet("color: #b00000");
  outer->addWidget(L_Status);
  auto* buttons = new QHBoxLayout;
  Btn_StartScan = new QPushButton(this);
  Btn_StopScan = new QPushButton(this);
  Btn_AbortScan = new QPushButton(this);
  Btn_NewScan = new QPushButton(this);
  Btn_SaveConf = new QPushButton(this);
  buttons->addStretch();
  for (auto* b : {Btn_StartScan, Btn_StopScan, Btn_AbortScan, Btn_NewScan, Btn_SaveConf}) buttons->addWidget(b);
  outer->addLayout(buttons);

  // The timer only polls for the worker's end; the reports themselves arrive through queued calls.
  T_InScan = new QTimer(this);
  T_InScan->setInterval(1000);
  connect(T_InScan, &QTimer::timeout, this, &TFScanDecode::on_timer);
  connect(Btn_StartScan, &QPushButton::clicked, this, &TFScanDecode::Start_Scan);
  connect(Btn_StopScan, &QPushButton::clicked, this, &TFScanDecode::Stop_Scan);
  connect(Btn_AbortScan, &QPushButton::clicked, this, &TFScanDecode::Abort_Scan);
  connect(Btn_NewScan, &QPushButton::clicked, this, &TFScanDecode::New_Scan);
  connect(Btn_SaveConf, &QPushButton::clicked, this, &TFScanDecode::Save_Conf);

  // Set_Lang must run before the window is used, because it gives the empty combo items their
  // texts.
  Set_Lang();
  show_view(1);
}

// A std::thread that is still joinable when destroyed ends the program, so the scan is aborted and
// the worker joined before the members go.
TFScanDecode::~TFScanDecode() {
  engine_.Abort_Scan();
  if (worker_.joinable()) worker_.join();
}

void TFScanDecode::Set_Lang() {
  setWindowTitle(lang(1200));
  // Doubled ampersands in these two texts become single ones on the labels.
  L_SW_Code->setText(lang(1201).replace("&&", "&"));
  L_SW_Desc->setText(lang(1202).replace("&&", "&"));
  L_ScanBy->setText(lang(1203));
  CB_ScanBy->setItemText(0, lang(1204));
  CB_ScanBy->setItemText(1, lang(1205));
  L_Hardware->setText(lang(1206));
  CB_HardwareType->setItemText(0, lang(1207));
  CB_HardwareType->setItemText(1, lang(1208));
  L_IP->setText(lang(1209));
  L_MBus_Params->setText(lang(1211));
  L_Baud->setText(lang(1212));
  L_Parity->setText(lang(1213));
  L_Options->setText(lang(1214));
  CB_Opt_App_Reset->setText(lang(1215));
  CB_Opt_SND_NKE->setText(lang(1216));
  L_Cut_After->setText(lang(1217));
  CB_Opt_Use_Fix_C_Field->setText(lang(1240));
  CB_Opt_Check_BCD_to_Int->setText(lang(1241));
  CB_Opt_Enable_Remote_Scan->setText(lang(1242));
  L_ScanProgress->setText(lang(1218));
  L_List->setText(lang(1220));
  Btn_StartScan->setText(lang(1221));
  Btn_StopScan->setText(lang(1222));
  Btn_AbortScan->setText(lang(1223));
  Btn_NewScan->setText(lang(1224));
  Btn_SaveConf->setText(lang(1225));
  // The count is rebuilt here so a language change keeps showing the current number of meters.
  L_Num_Slave->setText(lang(1219) + ": " + QString::number(engine_.Wired_Slave_List().size()));
}

// 1-based, matching show_view.
int TFScanDecode::view() const { return views_->currentIndex() + 1; }

// Only the shown view's buttons are visible: Start in view 1, Stop and Abort in view 2, New and
// Save in view 3.
void TFScanDecode::show_view(int view) {
  views_->setCurrentIndex(view - 1);
  Btn_StartScan->setVisible(view == 1);
  Btn_StopScan->setVisible(view == 2);
  Btn_AbortScan->setVisible(view == 2);
  Btn_NewScan->setVisible(view == 3);
  Btn_SaveConf->setVisible(view == 3);
}

void TFScanDecode::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // The address is reread only when no scan runs, so showing the window again during a scan leaves
  // the fields as they were.
  if (!scanning()) read_gateway_address();
}

void TFScanDecode::read_gateway_address() {
  const auto octets = mbus::gateway_address_in_pargen(state().files.File_ParGen, XML_Code_Dev);
  QLineEdit* fields[4] = {E_IP1, E_IP2, E_IP3, E_IP4};
  // An octet the file does not give keeps the field's current text.
  for (std::size_t i = 0; i < 4; ++i)
    if (octets[i]) fields[i]->setText(to_qstring(*octets[i]));
}

void TFScanDecode::Start_Scan() {
  // A start while a scan runs only shows a warning and changes nothing.
  if (scanning()) return show_message(this, Message{1226, state().Lang_Table.text(1226), MessageKind::Warning});
  // The previous meters, tree, report list and status are cleared before the new scan.
  engine_.Wired_Slave_List().clear();
  VST->clear();
  LB_AvailableDevice->clear();
  L_Status->clear();

  mbus::ScanSettings settings;
  settings.ScanType = CB_ScanBy->currentIndex() == 1 ? mbus::TScanType::saSecondaryAddress
                                                     : mbus::TScanType::saPrimaryAddress;
  // The four fields are joined with dots as typed; an empty field leaves an empty octet in the
  // string.
  settings.IP_Address = to_std(E_IP1->text() + "." + E_IP2->text() + "." + E_IP3->text() + "." + E_IP4->text());
  settings.Port = gateway_port;
  settings.Baudrate = static_cast<std::uint32_t>(number_or(CB_MBus_Baud->currentText(), 2400));
  settings.Parity = CB_MBus_Parity->currentIndex();
  settings.App_Reset = CB_Opt_App_Reset->isChecked();
  settings.SND_NKE = CB_Opt_SND_NKE->isChecked();
  settings.Cut_After = number_or(E_Opt_Cut_After->text(), 3);
  settings.c_field = {CB_Opt_Use_Fix_C_Field->isChecked(), CB_Opt_Use_Fix_C_Field_Value->currentIndex()};
  settings.Remote_Timeout = CB_Opt_Enable_Remote_Scan->isChecked();
  settings.timing = timing;

  outcome_.reset();
  worker_done_ = false;
  // settings is captured by value, so changes to the set-up while the scan runs do not reach it.
  worker_ = std::thread([this, settings] {
    std::string error;
    // The worker never touches widgets: each report is queued to this window's thread, where
    // add_report_line runs.
    auto report = [this](int event, std::uint32_t value, int flag, int kind) {
      QMetaObject::invokeMethod(
          this, [this, event, value, flag, kind] { add_report_line(event, value, flag, kind); }, Qt::QueuedConnection);
    };
    auto outcome = engine_.run(settings, report, error);
    // A run that gives no outcome becomes a GatewayFailed outcome carrying the error text, so
    // on_timer sees a failure rather than nothing.
    if (!outcome) {
      mbus::ScanOutcome failed;
      failed.FResult = mbus::ScanResult::GatewayFailed;
      failed.failure = error;
      outcome = failed;
    }
    // outcome_ is set before worker_done_, and on_timer joins the thread before reading it.
    outcome_ = outcome;
    worker_done_ = true;
  });
  show_view(2);
  T_InScan->start();
}

void TFScanDecode::add_report_line(int event, std::uint32_t value, int flag, int kind) {
  const auto line = mbus::scan_report_line(event, value, flag, kind, state().Lang_Table.text(1227),
                                           state().Lang_Table.text(1228));
  if (!line) return;
  auto* item = new QListWidgetItem(to_qstring(*line), LB_AvailableDevice);
  // Lines containing "[NOT FOUND]" are red; all others are blue.
  item->setForeground(line->find("[NOT FOUND]") != std::string::npos ? Qt::red : Qt::blue);
  LB_AvailableDevice->scrollToBottom();
}

void TFScanDecode::finish_worker() {
  // Joining first means every report the worker queued has been posted before they are flushed.
  if (worker_.joinable()) worker_.join();
  // Reports still queued belong to the list before the result is shown.
  QCoreApplication::sendPostedEvents(this);
}

void TFScanDecode::on_timer() {
  // Until the worker flags its end, each tick does nothing and the timer keeps running.
  if (!worker_done_) return;
  T_InScan->stop();
  finish_worker();
  // An unset outcome becomes a default ScanOutcome.
  const mbus::ScanOutcome outcome = outcome_.value_or(mbus::ScanOutcome{});
  if (outcome.analyzer_left_on)
    L_Status->setText(
        "The gateway did not confirm leaving analyzer mode after 3 attempts: it may still be in "
        "analyzer mode. Restart it before using it on the M-Bus.");
  // On a gateway failure the message is shown and the set-up view returns, with any status text
  // kept.
  if (outcome.FResult == mbus::ScanResult::GatewayFailed) {
    show_message(this, Message{1229, state().Lang_Table.text(1229), MessageKind::Error});
    show_view(1);
    return;
  }
  build_tree();
  show_view(3);
}

void TFScanDecode::build_tree() {
  VST->clear();
  auto& meters = engine_.Wired_Slave_List();
  for (auto& m : meters) {
    auto* node = new QTreeWidgetItem(VST);
    node->setText(
        0, to_qstring("Primary Address = " + std::to_string(m.Primary_Addresss) + " - " +
                      "Secondary Address = " + m.Secondary_Addresss + " - " + "Manufacturer = " + m.descManufacture +
                      "(" + std::to_string(m.Manufacture) + ") - " + "Version = " + std::to_string(m.Version) + " - " +
                      "Type = " + std::to_string(m.Medium)));
    // Auto-tristate on meters and records makes a parent partly checked when only some of its
    // children are, which tick_of reads as Partly.
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    node->setCheckState(0, Qt::Checked);
    // The item is kept in the meter so Save_Conf can read its tick state; records keep theirs the
    // same way.
    m.Node = node;
    for (auto& r : m.List_Var) {
      // Unit, storage number and tariff in short form: device 0, storage 1 and tariff 2 give "
      // (U0S1T2)".
      const std::string usT = " (U" + std::to_string(r.device) + "S" + std::to_string(r.storage_number) + "T" +
                              std::to_string(r.tarif) + ")";
      auto* record = new QTreeWidgetItem(node);
      record->setText(0, to_qstring("Value = " + std::string(r.ValueStr) + " - " +
                                    "Type = " + std::string(r.Desc_Type_Data) + usT));
      record->setFlags(record->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      record->setCheckState(0, Qt::Checked);
      r.Node = record;
      // Detail leaves are checkable but never read by Save_Conf; their ticks count only through
      // the tristate state of their record.
      const std::string details[] = {"Storage Number = " + std::to_string(r.storage_number),
                                     "Tariff = " + std::to_string(r.tarif),
                                     "Unit = " + std::to_string(r.device),
                                     "Data Field = " + std::string(r.DataFieldStr),
                                     "Function Field = " + std::string(r.FunctionFieldStr),
                                     "Type = " + std::string(r.Desc_Type_Data),
                                     "Value = " + std::string(r.ValueStr),
                                     "DIF = " + std::string(r.DIF),
                                     "VIF = $" + two_hex(r.VIF),
                                     "DIFE = " + std::string(r.DIFE),
                                     "VIFE = " + std::string(r.VIFE),
                                     "DATA = $" + std::string(r.totdati)};
      for (const auto& text : details) {
        auto* leaf = new QTreeWidgetItem(record);
        leaf->setText(0, to_qstring(text));
        leaf->setFlags(leaf->flags() | Qt::ItemIsUserCheckable);
        leaf->setCheckState(0, Qt::Checked);
      }
    }
  }
  // The count is of meters, not of records.
  L_Num_Slave->setText(lang(1219) + ": " + QString::number(meters.size()));
}

// Shows a given meter list as if a scan had found it, unless a scan runs.
void TFScanDecode::show_result(mbus::Slave_List meters) {
  if (scanning()) return;
  engine_.Wired_Slave_List() = std::move(meters);
  build_tree();
  show_view(3);
}

void TFScanDecode::Stop_Scan() {
  if (engine_.FInScan()) engine_.Stop_Scan();
}

void TFScanDecode::Abort_Scan() {
  if (engine_.FInScan()) engine_.Abort_Scan();
}

// Going back to set-up drops the previous result; the report list stays until the next Start_Scan
// clears it.
void TFScanDecode::New_Scan() {
  if (scanning()) return;
  engine_.Wired_Slave_List().clear();
  VST->clear();
  L_Status->clear();
  show_view(1);
}

void TFScanDecode::Save_Conf() {
  const mbus::Slave_List& meters = engine_.Wired_Slave_List();
  // Nothing is saved while a scan runs or when there are no meters.
  if (scanning() || meters.empty()) return;
  mbus::TSaveConfXML options;
  // Only an existing file brings the question: Yes sets Append to 1, No sets it to 0 and Cancel
  // saves nothing. A new file keeps the option's default.
  if (std::filesystem::exists(FileName_MBus)) {
    const Answer answer = ask_yes_no_cancel(this, Message{1237, state().Lang_Table.text(1237), MessageKind::Question});
    if (answer == Answer::Cancel) return;
    options.Append = answer == Answer::Yes ? 1 : 0;
  }
  options.XML_Code_Dev = XML_Code_Dev;
  options.Index_Baud = CB_MBus_Baud->currentIndex();
  options.Index_Par = CB_MBus_Parity->currentIndex();
  options.Node_ID_Type = CB_ScanBy->currentIndex();
  options.SND_NKE = CB_Opt_SND_NKE->isChecked() ? 1 : 0;
  options.Reset_App = CB_Opt_App_Reset->isChecked() ? 1 : 0;
  options.Cut_After = number_or(E_Opt_Cut_After->text(), 3);
  options.File_Name = FileName_MBus;
  // ticks mirrors the meter list: ticks.meters[i] is meter i and ticks.records[i][j] is its record
  // j, so both loops follow List_Var order.
  mbus::ExportTicks ticks;
  for (const auto& m : meters) {
    ticks.meters.push_back(tick_of(static_cast<QTreeWidgetItem*>(m.Node)));
    auto& records = ticks.records.emplace_back();
    for (const auto& r : m.List_Var) records.push_back(tick_of(static_cast<QTreeWidgetItem*>(r.Node)));
  }
  const auto saved = mbus::Save_XML_Conf_Wired(meters, options, CB_Opt_Check_BCD_to_Int->isChecked(), ticks);
  // A failed save without error text ends without a message.
  if (!saved.saved) {
    if (!saved.error.empty()) show_message(this, Message{-1, "M_Bus.xml: " + saved.error, MessageKind::Error});
    return;
  }
  // Meters left out as already in the file, and meters saved disabled, are said with the save.
  std::string text = state().Lang_Table.text(1230);
  const auto notes = mbus::export_notes(saved, options, state().Lang_Table);
  for (const auto& note : notes) text += "\n\n" + note;
  // Any note turns the confirmation into a warning.
  show_message(this, Message{1230, text, notes.empty() ? MessageKind::Information : MessageKind::Warning});
}

// accept and reject both pass through done, so every way of closing the dialog runs this check.
void TFScanDecode::done(int result) {
  // Closing ends a running scan (the gateway is still asked to leave analyzer mode).
  if (scanning()) {
    engine_.Abort_Scan();
    T_InScan->stop();
    finish_worker();
    // The flag is reset and the set-up view restored; the ended scan's result is not shown.
    worker_done_ = false;
    show_view(1);
  }
  AppWindow::done(result);
}

}  // namespace gs::gui
