#pragma once
// The small generator the screen filters place and jitter their pieces with: a sequence of
// its own, so the filters never draw on the game's random generator.
#include <cstdint>
#include <initializer_list>

class TLooksRandom {
 public:
  explicit TLooksRandom(uint32_t Seed) : state_(Seed | 1u) {}
  // 0..N-1; 0 when N < 1.
  int32_t Next(int32_t N) {
    state_ = state_ * 1664525u + 1013904223u;
    return N > 0 ? static_cast<int32_t>((state_ >> 16) % static_cast<uint32_t>(N)) : 0;
  }
  // A seed for a piece made from this one.
  uint32_t Split() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ ^ 0x5BD1E995u;
  }

 private:
  uint32_t state_;
};

// A seed from the values that tell a made piece apart (the frame, its place).
inline uint32_t LooksSeed(int32_t A, int32_t B, int32_t C) {
  uint32_t h = 2166136261u;
  for (uint32_t v : {static_cast<uint32_t>(A), static_cast<uint32_t>(B), static_cast<uint32_t>(C)}) {
    h ^= v;
    h *= 16777619u;
  }
  return h;
}
