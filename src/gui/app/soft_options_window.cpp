/*
 * Builds the Software Options dialog with absolute coordinates and keeps its choices apart from
 * the shared settings until OK. The constructor makes four tab pages but adds only those the
 * product lists. Each showing reloads the language list, copies the settings into the checkboxes
 * and opens page 1. A flag click rebuilds the language table and re-captions every window through
 * change_language, and language_in_use_ keeps that choice. OK copies the choice and the checkboxes
 * into the settings; reject restores the stored language when it differs.
 */
#include "gui/app/soft_options_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/app/language_files.h"
#include "gui/app/message_helper.h"
#include "gui/app/version_checker.h"
#include "gui/app/web_links.h"
#include "gui/widgets/title_panel.h"

namespace gs::gui {

using app::SoftwarePage;

namespace {
// The dialog has a fixed size, and the OK and Cancel buttons are placed from its right and bottom
// edges.
constexpr int kWidth = 520;
constexpr int kHeight = 420;
// Flag pictures are scaled to fit this size with their aspect ratio kept.
constexpr QSize kFlagSize(64, 42);
}  // namespace

TFSoftOptions::TFSoftOptions(WindowContext& context) : AppWindow(context) {
  setObjectName("FSoftOptions");
  setFixedSize(kWidth, kHeight);
  title_ = new TitlePanel(state(), this);
  title_->setGeometry(0, 0, kWidth, TitlePanel::Height);

  PC_Options = new QTabWidget(this);
  PC_Options->setObjectName("PC_Options");
  PC_Options->setGeometry(12, 68, kWidth - 24, 296);

  // Language page: the chosen language, six flags in two rows of three, paging.
  TS_Language = new QWidget;
  TS_Language->setObjectName("TS_Language");
  L_Selected_Language = new QLabel(TS_Language);
  L_Selected_Language->setObjectName("L_Selected_Language");
  L_Selected_Language->setGeometry(16, 12, 460, 20);
  QFont bold = L_Selected_Language->font();
  bold.setBold(true);
  L_Selected_Language->setFont(bold);
  for (int i = 0; i < 6; ++i) {
    auto* b = new QToolButton(TS_Language);
    b->setObjectName(QStringLiteral("Btn_Lang%1").arg(i + 1));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(kFlagSize);
    b->setAutoRaise(true);
    // Slot i goes to column i % 3 and row i / 3. For example, slot 4 lands at x = 20 + 1*152 = 172
    // and y = 42 + 1*92 = 134.
    b->setGeometry(20 + (i % 3) * 152, 42 + (i / 3) * 92, 140, 84);
    // Only the slot number is captured. choose_language_slot turns it into a language using the
    // page shown at the time of the click.
    connect(b, &QToolButton::clicked, this, [this, i] { choose_language_slot(i); });
    Btn_Lang[static_cast<std::size_t>(i)] = b;
  }
  L_Page = new QLabel(TS_Language);
  L_Page->setObjectName("L_Page");
  L_Page->setGeometry(150, 232, 194, 26);
  L_Page->setAlignment(Qt::AlignCenter);
  Btn_Previous = new QPushButton(TS_Language);
  Btn_Previous->setObjectName("Btn_Previous");
  Btn_Previous->setGeometry(16, 232, 110, 28);
  Btn_Previous->setAutoDefault(false);
  Btn_Next = new QPushButton(TS_Language);
  Btn_Next->setObjectName("Btn_Next");
  Btn_Next->setGeometry(364, 232, 110, 28);
  Btn_Next->setAutoDefault(false);
  connect(Btn_Previous, &QPushButton::clicked, this, [this] {
    // Paging stays within 1..page_count. show_language_page also hides the button that would leave
    // that range.
    if (show_page_ - 1 >= 1) show_language_page(show_page_ - 1);
  });
  connect(Btn_Next, &QPushButton::clicked, this, [this] {
    if (show_page_ + 1 <= page_count()) show_language_page(show_page_ + 1);
  });

  // Connection options.
  TS_Connection = new QWidget;
  TS_Connection->setObjectName("TS_Connection");
  CB_En_Con = new QCheckBox(TS_Connection);
  CB_En_Con->setObjectName("CB_En_Con");
  CB_En_Con->setGeometry(20, 20, 450, 24);
  CB_Update = new QCheckBox(TS_Connection);
  CB_Update->setObjectName("CB_Update");
  CB_Update->setGeometry(44, 52, 426, 24);
  Btn_Check_Update = new QPushButton(TS_Connection);
  Btn_Check_Update->setObjectName("Btn_Check_Update");
  Btn_Check_Update->setGeometry(44, 96, 220, 32);
  Btn_Check_Update->setAutoDefault(false);
  LL_Check_Update = new QLabel(TS_Connection);
  LL_Check_Update->setObjectName("LL_Check_Update");
  LL_Check_Update->setGeometry(44, 140, 426, 40);
  LL_Check_Update->setWordWrap(true);
  LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // The link opens the product's download page, whatever href the label's rich text holds.
  connect(LL_Check_Update, &QLabel::linkActivated, this,
          [this] { open_in_browser(download_page_url(*state().product)); });
  // Both boxes rerun the enabling rule when clicked, so one box can change whether the other box
  // and the check button are usable.
  for (QCheckBox* cb : {CB_En_Con, CB_Update})
    connect(cb, &QCheckBox::clicked, this, &TFSoftOptions::refresh_connection_enabling);
  connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
  checker_ = new VersionChecker(*state().product, this);
  // newer comes from the checker. Set_Lang then writes either the link (text 65) or the plain text
  // 66 into the label before the label is made visible.
  connect(checker_, &VersionChecker::finished, this, [this](bool newer) {
    update_found_ = newer;
    Btn_Check_Update->setEnabled(app::connection_enabling(CB_En_Con->isChecked(), CB_Update->isChecked()).check_button);
    Set_Lang();
    LL_Check_Update->setVisible(true);
  });

  // Advanced functions.
  TS_Advanced = new QWidget;
  TS_Advanced->setObjectName("TS_Advanced");
  Btn_Advance_Functions = new QPushButton(TS_Advanced);
  Btn_Advance_Functions->setObjectName("Btn_Advance_Functions");
  Btn_Advance_Functions->setGeometry(20, 20, 260, 34);
  Btn_Advance_Functions->setAutoDefault(false);
  // The Advanced Functions window is looked up in the shared registry at click time and run
  // modally. When it is not registered, the step-not-available message is shown instead.
  connect(Btn_Advance_Functions, &QPushButton::clicked, this, [this] {
    if (AppWindow* w = windows().find(Advanced_Functions_Window))
      w->exec();
    else
      show_message(this, step_not_available_message());
  });

  // Software settings (fixed captions).
  TS_Software = new QWidget;
  TS_Software->setObjectName("TS_Software");
  CB_Soft_Set_Jump_Table = new QCheckBox("Jump into next field in the tables by pressing the Enter Key", TS_Software);
  CB_Soft_Set_Jump_Table->setObjectName("CB_Soft_Set_Jump_Table");
  CB_Soft_Set_Jump_Table->setGeometry(20, 20, 460, 24);
  CB_DoubleClick_Auto_Size = new QCheckBox("Enable Auto Size of Table Columns by Double Click", TS_Software);
  CB_DoubleClick_Auto_Size->setObjectName("CB_DoubleClick_Auto_Size");
  CB_DoubleClick_Auto_Size->setGeometry(20, 52, 460, 24);

  // Tabs appear in the order the product lists its pages. A page missing from that list is never
  // added, so indexOf returns -1 for it elsewhere.
  for (SoftwarePage page : state().product->software_pages()) {
    switch (page) {
      case SoftwarePage::Language: PC_Options->addTab(TS_Language, {}); break;
      case SoftwarePage::ConnectionOptions: PC_Options->addTab(TS_Connection, {}); break;
      case SoftwarePage::AdvancedFunctions: PC_Options->addTab(TS_Advanced, {}); break;
      case SoftwarePage::SoftwareSettings: PC_Options->addTab(TS_Software, {}); break;
    }
  }
  // Pages the product does not show still belong to the window.
  for (QWidget* page : {TS_Language, TS_Connection, TS_Advanced, TS_Software})
    if (!page->parent()) page->setParent(this), page->hide();

  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setGeometry(kWidth - 220, kHeight - 44, 96, 30);
  Btn_OK->setDefault(true);
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setGeometry(kWidth - 112, kHeight - 44, 96, 30);
  Btn_Cancel->setAutoDefault(false);
  connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Set before Set_Lang, so the first caption of L_Selected_Language already names the stored
  // language.
  language_in_use_ = state().settings.language_name;
  Set_Lang();
}

// Called at construction, after an update check and when the language changes. Tab captions go
// through indexOf, so pages the product leaves out are skipped.
void TFSoftOptions::Set_Lang() {
  setWindowTitle(lang(51));
  title_->set_title(lang(52));
  auto set_tab = [this](QWidget* page, const QString& text) {
    const int i = PC_Options->indexOf(page);
    if (i >= 0) PC_Options->setTabText(i, text);
  };
  set_tab(TS_Language, lang(53));
  set_tab(TS_Connection, lang(54));
  set_tab(TS_Advanced, lang(855));
  // This tab keeps a fixed English caption, like its two checkboxes.
  set_tab(TS_Software, QStringLiteral("Software Settings"));
  refresh_selected_language();
  Btn_Previous->setText(lang(58));
  Btn_Next->setText(lang(59));
  CB_En_Con->setText(lang(60));
  CB_Update->setText(lang(61));
  Btn_Check_Update->setText(lang(62));
  // The translated text is escaped before it goes into the anchor, so a < or & in a language file
  // cannot break the rich text.
  LL_Check_Update->setText(update_found_ ? QStringLiteral("<a href=\"#\">%1</a>").arg(lang(65).toHtmlEscaped())
                                         : lang(66));
  Btn_Advance_Functions->setText(lang(856));
  Btn_OK->setText(lang(63));
  Btn_Cancel->setText(lang(64));
}

// Counts the languages found at the last showing. Before the first showing the list is empty.
int TFSoftOptions::page_count() const { return app::language_page_count(static_cast<int>(languages_.size())); }

void TFSoftOptions::showEvent(QShowEvent* event) {
  AppWindow::showEvent(event);
  // Rescanned on every showing, so language files added while the window was closed appear.
  languages_ = app::language_names(state().Language_Dir);
  // Clears the update result of an earlier showing.
  LL_Check_Update->hide();
  update_found_ = false;
  PC_Options->setCurrentWidget(TS_Language);
  const auto& s = state().settings;
  CB_En_Con->setChecked(s.enable_internet);
  CB_Update->setChecked(s.enable_update);
  CB_Soft_Set_Jump_Table->setChecked(s.enable_jump_field_tables);
  CB_DoubleClick_Auto_Size->setChecked(s.double_click_auto_size);
  refresh_connection_enabling();
  language_in_use_ = s.language_name;
  // Always opens on page 1, even when the user had paged further in an earlier showing.
  show_language_page(1);
}

void TFSoftOptions::show_language_page(int page) {
  show_page_ = page;
  const int pages = page_count();
  refresh_selected_language();
  Btn_Previous->setVisible(page > 1);
  // With one page, or none, both paging buttons are hidden.
  Btn_Next->setVisible(page < pages);
  for (int i = 0; i < 6; ++i) {
    QToolButton* b = Btn_Lang[static_cast<std::size_t>(i)];
    // With six languages per page, slot 2 on page 2 gives index 6*1+2 = 8. Slots past the end of
    // the list are hidden.
    const int index = app::Languages_Per_Page * (page - 1) + i;
    if (index >= static_cast<int>(languages_.size())) {
      b->hide();
      continue;
    }
    const std::string& name = languages_[static_cast<std::size_t>(index)];
    b->setText(to_qstring(name));
    const auto flag = app::flag_picture(state().Language_Dir, name);
    QPixmap picture;
    // A language with no flag file, or whose picture fails to load, gets an empty icon and shows
    // only its name.
    if (!flag.empty()) picture.load(QString::fromStdString(flag.string()));
    b->setIcon(picture.isNull() ? QIcon()
                                : QIcon(picture.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    b->show();
  }
}

void TFSoftOptions::refresh_selected_language() {
  L_Selected_Language->setText(lang(55) + to_qstring(language_in_use_));
  // With no language file at all there is nothing to page through.
  L_Page->setVisible(!languages_.empty());
  // Relies on show_page_ being current, which is why show_language_page sets it before calling
  // this.
  L_Page->setText(lang(56) + QString::number(show_page_) + lang(57) + QString::number(page_count()));
}

void TFSoftOptions::choose_language_slot(int slot) {
  const int index = app::Languages_Per_Page * (show_page_ - 1) + slot;
  // A click on an empty or out-of-range slot does nothing. For example, slot 3 on a last page that
  // holds only two languages.
  if (slot < 0 || slot >= 6 || index >= static_cast<int>(languages_.size())) return;
  const std::string chosen = languages_[static_cast<std::size_t>(index)];
  const auto& t = state().Lang_Table;
  // The question is built from texts 67, 68 and 69 placed around the current and the new language
  // name. A No leaves everything unchanged.
  const Message question{67, t.text(67) + language_in_use_ + t.text(68) + chosen + t.text(69), MessageKind::Question};
  if (!ask_question(this, question)) return;
  language_in_use_ = chosen;
  // The new captions show at once; Language_Name changes only with OK.
  state().rebuild_language(chosen);
  // change_language may be unset. In that case the table is rebuilt, but no window is re-captioned
  // here apart from this window's label below.
  if (context().change_language) context().change_language();
  refresh_selected_language();
}

void TFSoftOptions::refresh_connection_enabling() {
  const auto e = app::connection_enabling(CB_En_Con->isChecked(), CB_Update->isChecked());
  CB_Update->setEnabled(e.update_box);
  // The check button stays disabled while a check is running, even when the boxes would allow it.
  Btn_Check_Update->setEnabled(e.check_button && !checker_->running());
}

// The button is disabled and the old result hidden before the check starts, so a second click
// cannot start another check. The finished handler enables the button again.
void TFSoftOptions::Btn_Check_UpdateClick() {
  Btn_Check_Update->setEnabled(false);
  LL_Check_Update->hide();
  checker_->start();
}

void TFSoftOptions::reject() {
  // A language chosen in this showing goes back to the stored one in every window.
  const auto& stored = state().settings.language_name;
  // The table is rebuilt only when a language was tried, so a plain Cancel changes nothing.
  if (language_in_use_ != stored) {
    language_in_use_ = stored;
    state().rebuild_language(stored);
    if (context().change_language) context().change_language();
  }
  // The dialog is closed only after the stored language is back in every window.
  AppWindow::reject();
}

// Only the in-memory settings change here. No language is rebuilt, because choose_language_slot
// already did that when the language was chosen.
void TFSoftOptions::Btn_OKClick() {
  auto& s = state().settings;
  s.language_name = language_in_use_;
  s.enable_internet = CB_En_Con->isChecked();
  s.enable_update = CB_Update->isChecked();
  s.enable_jump_field_tables = CB_Soft_Set_Jump_Table->isChecked();
  s.double_click_auto_size = CB_DoubleClick_Auto_Size->isChecked();
  accept();
}

}  // namespace gs::gui
