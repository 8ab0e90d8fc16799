/*
 * A parameter-editing window for the current product. The constructor builds one group box per
 * product group, with arrow buttons to collapse or expand it, and one row of widgets per row
 * definition; each field is registered in by_key_ under its parameter key. Values live in values_:
 * typing flows through connect_field's lambdas into field_changed, and write_field copies values
 * back into fields while loading_ mutes the echoed signals. Every relayout takes group and row
 * positions from params::compute_layout and places widgets from them. Showing the window loads
 * ParGen.xml, OK validates and saves it, and Cancel asks before discarding changes.
 */
#include "gui/params/par_gen_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/app/catalog.h"
#include "core/params/key_names.h"
#include "core/params/products.h"
#include "core/params/validation.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

using params::GroupId;
using params::RowId;
using params::RowKind;

namespace {

// Positions inside a group (the core fixes only the rows' tops and the groups' stacking).
constexpr int kLeft = 8;
// Every field's width is taken up to this edge (kRight - x), so all rows end flush inside the
// group.
constexpr int kRight = params::kGroupWidth - 12;  // right edge of the fields
constexpr int kFieldX = 176;                      // the column of edit fields and lists
constexpr int kOctetLabelWidth = 100;
// The four octet fields sit at x = 112, 156, 200 and 244, each 40 wide with 4-pixel gaps, so the
// last ends at 284.
constexpr int kOctetX = 112;
constexpr int kOctetStep = 44;
constexpr int kOctetWidth = 40;
constexpr int kTickEditX = 224;  // the small field beside a long tick box
constexpr int kHexWidth = 46;
constexpr int kToggleSize = 14;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kHeadHeight = 56;

// Owns a copy of the key, because by_key_ and the lambdas in connect_field keep the key after the
// definition's view is gone.
std::string std_key(std::string_view key) { return std::string(key); }

// These two keys get PasswordEchoOnEdit fields, so their text is masked except while being edited.
bool is_pass_phrase(std::string_view key) {
  return key == params::key::SNMP_VER3_AUTHORITY || key == params::key::SNMP_VER3_PRIVACY;
}

// Keys whose change shows or hides fields.
bool relayouts(std::string_view key) {
  // Only these keys make field_changed re-run apply_limits and relayout; other edits only store
  // the value.
  return key == params::kSnmpVersion || key == params::key::SNMP_VER3_SECURITY_LEVEL ||
         key == params::key::SNMP_VER3_PRIVACY_MODE || key == params::key::SNMP_MapType ||
         key == params::key::SNMP_VER3_PRIVACY_HEX;
}

}  // namespace

