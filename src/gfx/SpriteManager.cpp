/*
 * Collects each frame's visible sprites, sorts them deepest first with equal blend modes and
 * textures side by side, writes their six-vertex quads into a CPU array and a dynamic vertex
 * buffer, and draws them in runs that are flushed whenever opacity, filtering, blending, texture
 * or second-stage state changes. As the pass crosses the depths in SpriteLayer::All it performs
 * layer actions: back-buffer copies for distortion lookups, a glow and a blur built in render
 * targets, a switch from the soft-layer targets to the back buffer, and a half-size backdrop. Draw
 * reads the vertices BuildVertices wrote, so BuildVertices must run first for the same list.
 * PassUnchanged compares this frame's items and vertices with the snapshot the last checked Draw
 * saved, so a caller can call SkipPass instead of Draw. Device state trackers such as curBlend_,
 * curTexture_ and runStart_ are shared by every drawing method.
 */
#include "gfx/SpriteManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "gfx/GraphicsDevice.h"
#include "platform/gfx/DeviceBase.h"

using namespace plat::gfx;

// The vertex buffer stride, the whole-quad memcpy calls and the memcmp against the last pass all
// depend on this size.
static_assert(sizeof(TSpriteVertex) == 40, "sprite vertices are 40 bytes");

namespace {

// Logical screen that sprite coordinates are given in; every scale to a soft layer, backdrop or
// device size divides by these.
constexpr float kLogicalW = 640.0f, kLogicalH = 480.0f;
// Matches no real blend mode, so after ResetTrackers the next sprite always sets blending again.
constexpr uint8_t kUnknownBlend = 0xFF;

// Groups sprites by the texture of their first frame; -1 means no frames or no texture, which Sort
// shifts to key 0.
int32_t TextureKey(const TSpriteEX* S) {
  if (S->Frames.empty() || !S->Frames[0].Texture) return -1;
  return S->Frames[0].Texture->ID();
}

// The device takes bump-environment matrix entries as 32-bit state values, so a float is passed as
// its bit pattern.
uint32_t Bits(float F) { return std::bit_cast<uint32_t>(F); }

// Scales R, G and B by Factor with rounding and clamping to 0..255, and keeps alpha as it is.
// Example: 0x80C86432 at 0.5 gives red 200→100, green 100→50, blue 50→25, so the result is
// 0x80643219.
uint32_t ShadeColour(uint32_t Argb, double Factor) {
  uint32_t out = Argb & 0xFF000000u;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double c = std::nearbyint(static_cast<double>((Argb >> shift) & 0xFFu) * Factor);
    out |= static_cast<uint32_t>(std::clamp(c, 0.0, 255.0)) << shift;
  }
  return out;
}

// Whether the layer action at `Layer` (an index into SpriteLayer::All) has work to do: a
// screen copy or soft layer nobody reads this frame need not be made.
bool LayerApplies(int Layer, bool Effects, bool Glow, bool Blur, const bool Read[6]) {
  // Layers 0 and 1 are the screen copies, 2 the glow, 3 the blur, 4 the additive soft layer, and 5
  // the return to the back buffer, which always acts.
  switch (Layer) {
    case 0:
    case 1: return Effects && Read[Layer];
    case 2: return Glow && Read[Layer];
    case 3: return Blur;
    case 4: return Read[Layer];
    default: return true;
  }
}

// Whether a built quad's bounding box reaches into a W x H target.
bool ReachesTarget(const TSpriteVertex* V, float W, float H) {
  // Bounding box over all six vertices. A box that only touches the left or top edge (x1 == 0)
  // does not count as reaching the target.
  float x0 = V[0].X, x1 = V[0].X, y0 = V[0].Y, y1 = V[0].Y;
  for (int k = 1; k < 6; ++k) {
    x0 = std::min(x0, V[k].X);
    x1 = std::max(x1, V[k].X);
    y0 = std::min(y0, V[k].Y);
    y1 = std::max(y1, V[k].Y);
  }
  return x1 > 0.0f && y1 > 0.0f && x0 < W && y0 < H;
}

}  // namespace

// Reserving 4096 entries keeps per-frame growth of the list and the sort scratch rare. Targets are
// created before the default states are set.
TSpriteEXManager::TSpriteEXManager(TDGCarad& Device, bool EffectsEnabled, bool GlowEnabled)
    : device_(Device), effects_(EffectsEnabled), glow_(GlowEnabled) {
  list_.reserve(4096);
  sortItems_.reserve(4096);
  CreateTargets();
  SetDefaultStates();
}

TSpriteEXManager::~TSpriteEXManager() = default;

// Creates the texture on first use. Opaque targets put the back-buffer format at the front of the
// candidate list. The texture is resized when its size differs or it has no device texture.
void TSpriteEXManager::EnsureTarget(std::unique_ptr<TDGTexture>& T, bool Alpha, uint32_t W, uint32_t H,
                                    const char* Name) {
  if (!T) {
    std::vector<D3DFORMAT> formats = TDGTexture::AlphaFormats();
    if (!Alpha) {
      formats = TDGTexture::OpaqueFormats();
      if (device_.BackBufferFormat() != D3DFMT_UNKNOWN) formats.insert(formats.begin(), device_.BackBufferFormat());
    }
    T = std::make_unique<TDGTexture>(device_, std::move(formats), D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, Name);
  }
  if (T->Width() != W || T->Height() != H || !T->Texture()) T->SetSize(W, H);
}

void TSpriteEXManager::CreateTargets() {
  SurfacePtr bb = device_.GetBackBuffer(0);
  // The target side follows the longer back-buffer side: 1024 or more gives 512, 513 to 1023 gives
  // 256, and anything smaller gives 128. Example: 1280x720 gives 512. With no back buffer, 640 is
  // used, which gives 256.
  const uint32_t side = bb ? std::max(bb->Width(), bb->Height()) : 640;
  targetSize_ = side >= 1024 ? 512 : side > 512 ? 256 : 128;
  const uint32_t b = targetSize_;
  if (effects_) {
    EnsureTarget(captureA_, false, b, b, "SpriteCaptureA");
    EnsureTarget(captureB_, false, b, b, "SpriteCaptureB");
  }
  if (glow_) {
    // The glow is built at half the size of the other targets (128 texels at least): it is
    // spread and blurred anyway, and the same texture-space shifts give the same halo at a
    // quarter of the fill.
    const uint32_t gb = std::max(b / 2, std::min(b, 128u));
    EnsureTarget(glowSource_, false, gb, gb, "SpriteGlowSource");
    EnsureTarget(glowResult_, false, gb, gb, "SpriteGlowResult");
  }
  EnsureTarget(blurSource_, false, b, b, "SpriteBlurSource");
  EnsureTarget(blurResult_, false, b, b, "SpriteBlurResult");
  // The soft layers keep alpha and are as wide as the other targets but half as high.
  EnsureTarget(softAlpha_, true, b, b / 2, "SpriteSoftAlpha");
  EnsureTarget(softAdditive_, true, b, b / 2, "SpriteSoftAdditive");
  // The backdrop is half the back buffer on each side, and at least 1 pixel.
  if (bb) EnsureTarget(backdrop_, false, std::max(bb->Width() / 2, 1u), std::max(bb->Height() / 2, 1u), "SpriteBackdrop");
}

