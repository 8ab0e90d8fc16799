/*
 * Runs the product family's bank builder and gives builders the shared tools they write values
 * with. Build_Bank_Image looks up the family, resets the image buffers and runs the builder inside
 * a try. A BuildStop or ImageOverflow becomes a Stopped outcome, with the buffers reset again. The
 * put_* methods of BuildContext store the bytes first and only then check the value, so a warning
 * never changes what is stored. strict_int, read_table and file_present end the build through the
 * [[noreturn]] stop, which throws BuildStop.
 */
#include "core/image/build.h"

#include "core/image/families.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::image {

// Warnings only accumulate in the order raised; the build goes on and Build_Bank_Image hands them
// over with the outcome.
void BuildContext::warn(std::string text) { warnings.push_back(Message{-1, std::move(text), MessageKind::Warning}); }

// Declared const so that helpers holding a const BuildContext&, such as strict_int and
// file_present, can end the build; the throw unwinds straight to Build_Bank_Image.
void BuildContext::stop(std::string text) const { throw BuildStop{Message{-1, std::move(text), MessageKind::Error}}; }

std::string ValueOrigin::describe() const {
  std::string out(file);
  // Row 0 marks a ParGen.xml key, giving "ParGen.xml: PROFINET_PORT"; any other row gives the
  // file, the section when there is one, the row and the attribute.
  if (row == 0) return out + ": " + std::string(name);
  out += ", ";
  if (!section.empty()) out += std::string(section) + " ";
  return out + "row " + std::to_string(row) + ", attribute " + std::string(name);
}

namespace {

// The value as a message shows it: the file's text when there is one, never a pass phrase.
std::string shown_value(const ValueOrigin& origin, std::int64_t value) {
  // A secret value gives an empty string, so the message reads "... PROFINET ... is outside ..."
  // with no value; otherwise the leading blank separates it from the description.
  if (origin.secret) return "";
  // The file's own text is preferred to the converted number, so the message quotes what the
  // engineer wrote; the number appears only when the origin carries no text.
  return " " + (origin.text ? util::quoted(*origin.text) : std::to_string(value));
}

}  // namespace

void BuildContext::put_number(std::span<std::uint8_t> record, const FieldDef& field, std::int64_t value,
                              const ValueOrigin& origin) {
  // The value is stored before any check: the cast to unsigned keeps a negative value's low-order
  // bits, so -1 into a one-byte field stores 255.
  image::put_number(record, field, static_cast<std::uint64_t>(value));
  if (field.fits(value)) return;
  // The stored value is read back so the warning reports what the gateway will really get; for
  // example 300 into a one-byte field reports 44 (300 mod 256).
  const std::uint64_t stored = get_number(record, field);
  warn(origin.describe() + shown_value(origin, value) + " is outside the range of its field (0 to " +
       std::to_string(field.max_value()) + "): the bank holds " + std::to_string(stored) + ".");
}

void BuildContext::put_text(std::span<std::uint8_t> record, const FieldDef& field, std::string_view utf8,
                            const ValueOrigin& origin) {
  // A result of 0 means the whole text fitted; any other result means it was cut at the field's
  // size, which the warning reports.
  if (image::put_text(record, field, utf8) == 0) return;
  const std::string size = std::to_string(field.size());
  // A secret pass phrase is named by its origin but its text is never quoted.
  warn(origin.describe() + (origin.secret ? std::string() : " " + util::quoted(utf8)) +
       " is longer than its field of " + size + " characters; only the first " + size + " are written");
}

void BuildContext::put_bytes(std::span<std::uint8_t> record, const FieldDef& field, std::span<const std::uint8_t> bytes,
                             const ValueOrigin& origin) {
  // As for text, a nonzero result from the plain writer means the bytes were cut to the field's
  // size.
  if (image::put_bytes(record, field, bytes) == 0) return;
  warn(origin.describe() + " holds " + std::to_string(bytes.size()) + " bytes; only the first " +
       std::to_string(field.size()) + " are written");
}

std::int32_t BuildContext::number_or(const ValueOrigin& origin, std::int32_t fallback) {
  // A missing value or one of only blanks (such as "  ") takes the fallback silently; only a text
  // that fails to parse is warned about.
  if (!origin.text || util::trim(*origin.text).empty()) return fallback;
  if (const auto number = util::parse_int_text(*origin.text)) return *number;
  // Passing 0 is harmless here: the origin has text at this point, so shown_value quotes the text,
  // or shows nothing when it is secret.
  warn(origin.describe() + shown_value(origin, 0) + " is not a number: its default, " + std::to_string(fallback) +
       ", is used.");
  return fallback;
}

