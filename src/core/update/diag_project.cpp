/*
 * Reads two things from project XML files for the diagnostic window. The first is the gateway's
 * dotted address, built part by part from ParGen.xml with a fallback for each part. The second is
 * one text row per Modbus poll from the access table, labelled with titles looked up by index in
 * the caller's texts. Each still gives a result when its file is missing: the default address, or
 * no rows.
 */
#include "core/update/diag_project.h"

#include <array>

#include "core/params/key_names.h"
#include "core/update/diag_protocol.h"
#include "core/util/xml.h"

namespace gs::update {

namespace fs = std::filesystem;

std::string diag_device_address(const fs::path& pargen_file) {
  std::error_code ec;
  util::XmlDocument doc;
  // A file that cannot be read has no elements: every part takes its default.
  if (!pargen_file.empty() && fs::exists(pargen_file, ec)) doc.load_file(pargen_file);
  const auto& keys = params::address_group::PROFINET.ip;
  std::string address;
  for (std::size_t i = 0; i < kDiagDefaultAddress.size(); ++i) {
    if (i > 0) address += '.';
    const auto part = doc.root() ? util::child_text(doc.root(), keys[i].c_str()) : std::nullopt;
    address += part ? *part : kDiagDefaultAddress[i];
  }
  return address;
}

std::vector<std::string> diag_poll_descriptions(const fs::path& access_file, const util::TextsByIndex& texts) {
  struct Section {
    const char* element;
    int direction_text;                // "Read" / "Write"
    std::array<int, 5> column_titles;  // Slave ID, Type, Address, NPoint, Mnemonic
  };
  static constexpr std::array<Section, 2> kSections = {{
      {"Modbus_Read", 849, {256, 257, 258, 259, 264}},
      {"Modbus_Write", 850, {266, 267, 268, 269, 275}},
  }};
  static constexpr std::array<const char*, 5> kAttributes = {"Slave_ID", "Type", "Address", "NPoint", "Mnemonic"};

  std::vector<std::string> rows;
  std::error_code ec;
  if (access_file.empty() || !fs::exists(access_file, ec)) return rows;
  util::XmlDocument doc;
  if (!doc.load_file(access_file).ok()) return rows;
  for (const auto& section : kSections) {
    // Read rows are appended before write rows, so the row index follows document order across
    // both sections. A row missing an attribute still gets its title, with nothing after " = ".
    for (auto row : util::child_elements(doc.root().child(section.element))) {
      std::string text = texts.text(section.direction_text) + "; ";
      for (std::size_t i = 0; i < kAttributes.size(); ++i)
        text += texts.text(section.column_titles[i]) + " = " +
                util::attribute_text(row, kAttributes[i]).value_or(std::string()) + "; ";
      rows.push_back(std::move(text));
    }
  }
  return rows;
}

}  // namespace gs::update
