#pragma once
// Controllo_Dati: the checks the communication window runs on OK, in the product's order.
#include <optional>

#include "core/message.h"

namespace gs::app {
class LangTable;
}

namespace gs::params {

struct ProductParams;
class Values;

// The first failing check's message (its index and the composed text, a computed limit appended
// in decimal), or nothing when every check passes. `num_modbus_polls` is the count the window
// took when it opened (0 on the products that do not count).
std::optional<Message> Controllo_Dati(const ProductParams& product, const Values& values, const app::LangTable& texts,
                                      int num_modbus_polls = 0);

}  // namespace gs::params
