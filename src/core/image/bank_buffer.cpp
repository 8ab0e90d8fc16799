/*
 * Implements the bounds-checked little-endian field helpers and BankBuffer. A BankBuffer's memory
 * is allocated zeroed on first use, and its length is the end of the furthest write. Every put
 * passes check before storage is touched, and reset clears only the written prefix.
 */
#include "core/image/bank_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace gs::image {

void store_le(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width, std::uint64_t value) {
  // Testing offset first and then width against size minus offset avoids computing offset+width,
  // which could wrap; a width above 8 is refused because a uint64 holds eight bytes.
  if (width > 8 || offset > bytes.size() || width > bytes.size() - offset)
    throw ImageOverflow("field at " + std::to_string(offset) + " (" + std::to_string(width) + " bytes) does not fit " +
                        std::to_string(bytes.size()) + " bytes");
  // Byte i takes bits 8i to 8i+7, so value 0x1234 with width 2 stores 34 then 12; bits above the
  // width are dropped.
  for (std::size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t load_le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width) {
  if (width > 8 || offset > bytes.size() || width > bytes.size() - offset)
    throw ImageOverflow("field at " + std::to_string(offset) + " (" + std::to_string(width) + " bytes) lies outside " +
                        std::to_string(bytes.size()) + " bytes");
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes[offset + i]} << (8 * i);
  return value;
}

BankBuffer::BankBuffer(std::string_view name, std::size_t capacity) : name_(name), capacity_(capacity) {}

std::uint8_t* BankBuffer::storage() const {
  // Allocated once; storage() can stay const because data_ is mutable, which lets first() allocate
  // too.
  if (!data_) {
    data_.reset(static_cast<std::uint8_t*>(std::calloc(capacity_, 1)));
    if (!data_) throw std::bad_alloc();
  }
  return data_.get();
}

void BankBuffer::Free::operator()(std::uint8_t* p) const { std::free(p); }

void BankBuffer::reset() {
  // Every written byte lies below length_, so clearing that prefix returns the whole buffer to
  // zeros without touching pages never written.
  if (data_) std::memset(data_.get(), 0, length_);
  length_ = 0;
}

void BankBuffer::check(std::size_t pos, std::size_t n) const {
  // Same wrap-free form as store_le; for example, capacity 16 with pos 10 allows n up to 6.
  if (pos > capacity_ || n > capacity_ - pos)
    throw ImageOverflow(name_ + ": " + std::to_string(n) + " bytes at " + std::to_string(pos) +
                        " pass its capacity of " + std::to_string(capacity_) + " bytes");
}

std::size_t BankBuffer::put(std::size_t pos, std::span<const std::uint8_t> bytes) {
  check(pos, bytes.size());
  // An empty write skips storage() and so allocates nothing, yet the length below still grows to
  // pos.
  if (!bytes.empty()) std::memcpy(storage() + pos, bytes.data(), bytes.size());
  length_ = std::max(length_, pos + bytes.size());
  return pos + bytes.size();
}

std::size_t BankBuffer::put_le(std::size_t pos, std::size_t width, std::uint64_t value) {
  check(pos, width);
  // check guards the capacity; store_le then also refuses a width above 8.
  store_le({storage(), capacity_}, pos, width, value);
  length_ = std::max(length_, pos + width);
  return pos + width;
}

std::span<const std::uint8_t> BankBuffer::first(std::size_t n) const {
  check(0, n);
  // Bytes past length_ but within n read as zeros, from calloc or from reset.
  return {storage(), n};
}

}  // namespace gs::image
