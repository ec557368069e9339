#pragma once
// An in-memory byte stream with a read position. Every read is bounds-checked: a read past
// the end returns false and leaves the destination untouched, so damaged files can be
// rejected without ever reading outside the buffer. Values are little-endian.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace plat {

class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::vector<uint8_t>& Bytes() { return data_; }
  std::span<const uint8_t> View() const { return data_; }
  size_t Size() const { return data_.size(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  // Moves the read position; false (position unchanged) when past the end.
  bool Seek(size_t pos) {
    if (pos > data_.size()) return false;
    pos_ = pos;
    return true;
  }

  bool Read(void* dst, size_t n) {
    if (n > Remaining()) return false;
    if (n) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // Reads a little-endian integer or float (host is little-endian x86-64).
  template <typename T>
  bool ReadValue(T& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Read(&out, sizeof(T));
  }

  void Write(const void* src, size_t n) {
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    if (n) std::memcpy(data_.data() + pos_, src, n);
    pos_ += n;
  }
  template <typename T>
  void WriteValue(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Write(&v, sizeof(T));
  }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
};

}  // namespace plat