// The previous pass's snapshot no longer describes the target contents, so the next frame cannot
// be skipped.
void TSpriteEXManager::RestoreTargets() {
  lastValid_ = false;
  CreateTargets();
}

// Does nothing without a device. Stage 1 gets bump-environment defaults with mirrored addressing.
// Stage 2 reads coordinate set 1 with linear filtering and mirrored addressing.
void TSpriteEXManager::SetDefaultStates() {
  Device* d = device_.D3DDevice();
  if (!d) return;
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  d->SetTextureStageState(1, D3DTSS_BUMPENVMAT00, Bits(-0.6f));
  d->SetTextureStageState(1, D3DTSS_BUMPENVMAT01, Bits(0.0f));
  d->SetTextureStageState(1, D3DTSS_BUMPENVMAT10, Bits(0.0f));
  d->SetTextureStageState(1, D3DTSS_BUMPENVMAT11, Bits(-0.6f));
  d->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  d->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  d->SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 1);
  d->SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  d->SetSamplerState(2, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
}

// --- The frame's list -------------------------------------------------------------------

void TSpriteEXManager::Add(TSpriteEX& Sprite) {
  // Invisible sprites are not listed. largestShade_ becomes the divisor WriteSprite uses for depth
  // shading.
  if (!Sprite.Visible) return;
  list_.push_back(&Sprite);
  largestShade_ = std::max(largestShade_, Sprite.DepthShade);
}

void TSpriteEXManager::Add(const TSpriteGroup& Group) {
  // Null members are skipped.
  for (TSpriteEX* s : Group.Members)
    if (s) Add(*s);
}

void TSpriteEXManager::AddLayerMarkers() {
  // Markers are made once, one per layer depth. Each is 16x16 at (-16,-16), wholly off screen, so
  // it draws nothing. Its blend mode 0 makes SetBlend keep the current blending.
  if (markers_.empty()) {
    for (uint16_t depth : SpriteLayer::All) {
      TSpriteEXDesc desc;
      desc.Device = &device_;
      desc.X = -16;
      desc.Y = -16;
      desc.Width = desc.Height = 16;
      desc.BlendMode = 0;
      desc.Depth = depth;
      markers_.push_back(std::make_unique<TSpriteEX>(desc));
      markers_.back()->Depth = depth;
    }
  }
  for (auto& m : markers_) Add(*m);
}

void TSpriteEXManager::Clear() {
  list_.clear();
  // Resets the shade maximum so the next frame's sprites set it afresh.
  largestShade_ = 0;
}

void TSpriteEXManager::Sort() {
  // Largest depth first; within a depth, equal blend modes and then equal textures side by
  // side so they draw as one run; submission order last, so the order is always the same.
  const size_t n = list_.size();
  if (n < 2) return;
  sortItems_.clear();
  for (size_t i = 0; i < n; ++i) {
    const TSpriteEX* s = list_[i];
    // TextureKey + 1 kept to 24 bits, so "no texture" (-1) becomes 0. Example: texture ID 5 gives
    // 6.
    const uint64_t tex = static_cast<uint64_t>(static_cast<uint32_t>(TextureKey(s) + 1)) & 0xFFFFFFu;
    // Bits 32 and up hold 0xFFFF minus the depth, so the largest depth sorts first; bits 24 and up
    // hold the blend mode; the low 24 bits hold the texture. Example: depth 100, mode 1, ID 5
    // gives (65435 << 32) | (1 << 24) | 6.
    const uint64_t key = static_cast<uint64_t>(0xFFFFu - s->Depth) << 32 | static_cast<uint64_t>(s->BlendMode) << 24 | tex;
    sortItems_.push_back(SortItem{key, static_cast<uint32_t>(i), list_[i]});
  }
  std::sort(sortItems_.begin(), sortItems_.end(), [](const SortItem& a, const SortItem& b) {
    // Equal keys fall back to the submission index, so equal sprites keep their order.
    return a.Key != b.Key ? a.Key < b.Key : a.Index < b.Index;
  });
  for (size_t i = 0; i < n; ++i) list_[i] = sortItems_[i].Sprite;
}

void TSpriteEXManager::ScrollBy(float Dx, float Dy) {
  viewX_ += Dx;
  viewY_ += Dy;
}

void TSpriteEXManager::ScrollTo(float X, float Y) {
  viewX_ = X;
  viewY_ = Y;
}

// Invalidates the snapshot and ensures the targets for any newly enabled feature. Targets made
// earlier for features now off stay allocated.
void TSpriteEXManager::SetEffects(bool Effects, bool Glow) {
  lastValid_ = false;
  effects_ = Effects;
  glow_ = Glow;
  CreateTargets();
}

void TSpriteEXManager::SetGlowThreshold(int32_t R, int32_t G, int32_t B) {
  // Stores 255 minus each channel, clamped, with full alpha. BuildGlow clears to this colour and
  // subtracts it from the scene. Example: R = 200 stores 55, so a scene red of 180 keeps 125 and
  // anything at or under 55 becomes 0.
  auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(255 - v, 0, 255)); };
  glowThreshold_ = 0xFF000000u | c(R) << 16 | c(G) << 8 | c(B);
}

// BuildGlow runs passes 0 through N, so N = 3 gives four spreading draws.
void TSpriteEXManager::SetGlowPasses(int32_t N) { glowPasses_ = std::clamp(N, 0, 16); }

