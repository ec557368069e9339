/*
 * Reads a render target's level 0 back into memory as ARGB pixels for the sprite pass. Each
 * texture gets an entry with a system-memory copy surface and an unpacked picture, and there are
 * at most four entries. Read returns the cached picture while the entry is marked known. Forget
 * clears every mark, so the next Read copies the target again, reusing the same surface and pixel
 * buffer.
 */
#include "gfx/TargetReadback.h"

#include "gfx/Texture.h"
#include "platform/gfx/PixelFormat.h"

using namespace plat::gfx;

void TTargetReadback::Forget() {
  for (Entry& e : entries_) e.Known = false;
}

const TTargetReadback::Picture* TTargetReadback::Read(Device& D, const TDGTexture& T) {
  if (!T.Texture() || !T.Texture()->IsRenderTarget()) return nullptr;
  Entry* entry = nullptr;
  // Looks for the entry already bound to this texture; a known entry answers without touching the
  // device.
  for (Entry& e : entries_)
    if (e.Texture == &T) entry = &e;
  if (entry && entry->Known) return &entry->Read;
  if (!entry) {
    // A new texture takes the first forgotten entry, or a new one while fewer than four exist;
    // with four known entries for other textures it gets null.
    for (Entry& e : entries_)
      if (!e.Known && !entry) entry = &e;
    if (!entry && entries_.size() < kMostEntries) entry = &entries_.emplace_back();
    if (!entry) return nullptr;
    entry->Texture = &T;
  }
  const SurfacePtr rt = T.Texture()->GetSurfaceLevel(0);
  if (!rt) return nullptr;
  SurfacePtr& copy = entry->Copy;
  // The copy surface is remade only when the target's size or format changed, so repeated reads of
  // the same target allocate nothing.
  if (!copy || copy->Width() != rt->Width() || copy->Height() != rt->Height() || copy->Format() != rt->Format()) {
    copy.reset();
    if (Failed(D.CreateOffscreenPlainSurface(rt->Width(), rt->Height(), rt->Format(), D3DPOOL_SYSTEMMEM, &copy)))
      return nullptr;
  }
  const uint32_t w = rt->Width(), h = rt->Height(), bpp = BytesPerPixel(rt->Format());
  // Unpacking reads Pitch * h bytes, so a short copy buffer or an unknown format ends the read
  // here.
  if (Failed(D.GetRenderTargetData(rt, copy)) || bpp == 0 ||
      copy->Pixels().size() < static_cast<size_t>(copy->Pitch()) * h)
    return nullptr;
  Picture& p = entry->Read;
  p.Width = w;
  p.Height = h;
  p.Pixels.resize(static_cast<size_t>(w) * h);
  const uint8_t* rows = copy->Pixels().data();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      p.Pixels[static_cast<size_t>(y) * w + x] = UnpackArgb(rt->Format(), rows + static_cast<size_t>(y) * copy->Pitch() + x * bpp);
  // Known is set only after a full unpack, so any failure above leaves the entry free for reuse.
  entry->Known = true;
  return &p;
}