// Order matters: widgets and by_key_ must exist before write_fields fills them, and captions must
// be set before relayout measures label widths.
TFParGen::TFParGen(WindowContext& context)
    : AppWindow(context), product_(params::params_of(context.state.device_type())) {
  setObjectName("FParGen");
  // The head: the product's code over the window's title, on a white band narrow enough for the
  // window's 312 pixels.
  auto* head = new QFrame(this);
  head->setObjectName("P_Title");
  head->setAutoFillBackground(true);
  QPalette pal = head->palette();
  pal.setColor(QPalette::Window, Qt::white);
  head->setPalette(pal);
  head->setGeometry(0, 0, params::kClientWidth, kHeadHeight);
  L_SW_Code = new QLabel(to_qstring(state().SW_Code), head);
  L_SW_Code->setObjectName("L_SW_Code");
  QFont code_font = L_SW_Code->font();
  code_font.setPixelSize(20);
  code_font.setBold(true);
  L_SW_Code->setFont(code_font);
  L_SW_Code->setStyleSheet("color: #8a8a8a;");
  L_SW_Code->setGeometry(12, 4, params::kClientWidth - 24, 26);
  L_Title = new QLabel(head);
  L_Title->setObjectName("L_Title");
  QFont title_font = L_Title->font();
  title_font.setPixelSize(14);
  title_font.setBold(true);
  L_Title->setFont(title_font);
  L_Title->setStyleSheet("color: #404040;");
  L_Title->setGeometry(12, 30, params::kClientWidth - 24, 20);

  // Groups are built in the product's order, so groups_ and rows_ follow it.
  for (auto id : params::product_groups(product_)) build_group(id);

  // The "." of a dotted address moves on to the next octet field of the same address group.
  for (const auto& g : groups_) {
    // The chain gathers the octet fields of every Octets and Gateway row in this group, in row
    // order. A dot after the fourth octet of one address therefore jumps to the first octet of the
    // next address.
    std::vector<QLineEdit*> chain;
    for (const auto& r : rows_) {
      if (r.group != g.id) continue;
      const auto kind = params::row_def(r.id).kind;
      if (kind != RowKind::Octets && kind != RowKind::Gateway) continue;
      // In both row kinds, fields 0 to 3 are the four edits that build_row creates first; a
      // Gateway's tick box is field 4.
      for (int i = 0; i < 4; ++i) chain.push_back(static_cast<QLineEdit*>(r.fields[static_cast<std::size_t>(i)]));
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
      // The last field gets a property holding a null object. The property is still valid, so
      // eventFilter swallows the dot there without moving focus.
      chain[i]->setProperty("gs_next_octet",
                            QVariant::fromValue<QObject*>(i + 1 < chain.size() ? chain[i + 1] : nullptr));
      chain[i]->installEventFilter(this);
    }
  }

  Btn_OK = new QPushButton(this);
  Btn_OK->setObjectName("Btn_OK");
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName("Btn_Cancel");
  // Keeps these buttons from becoming the dialog's default button when they take focus.
  Btn_OK->setAutoDefault(false);
  Btn_Cancel->setAutoDefault(false);
  connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

  // Default values for a new project; load() replaces them when the window is shown.
  values_ = params::new_project_values(product_);
  // Writing the fields raises textChanged, toggled and the other change signals; with loading_
  // set, field_changed ignores them, so Is_Change stays untouched.
  loading_ = true;
  write_fields();
  loading_ = false;
  Set_Lang();
  relayout();
}

// ---- Building the fields ----

void TFParGen::build_group(GroupId id) {
  // The group is copied into groups_ before its rows are built; build_row works on groups_.back(),
  // which stays valid because nothing is pushed to groups_ during that loop.
  Group g;
  g.id = id;
  g.box = new QGroupBox(this);
  g.box->setObjectName(QString::fromLatin1(params::group_def(id).name.data(),
                                           static_cast<qsizetype>(params::group_def(id).name.size())));
  // Both arrows share one spot; relayout shows only the one that matches the group's state.
  g.collapse = new QToolButton(g.box);
  g.collapse->setObjectName("Btn_Collapse_" + g.box->objectName());
  g.collapse->setArrowType(Qt::UpArrow);
  g.collapse->setAutoRaise(true);
  g.collapse->setGeometry(params::kToggleX, params::kToggleY, kToggleSize, kToggleSize);
  g.expand = new QToolButton(g.box);
  g.expand->setObjectName("Btn_Expand_" + g.box->objectName());
  g.expand->setArrowType(Qt::DownArrow);
  g.expand->setAutoRaise(true);
  g.expand->setGeometry(params::kToggleX, params::kToggleY, kToggleSize, kToggleSize);
  g.expand->hide();
  connect(g.collapse, &QToolButton::clicked, this, [this, id] { set_group_expanded(id, false); });
  connect(g.expand, &QToolButton::clicked, this, [this, id] { set_group_expanded(id, true); });
  groups_.push_back(g);
  for (auto r : params::group_rows(product_, id)) build_row(groups_.back(), r);
}

