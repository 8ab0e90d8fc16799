#pragma once
// Byte images of the configuration banks: fixed-capacity buffers with a running length, and the
// little-endian field writes every bank uses. Every write is checked against the capacity: a write
// past the end throws ImageOverflow instead of touching memory that is not the buffer's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gs::image {

// A write past a record, a table or a buffer. The builders keep every table within its capacity,
// so this only fires on a fault in a builder; the build turns it into an error, never into a
// write out of bounds.
class ImageOverflow : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Little-endian stores into a span, bounds-checked.
void store_le(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width, std::uint64_t value);
std::uint64_t load_le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width);

class BankBuffer {
 public:
  BankBuffer(std::string_view name, std::size_t capacity);
  BankBuffer(const BankBuffer&) = delete;
  BankBuffer& operator=(const BankBuffer&) = delete;

  std::string_view name() const { return name_; }
  std::size_t capacity() const { return capacity_; }
  // The number of bytes produced by the current build.
  std::size_t length() const { return length_; }
  // Starts a new build: the bytes of the previous build are cleared and the length is 0.
  void reset();

  // Copies `bytes` to `pos` and returns the position after them; the running length grows to
  // cover them.
  std::size_t put(std::size_t pos, std::span<const std::uint8_t> bytes);
  std::size_t put_le(std::size_t pos, std::size_t width, std::uint64_t value);

  // The produced bytes (0 .. length).
  std::span<const std::uint8_t> bytes() const { return {data_.get(), length_}; }
  // The first `n` bytes whatever the running length (the fixed-length banks of some products);
  // n is checked against the capacity.
  std::span<const std::uint8_t> first(std::size_t n) const;

 private:
  void check(std::size_t pos, std::size_t n) const;
  // The zeroed bytes, allocated at the first use: a product writes few of the image's buffers.
  std::uint8_t* storage() const;

  std::string name_;
  std::size_t capacity_;
  std::size_t length_ = 0;
  struct Free {
    void operator()(std::uint8_t* p) const;
  };
  mutable std::unique_ptr<std::uint8_t[], Free> data_;  // zeroed pages, touched only where written
};

}  // namespace gs::image
