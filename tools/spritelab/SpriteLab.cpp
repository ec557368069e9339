/*
 * Builds a fixed test scene for the sprite manager. It paints three textures in code and writes a
 * jointed figure and its poses as sprite and motion text. That text is parsed as sprite files are,
 * and the figure is spawned in a small world that hands its sprites to the manager. Other sprites
 * are placed at chosen depths to show the soft alpha and additive layers, a second-stage lens,
 * each blend mode, glow and blur. The constructor builds the scene once; each frame Update moves
 * things and Render re-adds every sprite, sorts and draws. RunSpriteLab drives a number of frames
 * and, when a path is given, judges success by whether the screenshot file exists afterwards.
 */
#include "spritelab/SpriteLab.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/SpriteFiles.h"
#include "gfx/SpriteManager.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"
#include "objects/Object.h"
#include "objects/WorldBase.h"

using namespace plat::gfx;

namespace {

// The lab figure: torso, head, a three-joint right arm ending in a claw, a two-joint left
// arm behind the torso, and a leg. Rectangles are cells of the painted figure sheet.
struct LabPart {
  // Written into both the figure text and the motion text.
  const char* name;
  // parent indexes kParts, with -1 for the root; every parent comes earlier in the table. x1..y2
  // is the part's cell in the 256x256 figure sheet.
  int parent, x1, y1, x2, y2, pivotX, pivotY, offX, offY, depthStep;
  // When false, all eight hit-corner values are written as 0.
  bool hit;
  // ARGB base colour that FigureTexel shades for this part's cell.
  uint32_t colour;
};
constexpr LabPart kParts[] = {
    {"torso", -1, 0, 0, 64, 112, 32, 20, 0, 0, 0, true, 0xFF4F7FBFu},
    {"head", 0, 64, 0, 120, 52, 28, 48, 0, -8, -1, true, 0xFFE08A3Cu},
    {"upper arm", 0, 128, 0, 216, 28, 12, 14, 20, 8, -2, false, 0xFF3FAF9Fu},
    {"forearm", 2, 128, 32, 208, 56, 10, 12, 84, 8, -3, false, 0xFF58C8B0u},
    {"claw", 3, 208, 0, 256, 48, 6, 24, 150, 8, -4, true, 0xFFD8443Cu},
    {"back upper arm", 0, 128, 64, 216, 92, 12, 14, -16, 8, 1, false, 0xFF2F7F75u},
    {"back forearm", 5, 128, 96, 208, 120, 10, 12, 48, 8, 2, false, 0xFF3F9585u},
    {"leg", 0, 0, 112, 40, 208, 20, 10, 0, 84, 1, false, 0xFF6F7480u},
};
constexpr int kPartCount = static_cast<int>(std::size(kParts));

// Three poses: part angles, turning speed and mode per part.
struct LabPose {
  // angle and mode hold one value per kParts entry, in table order; speed is shared by every part
  // of the pose.
  int angle[kPartCount];
  int speed;
  int mode[kPartCount];
};
// Update picks a row of this table by frame count; ApplyPose(0) in Build starts in the first one.
constexpr LabPose kPoses[] = {
    {{0, 0, 3800, 200, 400, 300, 500, 0}, 6, {0, 0, 0, 0, 0, 0, 0, 0}},
    {{100, 4000, 600, 1200, 1000, 3600, 3300, 4050}, 8, {0, 0, 1, 1, 0, -1, 0, 0}},
    {{3980, 150, 3300, 3000, 2800, 800, 1200, 80}, 5, {0, 0, -1, 0, 1, 0, 0, 0}},
};
// Each pose row holds for 40 frames. Example: frame 85 gives 85/40 = 2, row 2; frame 120 gives 3 %
// 3 = 0, back to row 0.
constexpr int kRowFrames = 40;

// Every value in both texts is one line ending in CRLF.
std::string Line(int v) { return std::to_string(v) + "\r\n"; }

// The layout is the part count, the name "lab", then 20 lines per part: name, parent, the four
// rectangle edges, eight hit coordinates, then pivotX, pivotY, offX, offY, a 0 and depthStep.
std::string FigureText() {
  std::string s = Line(kPartCount) + "lab\r\n";
  for (const LabPart& p : kParts) {
    const int w = p.x2 - p.x1, h = p.y2 - p.y1;
    s += std::string(p.name) + "\r\n" + Line(p.parent);
    for (int v : {p.x1, p.y1, p.x2, p.y2}) s += Line(v);
    // Hit corners from the top right, clockwise on screen (none: corner 1 x = corner 4 x).
    const int c[8] = {w - 4, 4, w - 4, h - 4, 4, h - 4, 4, 4};
    for (int i = 0; i < 8; ++i) s += Line(p.hit ? c[i] : 0);
    for (int v : {p.pivotX, p.pivotY, p.offX, p.offY, 0, p.depthStep}) s += Line(v);
  }
  return s;
}

// The layout is "lab", the pose count, then per pose the part count, "pose", and per part its
// name, two zeros, angle, speed and mode.
std::string MotionText() {
  std::string s = "lab\r\n" + Line(static_cast<int>(std::size(kPoses)));
  for (const LabPose& pose : kPoses) {
    s += Line(kPartCount) + "pose\r\n";
    for (int i = 0; i < kPartCount; ++i)
      s += std::string(kParts[i].name) + "\r\n0\r\n0\r\n" + Line(pose.angle[i]) + Line(pose.speed) + Line(pose.mode[i]);
  }
  return s;
}

// Alpha is kept and R, G and B are each scaled, clamped to 0..255 and truncated. Example:
// 0xFF4F7FBF at 0.35 gives 79→27, 127→44, 191→66, so 0xFF1B2C42.
uint32_t Scale(uint32_t Argb, float K) {
  uint32_t out = Argb & 0xFF000000u;
  for (int sh = 16; sh >= 0; sh -= 8) {
    const float c = std::clamp(static_cast<float>((Argb >> sh) & 0xFFu) * K, 0.0f, 255.0f);
    out |= static_cast<uint32_t>(c) << sh;
  }
  return out;
}

// Writes every texel of the actual size of level 0 in the texture's own pixel format; if the lock
// fails, the texture is left unpainted.
void Paint(TDGTexture& T, uint32_t (*Texel)(int x, int y)) {
  int32_t pitch = 0;
  uint8_t* bits = nullptr;
  if (!T.LockRect(0, nullptr, 0, pitch, bits)) return;
  const uint32_t bpp = BytesPerPixel(T.Format());
  for (uint32_t y = 0; y < T.ActualHeight(); ++y)
    for (uint32_t x = 0; x < T.ActualWidth(); ++x)
      PackArgb(T.Format(), bits + static_cast<size_t>(y) * pitch + x * bpp, Texel(static_cast<int>(x), static_cast<int>(y)));
  T.UnlockRect();
}

// Figure sheet: each cell a rounded plate with a vertical shade, a dark rim and rivets.
uint32_t FigureTexel(int x, int y) {
  // The first part whose cell contains the texel decides its colour; a texel in no cell is
  // transparent black.
  for (const LabPart& p : kParts) {
    if (x < p.x1 || x >= p.x2 || y < p.y1 || y >= p.y2) continue;
    const int lx = x - p.x1, ly = y - p.y1, w = p.x2 - p.x1, h = p.y2 - p.y1;
    // The distance in texels to the cell's nearest side.
    const int edge = std::min({lx, ly, w - 1 - lx, h - 1 - ly});
    const int r = 6;
    // (cx,cy) is the nearest point of the rectangle inset by r, so d > r cuts the corners round.
    // Example: lx=ly=0 gives cx=cy=6 and d≈8.49, which is transparent.
    const int cx = std::clamp(lx, r, w - 1 - r), cy = std::clamp(ly, r, h - 1 - r);
    const float d = std::hypot(static_cast<float>(lx - cx), static_cast<float>(ly - cy));
    if (d > r) return 0;
    if (edge < 1) return 0;
    // The rim is dark, at 35% of the colour, within 2 texels of a rounded corner or 3 of a side.
    if (d > r - 2 || edge < 3) return Scale(p.colour, 0.35f);
    // Rivets are 2x2 dots at lx 7–8, 23–24, 39–40 and so on, on rows 7–8.
    const bool rivet = ((lx - 7) % 16 == 0 || (lx - 8) % 16 == 0) && (ly == 7 || ly == 8);
    if (rivet) return 0xFFF0F0E0u;
    // The shade runs from 1.25 times the colour at the top down to just above 0.65 at the bottom
    // row.
    return Scale(p.colour, 1.25f - 0.6f * static_cast<float>(ly) / static_cast<float>(h));
  }
  return 0;
}

// Soft white disc: alpha falls off with the square of the distance from the centre.
uint32_t OrbTexel(int x, int y) {
  // Assumes a 64x64 texture centred at 31.5. Alpha is (1−r²)² times 255, about 254 at the centre
  // and 0 at the edge and beyond.
  const float dx = (static_cast<float>(x) - 31.5f) / 32.0f, dy = (static_cast<float>(y) - 31.5f) / 32.0f;
  const float k = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
  return static_cast<uint32_t>(k * k * 255.0f) << 24 | 0xFFFFFFu;
}

// Two-colour stripes for the blend-mode tiles to sit on.
uint32_t StripeTexel(int x, int y) {
  // The two colours alternate every 8 texels along x and along y.
  const bool a = ((x / 8) + (y / 8)) % 2 == 0;
  return a ? 0xFFE0E0E0u : 0xFF303848u;
}

// Sprites submitted by objects in this world go straight into the lab's manager.
class TLabWorld : public TWorldBase {
 public:
  explicit TLabWorld(TSpriteEXManager& M) : manager_(M) {}
  ~TLabWorld() override { Objects.Clear(); }
  void SubmitSprite(TSpriteEX& S) override { manager_.Add(S); }

