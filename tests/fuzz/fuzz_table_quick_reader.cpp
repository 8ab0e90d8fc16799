// Quick table reader against the XML parser: for any text the quick reader takes, its cells must be
// exactly the parser's; a text the parser refuses must never be taken.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../core/table_content_compare.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/tables/table_scan.h"
#include "core/util/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs::tables;
  static const TableSchema* const kSchemas[] = {&snmp_trap_schema(), &can_rec_frames_schema(), &can_rec_info_schema()};
  if (size == 0) return 0;
  const TableSchema& schema = *kSchemas[data[0] % 3];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto quick = scan_table_text(schema, text);
  if (!quick) return 0;
  gs::util::XmlDocument doc;
  const auto status = doc.load_string(text);
  if (!status.ok()) {
    std::fprintf(stderr, "the quick reader took a text the parser refuses: %s\n", status.error.c_str());
    std::abort();
  }
  const auto difference = gs::test::first_difference(*quick, read_table_document(schema, doc));
  if (!difference.empty()) {
    std::fprintf(stderr, "the readings differ: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
