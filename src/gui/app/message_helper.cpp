/*
 * Carries out the message and file-name questions declared in message_helper.h and
 * message_choice.h. Each function first asks MessageInterceptor::active(): when an interceptor is
 * alive it records the message or caption and returns the next scripted value; otherwise it builds
 * a modal QMessageBox or QFileDialog on the stack and blocks in exec(). All interceptors share one
 * function-local vector, where construction pushes, destruction erases the object wherever it
 * sits, and the last entry answers. Scripted answers sit in first-in-first-out deques that the
 * take_ functions consume, each falling back to a default once its deque is empty.
 */
#include "gui/app/message_helper.h"
#include "gui/app/message_choice.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

namespace gs::gui {

namespace {

// The interceptors alive, in the order they were created. A stack of pointers, not a chain kept by
// the interceptors themselves: an interceptor that ends before a later one must not leave the
// later one pointing at it, or every question after both ended would be answered by a dead
// object, without a box.
std::vector<MessageInterceptor*>& interceptors() {
  // A function-local static is built on first use, so it exists before any interceptor registers,
  // whatever the order of static initialisation across files.
  static std::vector<MessageInterceptor*> alive;
  return alive;
}

QMessageBox::Icon icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Question: return QMessageBox::Question;
  }
  // Reached only for a value outside the four named kinds.
  return QMessageBox::NoIcon;
}

// The titles are fixed English words, not entries of a language table.
QString title_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Question: return QStringLiteral("Confirm");
  }
  return {};
}

}  // namespace

void show_message(QWidget* parent, const Message& message) {
  // An intercepted message goes to messages() only, not to questions(), and no box is built.
  if (auto* intercept = MessageInterceptor::active()) {
    intercept->record(message);
    return;
  }
  QMessageBox box(icon_of(message.kind), title_of(message.kind), QString::fromStdString(message.text), QMessageBox::Ok,
                  parent);
  box.exec();
}

bool ask_question(QWidget* parent, const Message& message, DefaultButton default_button) {
  if (auto* intercept = MessageInterceptor::active()) {
    intercept->record_question(message, default_button);
    return intercept->take_answer();
  }
  // Only a Warning keeps its own icon and title; Error, Information and Question text all show as
  // a Question with the title Confirm.
  const MessageKind kind = message.kind == MessageKind::Warning ? MessageKind::Warning : MessageKind::Question;
  QMessageBox box(icon_of(kind), title_of(kind), QString::fromStdString(message.text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(default_button == DefaultButton::Yes ? QMessageBox::Yes : QMessageBox::No);
  // Escape gives No, whichever button is the default.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

Answer ask_yes_no_cancel(QWidget* parent, const Message& message) {
  if (auto* intercept = MessageInterceptor::active()) {
    // Recorded with Yes as default because the real box below defaults to Yes; a scripted true
    // gives Yes and false gives No, so Cancel is never returned here.
    intercept->record_question(message, DefaultButton::Yes);
    return intercept->take_answer() ? Answer::Yes : Answer::No;
  }
  QMessageBox box(icon_of(MessageKind::Question), title_of(MessageKind::Question), QString::fromStdString(message.text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Yes);
  const int answer = box.exec();
  // Any result other than Yes or No, such as Escape on a box with Cancel, is read as Cancel.
  return answer == QMessageBox::Yes ? Answer::Yes : answer == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString ask_save_file_name(QWidget* parent, const QString& caption, const QString& start_dir, const QString& filter,
                           const QString& default_suffix) {
  if (auto* intercept = MessageInterceptor::active()) {
    // The caption goes to file_questions, not to messages(); with the script used up the empty
    // name comes back, which callers read as Cancel.
    intercept->file_questions.push_back(caption);
    return intercept->take_file_name();
  }
  QFileDialog dialog(parent, caption, start_dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(default_suffix);
  // The overwrite question is the caller's, with its own text.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // An accepted dialog with no selected file is treated as a cancel too.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ask_open_file_name(QWidget* parent, const QString& caption, const QString& start_dir, const QString& filter) {
  if (auto* intercept = MessageInterceptor::active()) {
    intercept->file_questions.push_back(caption);
    return intercept->take_file_name();
  }
  QFileDialog dialog(parent, caption, start_dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString ask_save_file_name_with_option(QWidget* parent, const QString& caption, const QString& start_dir,
                                       const QString& filter, const QString& default_suffix, const QString& option_text,
                                       bool& option) {
  if (auto* intercept = MessageInterceptor::active()) {
    intercept->file_questions.push_back(caption);
    // The option is taken before the name, and with no scripted option the caller's value stays.
    option = intercept->take_save_option(option);
    return intercept->take_file_name();
  }
  // Qt's own dialog, so the check box can sit under the file name on every platform.
  QFileDialog dialog(parent, caption, start_dir, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(default_suffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  auto* box = new QCheckBox(option_text, &dialog);
  box->setChecked(option);
  // The check box becomes a new full-width row below the dialog's grid; when the layout is not a
  // QGridLayout it is not placed in any layout.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The option is written only on acceptance, so a cancel leaves the caller's value untouched.
  option = box->isChecked();
  return dialog.selectedFiles().first();
}

// Index -1 marks a fixed text that does not come from the language table.
Message project_not_valid_message() { return Message{-1, "Error! Project not Valid", MessageKind::Error}; }

Message step_not_available_message() {
  return Message{-1, "This step is not available yet in this version of the configurator.", MessageKind::Information};
}

MessageInterceptor::MessageInterceptor() { interceptors().push_back(this); }

// Erasing by value lets interceptors end in any order: with A then B alive and A destroyed, the
// vector holds only B, which keeps answering; after B ends it is empty and boxes show again.
MessageInterceptor::~MessageInterceptor() { std::erase(interceptors(), this); }

MessageInterceptor* MessageInterceptor::active() { return interceptors().empty() ? nullptr : interceptors().back(); }

std::vector<int> MessageInterceptor::indices() const {
  std::vector<int> out;
  for (const auto& m : messages_) out.push_back(m.index);
  return out;
}

// With answer_next(true), answer_next(false) and the default left at false, the calls return true,
// false, then false for every later question.
bool MessageInterceptor::take_answer() {
  if (answers_.empty()) return default_answer_;
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

QString MessageInterceptor::take_file_name() {
  if (file_names_.empty()) return {};
  QString name = file_names_.front();
  file_names_.pop_front();
  return name;
}

bool MessageInterceptor::take_save_option(bool current) {
  if (save_options_.empty()) return current;
  const bool ticked = save_options_.front();
  save_options_.pop_front();
  return ticked;
}

}  // namespace gs::gui
