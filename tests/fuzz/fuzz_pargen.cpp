// ParGen.xml and M_Bus.xml readers: any bytes, read as ParGen.xml by every product (the first byte
// picks it), put through Controllo_Dati, the layout rule and the writer, and read as M_Bus.xml by
// the byte count, must neither crash nor read out of bounds; what is written must read back the same,
// but for the characters an XML 1.0 file cannot hold, which read back as their \xNN text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/params/layout.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/params/validation.h"
#include "core/util/xml_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs::params;
  static const gs::app::LangTable texts;
  if (size == 0) return 0;
  const auto products = all_params();
  const auto& product = products[data[0] % products.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  gs::util::XmlDocument doc;
  doc.load_string(text);
  const auto values = read_pargen(product, doc.root());
  (void)Controllo_Dati(product, values, texts, data[0]);
  (void)compute_layout(product, values, {data[0] % 2 == 0, data[0] % 3 == 0});
  (void)privacy_max_length(product, values);

  // Writing and reading back keeps every value (a character XML cannot hold as its \xNN text).
  Values expected;
  for (const auto& [key, value] : values.all()) expected.set(key, gs::util::xml_text(value));
  const auto written = build_pargen(product, values, gs::app::product(product.device_type).sw_version).to_string();
  gs::util::XmlDocument again;
  if (!again.load_string(written).ok()) std::abort();
  if (!(read_pargen(product, again.root()) == expected)) std::abort();

  (void)mbus_byte_count(doc.root());
  return 0;
}
