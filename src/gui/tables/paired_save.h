#pragma once
// OK of a table editor whose rows another file pairs with by position (the CAN frames and their
// info, the DeviceNet network and its offsets): a question before the table is saved alone when
// the partner file cannot be read, then both files written together.
#include <functional>
#include <optional>
#include <string>

#include "core/message.h"
#include "gui/app/message_helper.h"

namespace gs::gui {

// `write` writes the files and returns the message for the user, empty on success. True when saved.
inline bool save_with_partner(QWidget* window, const std::optional<Message>& partner_unreadable,
                              const std::function<std::string()>& write) {
  if (partner_unreadable && !ask_question(window, *partner_unreadable)) return false;
  const auto error = write();
  if (!error.empty()) {
    show_message(window, Message{-1, error, MessageKind::Error});
    return false;
  }
  return true;
}

}  // namespace gs::gui