void TFParGen::build_row(Group& group, RowId id) {
  const auto& def = params::row_def(id);
  // fields is filled in creation order, and place_row, Set_Lang and relayout index into it by that
  // order.
  Row row{id, group.id};
  QWidget* parent = group.box;
  auto name_of = [](std::string_view control) {
    return QString::fromLatin1(control.data(), static_cast<qsizetype>(control.size()));
  };
  // i indexes def.controls and def.keys in parallel: the widget's object name comes from
  // controls[i] and its parameter key from keys[i].
  auto edit = [&](std::size_t i) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name_of(def.controls[i]));
    const auto* key = params::find_key(def.keys[i]);
    // Keys marked lowercase get the event filter, which lowers letters as they are typed.
    if (key && key->lowercase) {
      e->setProperty("gs_lowercase", true);
      e->installEventFilter(this);
    }
    if (is_pass_phrase(def.keys[i])) e->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // For rows that block the dot, eventFilter swallows a typed "." without moving focus.
    if (def.dot_blocked) {
      e->setProperty("gs_no_dot", true);
      e->installEventFilter(this);
    }
    row.fields.push_back(e);
    connect_field(e, std_key(def.keys[i]));
    return e;
  };
  auto tick = [&](std::size_t i) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name_of(def.controls[i]));
    row.fields.push_back(c);
    connect_field(c, std_key(def.keys[i]));
    return c;
  };
  auto label = [&] {
    row.label = new QLabel(parent);
    row.label->setObjectName("L_" + name_of(def.controls[0]));
  };

  // Field layouts by kind: Octets has 4 edits; Gateway has 4 edits and a tick box at index 4, but
  // no label; Edit and ReadOnly have one edit; Combo one list; Tick one box; TickEdit a box and
  // then an edit; Privacy an edit plus an optional tick box.
  switch (def.kind) {
    case RowKind::Octets:
      label();
      for (std::size_t i = 0; i < 4; ++i) edit(i);
      break;
    case RowKind::Gateway:
      for (std::size_t i = 0; i < 4; ++i) edit(i);
      tick(4);
      break;
    case RowKind::Edit:
    case RowKind::ReadOnly: {
      label();
      auto* e = edit(0);
      if (def.kind == RowKind::ReadOnly) e->setReadOnly(true);
      // A second caption makes the label two lines, laid out by place_row's two-line branch.
      if (def.caption2.index >= 0) row.label->setWordWrap(true);
      break;
    }
    case RowKind::Combo: {
      label();
      auto* c = new QComboBox(parent);
      c->setObjectName(name_of(def.controls[0]));
      const auto* key = params::find_key(def.keys[0]);
      // Items are added in list order, so the combo index is the list index that connect_field
      // stores as the value.
      if (key && key->list)
        for (const auto& entry : key->list->entries) c->addItem(to_qstring(entry.text(state().Lang_Table)));
      row.fields.push_back(c);
      connect_field(c, std_key(def.keys[0]));
      break;
    }
    case RowKind::Tick: tick(0); break;
    case RowKind::TickEdit:
      tick(0);
      edit(1);
      break;
    case RowKind::WorkingMode: {
      label();
      RB_WM_Normal_Mbus = new QRadioButton(parent);
      RB_WM_Normal_Mbus->setObjectName(name_of(def.controls[0]));
      RB_WM_Single_Slave_Mbus = new QRadioButton(parent);
      RB_WM_Single_Slave_Mbus->setObjectName(name_of(def.controls[1]));
      // The two radio buttons share a parent, so they are auto-exclusive; Normal is the starting
      // state.
      RB_WM_Normal_Mbus->setChecked(true);
      row.fields.push_back(RB_WM_Single_Slave_Mbus);
      // Only the single-slave button is registered under the key, and its toggles go to
      // working_mode_clicked rather than field_changed; write_field's last branch sets it from the
      // value.
      by_key_[std_key(def.keys[0])] = RB_WM_Single_Slave_Mbus;
      // toggled fires on both checking and unchecking; on tells whether single-slave mode is now
      // chosen.
      connect(RB_WM_Single_Slave_Mbus, &QRadioButton::toggled, this, [this](bool on) {
        if (!loading_) working_mode_clicked(on);
      });
      break;
    }
    case RowKind::Privacy:
      label();
      edit(0);
      // With an empty second key there is no Hex box, and the row has one field.
      if (!def.keys[1].empty()) tick(1);
      break;
  }
  rows_.push_back(row);
}

// Value encodings: a line edit stores its text as is, a list stores its index as a decimal string
// ("-1" when nothing is chosen), and a tick box stores "1" or "0".
void TFParGen::connect_field(QWidget* field, const std::string& key) {
  by_key_[key] = field;
  if (auto* e = qobject_cast<QLineEdit*>(field)) {
    connect(e, &QLineEdit::textChanged, this, [this, key](const QString& t) { field_changed(key, to_std(t)); });
  } else if (auto* c = qobject_cast<QComboBox*>(field)) {
    connect(c, &QComboBox::currentIndexChanged, this, [this, key](int i) { field_changed(key, std::to_string(i)); });
  } else if (auto* t = qobject_cast<QCheckBox*>(field)) {
    // When the product counts M-Bus bytes, the auto-calc box goes to auto_calc_clicked instead of
    // storing "1"/"0" directly.
    if (key == params::key::PROFINET_AUTO_CALC_BYTE && product_.mbus_byte_count) {
      connect(t, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) auto_calc_clicked(on);
      });
    } else {
      connect(t, &QCheckBox::toggled, this, [this, key](bool on) { field_changed(key, on ? "1" : "0"); });
    }
  }
}

