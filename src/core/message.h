#pragma once
// A message for the user, as a check or an operation of the core returns it: the language-table
// index it was built from (or -1 for a fixed text) and the composed text, ready to show.
#include <string>

namespace gs {

enum class MessageKind { Error, Warning, Information, Question };

struct Message {
  int index = -1;
  std::string text;
  MessageKind kind = MessageKind::Error;

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace gs
