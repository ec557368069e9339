/*
 * Reserves 32 entries per array; Clear empties them but keeps that room.
 */
#include "gfx/scene/SXRenderingQueue.h"

TSXRenderingQueue::TSXRenderingQueue() {
  Meshes.reserve(32);
  Billboards.reserve(32);
  Quads.reserve(32);
  Order.reserve(32);
  Keys.reserve(32);
}

void TSXRenderingQueue::Clear() {
  Meshes.clear();
  Billboards.clear();
  Quads.clear();
  Order.clear();
  Keys.clear();
}