std::optional<tables::TableFileContent> BuildContext::read_table(const tables::TableSchema& schema,
                                                                 const std::filesystem::path& file) const {
  // An empty path is treated like a missing file: nothing is read and the caller builds without
  // the table.
  if (file.empty()) return std::nullopt;
  auto content = tables::read_table_file(schema, file);
  // file_present returns false only for a missing file; an unreadable or malformed one stops the
  // build inside it.
  if (!file_present(*this, content.status, file)) return std::nullopt;
  // A well-formed file that holds none of the table's sections would build the table empty: the
  // rows the engineer sees in the file would silently not reach the gateway.
  for (const auto& section : content.sections)
    if (section.present) return content;
  // Reached only when no section of the file was present; stop never returns, so no value is
  // needed after it.
  stop(tables::missing_table_text(schema, content) + " No bank file was written.");
}

std::int32_t strict_int(const BuildContext& ctx, tables::Cell value, std::string_view file, std::size_t row,
                        std::string_view attribute) {
  // Wraps the cell into an origin with no section so that both overloads produce the same
  // messages.
  return strict_int(ctx, ValueOrigin{file, attribute, row, {}, value});
}

std::int32_t strict_int(const BuildContext& ctx, const ValueOrigin& origin) {
  if (origin.text)
    if (const auto number = util::parse_int_text(*origin.text)) return *number;
  const std::string where = origin.describe();
  // A missing attribute and an unparsable text get different messages; both end the build through
  // the noreturn stop.
  if (!origin.text) ctx.stop(where + ": the value is missing; it must be an integer. No bank file was written.");
  ctx.stop(where + ": " + util::quoted(*origin.text) + " is not a valid integer value. No bank file was written.");
}

// Only the last path component is kept, so messages never show the project's folders.
std::string file_label(const std::filesystem::path& path) { return path.filename().string(); }

bool file_present(const BuildContext& ctx, const util::XmlLoadResult& status, const std::filesystem::path& file) {
  using Status = util::XmlLoadResult::Status;
  switch (status.status) {
    // Unreadable and Malformed both end in the noreturn stop, so neither case falls through into
    // the next.
    case Status::Ok: return true;
    case Status::Missing: return false;
    case Status::Unreadable:
      ctx.stop(file_label(file) + " cannot be read: " + status.error + ". No bank file was written.");
    case Status::Malformed:
      ctx.stop(file_label(file) + " is not a well-formed XML document (line " + std::to_string(status.line) + ": " +
               status.error + "). No bank file was written.");
  }
  // Reached only for a status value outside the ones handled above.
  return false;
}

BuildOutcome Build_Bank_Image(ParameterImage& image, int device_type, const app::ProjectFiles& files) {
  BuildOutcome outcome;
  const Family* family = family_of(device_type);
  // An unknown DeviceType leaves the image untouched: no reset, no builder, no warnings.
  if (!family) {
    outcome.status = BuildOutcome::Status::NoProduct;
    outcome.error = Message{-1, "DeviceType " + std::to_string(device_type) + " has no bank layout: nothing is built.",
                            MessageKind::Error};
    return outcome;
  }
  // A known family without a builder also returns before the buffers are reset.
  if (!family->build) {
    outcome.status = BuildOutcome::Status::NotBuiltYet;
    outcome.error = Message{-1,
                            "The banks of the " + std::string(family->name) + " family (DeviceType " +
                                std::to_string(device_type) +
                                ") are not built yet in this version: no bank file was written.",
                            MessageKind::Error};
    return outcome;
  }
  BuildContext ctx(image, device_type, files);
  try {
    // Resetting first keeps an earlier build's bytes out of the new banks; the reset after a stop
    // leaves no half-filled buffer behind to be written.
    image.reset_buffers();
    family->build(ctx);
  } catch (const BuildStop& stop) {
    image.reset_buffers();
    outcome.status = BuildOutcome::Status::Stopped;
    outcome.error = stop.message;
  } catch (const ImageOverflow& overflow) {
    image.reset_buffers();
    outcome.status = BuildOutcome::Status::Stopped;
    outcome.error = Message{
        -1, std::string("The bank image could not be built: ") + overflow.what() + ". No bank file was written.",
        MessageKind::Error};
  }
  // Warnings reach the outcome for a built and a stopped build alike; the status stays Built when
  // nothing was thrown.
  outcome.warnings = std::move(ctx.warnings);
  return outcome;
}

}  // namespace gs::image
