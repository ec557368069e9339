// A look at the effect sheets as the game will use them: two explosions followed over eight
// moments each (one over the dusk sky, a larger one over the sea), the twelve fire-puff frames
// drawn as flame over dark smoke, and every other effect cell in its blend mode and tint,
// with a warp-in composed from its beams and circles; last, the player's shots and a missile's
// smoke trail over sky and sea.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Art.h"
#include "Compose.h"
#include "Textures.h"
#include "effects/EffectSheetCells.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using compose::Sheet;
using compose::Sprite;
using effectcells::SheetRect;

struct Sheets {
  Sheet e1, e2, e4, e5, e9, warp;
};

art::Rgba Tint(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// A sprite of the cell's size centred on (x, y).
Sprite Centred(double x, double y, double w, double h, int blend, art::Rgba tint = {1, 1, 1, 1}, double zoom = 1,
               double angle = 0) {
  Sprite s;
  s.x = x, s.y = y, s.w = w, s.h = h, s.pivotX = w / 2, s.pivotY = h / 2, s.blend = blend, s.tint = tint;
  s.scaleX = s.scaleY = zoom, s.angle = angle, s.smooth = true;
  return s;
}

void Put(compose::Screen& s, const Sheet& sh, const SheetRect& r, const Sprite& sp) {
  s.Draw(sh, r.left, r.top, r.right, r.bottom, sp);
}

// A premultiplied sprite faded by a: colour and alpha both scale.
art::Rgba Fade(double a, art::Rgba c = {1, 1, 1, 1}) {
  const float k = static_cast<float>(std::clamp(a, 0.0, 1.0));
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}

// One explosion `u` updates after it went off at (x, y). `size` 1 is a small one, 2 large.
void Explosion(compose::Screen& s, const Sheets& sh, double x, double y, int u, int big) {
  art::Scatter rnd(big * 1000 + 17);
  const int size = big;
  const double grow = big == 1 ? 1.0 : 1.45;
  const int puffs = size == 1 ? 5 : 9, balls = size == 1 ? 3 : 6, sparks = size == 1 ? 10 : 18;
  struct Piece {
    double ang, speed, zoom;
  };
  std::vector<Piece> p(puffs), b(balls), k(sparks), m(balls);
  for (auto* v : {&p, &b, &k, &m}) {
    for (Piece& q : *v) q = {rnd.Next() * 2 * M_PI, 0.6 + rnd.Next() * (size == 1 ? 1.2 : 2.0), 0.7 + rnd.Next() * 0.6};
  }
  // Smoke puffs (alpha, behind), drifting out and swelling from update 6.
  for (const Piece& q : m) {
    if (u < 6) break;
    const int a = u - 6;
    const double d = 6 + q.speed * 1.8 * a * grow;
    Put(s, sh.e9, effectcells::kSmokePuff,
        Centred(x + std::cos(q.ang) * d, y + std::sin(q.ang) * d - a * 0.6, 64, 64, 1,
                Tint(255, 255, 255, std::max(0, 200 - 7 * a)), q.zoom * grow * (0.45 + 0.035 * a)));
  }
  // Fire puffs: dark smoke copy behind, flame additive, frame 2 on, one step per 4 updates.
  for (const Piece& q : p) {
    const int frame = std::min(11, 2 + u / 4);
    const double d = q.speed * 1.2 * u * grow;
    const double px = x + std::cos(q.ang) * d, py = y + std::sin(q.ang) * d;
    const int alpha = u >= 31 ? std::max(0, (-25 * u - 19) & 0xFF) : 255;
    Put(s, sh.e2, effectcells::PuffFrame(frame), Centred(px, py, 64, 64, 1, Tint(32, 32, 32, alpha), q.zoom * grow, q.ang));
    Put(s, sh.e2, effectcells::PuffFrame(frame), Centred(px, py, 64, 64, 3, Tint(255, 100, 100, alpha), q.zoom * grow, q.ang));
  }
  // Fireballs: coloured, growing, fading.
  for (const Piece& q : b) {
    const double d = q.speed * 2.2 * u * grow;
    Put(s, sh.e9, effectcells::kFireballPuff,
        Centred(x + std::cos(q.ang) * d, y + std::sin(q.ang) * d, 64, 64, 3, Tint(255, 255, 255, std::max(0, 255 - 13 * u)),
                q.zoom * grow * (0.35 + 0.04 * u)));
  }
  // Shock ring from update 4: two rings turning opposite ways, shrinking from 1.9 while fading.
  if (u >= 4) {
    const int a = u - 4;
    const double zoom = 1.9 - 0.04 * a, fade = 1 - a / 24.0;
    const double ring = size == 1 ? 64 : 128;
    Put(s, sh.e1, effectcells::kShockRingSoft, Centred(x, y, ring, ring, 2, Fade(fade * 0.8), zoom, a * 0.08));
    Put(s, sh.e1, effectcells::kShockRingSharp, Centred(x, y, ring, ring, 2, Fade(fade), zoom, -a * 0.08));
  }
  // Sparks: streaks cooling from white-yellow to red.
  for (const Piece& q : k) {
    const double d = 4 + q.speed * 5 * u;
    const int c = std::min(10 * u, 96);
    Sprite sp = Centred(x + std::cos(q.ang) * d, y + std::sin(q.ang) * d, 8, 8, 2,
                        Tint(255 - c, (-c - 64) & 0xFF, (-c - 128) & 0xFF, 32), 1, q.ang);
    sp.scaleX = (4 + 8 * q.zoom) * std::pow(0.97, u), sp.scaleY = 0.5 * std::pow(0.93, u);
    if (u < 16) Put(s, sh.e1, effectcells::kSpark, sp);
  }
  // The flash, for the first updates.
  if (u <= 2) {
    Put(s, sh.e1, effectcells::kExplosionFlash, Centred(x, y, 64, 64, 3, Tint(255, 255, 255, 255 - 60 * u), size == 1 ? 2.5 : 4));
  }
}

void PutRect(compose::Screen& s, const Sheet& sh, const shiprig::Rect& r, const Sprite& sp) {
  s.Draw(sh, r.x, r.y, r.x + r.w, r.y + r.h, sp);
}

// Rifle shots as the game draws them: 16 x 16, stretched 7x along and 0.8x across, opacity 64,
// premultiplied blending; the harmless look-alike at half size.
void Shots(compose::Screen& s, const Sheet& e1, double x, double y) {
  for (int k = 0; k < 3; ++k) {
    Sprite sp = Centred(x + 150 * k, y, 16, 16, 2, Tint(255, 255, 255, 64), 1);
    sp.scaleX = 7, sp.scaleY = 0.8;
    PutRect(s, e1, shotcells::kShot, sp);
  }
  Sprite look = Centred(x + 470, y, 16, 16, 2, Tint(255, 255, 255, 64), 1);
  look.scaleX = 3.5, look.scaleY = 0.4;
  PutRect(s, e1, shotcells::kShotLookAlike, look);
}

// A missile's trail at the "high" effect level: a puff every 16 px along a climbing curve, each
// `age` updates old (the newest at the missile), stretched to its older neighbour, opacity
// 255 - 4 (age - 7), warmed by a quarter of stage 1's light.
void SmokeTrail(compose::Screen& s, const Sheet& jiki, double x0, double y0, double bend) {
  constexpr int kPuffs = 40;
  for (int i = kPuffs - 1; i >= 0; --i) {
    const int age = 2 * (kPuffs - 1 - i);
    auto at = [&](int k) {
      const double t = k / static_cast<double>(kPuffs);
      return std::pair{x0 + 620 * t, y0 - bend * t * t};
    };
    const auto [x, y] = at(i);
    const auto [ox, oy] = at(std::max(0, i - 1));
    const double dist = std::hypot(x - ox, y - oy), stretch = 0.25 + 0.0145 * age;
    const int alpha = age > 7 ? std::max(0, 255 - 4 * (age - 7)) : 255;
    Sprite sp = Centred(x, y, 32, 32, 1, Tint(234, 225, 191, alpha), 1, std::atan2(y - oy, x - ox));
    sp.scaleX = std::max(stretch * 2, (dist + 1) / 16), sp.scaleY = stretch;
    PutRect(s, jiki, shiprig::kSmokePuff, sp);
  }
}

}  // namespace

