/*
 * Collects characters in a 240-byte inline array. Once a text no longer fits, it moves what it
 * holds into a std::string and keeps appending there until clear(). Callers read the result
 * through view().
 */
#pragma once
// A text being composed by the decoder: characters go into an inline buffer, and only a text
// longer than the buffer costs an allocation.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace gs::mbus {

class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  TextBuilder& operator=(const TextBuilder&) = delete;

  void push_back(char c) {
    // After the first spill every character goes to the heap string, even when the inline array
    // has room, so the text stays in one contiguous place.
    if (!on_heap_ && size_ < kInline) {
      buf_[size_++] = c;
    } else {
      spill(&c, 1);
    }
  }
  void append(std::string_view s) {
    if (!on_heap_ && s.size() <= kInline - size_) {
      if (!s.empty()) std::memcpy(buf_ + size_, s.data(), s.size());
      size_ += s.size();
    } else {
      spill(s.data(), s.size());
    }
  }
  void append(const char* p, std::size_t n) { append(std::string_view(p, n)); }
  void append(const char* first, const char* last) {
    append(std::string_view(first, static_cast<std::size_t>(last - first)));
  }
  void append(std::size_t count, char c) {
    for (std::size_t i = 0; i < count; ++i) push_back(c);
  }

  // The view points into this builder's own storage and is valid only until the next append or
  // clear.
  std::string_view view() const { return on_heap_ ? std::string_view(heap_) : std::string_view(buf_, size_); }
  bool empty() const { return view().empty(); }
  void clear() {
    size_ = 0;
    on_heap_ = false;
    heap_.clear();
  }

 private:
  static constexpr std::size_t kInline = 240;

  // The first spill copies the inline characters into heap_ ahead of the new ones, so the text
  // keeps its order.
  void spill(const char* p, std::size_t n) {
    if (!on_heap_) {
      heap_.assign(buf_, size_);
      on_heap_ = true;
    }
    heap_.append(p, n);
  }

  char buf_[kInline];
  std::size_t size_ = 0;
  bool on_heap_ = false;
  std::string heap_;
};

}  // namespace gs::mbus