void TSpriteEXManager::RequestScreenshot(const std::string& FileName) {
  // The shot is taken at the end of the next Draw with a non-empty list. Until then PassUnchanged
  // refuses to skip.
  screenshotRequested_ = true;
  screenshotName_ = FileName;
}

// --- Vertices ---------------------------------------------------------------------------

void TSpriteEXManager::EnsureVertexCapacity(size_t Sprites) {
  // Capacity only grows, doubling from at least 512. Example: 1300 sprites goes 512 → 1024 → 2048,
  // which is 12288 vertices.
  if (Sprites <= vbCapacity_ && vb_) return;
  size_t cap = std::max<size_t>(vbCapacity_, 512);
  while (cap < Sprites) cap *= 2;
  vbCapacity_ = cap;
  // built_ always holds six vertices per sprite of capacity, matching the buffer.
  built_.resize(cap * 6);
  const uint32_t count = static_cast<uint32_t>(cap * 6);
  if (!vb_)
    vb_ = std::make_unique<TDGVertexBuffer>(device_, "SpriteVertices", D3DPOOL_DEFAULT, kSpriteFvf,
                                            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, sizeof(TSpriteVertex), count);
  else
    vb_->SetCount(count);
}

// Starts from the sprite's prepared quad. Invisible sprites still get a quad, moved to -64 so it
// falls off every target, which keeps sprite index i at vertex i*6.
void TSpriteEXManager::WriteSprite(const TSpriteEX& S, TSpriteVertex* Out, float ScaleX, float ScaleY) const {
  std::memcpy(Out, S.Vertices, sizeof S.Vertices);
  if (!S.Visible) {
    for (int i = 0; i < 6; ++i) Out[i].X = Out[i].Y = -64.0f;
    return;
  }
  if (S.Camera) {
    const bool lookup = (S.SecondStageMode == 1 || S.SecondStageMode == 2) && effects_;
    const bool shade = S.DepthShadeEnabled && largestShade_ > 0;
    // The sprite with the largest shade keeps its colour, and the others darken in proportion.
    // Example: shade 50 against a maximum of 200 gives 0.25.
    const double factor = shade ? static_cast<double>(S.DepthShade) / largestShade_ : 1.0;
    const float half = static_cast<float>(device_.Width()) / ScaleX / 2.0f;
    for (int i = 0; i < 6; ++i) {
      TSpriteVertex& v = Out[i];
      v.X -= viewX_;
      v.Y -= viewY_;
      if (lookup) {
        // Scales the vertex's distance from the pivot by SecondStageScale and normalises to the
        // logical screen for the lookup coordinates. Example: pivot 320, X 420, scale 0.5 gives
        // 320 + 50 = 370, and 370/640 ≈ 0.578.
        v.U2 = std::clamp((S.PivotX - (S.PivotX - v.X) * S.SecondStageScale) / kLogicalW, 0.0f, 1.0f);
        v.V2 = std::clamp((S.PivotY - (S.PivotY - v.Y) * S.SecondStageScale) / kLogicalH, 0.0f, 1.0f);
      }
      // Vertices 0, 1 and 3 form the top edge. Each moves a fraction 1/SqueezeDivisor toward the
      // middle. Example: half 320, divisor 4, X 0 gives X 80.
      if (S.TopSqueeze && S.SqueezeDivisor != 0.0f && (i == 0 || i == 1 || i == 3))
        v.X += (half - v.X) / S.SqueezeDivisor;
      if (shade) v.Diffuse = ShadeColour(v.Diffuse, factor);
    }
  }
  // Fixed (non-camera) pieces skip the view offset and effects but are scaled like the rest,
  // so they keep their place and size at every resolution.
  for (int i = 0; i < 6; ++i) {
    Out[i].X *= ScaleX;
    Out[i].Y *= ScaleY;
  }
}

// The list must be sorted deepest first. Sprites before the first one at or in front of
// SpriteLayer::BackBuffer are scaled to the soft-layer size, and all later ones to the device
// size. Example: a 512x256 soft layer gives sx 0.8 and sy ≈ 0.533. The coverage and backdrop flags
// that Draw and OpenBackdrop read are also set here.
void TSpriteEXManager::BuildVertices() {
  const size_t n = list_.size();
  if (n == 0) return;
  EnsureVertexCapacity(n);
  const float softW = softAlpha_ ? static_cast<float>(softAlpha_->Width()) : kLogicalW;
  const float softH = softAlpha_ ? static_cast<float>(softAlpha_->Height()) : kLogicalH;
  float sx = softW / kLogicalW, sy = softH / kLogicalH;
  bool onBackBuffer = false;
  backdropUsed_ = false;
  backdropCovered_ = screenCovered_ = false;
  // Draw rebuilds when backdropAllowed_ has changed since this build, because backdrop sprites are
  // laid out differently.
  builtWithBackdrop_ = backdropAllowed_;
  bool backdropReached = false;
  const float screenW = static_cast<float>(device_.Width()), screenH = static_cast<float>(device_.Height());
  for (size_t i = 0; i < n; ++i) {
    const TSpriteEX& s = *list_[i];
    if (!onBackBuffer && s.Depth <= SpriteLayer::BackBuffer) {
      onBackBuffer = true;
      sx = static_cast<float>(device_.Width()) / kLogicalW;
      sy = static_cast<float>(device_.Height()) / kLogicalH;
    }
    TSpriteVertex* out = &built_[i * 6];
    WriteSprite(s, out, sx, sy);
    // Deeper than the deepest screen copy, so no copy holds what lies under it.
    if (onBackBuffer && !screenCovered_ && s.Depth > SpriteLayer::CaptureB)
      screenCovered_ = CoversTarget(s, out, screenW, screenH);
    if (InBackdrop(s)) {
      // Half size, with pixel centres where the scaling-up copy will look for them.
      for (int k = 0; k < 6; ++k) {
        // Example: screen X 10 becomes 4.75.
        out[k].X = out[k].X * 0.5f - 0.25f;
        out[k].Y = out[k].Y * 0.5f - 0.25f;
      }
      // Markers use mode 0, so a backdrop holding only markers is never opened.
      backdropUsed_ = backdropUsed_ || s.BlendMode != 0;
      // Only the first sprite that reaches the backdrop decides coverage. Being deepest, it is the
      // first to be drawn there.
      if (!backdropReached && ReachesTarget(out, static_cast<float>(backdrop_->Width()), static_cast<float>(backdrop_->Height()))) {
        backdropReached = true;
        backdropCovered_ = CoversTarget(s, out, static_cast<float>(backdrop_->Width()),
                                        static_cast<float>(backdrop_->Height()));
      }
    }
  }
  // A failed lock leaves the buffer's earlier contents, while built_ still holds this frame's
  // quads.
  void* p = vb_->Lock(0, static_cast<uint32_t>(n * 6), D3DLOCK_DISCARD);
  if (!p) return;
  std::memcpy(p, built_.data(), n * 6 * sizeof(TSpriteVertex));
  vb_->Unlock();
}

