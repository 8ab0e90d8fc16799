#pragma once
// A Yes/No/Cancel question, beside the message functions of message_helper.h and intercepted
// the same way.
#include "core/message.h"

class QWidget;

namespace gs::gui {

// A modal Yes/No/Cancel box (question icon). Under a MessageInterceptor the message is recorded
// and the scripted answer is Yes or No (Cancel cannot be scripted).
enum class Answer { Yes, No, Cancel };
Answer ask_yes_no_cancel(QWidget* parent, const gs::Message& message);

}  // namespace gs::gui