// ---- Editing ----

void TFParGen::field_changed(const std::string& key, std::string value) {
  if (loading_) return;
  values_.set(key, std::move(value));
  Is_Change = true;
  // A relayout key may change which rows are shown and the privacy length limit, so limits are
  // applied before the layout.
  if (relayouts(key)) {
    apply_limits();
    relayout();
  }
}

// The byte count is read from the M-Bus file only when the box is ticked; unticking passes 0.
// set_auto_calc updates values_ and may return a message to show.
void TFParGen::auto_calc_clicked(bool ticked) {
  Is_Change = true;
  const long long count = ticked ? params::Calcolate_Byte_Used_in_MBus_Configuration(state().files.File_M_Bus) : 0;
  const auto message = params::set_auto_calc(values_, ticked, count, state().Lang_Table);
  loading_ = true;
  // Both the box and the output byte count are written back from values_ under loading_, so the
  // writes do not loop through field_changed.
  write_field(params::key::PROFINET_AUTO_CALC_BYTE.str());
  write_field(params::key::PROFINET_NB_OUT.str());
  loading_ = false;
  // Runs after the write because nb_out_read_only depends on the new values.
  apply_limits();
  if (message) show_message(this, *message);
}

void TFParGen::working_mode_clicked(bool single_slave) {
  Is_Change = true;
  const auto message = params::set_working_mode(values_, single_slave, state().Lang_Table);
  loading_ = true;
  // The radio buttons are set again from the value set_working_mode stored.
  write_field(params::key::Working_mode.str());
  loading_ = false;
  if (message) show_message(this, *message);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are filtered; every other event goes to the base class.
  if (event->type() != QEvent::KeyPress) return AppWindow::eventFilter(watched, event);
  const QString typed = static_cast<QKeyEvent*>(event)->text();
  // Letters typed into a station name become lowercase; loaded text stays as it is.
  if (watched->property("gs_lowercase").toBool() && !typed.isEmpty() && typed != typed.toLower()) {
    static_cast<QLineEdit*>(watched)->insert(typed.toLower());
    return true;
  }
  // A dot is handled in octet fields and in dot-blocked fields; elsewhere it passes through.
  if (typed == "." && (watched->property("gs_next_octet").isValid() || watched->property("gs_no_dot").toBool())) {
    const QVariant next = watched->property("gs_next_octet");
    if (next.isValid())
      if (auto* w = qobject_cast<QLineEdit*>(next.value<QObject*>())) {
        w->setFocus();
        w->selectAll();
      }
    return true;  // the dot is never entered
  }
  return AppWindow::eventFilter(watched, event);
}

// ---- Fields and values ----

void TFParGen::write_field(const std::string& key) {
  // Keys with no field in this product are ignored.
  const auto it = by_key_.find(key);
  if (it == by_key_.end()) return;
  const auto& text = values_.text(key);
  if (auto* e = qobject_cast<QLineEdit*>(it->second)) {
    // A loaded text longer than the field's limit is kept whole (apply_limits widens the limit).
    e->setMaxLength(32767);
    e->setText(to_qstring(text));
  } else if (auto* c = qobject_cast<QComboBox*>(it->second)) {
    const int i = values_.index(key);
    // A stored index outside the list clears the selection (-1).
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
  } else if (auto* t = qobject_cast<QCheckBox*>(it->second)) {
    // Only "1" ticks the box; any other text leaves it unticked.
    t->setChecked(text == "1");
  } else if (it->second == RB_WM_Single_Slave_Mbus) {
    (text == "1" ? RB_WM_Single_Slave_Mbus : RB_WM_Normal_Mbus)->setChecked(true);
  }
}

void TFParGen::write_fields() {
  // Field limits are applied once, after all fields hold their loaded text.
  for (const auto& [key, field] : by_key_) write_field(key);
  apply_limits();
}

