/*
 * Builds and drives the main window: a head with the product code, the description, the current
 * project and three icon buttons, then one row of step buttons for each product row, with the
 * window height derived from the last row. Every button click lands in Btn_Click, which either
 * opens a registered dialog or runs a step through run_step. A timer and a VersionChecker take
 * turns: the timer's timeout stops the timer and starts a check, and the check's finished signal
 * shows or hides the update link, then restarts the timer at the longer interval if the settings
 * still want it.
 */
#include "gui/app/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/app/projects.h"
#include "core/tables/table_registry.h"
#include "gui/app/message_helper.h"
#include "gui/app/soft_options_window.h"
#include "gui/app/step_windows.h"
#include "gui/app/version_checker.h"
#include "gui/app/web_links.h"

namespace gs::gui {

using app::Step;

namespace {

QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

// Both the URL and the text are HTML-escaped, so an ampersand or an angle bracket in either cannot
// break the anchor markup.
QString link_html(const QUrl& url, const QString& text) {
  return QStringLiteral("<a href=\"%1\">%2</a>")
      .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

TFGatesmithFirmWare::TFGatesmithFirmWare(project::AppState& state)
    : QWidget(nullptr), state_(state), context_{state, windows_, this, {}} {
  setObjectName("FGatesmithFirmWare");
  setWindowTitle(to_qstring(state_.SW_Title));
  setWindowIcon(QIcon(":/images/gatesmith_icon.png"));
  setAutoFillBackground(true);
  // change_language starts empty in the initializer and is set here, before create_step_windows
  // hands context_ to the other windows.
  context_.change_language = [this] { Change_Language(); };

  build_head();
  build_step_rows();

  timer_update_ = new QTimer(this);
  timer_update_->setObjectName("Timer_Update");
  // The first check waits Update_First_Interval; after each answer the interval becomes
  // Update_Interval.
  timer_update_->setInterval(Update_First_Interval);
  connect(timer_update_, &QTimer::timeout, this, &TFGatesmithFirmWare::Timer_UpdateTimer);
  checker_ = new VersionChecker(*state_.product, this);
  // newer says whether a newer version exists. The timer restarts only when timer_wanted_ is still
  // true, because an accepted options dialog may have changed it while the check ran.
  connect(checker_, &VersionChecker::finished, this, [this](bool newer) {
    LL_Update->setText(link_html(download_page_url(*state_.product), to_qstring(state_.Lang_Table.text(16))));
    LL_Update->setVisible(newer);
    timer_update_->setInterval(Update_Interval);
    if (timer_wanted_) timer_update_->start();
  });
  // The timer starts only when the settings enable it.
  apply_update_timer_rule();

  // Set_Lang needs every label built above, including LL_Update and the ten step labels. The step
  // windows are created afterwards and go into windows_, which Change_Language walks.
  Set_Lang();
  // The other windows, once, in their fixed order; they read the state built above.
  create_step_windows(context_);
}

TFGatesmithFirmWare::~TFGatesmithFirmWare() = default;

void TFGatesmithFirmWare::build_head() {
  L_SW_Code = label(this, "L_SW_Code", 16, 8, 230, 34);
  L_SW_Code->setText(to_qstring(state_.SW_Code));
  QFont big = L_SW_Code->font();
  big.setPixelSize(30);
  big.setBold(true);
  L_SW_Code->setFont(big);
  L_SW_Code->setStyleSheet("color: #8c8c8c;");

  L_SW_Desc = label(this, "L_SW_Desc", 16, 42, 480, 22);
  L_SW_Desc->setText(to_qstring(state_.SW_Desc));
  QFont bold = L_SW_Desc->font();
  bold.setPixelSize(15);
  bold.setBold(true);
  L_SW_Desc->setFont(bold);
  L_SW_Desc->setStyleSheet("color: #7a7a7a;");

  L_Begin = label(this, "L_Begin", 16, 84, 60, 18);

  P_Conf = new QFrame(this);
  P_Conf->setObjectName("P_Conf");
  P_Conf->setGeometry(80, 70, 348, 36);
  P_Conf->setFrameShape(QFrame::StyledPanel);
  P_Conf->setFrameShadow(QFrame::Sunken);
  L_Name_Conf = label(P_Conf, "L_Name_Conf", 6, 2, 336, 16);
  L_Name_Conf_L2 = label(P_Conf, "L_Name_Conf_L2", 6, 18, 336, 16);
  QFont conf = L_Name_Conf_L2->font();
  conf.setBold(true);
  L_Name_Conf_L2->setFont(conf);

  // The three icon buttons sit 58 pixels apart at y 8 (x 516, 574, 632), and each routes its click
  // to Btn_Click.
  Btn_Info = make_icon_button("Btn_Info", ":/images/info.png", 516);
  Btn_Opz = make_icon_button("Btn_Opz", ":/images/options.png", 574);
  Btn_Close = make_icon_button("Btn_Close", ":/images/close.png", 632);

  // The update notice, at the top between the head texts and the icon buttons.
  LL_Update = label(this, "LL_Update", 250, 6, 256, 34);
  LL_Update->setWordWrap(true);
  LL_Update->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  LL_Update->hide();
  // The handler opens download_page_url itself rather than relying on the label's href.
  connect(LL_Update, &QLabel::linkActivated, this, [this] { open_in_browser(download_page_url(*state_.product)); });
}

QPushButton* TFGatesmithFirmWare::make_icon_button(const char* name, const QString& icon, int x) {
  auto* b = new QPushButton(this);
  b->setObjectName(name);
  b->setGeometry(x, 8, 50, 50);
  b->setIcon(QIcon(icon));
  b->setIconSize(QSize(36, 36));
  b->setFlat(true);
  // The lambda passes the button itself, so Btn_Click can tell the senders apart by pointer.
  connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
  return b;
}

void TFGatesmithFirmWare::build_step_rows() {
  // Every optional button and every step label starts hidden; only the product's rows are placed.
  for (int row = 1; row <= 10; ++row) {
    // Ten step labels always exist, starting hidden, so step_label and Set_Lang can address rows 1
    // to 10 whatever the product has; only rows 1 to update_row() are shown below.
    auto* l = label(this, qPrintable(QStringLiteral("L_Step%1").arg(row)), 16, row_top(row) + Label_Offset, 60, 18);
    l->hide();
    step_labels_.push_back(l);
  }
  const auto& rows = state_.product->rows;
  // Each placed button takes its object name from step_info and is recorded in step_buttons_, the
  // map that step_button, Set_Lang and Btn_Click search.
  auto place = [this](Step step, int x, int y) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(app::step_info(step).button.data(),
                                         static_cast<qsizetype>(app::step_info(step).button.size())));
    b->setGeometry(x, y, Button_Width, Button_Height);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
    step_buttons_[step] = b;
  };
  // Product row i goes to window row i + 1; a missing left or right step leaves a gap in that
  // column.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (rows[i].left) place(*rows[i].left, Left_Column, row_top(row));
    if (rows[i].right) place(*rows[i].right, Right_Column, row_top(row));
  }
  // The scan-decode button is not in a row: it sits in the head, just right of the configuration
  // frame, which ends at x 428.
  if (state_.product->has_scan_decode()) place(Step::ScanDecode, 436, 70);