 private:
  TSpriteEXManager& manager_;
};

}  // namespace

struct TSpriteLab::Impl {
  TDGCarad& device;
  TSpriteEXManager manager;
  // world is declared after manager, so it is destroyed first and its objects are cleared while
  // the manager still exists.
  TLabWorld world{manager};
  std::unique_ptr<TDGTexture> figureTex, orbTex, stripeTex;
  TOBJ* figure = nullptr;
  // The vectors own the sprites, and a sprite's address stays fixed as a vector grows. This is
  // what keeps the references from Make and the lens pointer valid.
  std::vector<std::unique_ptr<TSpriteEX>> clouds, orbs, tiles, extras;
  TSpriteEX* lens = nullptr;
  int frame = 0;

  Impl(TDGCarad& D, bool Effects, bool Glow) : device(D), manager(D, Effects, Glow) {}

  std::unique_ptr<TDGTexture> MakeTexture(uint32_t W, uint32_t H, uint32_t (*Texel)(int, int), const char* Name) {
    auto t = std::make_unique<TDGTexture>(device, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, Name);
    t->SetSize(W, H);
    Paint(*t, Texel);
    return t;
  }

  // X,Y is the sprite's centre, because the pivot is moved to half its size. With a texture, the
  // sprite shows the whole texture.
  TSpriteEX& Make(std::vector<std::unique_ptr<TSpriteEX>>& Into, float X, float Y, uint16_t W, uint16_t H,
                  uint16_t Depth, uint8_t Blend, uint32_t Colour, TDGTexture* Tex) {
    TSpriteEXDesc d;
    d.Device = &device;
    d.Width = W;
    d.Height = H;
    d.Colour = Colour;
    d.BlendMode = Blend;
    d.Depth = Depth;
    Into.push_back(std::make_unique<TSpriteEX>(d));
    TSpriteEX& s = *Into.back();
    s.Depth = Depth;
    s.BlendMode = Blend;
    s.SetColor(Colour);
    if (Tex) s.AddTexture(Tex, 0, 0, static_cast<int32_t>(Tex->Width()), static_cast<int32_t>(Tex->Height()));
    s.MovePivot(W / 2.0f, H / 2.0f);
    s.MoveTo(X, Y);
    return s;
  }