void TFParGen::apply_limits() {
  // Only line edits have limits. The privacy field's limit depends on the current values; other
  // keys use their definition's max_length, and 0 means no limit (32767).
  for (const auto& [key, field] : by_key_) {
    auto* e = qobject_cast<QLineEdit*>(field);
    if (!e) continue;
    int limit = 0;
    if (key == params::key::SNMP_VER3_PRIVACY)
      limit = params::privacy_max_length(product_, values_);
    else if (const auto* def = params::find_key(key))
      limit = def->max_length;
    // Shortening the limit never cuts what the field holds.
    e->setMaxLength(limit > 0 ? std::max(limit, static_cast<int>(e->text().size())) : 32767);
  }
  // The count check keeps operator[] from adding a null entry for products without this key.
  if (auto* nb_out = qobject_cast<QLineEdit*>(
          by_key_.count(params::key::PROFINET_NB_OUT.str()) ? by_key_[params::key::PROFINET_NB_OUT.str()] : nullptr))
    nb_out->setReadOnly(params::nb_out_read_only(product_, values_));
}

// ---- Layout ----

QGroupBox* TFParGen::group_box(GroupId id) const {
  // Linear search over a few groups; returns null when the product lacks the group.
  for (const auto& g : groups_)
    if (g.id == id) return g.box;
  return nullptr;
}

QToolButton* TFParGen::collapse_button(GroupId id) const {
  for (const auto& g : groups_)
    if (g.id == id) return g.collapse;
  return nullptr;
}

QToolButton* TFParGen::expand_button(GroupId id) const {
  for (const auto& g : groups_)
    if (g.id == id) return g.expand;
  return nullptr;
}

void TFParGen::set_group_expanded(GroupId id, bool expanded) {
  (id == GroupId::Address ? group_state_.address_expanded : group_state_.second_expanded) = expanded;
  relayout();
}

void TFParGen::place_row(const Row& row, int y) {
  const auto& def = params::row_def(row.id);
  // Label widths are measured in the window's font, so captions from other languages move fields.
  const QFontMetrics fm(font());
  auto field = [&](std::size_t i) { return row.fields.at(i); };
  switch (def.kind) {
    case RowKind::Octets:
    case RowKind::Gateway:
      // The Gateway's tick box takes the place of the label in front of the octets.
      if (row.label) row.label->setGeometry(kLeft, y + 2, kOctetLabelWidth, 17);
      if (def.kind == RowKind::Gateway) field(4)->setGeometry(kLeft, y + 2, kOctetLabelWidth, 17);
      for (std::size_t i = 0; i < 4; ++i)
        field(i)->setGeometry(kOctetX + static_cast<int>(i) * kOctetStep, y, kOctetWidth, params::kFieldHeight);
      break;
    case RowKind::Edit:
    case RowKind::ReadOnly:
      if (def.caption2.index >= 0) {
        // A two-line label spans up to 6 pixels before kTickEditX, and its field starts at
        // kTickEditX.
        row.label->setGeometry(kLeft, y, kTickEditX - kLeft - 6, params::kTwoLineHeight + 2);
        field(0)->setGeometry(kTickEditX, y, kRight - kTickEditX, params::kFieldHeight);
      } else {
        // A label longer than the column pushes its field to the right.
        const int x = std::max(kFieldX, kLeft + fm.horizontalAdvance(row.label->text()) + 8);
        // For example, a label 200 pixels wide gives x = 8 + 200 + 8 = 216, past the usual 176,
        // and the label box is x - 12 = 204 wide.
        row.label->setGeometry(kLeft, y + 2, x - kLeft - 4, 17);
        field(0)->setGeometry(x, y, kRight - x, params::kFieldHeight);
      }
      break;
    case RowKind::Combo: {
      // A list whose entries are wider than the column starts further left.
      auto* c = static_cast<QComboBox*>(field(0));
      const int label_end = kLeft + fm.horizontalAdvance(row.label->text()) + 8;
      // The list starts at kFieldX unless its preferred width needs more room, in which case it
      // starts at kRight minus that width, but never left of where the label ends.
      const int x = std::max(label_end, std::min(kFieldX, kRight - c->sizeHint().width()));
      row.label->setGeometry(kLeft, y + 2, x - kLeft - 4, 17);
      c->setGeometry(x, y, kRight - x, params::kFieldHeight);
      break;
    }
    case RowKind::Tick: field(0)->setGeometry(kLeft, y + 2, kRight - kLeft, 17); break;
    case RowKind::TickEdit: {
      // A long tick box caption pushes the small edit past kTickEditX.
      const int x = std::max(kTickEditX, kLeft + field(0)->sizeHint().width() + 6);
      field(0)->setGeometry(kLeft, y + 2, x - kLeft - 4, 17);
      field(1)->setGeometry(x, y, kRight - x, params::kFieldHeight);
      break;
    }
    case RowKind::WorkingMode:
      // The caption over the two mode buttons.
      row.label->setGeometry(kLeft, y + 2, kRight - kLeft, 17);
      // The two buttons sit on the last 17 pixels of the taller mode row, under the caption.
      RB_WM_Normal_Mbus->setGeometry(kLeft + 12, y + params::kModeRowHeight - 17, 120, 17);
      RB_WM_Single_Slave_Mbus->setGeometry(kLeft + 136, y + params::kModeRowHeight - 17, kRight - kLeft - 136, 17);
      break;
    case RowKind::Privacy: {
      row.label->setGeometry(kLeft, y + 2, kFieldX - kLeft - 4, 17);
      // The Hex box appears only when the row has one and hex_shown allows it.
      const bool hex = row.fields.size() > 1 && params::hex_shown(product_, values_);
      // With "Hex" beside it the pass-phrase field becomes narrower.
      field(0)->setGeometry(kFieldX, y, kRight - kFieldX - (hex ? kHexWidth + 4 : 0), params::kFieldHeight);
      if (row.fields.size() > 1) {
        field(1)->setGeometry(kRight - kHexWidth, y + 2, kHexWidth, 17);
        field(1)->setVisible(hex);
      }
      break;
    }
  }
}

