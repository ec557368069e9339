#pragma once
// Small BMP encoder for the device layer: texture backups (32-bit) and screenshots (24-bit).
#include <cstdint>
#include <vector>

struct DGImage {
  uint32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first
};

// A complete BMP file: 14-byte file header, 40-byte information header, rows bottom-up,
// each padded to 4 bytes. bitCount is 24 (alpha dropped) or 32 (alpha kept).
std::vector<uint8_t> EncodeBmp(const DGImage& image, int bitCount);
