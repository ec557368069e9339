#pragma once
// Little-endian reading and writing of byte strings. The reader never reads past the end: a
// read that does not fit fails and leaves the position where it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace ranking {

// Reads little-endian values from a byte string, never past its end.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - pos_; }
  size_t Position() const { return pos_; }
  const uint8_t* Here() const { return data_ + pos_; }

  template <typename T>
  bool Read(T& out) {
    static_assert(std::is_integral_v<T>);
    if (Remaining() < sizeof(T)) return false;
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | static_cast<U>(U{data_[pos_ + i]} << (8 * i)));
    out = static_cast<T>(v);
    pos_ += sizeof(T);
    return true;
  }
  bool Skip(size_t n) {
    if (Remaining() < n) return false;
    pos_ += n;
    return true;
  }
  bool Copy(void* out, size_t n) {
    if (Remaining() < n) return false;
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Builds a byte string of little-endian values.
class ByteWriter {
 public:
  template <typename T>
  void Write(T value) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Append(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
  void Append(const std::vector<uint8_t>& data) { Append(data.data(), data.size()); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  std::string TakeString() { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace ranking
