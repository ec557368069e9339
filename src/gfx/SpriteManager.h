#pragma once
// The sprite manager: collects the sprites the objects submit each frame, sorts them by depth
// (largest first), writes them into one vertex stream and draws them in runs of equal state.
// Fixed depths are also the layering language of the game: they switch render targets (the
// reduced soft layers and the back buffer), capture the screen for distortion and lens
// sprites, and build the glow and blur textures.
//
// Calling order in one frame: Clear before the objects' update; Add for every sprite drawn
// (and AddLayerMarkers); then Sort, BuildVertices, the 3D scene, Draw, optionally
// DrawHitAreas, end of scene, present. The manager's targets live on the device layer: free
// the manager before the TDGCarad, and call RestoreTargets after a mode change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/LitCells.h"
#include "gfx/Sprite.h"
#include "gfx/TargetReadback.h"
#include "platform/gfx/Device.h"

class TDGCarad;
class TDGTexture;
class TDGVertexBuffer;

// Depths at which the sprite pass acts (see TSpriteEXManager::Draw).
namespace SpriteLayer {
inline constexpr uint16_t SoftAdditive = 51200;  // below: the soft additive layer
inline constexpr uint16_t BackBuffer = 25601;    // at and below: straight onto the screen
inline constexpr uint16_t CaptureB = 17100;      // screen copy for distortion sprites
inline constexpr uint16_t CaptureA = 9100;       // screen copy for lens sprites
inline constexpr uint16_t Glow = 2100;           // glow texture from the screen so far
inline constexpr uint16_t Blur = 300;            // blurred screen copy, when requested
inline constexpr uint16_t All[6] = {CaptureA, CaptureB, Glow, Blur, SoftAdditive, BackBuffer};
// From BackBuffer down to here: the far backdrop (sky, sun, far cloud banks), large magnified
// pictures that are drawn at half the screen's resolution and scaled up onto it.
inline constexpr uint16_t BackdropFront = 25000;
}  // namespace SpriteLayer

// Flexible vertex format of the sprite vertex: pre-transformed position, diffuse, specular and
// two texture coordinate sets (40 bytes).
inline constexpr uint32_t kSpriteFvf = 0x004 | 0x040 | 0x080 | 0x200;

class TSpriteEXManager {
 public:
  // Creates the off-screen targets the options need and sets the default stage states.
  TSpriteEXManager(TDGCarad& Device, bool EffectsEnabled, bool GlowEnabled);
  ~TSpriteEXManager();
  TSpriteEXManager(const TSpriteEXManager&) = delete;
  TSpriteEXManager& operator=(const TSpriteEXManager&) = delete;

  // Appends a visible sprite (or a group's visible members) to this frame's list.
  void Add(TSpriteEX& Sprite);
  void Add(const TSpriteGroup& Group);
  // Adds the six invisible-in-effect marker sprites that make every layer switch happen even
  // when no real sprite sits at its depth (the world does this every frame).
  void AddLayerMarkers();
  void Clear();
  // Largest depth first; within a depth by blend mode, then texture, then submission order.
  void Sort();
  // Fills this frame's vertex stream from the sorted list.
  void BuildVertices();
  // The sprite pass.
  void Draw();
  // After BuildVertices: this frame's pass would draw the very picture the last pass left on
  // the back buffer (the same sprites in the same places and states, no texture changed, no
  // blur or screenshot asked for, and nothing else drawn on the device since), so the frame
  // can stand as it is. Call once per frame.
  bool PassUnchanged();
  // In place of Draw when PassUnchanged: what the pass does for the sprites besides drawing.
  void SkipPass();
  // Debugging view: every hit quad of every hit-enabled listed sprite as a red outline.
  void DrawHitAreas();

  void ScrollBy(float Dx, float Dy);
  void ScrollTo(float X, float Y);
  void SetEffects(bool Effects, bool Glow);
  // The glow keeps what is brighter than (255 - r, 255 - g, 255 - b).
  void SetGlowThreshold(int32_t R, int32_t G, int32_t B);
  void SetGlowPasses(int32_t N);
  void RequestBlur() { blurRequested_ = true; }
  void RequestScreenshot(const std::string& FileName);
  // Remakes targets whose size no longer fits the back buffer (after a mode change).
  void RestoreTargets();