  // n is the last row in use. Rows 1 to n get visible labels, and the web link, the separator and
  // the window height are placed from row n's top; if row_top(n) were 300, the separator would sit
  // at 351 and the window would be 452 high.
  const int n = state_.product->update_row();
  for (int row = 1; row <= n; ++row) step_label(row)->show();
  const int update_top = row_top(n);

  L_Norvia = label(this, "L_Norvia", 565, row_top(n) + Label_Offset, 120, 18);
  const QUrl home = home_page_url(*state_.product);
  L_Norvia->setText(link_html(home, QStringLiteral("Norvia on the web")));
  L_Norvia->setToolTip(home.toString());
  L_Norvia->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The edition is checked again on each click, in addition to hiding the label for customer
  // editions.
  connect(L_Norvia, &QLabel::linkActivated, this, [this, home] {
    if (!state_.product->is_customer_edition()) open_in_browser(home);
  });
  L_Norvia->setVisible(!state_.product->is_customer_edition());

  Separator = new QFrame(this);
  Separator->setObjectName("Separator");
  Separator->setGeometry(10, update_top + 51, 674, 1);
  Separator->setFrameShape(QFrame::NoFrame);
  Separator->setStyleSheet("background-color: #b4b4b4;");

  setFixedSize(Client_Width, update_top + 152);
}

QPushButton* TFGatesmithFirmWare::step_button(Step step) const {
  const auto it = step_buttons_.find(step);
  return it == step_buttons_.end() ? nullptr : it->second;
}

void TFGatesmithFirmWare::Set_Lang() {
  const auto& t = state_.Lang_Table;
  L_Begin->setText(to_qstring(t.text(0)));
  for (int row = 1; row <= 10; ++row)
    step_label(row)->setText(row <= 8 ? to_qstring(t.text(row)) : QStringLiteral("Step %1").arg(row));
  for (auto& [step, button] : step_buttons_) {
    const auto& info = app::step_info(step);
    // A negative caption_index marks a step whose caption is fixed and does not follow the
    // language.
    button->setText(info.caption_index >= 0 ? to_qstring(t.text(info.caption_index)) : to_qstring(info.fixed_caption));
  }
  Btn_Info->setToolTip(to_qstring(t.text(12)));
  Btn_Opz->setToolTip(to_qstring(t.text(13)));
  Btn_Close->setToolTip(to_qstring(t.text(14)));
  // The link text is set again so that a language change relabels it; its visibility stays as the
  // last check left it.
  LL_Update->setText(link_html(download_page_url(*state_.product), to_qstring(t.text(16))));
  refresh_configuration_text();
}

