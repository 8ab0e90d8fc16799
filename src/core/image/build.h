#pragma once
// Build_Bank_Image: runs the bank builder of the product's family over the project files. Each
// family has one builder behind the dispatch table (families.cpp); a builder resets the image,
// reads ParGen.xml and its table files, fills the records and serializes them into the buffers.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/project_files.h"
#include "core/image/param_image.h"
#include "core/message.h"
#include "core/tables/table_file.h"
#include "core/util/xml.h"

namespace gs::image {

struct BuildOutcome {
  enum class Status {
    Built,        // the buffers hold the banks
    Stopped,      // a value the family reads strictly is missing or not a number, or a file is
                  // not readable: nothing may be written
    NotBuiltYet,  // the product's family has no builder in this version
    NoProduct,    // the DeviceType is in neither table: nothing is built or written
  };
  Status status = Status::Built;
  Message error;                  // why, when not Built
  std::vector<Message> warnings;  // what did not fit its table or field and was left out

  bool built() const { return status == Status::Built; }
};

BuildOutcome Build_Bank_Image(ParameterImage& image, int device_type, const app::ProjectFiles& files);

// Raised inside a builder to stop the build; Build_Bank_Image turns it into the outcome.
struct BuildStop {
  Message message;
};

// Where a value of the project comes from, for the messages about it.
struct ValueOrigin {
  std::string_view file;                      // "CAN_Rec_Frames.xml"
  std::string_view name;                      // the attribute, or the ParGen.xml key
  std::size_t row = 0;                        // from 1; 0 for a ParGen.xml key
  std::string_view section = {};              // the section of a file that has several ("SNMP_Trap_Read")
  std::optional<std::string_view> text = {};  // the value as the file holds it
  bool secret = false;                        // a pass phrase: messages name it, never show it

  // "ParGen.xml: PROFINET_PORT", "CAN_Rec_Frames.xml, row 3, attribute Cob_Id",
  // "SNMP_Trap.xml, SNMP_Trap_Read row 2, attribute Position".
  std::string describe() const;
};

// What a family builder works with.
class BuildContext {
 public:
  BuildContext(ParameterImage& image, int device_type, const app::ProjectFiles& files)
      : image(image), device_type(device_type), files(files) {}

  ParameterImage& image;
  const int device_type;
  const app::ProjectFiles& files;
  std::vector<Message> warnings;

  void warn(std::string text);
  [[noreturn]] void stop(std::string text) const;

  // A table file read with the table reader: nothing when it does not exist; a file that exists
  // but cannot be read, is not well-formed, or holds none of the table's sections stops the build.
  // The caller keeps the contents only as long as it needs them, so a build holds few files at once.
  std::optional<tables::TableFileContent> read_table(const tables::TableSchema& schema,
                                                     const std::filesystem::path& file) const;

  // The one place where the project's values go into their fields. The bytes are what the plain
  // writers of layout.h store (a number's low-order bits, a text cut at its field); a value that
  // does not fit (negative, beyond the field's range, a text longer than the field) is also a
  // warning naming where it comes from, so the engineer learns what the gateway really gets.
  void put_number(std::span<std::uint8_t> record, const FieldDef& field, std::int64_t value, const ValueOrigin& origin);
  void put_text(std::span<std::uint8_t> record, const FieldDef& field, std::string_view utf8,
                const ValueOrigin& origin);
  void put_bytes(std::span<std::uint8_t> record, const FieldDef& field, std::span<const std::uint8_t> bytes,
                 const ValueOrigin& origin);

  // A number read with a default: the default for a missing or blank value; a text that is not a
  // number gives the default too, with a warning (the build goes on, as the layout says).
  std::int32_t number_or(const ValueOrigin& origin, std::int32_t fallback);
};

// Strict conversion of a numeric attribute: the integer-text rule; a missing attribute or a text
// that is not a number stops the build with a message naming the file, the row (from 1), the
// attribute and the bad value.
std::int32_t strict_int(const BuildContext& ctx, tables::Cell value, std::string_view file, std::size_t row,
                        std::string_view attribute);
// The same for a value whose origin names it (and the section of a file with several).
std::int32_t strict_int(const BuildContext& ctx, const ValueOrigin& origin);

// After loading a project file: false when it does not exist; a file that exists but cannot be
// read, or is not well-formed, stops the build (building around it would drop its contents).
bool file_present(const BuildContext& ctx, const util::XmlLoadResult& status, const std::filesystem::path& file);

// A file name for messages ("CAN_Rec_Frames.xml").
std::string file_label(const std::filesystem::path& path);

}  // namespace gs::image