void TFParGen::relayout() {
  // compute_layout decides group boxes, expansion and which rows appear at which tops; widgets
  // only follow it.
  layout_ = params::compute_layout(product_, values_, group_state_);
  for (auto& g : groups_) {
    const auto* place = layout_.group(g.id);
    g.box->setGeometry(place->x, place->y, place->width, place->height);
    g.collapse->setVisible(place->expanded);
    g.expand->setVisible(!place->expanded);
  }
  for (const auto& row : rows_) {
    const auto* place = layout_.group(row.group);
    const auto it = std::find_if(place->rows.begin(), place->rows.end(),
                                 [&](const auto& r) { return r.row == row.id; });
    // A row is shown only if its group is expanded and the layout lists it, so rows dropped for
    // the current settings disappear.
    const bool visible = place->expanded && it != place->rows.end();
    if (visible) place_row(row, it->y);
    // A collapsed group shows its title alone; hidden rows keep their values.
    if (row.label) row.label->setVisible(visible);
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
      // Field 1 of a Privacy row is the Hex box, which also needs hex_shown.
      const bool hex_box = params::row_def(row.id).kind == RowKind::Privacy && i == 1;
      row.fields[i]->setVisible(visible && (!hex_box || params::hex_shown(product_, values_)));
    }
    // The Normal button is not in fields, so its visibility is set here.
    if (params::row_def(row.id).kind == RowKind::WorkingMode) {
      RB_WM_Normal_Mbus->setVisible(visible);
      RB_WM_Single_Slave_Mbus->setVisible(visible);
    }
  }
  // Buttons are right-aligned: OK at client_width - 176, Cancel at client_width - 88.
  const int ok_x = layout_.client_width - 2 * (kButtonWidth + 8);
  Btn_OK->setGeometry(ok_x, layout_.buttons_y, kButtonWidth, kButtonHeight);
  Btn_Cancel->setGeometry(ok_x + kButtonWidth + 8, layout_.buttons_y, kButtonWidth, kButtonHeight);
  // The window takes the layout's size, so it grows and shrinks as groups collapse or rows appear.
  setFixedSize(layout_.client_width, layout_.client_height);
}

// ---- Captions ----