  // Textures for the full-screen filters.
  TDGTexture* SoftAlphaLayer() const { return softAlpha_.get(); }
  TDGTexture* SoftAdditiveLayer() const { return softAdditive_.get(); }
  TDGTexture* BlurResult() const { return blurResult_.get(); }
  TDGTexture* GlowResult() const { return glowResult_.get(); }
  TDGTexture* CaptureATexture() const { return captureA_.get(); }
  TDGTexture* CaptureBTexture() const { return captureB_.get(); }
  // The half-size target the far backdrop is drawn into.
  TDGTexture* BackdropTarget() const { return backdrop_.get(); }
  // Off while a 3D scene lies under the sprites: scaling it down and up would soften it.
  // Changed after BuildVertices, it has the pass build them again.
  void SetBackdropAllowed(bool on) { backdropAllowed_ = on; }
  // After BuildVertices: an opaque sprite drawn onto the screen before any copy of it is taken
  // covers the whole screen, so nothing drawn before the sprite pass can show.
  bool ScreenCovered() const { return screenCovered_; }

  const std::vector<TSpriteEX*>& List() const { return list_; }
  uint32_t TargetSize() const { return targetSize_; }
  bool EffectsEnabled() const { return effects_; }
  bool GlowEnabled() const { return glow_; }
  uint32_t GlowThreshold() const { return glowThreshold_; }
  int32_t GlowPasses() const { return glowPasses_; }
  int32_t LargestDepthShade() const { return largestShade_; }
  float ViewX() const { return viewX_; }
  float ViewY() const { return viewY_; }
  // The bilinear-filtering option, copied from the world every frame.
  bool Filtering = true;
  // Large sprites showing a picture made on the device (the glow, the 3D picture) read it back
  // and are drawn only in the cells of their target where it adds something (off: drawn whole,
  // with the same result).
  bool LitCellsOnly = true;
  // Draw calls of the last pass (statistics).
  int32_t DrawCallCount = 0;
  // The vertices written by the last BuildVertices, 6 per listed sprite.
  const TSpriteVertex* BuiltVertices() const { return built_.data(); }

 private:
  void CreateTargets();
  void EnsureTarget(std::unique_ptr<TDGTexture>& T, bool Alpha, uint32_t W, uint32_t H, const char* Name);
  void SetDefaultStates();
  void BeginPass();
  void ResetTrackers();
  void ApplySpriteState(const TSpriteEX& S, size_t Index);
  void SetBlend(uint8_t Mode);
  void SetFilter(bool Smooth);
  void SetSecondStage(const TSpriteEX& S);
  void BindTexture(TDGTexture* T);
  void Flush(size_t End);
  // Runs the layer actions due at Depth: those at or below it after a sprite, strictly below
  // it before one.
  void CheckLayers(uint16_t Depth, size_t FlushEnd, bool Before);
  void LayerAction(int Layer);
  void SetTarget(TDGTexture* T, bool Clear, uint32_t Colour);
  void CopyBackBufferTo(TDGTexture* T);
  void CopyTarget(TDGTexture* From, TDGTexture* To);
  void DrawFullTarget(TDGTexture* Source, uint32_t W, uint32_t H, uint32_t Colour, float ShiftU, float ShiftV);
  bool InBackdrop(const TSpriteEX& S) const;
  // Whether the sprite, as built, replaces every pixel of a W x H target: an axis-aligned quad
  // over the whole target, fully opaque in texture and colour, drawn so that the opaque
  // source replaces what lies under it.
  bool CoversTarget(const TSpriteEX& S, const TSpriteVertex* V, float W, float H) const;
  // Whether the sprite, as built, is opaque wherever it draws (texture and colour) and blended
  // so that an opaque source replaces the target: then it is drawn without blending, which
  // gives the same pixels for less work.
  bool DrawsOpaque(const TSpriteEX& S, const TSpriteVertex* V) const;
  // Blending on (false) or off for opaque sprites (true).
  void SetOpaque(bool Opaque);
  void OpenBackdrop();
  void CloseBackdrop();
  void BuildGlow();
  // Whether sprite Index may leave out the cells its picture adds nothing to: a large quad
  // showing a picture made on the device, blended so that a zero source changes nothing.
  bool MayLeaveCellsOut(const TSpriteEX& S, size_t Index) const;
  // Draws sprite Index only where its picture adds something; leaves it to the run when that
  // cannot be told.
  void DrawLitCells(const TSpriteEX& S, size_t Index);
  bool ShowsSoftLayer(const TSpriteEX& S) const;
  // Sprite I of the list covers part of a soft layer (by its built vertices).
  bool OnSoftLayer(size_t I) const;
  void BuildBlur();
  void EnsureVertexCapacity(size_t Sprites);
  void WriteSprite(const TSpriteEX& S, TSpriteVertex* Out, float ScaleX, float ScaleY) const;

