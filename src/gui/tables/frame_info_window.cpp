/*
 * Implements the window shared by the receive and send frame-info editors; side_ chooses the
 * texts, the files and whether OK runs Controlla_dati. load fills the list with the frames'
 * COB-IDs and shows the first frame. Eight byte panels then edit that frame's positions in info_.
 * Each field is stored by leave_field when it loses focus; bad text is refused and the focus put
 * back. busy_ mutes list and field signals while the code itself changes texts or shows a box.
 * refused_field_ remembers a refused field until it is typed into, and has_changes compares info_
 * with shown_positions_ taken at load.
 */
#include "gui/tables/frame_info_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/app/message_helper.h"
#include "gui/widgets/title_panel.h"
#include "gui/widgets/unsaved_changes.h"

namespace gs::gui {

using tables::InfoSide;

FrameInfoWindow::FrameInfoWindow(WindowContext& context, InfoSide side) : AppWindow(context), side_(side) {
  resize(620, 430);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new TitlePanel(state(), this);
  layout->addWidget(title_);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(10, 10, 10, 0);
  body->setSpacing(12);
  auto* left = new QVBoxLayout;
  L_COB_ID = new QLabel(this);
  L_COB_ID->setObjectName("L_COB_ID");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setFixedWidth(150);
  left->addWidget(L_COB_ID);
  left->addWidget(ListBox1, 1);
  body->addLayout(left);

  auto* right = new QVBoxLayout;
  L_Bytes = new QLabel(this);
  L_Bytes->setObjectName("L_Bytes");
  right->addWidget(L_Bytes);
  // Panel k holds the text of byte k + 1, its position field (starting at "none"), the "of" label
  // and the "not in use" label.
  for (int k = 0; k < 8; ++k) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QString("Panel%1").arg(k + 1));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 2, 0, 2);
    L_Byte[k] = new QLabel(panel);
    L_Byte[k]->setMinimumWidth(210);
    Edit[k] = new QLineEdit(panel);
    Edit[k]->setObjectName(QString("Edit%1").arg(k + 1));
    Edit[k]->setFixedWidth(70);
    Edit[k]->setText("none");
    L_Of[k] = new QLabel(panel);
    L_Of[k]->setMinimumWidth(80);
    L_Not_Used[k] = new QLabel(panel);
    L_Not_Used[k]->setStyleSheet("color: #a03030;");
    row->addWidget(L_Byte[k]);
    row->addWidget(Edit[k]);
    row->addWidget(L_Of[k]);
    row->addWidget(L_Not_Used[k], 1);
    Panel[k] = panel;
    right->addWidget(panel);
    // Fields are numbered 1 to 8 in leave_field, hence k + 1. editingFinished also fires when the
    // focus leaves the field.
    connect(Edit[k], &QLineEdit::editingFinished, this, [this, k] { leave_field(k + 1); });
    // textEdited comes only from typing, not from setText, so only the user's own change to a
    // refused field lifts the refusal.
    connect(Edit[k], &QLineEdit::textEdited, this, [this, k] {
      if (refused_field_ == k + 1) refused_field_ = 0;
    });
  }
  right->addStretch(1);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);

  // The button panel is a widget of its own, as in the table editors: a layout nested in the
  // window's layout would take over its zero spacing and the buttons would touch.
  auto* buttons = new QWidget(this);
  buttons->setObjectName("P_Button");
  auto* button_row = new QHBoxLayout(buttons);
  button_row->setContentsMargins(8, 8, 8, 8);
  button_row->addStretch(1);
  Btn_OK = new QPushButton(buttons);
  Btn_OK->setObjectName("Btn_OK");
  Btn_OK->setAutoDefault(false);
  Btn_OK->setMinimumSize(104, 30);
  Btn_Cancel = new QPushButton(buttons);
  Btn_Cancel->setObjectName("Btn_Cancel");
  Btn_Cancel->setAutoDefault(false);
  Btn_Cancel->setMinimumSize(104, 30);
  button_row->addWidget(Btn_OK);
  button_row->addWidget(Btn_Cancel);
  layout->addWidget(buttons);

  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    // busy_ is set while load clears and refills the list; those row changes must not try to
    // commit fields of a frame that is no longer in info_.
    if (busy_ || row == shown_) return;
    // The fields of the frame shown so far are taken first; a bad one keeps that frame.
    if (shown_ >= 0 && !commit_fields()) {
      // Blocking the list's signals keeps the restored row from re-entering this handler.
      const QSignalBlocker block(ListBox1);
      ListBox1->setCurrentRow(shown_);
      return;
    }
    show_frame(row);
  });
  connect(Btn_OK, &QPushButton::clicked, this, &FrameInfoWindow::Btn_OKClick);
  connect(Btn_Cancel, &QPushButton::clicked, this, &FrameInfoWindow::Btn_CancelClick);
  Set_Lang();
}