  void Build() {
    // These sizes match the texel functions: the figure cells lie within 256x256, and OrbTexel is
    // centred for 64x64.
    figureTex = MakeTexture(256, 256, FigureTexel, "LabFigure");
    orbTex = MakeTexture(64, 64, OrbTexel, "LabOrb");
    stripeTex = MakeTexture(64, 64, StripeTexel, "LabStripes");

    TSpriteDataList list;
    std::string err;
    ParseSpriteData(FigureText(), list, &err);
    world.SpriteData.push_back(std::move(list));
    ParseMotionData(MotionText(), world.MotionData, &err);
    figure = world.Spawn<TOBJ>();
    figure->X = 230;
    figure->Y = 190;
    figure->BuildJointsFromSprite(0, figureTex.get(), manager.EffectsEnabled(), 16000);
    // Pose 0 matches the row Update picks for frames 1 to 39.
    figure->ApplyPose(0);

    // Backdrop on the screen, under everything else drawn there.
    TSpriteEX& sky = Make(extras, 320, 240, 640, 480, 25500, 1, 0xFFFFFFFFu, nullptr);
    sky.SetCornerColor(0, 0xFF1A1040u);
    sky.SetCornerColor(1, 0xFF102040u);
    sky.SetCornerColor(2, 0xFF205060u);
    sky.SetCornerColor(3, 0xFF402848u);
    // Clouds in the soft alpha layer, brought back at 19001.
    const uint32_t cloudColours[4] = {0xB0E0E8FFu, 0x90FFE0F0u, 0xA0D0FFE0u, 0x80FFFFFFu};
    // Clouds sit at x 90, 240, 390, 540, alternating between y 110 and 150.
    for (int i = 0; i < 4; ++i)
      Make(clouds, 90.0f + 150.0f * i, 110.0f + 40.0f * (i % 2), 260, 150, 60000, 1, cloudColours[i], orbTex.get());
    // A full-screen sprite at depth 19001 that shows the soft alpha layer.
    Make(extras, 320, 240, 640, 480, 19001, 1, 0xFFFFFFFFu, manager.SoftAlphaLayer());
    // Orbs in the soft additive layer, brought back additively at 12000.
    const uint32_t orbColours[6] = {0xFFFF4040u, 0xFFFFC040u, 0xFF40FF60u, 0xFF40C0FFu, 0xFF6060FFu, 0xFFFF40E0u};
    // The orbs start at (0,0); Update places them on their orbit every frame.
    for (int i = 0; i < 6; ++i) Make(orbs, 0, 0, 90, 90, 30000, 3, orbColours[i], orbTex.get());
    Make(extras, 320, 240, 640, 480, 12000, 3, 0xFFFFFFFFu, manager.SoftAdditiveLayer());
    // A lens magnifying the screen captured at 9100.
    lens = &Make(extras, 0, 0, 170, 170, 8000, 1, 0xFFFFF0D0u, orbTex.get());
    lens->SecondStageMode = 2;
    lens->SecondStageScale = 0.4f;
    // Six tiles, one per blend mode, over stripes.
    TSpriteEX& stripes = Make(extras, 320, 420, 600, 72, 5500, 1, 0xFFFFFFFFu, nullptr);
    // The 64-wide stripe texture is mapped over a 600x72 region.
    stripes.AddTexture(stripeTex.get(), 0, 0, 600, 72);  // repeats across the bar
    for (int m = 1; m <= 6; ++m)
      Make(tiles, 70.0f + 100.0f * (m - 1), 420, 84, 84, 5000, static_cast<uint8_t>(m), 0xC0FF9040u, orbTex.get());
    // Glow brought back at 2000; the blurred screen in a framed inset.
    manager.SetGlowThreshold(72, 72, 72);
    // The glow sprite is made only when the manager has a glow result.
    if (manager.GlowResult()) Make(extras, 320, 240, 640, 480, 2000, 3, 0xC0FFFFFFu, manager.GlowResult());
    TSpriteEX& frameBox = Make(extras, 548, 70, 164, 124, 110, 1, 0xFFE8E8F0u, nullptr);
    frameBox.Camera = false;
    TSpriteEX& inset = Make(extras, 548, 70, 160, 120, 100, 1, 0xFFFFFFFFu, manager.BlurResult());
    inset.Camera = false;
  }

