#pragma once
// The project check of ParGen.xml: the communication window's load, then Controllo_Dati.
#include <optional>

#include "core/app/file_check.h"
#include "core/message.h"

namespace gs::params {

std::optional<Message> check_pargen_file(const app::FileCheckContext& context);

}  // namespace gs::params
