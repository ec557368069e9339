#pragma once
// Windows BMP reading and writing, shared by the game's texture loader and the asset tools.
// Reading accepts 8-bit palettised, 16-, 24- and 32-bit uncompressed (or bit-field) files, bottom-up or
// top-down, and checks every header field and size against the buffer. Writing is
// deterministic (same image, same bytes).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat::image {

// Pixels as 0xAARRGGBB, top row first, width*height entries.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct BmpHeader {
  int width = 0;
  int height = 0;          // always positive here
  bool bottomUp = true;    // file rows stored bottom row first
  int bitsPerPixel = 0;    // 8, 16, 24 or 32
  uint32_t pixelOffset = 0;
  uint32_t rowStride = 0;  // bytes per stored row, padding included
};

// Parses and validates the headers only. False with a reason in *error on anything malformed.
bool ReadBmpHeader(std::span<const uint8_t> file, BmpHeader& out, std::string* error);
// Decodes the whole image. 8-, 16- and 24-bit pixels get alpha 0xFF; 32-bit keeps the stored
// alpha (bit-field files without an alpha mask get 0xFF).
bool ReadBmp(std::span<const uint8_t> file, Image& out, std::string* error);

std::vector<uint8_t> WriteBmp24(const Image& image);  // alpha dropped
std::vector<uint8_t> WriteBmp32(const Image& image);  // alpha kept
bool SaveBmpFile(const std::string& path, const std::vector<uint8_t>& bytes);  // temp file + rename

}  // namespace plat::image
