/*
 * Turns description lines into the bytes of an eight-bit file and writes them. Each line is
 * converted from UTF-8 to Windows-1252 and ended by CR LF, and a path that names one of the source
 * files is refused.
 */
#include "core/descfiles/description_file.h"

#include "core/util/files.h"
#include "core/util/text_encoding.h"

namespace gs::descfiles {

std::string description_file_bytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += util::utf8_to_cp1252(line);
    text += "\r\n";
  }
  return text;
}

std::string write_description_file(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                   std::span<const std::filesystem::path> sources) {
  // The clash is checked before any bytes are built, so a refused path leaves the file untouched
  // and returns a reason naming that source.
  if (const auto source = util::output_overwrites_input(file, sources))
    return "it is the project file the description is made from (" + source->string() + ")";
  return util::write_file_atomic(file, description_file_bytes(lines));
}

std::string description_written_text(std::string_view what, const std::filesystem::path& file) {
  return "The " + std::string(what) + " file was written to " + file.string() + ".";
}

}  // namespace gs::descfiles
