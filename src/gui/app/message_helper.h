#pragma once
// Every message box and file-name question of the program goes through these functions, so a
// test can put a MessageInterceptor in place: it records what would have been shown and gives
// scripted answers, and no test ever blocks on a modal box.
#include <QString>
#include <deque>
#include <vector>

#include "core/message.h"

class QWidget;

namespace gs::gui {

// A modal box with the icon of the message's kind and an OK button.
void show_message(QWidget* parent, const gs::Message& message);

// The button that Enter presses in a question. No unless the caller knows that Yes loses
// nothing: a Yes that deletes, overwrites or drops data must never be one keystroke away.
enum class DefaultButton { No, Yes };

// A modal Yes/No box (question icon, or the warning icon for a warning); true for Yes.
bool ask_question(QWidget* parent, const gs::Message& message, DefaultButton default_button = DefaultButton::No);

// A save-file dialog; empty when the user cancels. `filter` is a Qt filter
// ("Management Information Base (*.mib)"), `default_suffix` without the dot ("mib").
QString ask_save_file_name(QWidget* parent, const QString& caption, const QString& start_dir, const QString& filter,
                           const QString& default_suffix);

// An open-file dialog for an existing file; empty when the user cancels. Under a
// MessageInterceptor it takes the next scripted file name, as the save question does.
QString ask_open_file_name(QWidget* parent, const QString& caption, const QString& start_dir, const QString& filter);

// The same with a check box under the file name (for a choice that belongs to the file, such as
// its form); `option` gives the box's initial state and receives its final one.
QString ask_save_file_name_with_option(QWidget* parent, const QString& caption, const QString& start_dir,
                                       const QString& filter, const QString& default_suffix, const QString& option_text,
                                       bool& option);

// The fixed message of a step that needs an active configuration.
gs::Message project_not_valid_message();
// The message of a step whose window is not part of the program yet.
gs::Message step_not_available_message();

// While alive, message boxes and file dialogs are not shown: messages are recorded and
// questions take the scripted answers (the default answer once the script is used up).
// Interceptors may be nested and may end in any order: the one created last among those still
// alive answers, and once none is alive every box shows again.
class MessageInterceptor {
 public:
  MessageInterceptor();
  ~MessageInterceptor();
  MessageInterceptor(const MessageInterceptor&) = delete;
  MessageInterceptor& operator=(const MessageInterceptor&) = delete;

  void answer_next(bool yes) { answers_.push_back(yes); }
  void set_default_answer(bool yes) { default_answer_ = yes; }
  // The next file question (save or open) returns this name (an empty name stands for Cancel).
  void next_save_file_name(const QString& name) { file_names_.push_back(name); }
  // The next save-file question with a check box leaves the box in this state.
  void next_save_option(bool ticked) { save_options_.push_back(ticked); }

  const std::vector<gs::Message>& messages() const { return messages_; }
  // The questions asked (a subset of messages()), each with the button Enter would have pressed.
  struct Question {
    gs::Message message;
    DefaultButton default_button;
  };
  const std::vector<Question>& questions() const { return questions_; }
  // The language-table indices of the recorded messages (-1 for fixed texts), in order.
  std::vector<int> indices() const;
  // The last recorded message; an empty message when there is none.
  gs::Message last() const { return messages_.empty() ? gs::Message{} : messages_.back(); }
  void clear() {
    messages_.clear();
    questions_.clear();
  }

  // The interceptor that answers now, or nullptr when boxes show (called by the message functions).
  static MessageInterceptor* active();
  void record(const gs::Message& message) { messages_.push_back(message); }
  void record_question(const gs::Message& message, DefaultButton default_button) {
    messages_.push_back(message);
    questions_.push_back({message, default_button});
  }
  bool take_answer();
  QString take_file_name();
  bool take_save_option(bool current);
  std::vector<QString> file_questions;  // captions of the save-file questions asked

 private:
  std::vector<gs::Message> messages_;
  std::vector<Question> questions_;
  std::deque<bool> answers_;
  std::deque<QString> file_names_;
  std::deque<bool> save_options_;
  bool default_answer_ = false;
};

}  // namespace gs::gui