  void Update() {
    ++frame;
    const int row = (frame / kRowFrames) % static_cast<int>(std::size(kPoses));
    figure->AnimatePose(row);
    const float t = static_cast<float>(frame);
    for (size_t i = 0; i < orbs.size(); ++i) {
      // The offsets space the six orbs i·4096/6 angle units apart on an ellipse centred at
      // (320,230) with radii 210 by 120. Each moves 24 units per frame.
      const int32_t a = static_cast<int32_t>(frame * 24 + static_cast<int>(i) * 4096 / 6);
      orbs[i]->MoveTo(320.0f + 210.0f * SpriteCos(a), 230.0f + 120.0f * SpriteSin(a));
    }
    // Even-numbered clouds drift right and odd-numbered clouds drift left, 0.3 pixels per frame.
    for (size_t i = 0; i < clouds.size(); ++i) clouds[i]->MoveBy(i % 2 ? -0.3f : 0.3f, 0.0f);
    // The lens sweeps x between 120 and 520 at a fixed y of 300.
    lens->MoveTo(120.0f + 400.0f * (0.5f + 0.5f * SpriteSin(frame * 12)), 300.0f);
    for (auto& tile : tiles) tile->Rotate(16);
    // Joint 0 is moved directly, bobbing the whole figure around (230,190).
    figure->Joints[0]->MoveTo(230.0f + 20.0f * SpriteSin(frame * 20), 190.0f + 8.0f * SpriteCos(frame * 33));
    (void)t;
  }

