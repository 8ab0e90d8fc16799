#include "core/params/pargen_check.h"

#include "core/app/catalog.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/params/validation.h"

namespace gs::params {

std::optional<Message> check_pargen_file(const app::FileCheckContext& context) {
  const auto* product = find_params(context.product.device_type);
  if (!product) return std::nullopt;
  // The messages the load's interlocks raise are corrections the window makes itself, not failures.
  const auto load = load_from_document(*product, &context.document, context.files, context.texts);
  return Controllo_Dati(*product, load.values, context.texts, load.num_modbus_polls);
}

}  // namespace gs::params