void FrameInfoWindow::Set_Lang() {
  const bool receive = side_ == InfoSide::Receive;
  setWindowTitle(lang(receive ? 337 : 367));
  title_->set_title(lang(receive ? 338 : 368));
  Btn_OK->setText(lang(receive ? 339 : 369));
  Btn_Cancel->setText(lang(receive ? 340 : 370));
  L_COB_ID->setText(lang(receive ? 341 : 371));
  L_Bytes->setText(lang(receive ? 342 : 372));
  // The frames' bytes go to the SNMP agent's objects, or to the PROFINET exchange area.
  const bool snmp = state().product && state().product->caps.snmp_agent;
  // The "of" text depends on both side and SNMP capability; product is checked for null before its
  // caps are read.
  const int of = receive ? (snmp ? 878 : 351) : (snmp ? 879 : 381);
  for (int k = 0; k < 8; ++k) {
    // The eight byte labels are consecutive language entries from the side's base.
    L_Byte[k]->setText(lang((receive ? 343 : 373) + k));
    L_Of[k]->setText(lang(of));
    L_Not_Used[k]->setText(lang(receive ? 352 : 382));
  }
}

void FrameInfoWindow::load() {
  const auto& files = state().files;
  const bool receive = side_ == InfoSide::Receive;
  // Num_Byte_Max takes the exchange size from the general parameters for this side and device
  // type; it bounds the positions load_frame_info accepts.
  info_ = tables::load_frame_info(side_, tables::Num_Byte_Max(side_, state().device_type(), files.File_ParGen),
                                  receive ? files.File_CAN_Rec_Frames : files.File_CAN_Send_Frames,
                                  receive ? files.File_CAN_Rec_Info : files.File_CAN_Send_Info);
  busy_ = true;
  ListBox1->clear();
  QStringList cob_ids;
  cob_ids.reserve(static_cast<qsizetype>(info_.entries.size()));
  for (const auto& e : info_.entries) cob_ids << to_qstring(e.cob_id);
  ListBox1->addItems(cob_ids);
  busy_ = false;
  // Reset before selecting row 0, so the list handler sees a new row and no frame whose fields it
  // would commit.
  shown_ = -1;
  refused_field_ = 0;
  // Without frames every panel is disabled and shows "none" and "not in use".
  if (info_.entries.empty()) {
    for (int k = 0; k < 8; ++k) {
      Panel[k]->setEnabled(false);
      Edit[k]->setText("none");
      L_Not_Used[k]->setVisible(true);
    }
  } else {
    // The direct show_frame covers a row change that emits no signal; if the handler already
    // showed row 0, this shows the same frame again.
    ListBox1->setCurrentRow(0);
    show_frame(0);
  }
  // One position array per frame, as loaded; has_changes compares against it.
  shown_positions_.clear();
  for (const auto& e : info_.entries) shown_positions_.push_back(e.pos);
  if (info_.notice) {
    const Message notice = *info_.notice;
    // Posted with a zero delay so the message appears after the show in progress.
    QTimer::singleShot(0, this, [this, notice] { show_message(this, notice); });
  }
}

void FrameInfoWindow::showEvent(QShowEvent* event) {
  // Only program-made shows reload; spontaneous ones from the window system keep unsaved
  // positions.
  if (!event->spontaneous()) load();
  AppWindow::showEvent(event);
}

int FrameInfoWindow::selected_frame() const { return shown_; }

void FrameInfoWindow::show_frame(int entry) {
  // shown_ is set even for an index outside the list, which then shows nothing new.
  shown_ = entry;
  if (entry < 0 || entry >= static_cast<int>(info_.entries.size())) return;
  const auto& e = info_.entries[static_cast<std::size_t>(entry)];
  // Disabling the panel that holds the focused field can move the focus and emit editingFinished;
  // busy_ makes leave_field ignore it.
  busy_ = true;
  for (int k = 1; k <= 8; ++k) {
    // An unused byte shows the text of kNoPosition whatever its stored value.
    const bool used = e.byte_in_use(k);
    Panel[k - 1]->setEnabled(used);
    L_Not_Used[k - 1]->setVisible(!used);
    Edit[k - 1]->setText(
        to_qstring(tables::position_text(used ? e.pos[static_cast<std::size_t>(k - 1)] : tables::kNoPosition)));
  }
  busy_ = false;
}