  // The manager is emptied and refilled every frame: the lab's sprites first, then the figure's
  // through the world. Markers and the blur request come before the sort, and vertex building and
  // drawing follow it.
  void Render() {
    Device* d = device.D3DDevice();
    if (!d) return;
    d->BeginScene();
    d->SetRenderTarget(0, device.GetBackBuffer(0));
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF101828u, 1.0f, 0);
    manager.Clear();
    for (auto* group : {&clouds, &orbs, &tiles, &extras})
      for (auto& s : *group) manager.Add(*s);
    figure->Draw();
    manager.AddLayerMarkers();
    manager.RequestBlur();
    manager.Sort();
    manager.BuildVertices();
    manager.Draw();
    manager.DrawHitAreas();
    d->EndScene();
  }
};

// The scene is built once, here, before any Update.
TSpriteLab::TSpriteLab(TDGCarad& Device, bool Effects, bool Glow) : impl_(std::make_unique<Impl>(Device, Effects, Glow)) {
  impl_->Build();
}

TSpriteLab::~TSpriteLab() = default;

void TSpriteLab::Update() { impl_->Update(); }
void TSpriteLab::Render() { impl_->Render(); }
void TSpriteLab::RequestScreenshot(const std::string& Path) { impl_->manager.RequestScreenshot(Path); }
int TSpriteLab::Frame() const { return impl_->frame; }
TSpriteEXManager& TSpriteLab::Manager() { return impl_->manager; }

bool RunSpriteLab(TDGCarad& Device, const TSpriteLabOptions& Options, std::string* Error) {
  if (!Device.D3DDevice()) {
    if (Error) *Error = "sprite lab: no graphics device";
    return false;
  }
  TSpriteLab lab(Device, Options.Effects, Options.Glow);
  // At least one frame is run even when Frames is 0 or negative.
  const int frames = std::max(1, Options.Frames);
  for (int f = 0; f < frames; ++f) {
    lab.Update();
    // Requested just before the last Render, so the picture saved is the final frame.
    if (f == frames - 1 && !Options.ScreenshotPath.empty()) lab.RequestScreenshot(Options.ScreenshotPath);
    lab.Render();
    Device.D3DDevice()->Present();
  }
  // With a path given, success means the file exists after the run.
  if (!Options.ScreenshotPath.empty() && !std::filesystem::exists(Options.ScreenshotPath)) {
    if (Error) *Error = "sprite lab: the picture was not saved to " + Options.ScreenshotPath;
    return false;
  }
  return true;
}

bool RunSpriteLabHeadless(int Width, int Height, const TSpriteLabOptions& Options, std::string* Error) {
  std::string why;
  auto dev = CreateHeadlessGlDevice(Width, Height, &why);
  if (!dev) {
    if (Error) *Error = "no surfaceless OpenGL context: " + why;
    return false;
  }
  TDGCarad carad(std::move(dev));
  // A device made without error must still load at the given size before the lab runs.
  if (!carad.Loaded(Width, Height)) {
    if (Error) *Error = "sprite lab: the device could not be created";
    return false;
  }
  return RunSpriteLab(carad, Options, Error);
}