bool DrawEffectsPreview(const std::string& outPath) {
  art::Canvas c1(256, 256), c2(256, 256), c4(256, 256), c5(256, 256), c9(256, 256), cw(256, 256);
  PaintEffects1(c1);
  PaintEffects2(c2);
  PaintEffects4(c4);
  PaintEffects5(c5);
  PaintEffects9(c9);
  PaintWarp(cw);
  const Sheets sh{Sheet(c1), Sheet(c2), Sheet(c4), Sheet(c5), Sheet(c9), Sheet(cw)};

  constexpr int kW = 1024;
  compose::Screen out(kW, 1140);
  // Row 1: a small explosion over the sky, every third update. Row 2: a large one over the sea.
  {
    compose::Screen sky(kW, 200);
    sky.DuskSkyAndSea(260);
    for (int f = 0; f < 8; ++f) Explosion(sky, sh, 64 + 128 * f, 100, 3 * f, 1);
    out.Paste(sky, 0, 0);
    compose::Screen sea(kW, 220);
    sea.DuskSkyAndSea(20);
    for (int f = 0; f < 8; ++f) Explosion(sea, sh, 64 + 128 * f, 115, 3 * f, 2);
    out.Paste(sea, 0, 200);
  }
  // Row 3: the twelve fire-puff frames, flame over smoke.
  {
    compose::Screen row(kW, 110);
    row.DuskSkyAndSea(80);
    for (int i = 0; i < 12; ++i) {
      Put(row, sh.e2, effectcells::PuffFrame(i), Centred(44 + 85 * i, 55, 64, 64, 1, Tint(32, 32, 32), 1.3));
      Put(row, sh.e2, effectcells::PuffFrame(i), Centred(44 + 85 * i, 55, 64, 64, 3, Tint(255, 100, 100), 1.3));
    }
    out.Paste(row, 0, 420);
  }
  // Row 4: the single cells over sky (top half) and sea (bottom half).
  {
    compose::Screen row(kW, 230);
    row.DuskSkyAndSea(115);
    double x = 40;
    auto next = [&](double w) {
      const double at = x + w / 2;
      x += w + 6;
      return at;
    };
    for (double y : {57.0, 172.0}) {
      x = 40;
      Put(row, sh.e1, effectcells::kShockRingSharp, Centred(next(80), y, 80, 80, 2));
      Put(row, sh.e1, effectcells::kShockRingSoft, Centred(x - 47, y, 80, 80, 2));
      Put(row, sh.e1, effectcells::kLockOnMark, Centred(next(32), y, 32, 32, 1, {1, 1, 1, 1}, 1.5));
      Put(row, sh.e1, effectcells::kMissileFlash, Centred(next(64), y, 64, 64, 3));
      Put(row, sh.e1, effectcells::kLight, Centred(next(32), y, 32, 32, 3, {1, 1, 1, 1}, 1.2));
      Put(row, sh.e1, effectcells::kTwinkle, Centred(next(24), y, 16, 16, 3, {1, 1, 1, 1}, 1.5));
      Put(row, sh.e1, effectcells::kFireball, Centred(next(64), y, 64, 64, 3));
      Put(row, sh.e4, effectcells::kFlareDisc, Centred(next(64), y, 128, 128, 3, Tint(255, 180, 120, 200), 0.5));
      Put(row, sh.e4, effectcells::kFlareHalo, Centred(next(64), y, 128, 128, 3, Tint(140, 200, 255, 220), 0.5));
      Put(row, sh.e5, effectcells::kRoundGlow, Centred(next(80), y, 256, 256, 3, Tint(255, 220, 160, 255), 0.33));
      Sprite splash = Centred(next(64), y + 32, 64, 64, 1);
      splash.pivotY = 64;
      Put(row, sh.e9, effectcells::kSplash, splash);
      Put(row, sh.e9, effectcells::kSlash, Centred(next(48), y, 48, 48, 3, {1, 1, 1, 1}, 1.3));
      Put(row, sh.e9, effectcells::kBrokenPiece, Centred(next(16), y, 16, 32, 1, {1, 1, 1, 1}, 1.0, 0.6));
      Put(row, sh.e9, effectcells::kWeakPointer, Centred(next(32), y, 32, 64, 1));
      Put(row, sh.e9, effectcells::kBlight, Centred(next(32), y, 32, 32, 3));
      Put(row, sh.e9, effectcells::kBeamSite, Centred(next(16), y, 16, 16, 2, {1, 1, 1, 1}, 1.5));
      Put(row, sh.e9, effectcells::kShotFlash, Centred(next(48), y, 48, 48, 3));
      Put(row, sh.e9, effectcells::kShipSmoke, Centred(next(16), y - 10, 16, 16, 1, {1, 1, 1, 1}, 1.5));
      Put(row, sh.e9, effectcells::kShipFire, Centred(x - 23, y + 12, 16, 16, 3, {1, 1, 1, 1}, 1.5));
    }
    out.Paste(row, 0, 530);
  }
  // Row 5: the rest of the small cells, the beam trace, and a warp-in.
  {
    compose::Screen row(kW, 200);
    row.DuskSkyAndSea(100);
    for (double y : {50.0, 150.0}) {
      double x = 30;
      for (const SheetRect* r : {&effectcells::kVapour, &effectcells::kBlood, &effectcells::kEyeLight, &effectcells::kLightCircle,
                                 &effectcells::kChargeParticle, &effectcells::kGlowParticle}) {
        const bool alpha = r == &effectcells::kVapour || r == &effectcells::kBlood;
        Put(row, sh.e9, *r, Centred(x, y, 32, 32, alpha ? 1 : 3, {1, 1, 1, 1}, 1.5));
        x += 52;
      }
      Put(row, sh.e9, effectcells::kSpray, Centred(x, y, 8, 8, 3, {1, 1, 1, 1}, 2));
      Put(row, sh.e9, effectcells::kWaterDrop, Centred(x + 30, y, 16, 16, 1, {1, 1, 1, 1}, 2));
      Put(row, sh.e9, effectcells::kBeamTrace, Centred(x + 160, y, 200, 40, 3));
    }
    // A warp-in: two beams crossing, the circle and the core.
    const double wx = 820, wy = 100;
    Put(row, sh.warp, effectcells::kWarpBeam, Centred(wx, wy, 256, 32, 3, {1, 1, 1, 1}, 1.2));
    Put(row, sh.warp, effectcells::kWarpBeamThin, Centred(wx, wy, 256, 16, 3, {1, 1, 1, 1}, 0.8, M_PI / 2));
    Put(row, sh.warp, effectcells::kWarpCircle, Centred(wx, wy, 160, 160, 3, {1, 1, 1, 1}, 1, 0.4));
    Put(row, sh.warp, effectcells::kWarpCore, Centred(wx, wy, 128, 128, 3, {1, 1, 1, 1}, 0.8));
    out.Paste(row, 0, 760);
  }
  // Row 6: the player's shots and a missile's smoke trail over the sky (top) and the sea.
  {
    art::Canvas jikiCanvas(shiprig::kSheetSize, shiprig::kSheetSize);
    PaintShipSheet(jikiCanvas);
    const Sheet jiki(jikiCanvas);
    compose::Screen row(kW, 180);
    row.DuskSkyAndSea(90);
    for (double y : {30.0, 120.0}) {
      Shots(row, sh.e1, 80, y);
      SmokeTrail(row, jiki, 330, y + 40, 50);
    }
    out.Paste(row, 0, 960);
  }
  return out.Save(outPath);
}

}  // namespace vlart
