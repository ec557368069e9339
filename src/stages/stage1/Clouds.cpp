/*
 * Builds the stage-1 cloud bank that the climb starts. For each layer, TCloudMaker2 tracks the
 * distance scrolled since that layer's last column. Each time the layer's spacing is covered, it
 * adds a column of TCloud2 cells cut from image 0 through a shared rectangle table, and the cells
 * then scroll left by themselves at the same rate. It also scatters rushing wisps, rain and water
 * effects from a random source given a fixed seed. When layers 0 and 1 have both run out of
 * columns, it starts the white flash, shows the sun again and ends.
 */
#include "stages/stage1/Clouds.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TCloudMaker2);

namespace {

constexpr int kAlpha = 0, kRed = 1, kGreen = 2;
constexpr int32_t kCloudCellImage = 0;
constexpr uint32_t kBankSeed = 0xC10D8A4Eu;
constexpr int32_t kCellTexels = 30;
constexpr int32_t kPictureTop = 386;
constexpr int32_t kPictureLeft[4] = {130, 2, 258, 2};
constexpr int32_t kMirroredLeft[2] = {130, 258};
constexpr int32_t kCellFade = 5;  // the white flash that ends the bank

float F(int32_t v) { return static_cast<float>(v); }

TDGTexture* CloudCells(const TOBJList& w) {
  return w.Textures.Get("Stage1/image" + std::to_string(kCloudCellImage) + ".bmp");
}

// Entry 16p + 4k + l is row l of column k of picture p, each cell 30 texels square. Pictures 0 to
// 3 fill entries 0 to 63.
std::array<TTexRect, TCloudMaker2::kCells> MakeCellTable() {
  std::array<TTexRect, TCloudMaker2::kCells> t{};
  for (int32_t p = 0; p < 4; ++p)
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t l = 0; l < 4; ++l) {
        const int32_t x = kPictureLeft[p] + kCellTexels * k, y = kPictureTop + kCellTexels * l;
        t[static_cast<size_t>(16 * p + 4 * k + l)] = {x, y, x + kCellTexels, y + kCellTexels};
      }
  // The closing edge: the leading pictures read right to left, each cell flipped.
  for (int32_t m = 0; m < 2; ++m)
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t n = 3 - i;
      for (int32_t l = 0; l < 4; ++l) {
        const int32_t x = kMirroredLeft[m] + kCellTexels * n, y = kPictureTop + kCellTexels * l;
        // Left and right are swapped to flip each cell, and columns are read 3 down to 0. For
        // example, m 1 and i 0 put the rightmost column of the picture at 258 into entries 80 to
        // 83.
        t[static_cast<size_t>(64 + 16 * m + 4 * i + l)] = {x + kCellTexels, y, x, y + kCellTexels};
      }
    }
  return t;
}

}  // namespace

// ---- The bank's builder ----

const std::array<TTexRect, TCloudMaker2::kCells>& TCloudMaker2::CellTable() {
  static const std::array<TTexRect, kCells> table = MakeCellTable();
  return table;
}

int32_t TCloudMaker2::CellIndex(int32_t Layer, int32_t C, int32_t Row) {
  const int32_t c = std::clamp(C, 0, kColumns - 1);
  // Here column c picks picture c/4: columns 0 to 3 are the leading picture, 4 to 7 the middle
  // one, and 16 onward the flipped closing pictures from entry 64.
  if (Layer != 0 || Row < 4) return 4 * c + std::clamp(Row, 0, 3);
  // The lower half of the near layer: the lower leading picture, then the middle, then the
  // lower closing picture.
  return (c < 8 ? 32 : 16) + 4 * c + std::clamp(Row - 4, 0, 3);
}

TCloudMaker2::TCloudMaker2(TOBJList& W)
    : TSceneryObject(W), EndScroll(W.Difficulty >= 2 ? kEndScrollHard : kEndScroll), Random(kBankSeed) {
  Name = "TCloudMaker2";
  for (int32_t L = 0; L < kLayers; ++L) AddColumn(L, 0, kFirstColumnX);
}

void TCloudMaker2::AddColumn(int32_t L, int32_t Index, int32_t ColumnX) {
  const int32_t size = kSpacing[L];
  // Fade grows as the bank goes on, so later columns start more opaque; TCloud2 still caps each
  // cell at its layer's limit.
  const int32_t alpha = kStartAlpha[L] + Fade;
  for (int32_t row = 0; row < Rows(L); ++row)
    W.Add(std::make_unique<TCloud2>(W, CellTable()[static_cast<size_t>(CellIndex(L, Index, row))], alpha, L,
                                    size * row, ColumnX));
}

