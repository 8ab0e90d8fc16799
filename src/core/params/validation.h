#pragma once
// Controllo_Dati: the checks the communication window runs on OK, in the product's order.
#include <optional>
#include <string_view>

#include "core/message.h"

namespace gs::app {
class LangTable;
}

namespace gs::params {

struct ProductParams;
class Values;

// The one rule for a name of station (PROFINET_NAME_STA) wherever it is taken: ASCII letters,
// digits, "-" and "." only, as PROFINET names a station (the gateway announces it by that name,
// and the GSDML file carries it). The empty text passes: the product's default stands for it.
bool station_name_ok(std::string_view name);

// The first failing check's message (its index and the composed text, a computed limit appended
// in decimal), or nothing when every check passes. `num_modbus_polls` is the count the window
// took when it opened (0 on the products that do not count).
std::optional<Message> Controllo_Dati(const ProductParams& product, const Values& values, const app::LangTable& texts,
                                      int num_modbus_polls = 0);

}  // namespace gs::params
