#pragma once
// The two tables on DeviceType that the compiler dispatches on: which family builds a product's
// banks (one builder per family), and which bank files a product writes from which buffer.
// A family without a builder in this version is listed with its products and reports that it is
// not built yet.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/image/param_image.h"

namespace gs::image {

class BuildContext;

// The parts of a bank file, for listing what a bank holds.
enum class SectionKind { GeneralBlock, SecondGeneralBlock, FrameTable, SnmpReadTable, SnmpWriteTable };

struct BankSection {
  SectionKind kind;
  std::size_t offset;
  std::size_t size;  // bytes; 0: to the end of the file (tables whose size follows the project)
};

struct Family {
  std::string_view name;
  std::vector<int> products;
  void (*build)(BuildContext&) = nullptr;  // nullptr: not built yet
  // The sections of one of the family's bank files (empty for a name the product does not write).
  std::vector<BankSection> (*sections)(int device_type, std::string_view file_name) = nullptr;
  // The family's own name for a general-block field (empty: the shared name).
  std::string_view (*field_name)(int device_type, std::size_t offset) = nullptr;
  // Whether a general-block field holds a secret (an SNMPv3 pass phrase), which a listing hides.
  bool (*secret_field)(int device_type, std::size_t offset) = nullptr;
};

std::span<const Family> families();
// The family of a product; nullptr for a DeviceType that no family builds.
const Family* family_of(int device_type);

struct BankFile {
  std::string_view name;        // "bank1.bin"
  BufferId buffer;
  std::size_t fixed_length = 0;  // bytes written when not the buffer's running length (2048)
};

// The bank files of a product in writing order; empty for a DeviceType in neither table.
std::span<const BankFile> bank_files(int device_type);

}  // namespace gs::image
