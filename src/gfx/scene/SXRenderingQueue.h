#pragma once
// TSXRenderingQueue, what one scene drawing collects before it draws: mesh frames, camera-
// facing billboards and screen quads, with the order and depth keys of a sorted drawing.
// The arrays grow (from 32 entries, doubling) and keep their room between frames.
#include <cstdint>
#include <vector>

#include "gfx/scene/SXMath.h"

class TDGTexture;
class TSXFrame;

// A corner of a billboard or quad: its offset in pixels from the centre, colour, texture
// coordinates.
struct TSXQuadCorner {
  float X = 0.0f, Y = 0.0f;
  uint32_t Colour = 0xFFFFFFFFu;
  uint32_t Reserved = 0;
  float U = 0.0f, V = 0.0f;
};
static_assert(sizeof(TSXQuadCorner) == 24);

struct TSXBillboard {
  int32_t RenderMode = 0;
  bool Filter = true;     // linear filtering, else point sampling
  uint32_t Addressing = 3;  // clamp
  TDGTexture* Texture = nullptr;
  TSXVector Position;          // in the owner's space, or the world's without an owner
  const TSXFrame* Owner = nullptr;
  TSXQuadCorner Corners[4];    // top left, top right, bottom left, bottom right
};

struct TSXScreenQuad {
  int32_t RenderMode = 0;
  TDGTexture* Texture = nullptr;
  float X = 0.0f, Y = 0.0f, Depth = 0.0f;  // pixels of the target and a 0..1 depth
  TSXQuadCorner Corners[4];
};

class TSXRenderingQueue {
 public:
  TSXRenderingQueue();
  void Clear();
  bool Empty() const { return Meshes.empty() && Billboards.empty() && Quads.empty(); }

  std::vector<TSXFrame*> Meshes;
  std::vector<TSXBillboard> Billboards;
  std::vector<TSXScreenQuad> Quads;
  // A sorted drawing: one entry per item (meshes, then billboards, then quads) and its depth.
  std::vector<uint32_t> Order;
  std::vector<float> Keys;
};