void TFParGen::Set_Lang() {
  setWindowTitle(lang(86));
  L_Title->setText(lang(87));
  for (auto& g : groups_) {
    g.box->setTitle(to_qstring(params::group_title(product_, g.id).text(state().Lang_Table)));
    g.collapse->setToolTip(lang(978));
    g.expand->setToolTip(lang(979));
  }
  for (const auto& row : rows_) {
    const auto& def = params::row_def(row.id);
    const QString caption = to_qstring(params::row_caption(product_, row.id).text(state().Lang_Table));
    switch (def.kind) {
      // A Gateway row has no label; its caption goes on the tick box.
      case RowKind::Gateway: static_cast<QCheckBox*>(row.fields[4])->setText(caption); break;
      case RowKind::Tick:
      case RowKind::TickEdit: static_cast<QCheckBox*>(row.fields[0])->setText(caption); break;
      case RowKind::WorkingMode:
        row.label->setText(caption.trimmed());
        RB_WM_Normal_Mbus->setText(to_qstring(def.caption2.text(state().Lang_Table)));
        RB_WM_Single_Slave_Mbus->setText(to_qstring(def.caption3.text(state().Lang_Table)));
        break;
      case RowKind::Privacy:
        row.label->setText(caption);
        if (row.fields.size() > 1)
          static_cast<QCheckBox*>(row.fields[1])->setText(to_qstring(def.caption2.text(state().Lang_Table)));
        break;
      default:
        // A second caption is appended after a space; for Edit rows this is the word-wrapped
        // two-line label.
        row.label->setText(def.caption2.index >= 0 ? caption + " " + to_qstring(def.caption2.text(state().Lang_Table))
                                                   : caption);
        break;
    }
    // Lists whose entries come from the language table.
    if (def.kind == RowKind::Combo) {
      auto* c = static_cast<QComboBox*>(row.fields[0]);
      const auto* key = params::find_key(def.keys[0]);
      if (key && key->list)
        for (int i = 0; i < c->count() && i < key->list->size(); ++i)
          c->setItemText(i, to_qstring(key->list->entries[static_cast<std::size_t>(i)].text(state().Lang_Table)));
    }
  }
  Btn_OK->setText(lang(149));
  Btn_Cancel->setText(lang(150));
  // New captions change label widths, which move fields.
  relayout();
}

// ---- Show, OK, Cancel ----

void TFParGen::load() {
  // Load_ParGen returns the values, the poll count used by Controllo_Dati, and notices for the
  // user.
  auto load = params::Load_ParGen(product_, state().files, state().Lang_Table);
  values_ = std::move(load.values);
  num_modbus_polls_ = load.num_modbus_polls;
  loading_ = true;
  write_fields();
  loading_ = false;
  // Cleared after loading, so a freshly opened window counts as unchanged.
  Is_Change = false;
  relayout();
  show_notices(load.notices);
}

void TFParGen::show_notices(const std::vector<Message>& notices) {
  if (notices.empty()) return;
  // Shown once the window is up: the loading of the tick box and the mode buttons raised them.
  QTimer::singleShot(0, this, [this, notices] {
    for (const auto& m : notices) show_message(this, m);
  });
}

void TFParGen::showEvent(QShowEvent* event) {
  // Spontaneous shows, such as restoring from minimized, do not reload and keep unsaved edits.
  if (!event->spontaneous()) load();
  AppWindow::showEvent(event);
}

bool TFParGen::Controllo_Dati() {
  // A returned message means the values failed a check; it is shown and saving stops.
  if (auto m = params::Controllo_Dati(product_, values_, state().Lang_Table, num_modbus_polls_)) {
    show_message(this, *m);
    return false;
  }
  return true;
}

void TFParGen::Btn_OKClick() {
  if (!Controllo_Dati()) return;
  const auto& file = state().files.File_ParGen;
  // An empty path yields an error text instead of a save attempt.
  const std::string error = file.empty() ? std::string("no configuration is open")
                                         : params::save_pargen(file, product_, values_, state().product->sw_version);
  if (!error.empty()) {
    // The old file is left as it was; the window stays open with the values as typed.
    show_message(this, Message{-1, "Error! ParGen.xml cannot be written: " + error});
    return;
  }
  Is_Change = false;
  accept();
}

void TFParGen::Btn_CancelClick() {
  // The question appears only when something changed; declining it keeps the window open.
  if (Is_Change && !ask_question(this, Message{187, state().Lang_Table.text(187), MessageKind::Question})) return;
  reject();
}

void TFParGen::keyPressEvent(QKeyEvent* event) {
  // Escape is the Cancel button, with its question.
  if (event->key() == Qt::Key_Escape) {
    // Escape follows the same path as the Cancel button, including the question.
    Btn_CancelClick();
    return;
  }
  AppWindow::keyPressEvent(event);
}

}  // namespace gs::gui