// --- The pass ---------------------------------------------------------------------------

void TSpriteEXManager::SetBlend(uint8_t Mode) {
  Device* d = device_.D3DDevice();
  // One source/destination factor row per mode. Row 0 is never used, since mode 0 returns before
  // the table is read.
  static constexpr uint32_t kFactors[7][2] = {{0, 0},
                                              {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                              {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                                              {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                              {D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
                                              {D3DBLEND_ONE, D3DBLEND_ONE},
                                              {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
  if (Mode == 0 || Mode > 6) return;  // markers (and unknown modes) keep the current blending
  // Mode 5 uses the MAX operation with ONE/ONE, giving the per-channel maximum of source and
  // target. Mode 6 multiplies the target by the source colour.
  d->SetRenderState(D3DRS_BLENDOP, Mode == 5 ? D3DBLENDOP_MAX : D3DBLENDOP_ADD);
  d->SetRenderState(D3DRS_SRCBLEND, kFactors[Mode][0]);
  d->SetRenderState(D3DRS_DESTBLEND, kFactors[Mode][1]);
}

void TSpriteEXManager::SetFilter(bool Smooth) {
  Device* d = device_.D3DDevice();
  // The Filtering switch turns smoothing off everywhere. Only stages 0 and 1 change; stage 2 keeps
  // the linear filtering from SetDefaultStates.
  const uint32_t f = Smooth && Filtering ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  for (uint32_t s = 0; s < 2; ++s) {
    d->SetSamplerState(s, D3DSAMP_MAGFILTER, f);
    d->SetSamplerState(s, D3DSAMP_MINFILTER, f);
  }
}

void TSpriteEXManager::BindTexture(TDGTexture* T) {
  Device* d = device_.D3DDevice();
  if (T) {
    d->SetTexture(0, T->Texture());
  } else {
    // Null unbinds all three stages, so the stage-1 and stage-2 settings must be sent again.
    for (uint32_t s = 0; s < 3; ++s) d->SetTexture(s, nullptr);
    stageKnown_ = false;  // stages 1 and 2 lost their textures
  }
  curTexture_ = T;
  textureKnown_ = true;
}

void TSpriteEXManager::SetSecondStage(const TSpriteEX& S) {
  Device* d = device_.D3DDevice();
  // With effects off, every sprite draws with both later stages disabled.
  const uint8_t mode = effects_ ? S.SecondStageMode : 0;
  auto tex = [](TDGTexture* t) { return t ? t->Texture() : TexturePtr(); };
  if (mode == 1) {
    // Mode 1 uses the distortion texture as a bump map. It offsets the lookup into captureB_ at
    // coordinate set 1, and the result is modulated at double strength.
    d->SetTexture(1, tex(S.DistortionTexture));
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(1, D3DTSS_BUMPENVMAT00, Bits(S.DistortionStrength));
    d->SetTextureStageState(1, D3DTSS_BUMPENVMAT01, Bits(0.0f));
    d->SetTextureStageState(1, D3DTSS_BUMPENVMAT10, Bits(0.0f));
    d->SetTextureStageState(1, D3DTSS_BUMPENVMAT11, Bits(S.DistortionStrength));
    d->SetTexture(2, tex(captureB_.get()));
    d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    d->SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 1);
  } else if (mode == 2 || mode == 3) {
    // Modes 2 and 3 multiply the colour by captureA_ sampled at coordinate set 1.
    d->SetTexture(1, tex(captureA_.get()));
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  } else {
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  for (uint32_t s = 1; s < 3; ++s) d->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // The trackers store the sprite's own values even when effects are off, so ApplySpriteState
  // compares like with like.
  curStageMode_ = S.SecondStageMode;
  curStrength_ = S.DistortionStrength;
  curDistortion_ = S.DistortionTexture;
  stageKnown_ = true;
}

void TSpriteEXManager::ResetTrackers() {
  // Blend, texture and stage are then set afresh by the next sprite. The opacity and filter
  // trackers are kept, because their setters update them directly.
  curBlend_ = kUnknownBlend;
  textureKnown_ = false;
  stageKnown_ = false;
}

void TSpriteEXManager::SetOpaque(bool Opaque) {
  device_.D3DDevice()->SetRenderState(D3DRS_ALPHABLENDENABLE, Opaque ? 0 : 1);
  curOpaque_ = Opaque;
}

// Each change first flushes the run that ends before Index, so the earlier sprites draw with the
// state they were batched under.
void TSpriteEXManager::ApplySpriteState(const TSpriteEX& S, size_t Index) {
  // Stage 0 alone makes the alpha (the later stages change colour only), so the second stage
  // does not matter here.
  const bool opaque = DrawsOpaque(S, &built_[Index * 6]);
  if (opaque != curOpaque_) {
    Flush(Index);
    SetOpaque(opaque);
  }
  if (S.Smooth != curSmooth_) {
    Flush(Index);
    SetFilter(S.Smooth);
    curSmooth_ = S.Smooth;
  }
  if (S.BlendMode != curBlend_) {
    Flush(Index);
    SetBlend(S.BlendMode);
    curBlend_ = S.BlendMode;
  }
  TDGTexture* tex = S.GetTexture();
  if (!textureKnown_ || tex != curTexture_) {
    Flush(Index);
    BindTexture(tex);
  }
  // The distortion texture counts too: two figures with equal strength but different art
  // must not share one binding.
  if (!stageKnown_ || S.SecondStageMode != curStageMode_ || S.DistortionStrength != curStrength_ ||
      (S.SecondStageMode == 1 && S.DistortionTexture != curDistortion_)) {
    Flush(Index);
    SetSecondStage(S);
  }
}

void TSpriteEXManager::Flush(size_t End) {
  // Draws sprites [runStart_, End), two triangles each. Example: runStart_ 3 and End 7 start at
  // vertex 18 with 8 primitives.
  if (End <= runStart_) return;
  device_.D3DDevice()->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(runStart_ * 6),
                                     static_cast<uint32_t>((End - runStart_) * 2));
  ++DrawCallCount;
  runStart_ = End;
}

void TSpriteEXManager::SetTarget(TDGTexture* T, bool ClearIt, uint32_t Colour) {
  Device* d = device_.D3DDevice();
  // A cached readback may no longer match a texture that is about to be drawn into.
  readback_.Forget();  // whatever was read may be drawn into from here on
  SurfacePtr s;
  if (T) {
    // The target is left unchanged when the texture or surface is missing.
    if (!T->Texture()) return;
    s = T->Texture()->GetSurfaceLevel(0);
  } else {
    s = device_.GetBackBuffer(0);
  }
  if (!s) return;
  d->SetRenderTarget(0, s);
  if (ClearIt) d->Clear(0, nullptr, D3DCLEAR_TARGET, Colour, 1.0f, 0);
}

void TSpriteEXManager::CopyBackBufferTo(TDGTexture* T) {
  if (!T || !T->Texture()) return;
  SurfacePtr bb = device_.GetBackBuffer(0);
  // Linear stretch of the whole back buffer to the target's size.
  if (bb) device_.D3DDevice()->StretchRect(bb, nullptr, T->Texture()->GetSurfaceLevel(0), nullptr, D3DTEXF_LINEAR);
}

void TSpriteEXManager::CopyTarget(TDGTexture* From, TDGTexture* To) {
  if (!From || !To || !From->Texture() || !To->Texture()) return;
  device_.D3DDevice()->StretchRect(From->Texture()->GetSurfaceLevel(0), nullptr, To->Texture()->GetSurfaceLevel(0),
                                   nullptr, D3DTEXF_POINT);
}

void TSpriteEXManager::DrawFullTarget(TDGTexture* Source, uint32_t W, uint32_t H, uint32_t Colour, float ShiftU,
                                      float ShiftV) {
  Device* d = device_.D3DDevice();
  d->SetTexture(0, Source->Texture());
  // The -0.5 offsets line texel centres up with pixel centres under Direct3D 9's pixel convention.
  const float x1 = -0.5f, y1 = -0.5f, x2 = static_cast<float>(W) - 0.5f, y2 = static_cast<float>(H) - 0.5f;
  const float u1 = ShiftU, v1 = ShiftV, u2 = 1.0f + ShiftU, v2 = 1.0f + ShiftV;
  auto vx = [&](float x, float y, float u, float v) {
    TSpriteVertex t;
    t.X = x;
    t.Y = y;
    t.Diffuse = Colour;
    t.U = u;
    t.V = v;
    return t;
  };
  const TSpriteVertex q[6] = {vx(x1, y1, u1, v1), vx(x2, y1, u2, v1), vx(x1, y2, u1, v2),
                              vx(x2, y1, u2, v1), vx(x1, y2, u1, v2), vx(x2, y2, u2, v2)};
  // DrawPrimitiveUP leaves stream 0 unbound, which is why LayerAction binds the vertex buffer
  // again.
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, q, sizeof(TSpriteVertex));
  ++DrawCallCount;
}

namespace {
// Shift of pass k in texels: (-1)^(k div 2) x 2^(k div 2).
float PassShift(int K) {
  const int h = K / 2;
  // Example: k = 0 and 1 give 1, k = 2 and 3 give -2, k = 4 and 5 give 4, and k = 6 gives -8. The
  // exponent is capped at 20 so the shift cannot overflow.
  return static_cast<float>((h % 2 ? -1 : 1) * (1 << std::min(h, 20)));
}
}  // namespace

void TSpriteEXManager::BuildGlow() {
  Device* d = device_.D3DDevice();
  if (!glowSource_ || !glowResult_) return;
  const uint32_t b = glowResult_->Width();
  // Clears the result to the threshold, then subtracts it from the scene copy (source minus
  // target), so only the parts above the threshold remain.
  CopyBackBufferTo(glowSource_.get());
  SetTarget(glowResult_.get(), true, glowThreshold_);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_SUBTRACT);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  DrawFullTarget(glowSource_.get(), b, b, 0xFFFFFFFFu, 0.0f, 0.0f);
  d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Shifts are measured in texels of the full-size targets, not of the half-size glow.
  const float texel = 1.0f / static_cast<float>(targetSize_);
  for (int k = 0; k <= glowPasses_; ++k) {
    CopyTarget(glowResult_.get(), glowSource_.get());
    const float s = PassShift(k) * texel;
    // Even passes shift along U and odd passes along V. Pass 0 adds the shifted copy at full
    // weight; later passes add it at half alpha.
    DrawFullTarget(glowSource_.get(), b, b, k == 0 ? 0xFFFFFFFFu : 0x80FFFFFFu, k % 2 ? 0.0f : s, k % 2 ? s : 0.0f);
  }
}

namespace {
// Maps device address modes to the kinds TLitCells distinguishes.
TLitCells::Address AddressOf(uint32_t Mode) {
  switch (Mode) {
    case D3DTADDRESS_WRAP: return TLitCells::Address::Wrap;
    case D3DTADDRESS_MIRROR: return TLitCells::Address::Mirror;
    case D3DTADDRESS_CLAMP: return TLitCells::Address::Clamp;
    default: return TLitCells::Address::Other;
  }
}
// Side of the target cells a picture made on the device is drawn in or left out of, in pixels.
constexpr uint32_t kLitCell = 32;
}  // namespace

bool TSpriteEXManager::MayLeaveCellsOut(const TSpriteEX& S, size_t Index) const {
  // Blend modes under which a zero source leaves the target as it was. The later stages change
  // colour only, by multiplying: a zero picture gives a zero source whatever they do.
  if (S.BlendMode != 1 && S.BlendMode != 2 && S.BlendMode != 3 && S.BlendMode != 5) return false;
  const TDGTexture* t = S.GetTexture();
  // Only textures that are render targets qualify.
  if (!t || !t->Texture() || !t->Texture()->IsRenderTarget()) return false;
  // Large enough (a quarter of the screen) to be worth reading its picture back.
  const TSpriteVertex* v = &built_[Index * 6];
  const float w = std::fabs(v[1].X - v[0].X), h = std::fabs(v[2].Y - v[0].Y);
  // Example: an 800x600 screen needs w*h of at least 120000, such as 400x300.
  return w * h * 4.0f >= static_cast<float>(device_.Width()) * static_cast<float>(device_.Height());
}

void TSpriteEXManager::DrawLitCells(const TSpriteEX& S, size_t Index) {
  Device* d = device_.D3DDevice();
  SurfacePtr target;
  if (Failed(d->GetRenderTarget(0, &target)) || !target) return;
  // readback_ keeps its picture until Forget, which SetTarget and LayerAction call.
  const TTargetReadback::Picture* picture = readback_.Read(*d, *S.GetTexture());
  if (!picture) return;
  const TSpriteVertex* v = &built_[Index * 6];
  uint32_t colour = 0;
  // The OR of the six vertex colours is passed to Load along with the picture.
  for (int k = 0; k < 6; ++k) colour |= v[k].Diffuse;
  litCells_.Load(picture->Pixels, picture->Width, picture->Height, colour);
  // When Rectangles returns false, the sprite stays in the current run and draws whole.
  if (!litCells_.Rectangles(v, AddressOf(d->GetSamplerState(0, D3DSAMP_ADDRESSU)),
                            AddressOf(d->GetSamplerState(0, D3DSAMP_ADDRESSV)), target->Width(), target->Height(),
                            kLitCell, litRects_))
    return;
  // The run before this sprite is drawn first. The sprite then draws once per lit rectangle under
  // scissoring, and runStart_ moves past it so the final Flush does not draw it again.
  Flush(Index);
  d->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  for (const plat::gfx::RECT& r : litRects_) {
    d->SetScissorRect(r);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<uint32_t>(Index * 6), 2);
    ++DrawCallCount;
  }
  d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  runStart_ = Index + 1;
}

void TSpriteEXManager::BuildBlur() {
  Device* d = device_.D3DDevice();
  const uint32_t b = targetSize_;
  // Both blur targets start as the scene, so the first pass blends the scene with a shifted copy
  // of itself.
  CopyBackBufferTo(blurSource_.get());
  CopyBackBufferTo(blurResult_.get());
  SetTarget(blurResult_.get(), false, 0);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
  // Alpha blending with the half-alpha colour averages target and shifted source. Shifts run 1, 1,
  // -2, -2, 4, 4 texels, alternating between U and V.
  SetBlend(1);
  const float texel = 1.0f / static_cast<float>(b);
  for (int k = 0; k < 6; ++k) {
    CopyTarget(blurResult_.get(), blurSource_.get());
    const float s = PassShift(k) * texel;
    DrawFullTarget(blurSource_.get(), b, b, 0x80FFFFFFu, k % 2 ? 0.0f : s, k % 2 ? s : 0.0f);
  }
}

void TSpriteEXManager::LayerAction(int Layer) {
  Device* d = device_.D3DDevice();
  // Copies and glow passes need blending on, and SetOpaque keeps curOpaque_ in step.
  if (curOpaque_) SetOpaque(false);  // copies and glow passes blend
  readback_.Forget();
  switch (Layer) {
    // Copies change no bound state, so these cases return without resetting the trackers.
    case 0: CopyBackBufferTo(captureA_.get()); return;
    case 1: CopyBackBufferTo(captureB_.get()); return;
    // Switches to the additive soft layer and clears it.
    case 4: SetTarget(softAdditive_.get(), true, 0); return;
    case 5:
      SetTarget(nullptr, false, 0);
      if (backdropUsed_) OpenBackdrop();
      return;
    default: break;
  }
  if (Layer == 2) BuildGlow();
  if (Layer == 3) {
    BuildBlur();
    blurRequested_ = false;
  }
  // Back to the screen with wrap addressing; the next sprite sets its states afresh.
  d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  SetTarget(nullptr, false, 0);
  // The glow and blur draws left stream 0 unbound and changed textures and blending, so the sprite
  // stream is bound again and the trackers are reset.
  if (vb_) d->SetStreamSource(0, vb_->Buffer(), 0, sizeof(TSpriteVertex));
  d->SetFVF(kSpriteFvf);
  ResetTrackers();
}

bool TSpriteEXManager::InBackdrop(const TSpriteEX& S) const {
  // Sprites between BackdropFront and BackBuffer inclusive draw into the backdrop, but only while
  // it is allowed and has a texture.
  return backdropAllowed_ && backdrop_ && backdrop_->Texture() && S.Depth <= SpriteLayer::BackBuffer && S.Depth >= SpriteLayer::BackdropFront;
}

bool TSpriteEXManager::DrawsOpaque(const TSpriteEX& S, const TSpriteVertex* V) const {
  // Modes 1 and 2 give exactly the source when its alpha is full everywhere, so blending can be
  // switched off for them. A sprite with no texture needs only full diffuse alpha.
  if (S.BlendMode != 1 && S.BlendMode != 2) return false;  // the source's alpha replaces the target
  const TDGTexture* t = S.GetTexture();
  if (t && (!t->Texture() || !t->Texture()->Opaque())) return false;
  for (int k = 0; k < 6; ++k)
    if (V[k].Diffuse >> 24 != 0xFF) return false;
  return true;
}

bool TSpriteEXManager::CoversTarget(const TSpriteEX& S, const TSpriteVertex* V, float W, float H) const {
  // Rhw 1 and Z within 0..1 keep the quad unclipped. The vertex checks require an axis-aligned
  // rectangle in the six-vertex layout.
  if (!DrawsOpaque(S, V)) return false;
  for (int k = 0; k < 6; ++k)
    if (V[k].Rhw != 1.0f || V[k].Z < 0.0f || V[k].Z > 1.0f) return false;
  // Top-left, top-right, bottom-left; top-right, bottom-left, bottom-right.
  const float xa = V[0].X, xb = V[1].X, ya = V[0].Y, yb = V[2].Y;
  if (V[2].X != xa || V[4].X != xa || V[3].X != xb || V[5].X != xb) return false;
  if (V[1].Y != ya || V[3].Y != ya || V[4].Y != yb || V[5].Y != yb) return false;
  // Every pixel centre strictly inside the quad, whatever the edge rules.
  return std::min(xa, xb) < 0.0f && std::max(xa, xb) > W - 1.0f && std::min(ya, yb) < 0.0f &&
         std::max(ya, yb) > H - 1.0f;
}

// The backdrop starts from the screen as it stands (the 3D scene may lie under it), unless
// its first picture covers it whole.
void TSpriteEXManager::OpenBackdrop() {
  // A fully covered backdrop needs no copy of the screen.
  if (!backdropCovered_) CopyBackBufferTo(backdrop_.get());
  SetTarget(backdrop_.get(), false, 0);
  backdropOpen_ = true;
}

void TSpriteEXManager::CloseBackdrop() {
  backdropOpen_ = false;
  SurfacePtr bb = device_.GetBackBuffer(0);
  if (bb && backdrop_->Texture())
    device_.D3DDevice()->StretchRect(backdrop_->Texture()->GetSurfaceLevel(0), nullptr, bb, nullptr, D3DTEXF_LINEAR);
  SetTarget(nullptr, false, 0);
}

void TSpriteEXManager::CheckLayers(uint16_t Depth, size_t FlushEnd, bool Before) {
  for (int l = 0; l < 6; ++l) {
    const uint16_t at = SpriteLayer::All[l];
    // With Before set, a layer acts when the sprite lies in front of the layer's depth. Otherwise
    // it acts once the sprite is at or in front of it, which is the marker itself. Each layer acts
    // at most once per pass.
    if (layerDone_[l] || (Before ? Depth >= at : Depth > at)) continue;
    layerDone_[l] = true;
    const bool read[6] = {captureARead_, captureBRead_, glowRead_, true, softRead_, true};
    // A layer with nothing to do is still marked done.
    if (!LayerApplies(l, effects_, glow_, blurRequested_, read)) continue;
    // Everything up to FlushEnd is drawn before the copy or glow reads the screen.
    Flush(FlushEnd);
    LayerAction(l);
  }
}

void TSpriteEXManager::BeginPass() {
  Device* d = device_.D3DDevice();
  SetDefaultStates();
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetRenderState(D3DRS_LIGHTING, 0);
  d->SetRenderState(D3DRS_ZENABLE, 0);
  d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  d->SetRenderState(D3DRS_LOCALVIEWER, 0);
  SetOpaque(false);
  d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  SetBlend(1);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  // Sprites beyond the screen layers go to the soft layers, when anything reads those.
  SetTarget(softRead_ ? softAlpha_.get() : nullptr, softRead_, 0);
  if (vb_) d->SetStreamSource(0, vb_->Buffer(), 0, sizeof(TSpriteVertex));
  d->SetFVF(kSpriteFvf);
  BindTexture(nullptr);
  curBlend_ = 1;
  curSmooth_ = false;
  SetFilter(false);
  TSpriteEXDesc none;
  // A default-described sprite sets stages 1 and 2 and fills the stage trackers with its values.
  TSpriteEX plain(none);
  SetSecondStage(plain);
  std::fill(std::begin(layerDone_), std::end(layerDone_), false);
  backdropOpen_ = false;
  readback_.Forget();
  // No run is pending; sprite 0 starts the first run.
  runStart_ = 0;
}

void TSpriteEXManager::FindReaders() {
  // Relies on built_ from BuildVertices for the soft-layer reach test.
  captureARead_ = captureBRead_ = glowRead_ = softRead_ = false;
  bool softFilled = false;
  auto is = [](const TDGTexture* t, const std::unique_ptr<TDGTexture>& target) { return t && t == target.get(); };
  for (size_t i = 0; i < list_.size(); ++i) {
    const TSpriteEX* s = list_[i];
    // The layer markers lie off the screen: they draw nothing into a layer.
    softFilled = softFilled || (s->Depth > SpriteLayer::BackBuffer && OnSoftLayer(i));
    for (const TDGTexture* t : {static_cast<const TDGTexture*>(s->GetTexture()), static_cast<const TDGTexture*>(s->DistortionTexture)}) {
      if (!t) continue;
      captureARead_ = captureARead_ || is(t, captureA_);
      captureBRead_ = captureBRead_ || is(t, captureB_);
      glowRead_ = glowRead_ || is(t, glowResult_) || is(t, glowSource_);
      softRead_ = softRead_ || is(t, softAlpha_) || is(t, softAdditive_);
    }
    // Second-stage modes read the captures through the stage state, not through the sprite
    // texture.
    if (effects_ && s->SecondStageMode == 1) captureBRead_ = true;
    if (effects_ && (s->SecondStageMode == 2 || s->SecondStageMode == 3)) captureARead_ = true;
  }
  // Layers nothing is drawn into stay clear, and a clear layer shown over the screen changes
  // nothing: then neither is made, nor are the sprites that show them drawn.
  softRead_ = softRead_ && softFilled;
}

bool TSpriteEXManager::OnSoftLayer(size_t I) const {
  // A sprite with no built quad counts as reaching the layer.
  if (I * 6 + 6 > built_.size()) return true;
  const float w = softAlpha_ ? static_cast<float>(softAlpha_->Width()) : kLogicalW;
  const float h = softAlpha_ ? static_cast<float>(softAlpha_->Height()) : kLogicalH;
  return ReachesTarget(&built_[I * 6], w, h);
}

bool TSpriteEXManager::ShowsSoftLayer(const TSpriteEX& S) const {
  const TDGTexture* t = S.GetTexture();
  return t && (t == softAlpha_.get() || t == softAdditive_.get());
}

uint64_t TSpriteEXManager::DeviceDraws() const {
  const auto* base = dynamic_cast<const plat::gfx::DeviceBase*>(device_.D3DDevice());
  // Returns 0 when the device is not a DeviceBase, which PassUnchanged then treats as unusable.
  return base ? base->Counts().draws : 0;
}

TSpriteEXManager::PassSetup TSpriteEXManager::CurrentSetup() const {
  const SurfacePtr bb = device_.GetBackBuffer(0);
  // Every device and manager setting that changes the picture while the list stays the same.
  return PassSetup{bb.get(), static_cast<uint32_t>(device_.Width()), static_cast<uint32_t>(device_.Height()), glowThreshold_, glowPasses_, effects_, glow_, Filtering};
}

bool TSpriteEXManager::PassUnchanged() {
  const size_t n = list_.size();
  // Item records are kept even when the check fails, and Draw saves them as the next snapshot.
  items_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const TSpriteEX& s = *list_[i];
    items_[i] = PassItem{s.GetTexture(), s.DistortionTexture, s.DistortionStrength, s.Depth, s.Frame, s.BlendMode,
                         s.SecondStageMode, s.Smooth};
  }
  checked_ = true;
  // Draws counted between here and Draw become lastOtherDraws_ and stop the next frame from being
  // skipped.
  drawsAtFrameStart_ = DeviceDraws();
  if (!lastValid_ || blurRequested_ || screenshotRequested_ || !device_.D3DDevice()) return false;
  // Without draw counts, outside drawing cannot be detected.
  if (!dynamic_cast<const plat::gfx::DeviceBase*>(device_.D3DDevice())) return false;
  // Anything drawn since the last pass (or before it, in its frame) may have changed the picture.
  if (drawsAtFrameStart_ != drawsAtPassEnd_ || lastOtherDraws_ != 0) return false;
  if (TextureWrites() != lastTextureWrites_ || !(CurrentSetup() == lastSetup_) || items_ != lastItems_) return false;
  // Items are compared before vertices, so the byte comparison only runs when everything else
  // matches.
  return n * 6 == lastBuilt_.size() &&
         (n == 0 || std::memcmp(built_.data(), lastBuilt_.data(), n * 6 * sizeof(TSpriteVertex)) == 0);
}

void TSpriteEXManager::SkipPass() {
  // Only advances frames. The snapshot stays valid, so later frames can be compared with it again.
  checked_ = false;
  for (TSpriteEX* s : list_) s->ApplyFrame();
}

void TSpriteEXManager::Draw() {
  DrawCallCount = 0;
  if (!device_.D3DDevice()) return;
  drawsAtPassStart_ = DeviceDraws();
  // Only a pass preceded by PassUnchanged saves a snapshot, and the flag is cleared so it counts
  // once.
  const bool checked = checked_;
  checked_ = false;
  if (builtWithBackdrop_ != backdropAllowed_) BuildVertices();
  FindReaders();
  BeginPass();
  const size_t n = list_.size();
  // Drawing needs BuildVertices to have sized the buffer for this list.
  if (n > 0 && vb_ && vbCapacity_ >= n) {
    for (size_t i = 0; i < n; ++i) {
      TSpriteEX& s = *list_[i];
      // runStart_ moves past the sprite so no run includes it, and its frame still advances.
      if (!softRead_ && s.Depth > SpriteLayer::BackBuffer) {
        // Bound for a soft layer nobody shows this frame.
        s.ApplyFrame();
        runStart_ = i + 1;
        continue;
      }
      if (!softRead_ && ShowsSoftLayer(s)) {
        // Shows a soft layer nothing was drawn into this frame.
        Flush(i);
        s.ApplyFrame();
        runStart_ = i + 1;
        continue;
      }
      // A layer whose marker is missing from the list still acts before the first sprite
      // beyond it; with the markers present this never fires.
      CheckLayers(s.Depth, i, true);
      // The first sprite in front of the backdrop range closes the backdrop after the sprites
      // before it are drawn.
      if (backdropOpen_ && s.Depth < SpriteLayer::BackdropFront) {
        Flush(i);
        CloseBackdrop();
      }
      ApplySpriteState(s, i);
      // Lit-cell drawing comes after the state is applied, so the scissored draws use this
      // sprite's state.
      if (LitCellsOnly && MayLeaveCellsOut(s, i)) DrawLitCells(s, i);
      s.ApplyFrame();
      // Flushing up to i + 1 draws the marker itself before its layer acts.
      CheckLayers(s.Depth, i + 1, false);
    }
    Flush(n);
  }
  // A frame whose list never reached the screen layers still ends on the back buffer, so
  // the next frame's scene is not drawn into a soft layer.
  for (int l = 4; l < 6; ++l)
    if (!layerDone_[l]) {
      layerDone_[l] = true;
      LayerAction(l);
    }
  if (backdropOpen_) CloseBackdrop();
  // With an empty list the request stays pending for a later frame.
  const bool screenshot = screenshotRequested_ && n > 0;
  if (screenshot) {
    device_.SaveScreenshot(screenshotName_);
    screenshotRequested_ = false;
  }
  // What this pass drew with, for the next frame's PassUnchanged.
  drawsAtPassEnd_ = DeviceDraws();
  // Example: 12 draws at PassUnchanged and 15 at the start of Draw give 3, which blocks the next
  // skip.
  lastOtherDraws_ = drawsAtPassStart_ - drawsAtFrameStart_;
  // A frame with a screenshot is never a skip base, so the shot is not lost.
  lastValid_ = checked && !screenshot;
  if (lastValid_) {
    lastItems_ = items_;
    lastBuilt_.assign(built_.begin(), built_.begin() + static_cast<std::ptrdiff_t>(n * 6));
    lastSetup_ = CurrentSetup();
    lastTextureWrites_ = TextureWrites();
  }
  // Let go of the pass's targets and vertex stream, so a device reset between frames finds
  // no default-pool object still bound.
  Device* d = device_.D3DDevice();
  // Textures and the stream are unbound; the texture tracker follows, but the stage tracker is
  // left as it is.
  for (uint32_t s = 0; s < 3; ++s) d->SetTexture(s, nullptr);
  d->SetStreamSource(0, nullptr, 0, 0);
  textureKnown_ = false;
  if (curOpaque_) SetOpaque(false);  // what draws after the pass expects blending on
}

// Outlines each enabled hit area in red on the back-buffer scale, using five vertices, corners 0,
// 1, 2, 3 and 0 again, to draw four closed line segments.
void TSpriteEXManager::DrawHitAreas() {
  Device* d = device_.D3DDevice();
  if (!d) return;
  const float sx = static_cast<float>(device_.Width()) / kLogicalW;
  const float sy = static_cast<float>(device_.Height()) / kLogicalH;
  for (uint32_t s = 0; s < 3; ++s) d->SetTexture(s, nullptr);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  SetBlend(1);
  // The trackers are reset because this drawing changes the texture and blend state behind the
  // pass's back.
  ResetTrackers();
  for (const TSpriteEX* s : list_) {
    if (!s->HitEnabled) continue;
    for (size_t a = 0; a < s->HitAreas.size(); ++a) {
      const THitAreaAry q = s->HitAreaOnScreen(a);
      TSpriteVertex v[5];
      for (int i = 0; i < 5; ++i) {
        v[i].X = q.Corners[i % 4].X * sx;
        v[i].Y = q.Corners[i % 4].Y * sy;
        v[i].Diffuse = 0xFFFF0000u;
      }
      d->DrawPrimitiveUP(D3DPT_LINESTRIP, 4, v, sizeof(TSpriteVertex));
    }
  }
}