void TFGatesmithFirmWare::Change_Language() {
  Set_Lang();
  // The main window goes first, then each registered window in creation order.
  for (const auto& [name, window] : windows_.all()) window->Set_Lang();
}

void TFGatesmithFirmWare::refresh_configuration_text() {
  const auto& t = state_.Lang_Table;
  // With an active project, index 11 stands above the project name; without one, indices 9 and 10
  // fill the two lines.
  if (state_.project_active()) {
    L_Name_Conf->setText(to_qstring(t.text(11)));
    L_Name_Conf_L2->setText(to_qstring(state_.Project_Name));
  } else {
    L_Name_Conf->setText(to_qstring(t.text(9)));
    L_Name_Conf_L2->setText(to_qstring(t.text(10)));
  }
}

// Replaces state_.files as a whole; Select_Type reads File_ParGen from the result.
void TFGatesmithFirmWare::Set_Files() { state_.files = tables::Set_Files(state_.device_type(), state_.Project_Dir); }

void TFGatesmithFirmWare::Select_Type() {
  const auto& product = *state_.product;
  // Products that skip the type check leave the SNMP buttons as they are. Otherwise the buttons
  // are enabled, unless the SNMP steps follow the map type and the type read is not 1. Buttons the
  // product lacks are skipped.
  if (!product.runs_select_type()) return;
  bool enabled = true;
  if (product.snmp_steps_follow_map_type()) enabled = app::Select_Type(state_.files.File_ParGen) == 1;
  for (Step s : {Step::SNMP_Trap, Step::SNMP_MIB})
    if (auto* b = step_button(s)) b->setEnabled(enabled);
}

bool TFGatesmithFirmWare::Save_Setting() {
  const std::string error = app::save_settings(state_.settings_file(), state_.settings_to_save());
  // On failure the error is shown and false is returned; neither caller here stops on it.
  if (error.empty()) return true;
  show_message(this,
               Message{-1, "Error writing " + state_.settings_file().string() + ": " + error, MessageKind::Error});
  return false;
}

void TFGatesmithFirmWare::apply_update_timer_rule() {
  timer_wanted_ = state_.settings.update_timer_enabled();
  if (!timer_wanted_) {
    timer_update_->stop();
  } else if (!timer_update_->isActive() && !checker_->running()) {
    timer_update_->start();
  }
}

void TFGatesmithFirmWare::Timer_UpdateTimer() {
  // Stopping first keeps the timer from firing again while the check runs.
  timer_update_->stop();
  checker_->start();  // the answer arrives in the finished handler, which restarts the timer
}

void TFGatesmithFirmWare::Btn_Click(QAbstractButton* button) {
  // New and Open run without the active-project check that the other steps need; afterwards the
  // project text and the SNMP button state are refreshed.
  if (button == step_button(Step::New) || button == step_button(Step::Open)) {
    run_step(button == step_button(Step::New) ? Step::New : Step::Open, context_);
    refresh_configuration_text();
    Select_Type();
    return;
  }
  if (button == Btn_Close) {
    close();
    return;
  }
  if (button == Btn_Info) {
    // Dialogs are found by class name in the registry; a name that was never registered does
    // nothing.
    if (auto* about = windows_.find("TFAbout")) about->exec();
    return;
  }
  if (button == Btn_Opz) {
    // Settings are saved and the timer rule applied again only when the options dialog is
    // accepted.
    if (auto* options = windows_.find("TFSoftOptions"); options && options->exec() == QDialog::Accepted) {
      Save_Setting();
      apply_update_timer_rule();
    }
    return;
  }
  Step step{};
  bool found = false;
  for (const auto& [s, b] : step_buttons_)
    if (b == button) step = s, found = true;
  // A click from a button that is not in step_buttons_ is ignored.
  if (!found) return;
  // Every other step needs an active project; without one a message is shown and nothing runs.
  if (!state_.project_active()) {
    show_message(this, project_not_valid_message());
    return;
  }
  run_step(step, context_);
  // After Prm_Gen the SNMP buttons are evaluated again from the parameter file.
  if (step == Step::Prm_Gen) Select_Type();
}

void TFGatesmithFirmWare::closeEvent(QCloseEvent* event) {
  // The settings are written on the way out; a failure is shown but the program still ends.
  Save_Setting();
  event->accept();
}

void TFGatesmithFirmWare::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Select_Type runs on the first show rather than in the constructor; later shows skip it.
  if (!first_show_done_) {
    first_show_done_ = true;
    Select_Type();
  }
}

void TFGatesmithFirmWare::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Marks that at least one paint has completed.
  painted_ = true;
}

}  // namespace gs::gui