bool FrameInfoWindow::leave_field(int k) {
  // Nothing to store while muted, with no frame shown, or for a byte the frame does not use; all
  // three count as success.
  if (busy_ || shown_ < 0) return true;
  const auto& e = info_.entries[static_cast<std::size_t>(shown_)];
  if (!e.byte_in_use(k)) return true;
  // Text equal to the stored position's text is not parsed again, so leaving an untouched field
  // never raises a message.
  if (to_qstring(tables::position_text(e.pos[static_cast<std::size_t>(k - 1)])) != Edit[k - 1]->text()) {
    const auto error = tables::set_byte_field(info_, static_cast<std::size_t>(shown_), k, to_std(Edit[k - 1]->text()),
                                              state().Lang_Table);
    if (error) {
      busy_ = true;  // the message box takes the focus: no second report of the same field
      show_message(this, *error);
      busy_ = false;
      // Focus and selection return to the refused field; the stored position keeps its old value.
      refused_field_ = k;
      Edit[k - 1]->setFocus();
      Edit[k - 1]->selectAll();
      return false;
    }
    // "none" in any letter case and blanks become the plain texts.
    busy_ = true;
    Edit[k - 1]->setText(to_qstring(tables::position_text(e.pos[static_cast<std::size_t>(k - 1)])));
    busy_ = false;
  }
  // An accepted field lifts its own refusal.
  if (refused_field_ == k) refused_field_ = 0;
  return true;
}

bool FrameInfoWindow::commit_fields() {
  // A field still refused blocks the commit without a second message; it only gets the focus back.
  if (refused_field_ > 0) {
    Edit[refused_field_ - 1]->setFocus();
    return false;
  }
  // Fields are committed in order and the first refusal stops the loop, so at most one message is
  // shown.
  for (int k = 1; k <= 8; ++k)
    if (!leave_field(k)) return false;
  return true;
}

bool FrameInfoWindow::Controlla_dati() {
  if (auto m = tables::Controlla_dati(info_, state().Lang_Table)) {
    show_message(this, *m);
    return false;
  }
  return true;
}

void FrameInfoWindow::Btn_OKClick() {
  if (!commit_fields()) return;
  // Only the receive side checks for positions used twice; the send side goes straight on.
  if (side_ == InfoSide::Receive && !Controlla_dati()) return;
  // Positions of bytes beyond a shortened frame are not shown; they go only when the user agrees.
  if (const auto question = tables::cleared_positions_question(info_); question && !ask_question(this, *question))
    return;
  const auto& files = state().files;
  // The info file of the window's side; a failed write names the path and keeps the window open.
  const auto path = side_ == InfoSide::Receive ? files.File_CAN_Rec_Info : files.File_CAN_Send_Info;
  const auto error = tables::save_frame_info(info_, state().device_type(), path);
  if (!error.empty()) {
    show_message(this, Message{-1, "The file " + path.string() + " cannot be written: " + error, MessageKind::Error});
    return;
  }
  accept();
}

void FrameInfoWindow::Btn_CancelClick() { reject(); }

bool FrameInfoWindow::has_changes() const {
  // Compares as many frames as both lists hold; any stored position that differs from its loaded
  // value counts.
  for (std::size_t i = 0; i < info_.entries.size() && i < shown_positions_.size(); ++i)
    if (info_.entries[i].pos != shown_positions_[i]) return true;
  // A field typed into and not yet left.
  if (shown_ >= 0 && shown_ < static_cast<int>(info_.entries.size())) {
    // Fields of the shown frame whose text differs from the stored position are edits not yet
    // stored, and count as changes too.
    const auto& e = info_.entries[static_cast<std::size_t>(shown_)];
    for (int k = 1; k <= 8; ++k)
      if (e.byte_in_use(k) &&
          Edit[k - 1]->text() != to_qstring(tables::position_text(e.pos[static_cast<std::size_t>(k - 1)])))
        return true;
  }
  return false;
}

void FrameInfoWindow::reject() {
  // The question takes the focus: the field being left must not report itself meanwhile.
  busy_ = true;
  // busy_ spans the question box, since taking the focus would otherwise store or refuse the field
  // being left.
  const bool drop = may_drop_changes(this, state(), has_changes());
  busy_ = false;
  if (drop) AppWindow::reject();
}

}  // namespace gs::gui