void TCloudMaker2::Move() {
  TOBJ::Move();
  Fade = WrapAdd(Fade, W.ScrollSpeed / 5);
  for (int32_t L = 0; L < kLayers; ++L) {
    int32_t& d = Distance[L];
    // Each layer advances by its own speed plus the scroll speed less 5, the same amount its cells
    // move left each update.
    d = WrapAdd(d, WrapSub(WrapAdd(kSpeed[L], W.ScrollSpeed), 5));
    if (d < kSpacing[L]) continue;
    int32_t& c = Column[L];
    if (c < kColumns) {
      // The overshoot past the spacing moves the new column that far left, so columns stay exactly
      // one spacing apart. For example, 7 pixels over puts it at kFirstColumnX - 7.
      AddColumn(L, c, kFirstColumnX - (d - kSpacing[L]));
      ++c;
      // The sun goes behind the bank as its seventh near column comes in.
      if (L == 0 && c == 7 && W.SunVisible) W.SunVisible = false;
      // The middle picture repeats until the stage has flown far enough, then the bank closes.
      if (c == 8) c = W.ScrollPos > EndScroll ? 16 : 4;
    }
    // Only a layer that covered its spacing this update reaches this check.
    if (Column[0] >= kColumns && Column[1] >= kColumns) {
      SpawnObject(W, "TBoxContrl", {kCellFade});
      W.SunVisible = true;
      Kill();
      return;
    }
    d -= kSpacing[L];
  }
  const int32_t every = Random.Next(30) + 20;
  // The interval is drawn anew every update, so wisps come at irregular gaps.
  if (FrameCount % every == 0) {
    const int32_t y = Random.Next(400);
    W.Add(std::make_unique<TCloudFast>(W, 640, y, Random));
  }
  // After the first 60 updates, four rain drops fall every third update.
  if (FrameCount % 3 == 0 && FrameCount > 60)
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t x = Random.Next(800) + 100;
      SpawnObject(W, "TRain", {x, 0});
    }
  if (W.Settings.ExEffects && FrameCount % 6 == 0 && FrameCount > 60) {
    const int32_t x = Random.Next(640);
    const int32_t y = Random.Next(480);
    SpawnObject(W, "TWaterControl", {x, y});
  }
}

// ---- A cell of the bank ----

TCloud2::TCloud2(TOBJList& W, TTexRect Rect, int32_t StartAlpha, int32_t L, int32_t CellY, int32_t CellX)
    : TSceneryObject(W), Layer(std::clamp(L, 0, 2)) {
  Name = "TCloud2";
  Id = W.EnemySerial;
  W.EnemySerial = WrapAdd(W.EnemySerial, 1);
  X = CellX;
  Y = CellY;
  Alpha = std::clamp(std::min(StartAlpha, kAlphaCap[Layer]), 0, 255);
  AddJoint(0, 0, 0, 64, 64, kDepth[Layer], 1);
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  s.AddTexture(CloudCells(W), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  if (Layer == 1) j.Zoom(2.0f, 2.0f);
  s.SetColorComponent(200, kRed);
  s.SetColorComponent(200, kGreen);
  s.SetColorComponent(static_cast<uint8_t>(Alpha), kAlpha);
  s.DepthShade = 80;
  s.DepthShadeEnabled = true;
  j.MoveTo(F(CellX), F(CellY));
  s.Visible = !(Layer == 0 && W.Settings.EffectLevel == 0);
}

void TCloud2::Move() {
  TOBJ::Move();
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
  // Cells fade in with the scroll speed until they reach their layer's cap.
  if (Alpha < kAlphaCap[Layer]) Alpha = std::clamp(WrapAdd(Alpha, W.ScrollSpeed / 5), 0, 255);
  s.SetColorComponent(static_cast<uint8_t>(Alpha), kAlpha);
  j.MoveBy(F(WrapSub(WrapSub(5, kSpeed[Layer]), W.ScrollSpeed)), 0.0f);
  // Layer 1 is zoomed to double size and is let go only further left.
  if (X < (Layer == 1 ? -130 : -70) || Y > 544) Kill();
}

// ---- A wisp rushing past ----

TCloudFast::TCloudFast(TOBJList& W, int32_t StartX, int32_t StartY, TSceneryRandom& Random) : TSceneryObject(W) {
  Name = "TCloudFast";
  Kind = ObjKind::Effect;
  Angle = Random.Next(4095);
  Spin = Random.Next(64) - 32;
  Stretch = static_cast<float>(Random.Next(80)) / 10.0f + 12.0f;
  AddJoint(0, 0, 0, 64, 64, 2000, 1);
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  s.AddTexture(W.Textures.Get("Effects9.bmp"), 33, 129, 63, 159);
  s.MovePivot(32.0f, 32.0f);
  j.SetZoom(Stretch, Stretch / 3.0f);
  j.SetAngle(Angle);
  // It starts far enough to the right that the whole wisp is made before it shows.
  j.MoveTo(F(WrapAdd(WrapMul(StartX, 3), 64)), F(StartY));
  s.SetColorComponent(240, kGreen);
  s.SetColorComponent(160, kAlpha);
  s.DepthShadeEnabled = true;
  X = RoundNearest(s.PivotX);
  Y = StartY;
}

void TCloudFast::Move() {
  TOBJ::Move();
  TJoint& j = *Joints[0];
  TSpriteEX& s = j.Sprite();
  // Wisps fly left at twice the scroll speed plus 40, much faster than the bank.
  j.MoveBy(F(WrapSub(WrapMul(-2, W.ScrollSpeed), 40)), 0.0f);
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
  if (X < -600) {
    Kill();
    return;
  }
  // Turn it, keeping it stretched along its own axis.
  j.SetAngle(0);
  j.SetZoom(1.0f, 1.0f);
  Angle = (Angle + Spin) & 4095;
  j.SetZoom(Stretch, Stretch / 3.0f);
  j.SetAngle(Angle);
  s.ShadeCorners(2500, 0xAA8800u, 1.0f);
}