  // What a pass drew with besides the vertices, one per listed sprite.
  struct PassItem {
    const TDGTexture* Texture;
    const TDGTexture* Distortion;
    float Strength;
    uint16_t Depth, Frame;
    uint8_t Blend, Mode;
    bool Smooth;
    bool operator==(const PassItem&) const = default;
  };
  // The settings a pass drew with.
  struct PassSetup {
    const void* BackBuffer;
    uint32_t Width, Height, GlowThreshold;
    int32_t GlowPasses;
    bool Effects, Glow, Filtering;
    bool operator==(const PassSetup&) const = default;
  };
  PassSetup CurrentSetup() const;
  uint64_t DeviceDraws() const;
  // Which off-screen results this frame's sprites read (the rest need not be made).
  void FindReaders();

  struct SortItem {
    uint64_t Key;
    uint32_t Index;
    TSpriteEX* Sprite;
  };

  TDGCarad& device_;
  std::vector<TSpriteEX*> list_;
  std::vector<SortItem> sortItems_;
  std::vector<TSpriteVertex> built_;
  std::unique_ptr<TDGVertexBuffer> vb_;
  size_t vbCapacity_ = 0;
  float viewX_ = 0.0f, viewY_ = 0.0f;
  bool effects_ = false, glow_ = false;
  uint32_t targetSize_ = 128;
  std::unique_ptr<TDGTexture> captureA_, captureB_, glowSource_, glowResult_, blurSource_, blurResult_,
      softAlpha_, softAdditive_, backdrop_;
  uint32_t glowThreshold_ = 0xFF080808u;
  int32_t glowPasses_ = 2;
  bool blurRequested_ = false;
  bool screenshotRequested_ = false;
  std::string screenshotName_;
  int32_t largestShade_ = 0;
  std::vector<std::unique_ptr<TSpriteEX>> markers_;

  // State of the pass in progress.
  uint8_t curBlend_ = 1;
  bool curSmooth_ = false;
  bool curOpaque_ = false;
  TDGTexture* curTexture_ = nullptr;
  bool textureKnown_ = false;
  uint8_t curStageMode_ = 0;
  float curStrength_ = 0.0f;
  TDGTexture* curDistortion_ = nullptr;
  bool stageKnown_ = false;
  size_t runStart_ = 0;
  bool layerDone_[6] = {};
  // This frame draws backdrop sprites (BuildVertices placed them for the half-size target),
  // and the pass is drawing into that target now.
  bool backdropUsed_ = false, backdropOpen_ = false, backdropAllowed_ = true;
  // The first backdrop sprite that reaches the target covers it: the screen need not be
  // copied into the backdrop first.
  bool backdropCovered_ = false;
  // A sprite on the screen covers all of it before any screen copy is taken: nothing drawn
  // under the sprites can show this frame.
  bool screenCovered_ = false;
  // The backdrop permission the vertices were built with.
  bool builtWithBackdrop_ = true;

  // The last pass, for PassUnchanged.
  std::vector<TSpriteVertex> lastBuilt_;
  std::vector<PassItem> lastItems_, items_;
  PassSetup lastSetup_{};
  bool lastValid_ = false, checked_ = false;
  uint64_t lastTextureWrites_ = 0;
  uint64_t drawsAtFrameStart_ = 0, drawsAtPassStart_ = 0, drawsAtPassEnd_ = 0, lastOtherDraws_ = 0;
  // Readers of this frame's off-screen results.
  bool captureARead_ = true, captureBRead_ = true, glowRead_ = true, softRead_ = true;

  // Pictures made on the device, read back in this pass.
  TTargetReadback readback_;
  TLitCells litCells_;
  std::vector<plat::gfx::RECT> litRects_;
};
