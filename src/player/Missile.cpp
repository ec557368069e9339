/*
 * Rifle shots fly straight and die off screen, and the salvo launcher spawns missiles in pairs,
 * each tied to a lock slot in the world. Each missile steers toward its slot's target while that
 * slot is locked, and leaves a chain of TSmoke puffs linked through Older and Newer handles. When
 * a missile dies it marks the whole chain as fading, and each puff clears its newer neighbour's
 * link when it dies itself. The blade trace keeps a sliding window of inner and outer points that
 * follows an owner's joint, and it submits its own sprites.
 */
#include "player/Missile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/ObjectFactory.h"
#include "player/ShipRig.h"
#include "objects/DrawPriority.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

namespace {


// Returns nullptr when the world is not a TOBJList.
TDGTexture* SheetTexture(TWorldBase& w, const char* name) {
  auto* list = dynamic_cast<TOBJList*>(&w);
  return list ? list->Textures.Get(name) : nullptr;
}

void CutCell(TSpriteEX& s, TDGTexture* tex, const shiprig::Rect& r) {
  s.AddTexture(tex, r.x, r.y, r.x + r.w, r.y + r.h);
}

// Gives -1, 0 or 1 by subtracting the two comparisons.
int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

// ---- Rifle shot ----

TShot::TShot(TWorldBase& World, int32_t PX, int32_t PY, int32_t Angle, float Scale) : TOBJ(World) {
  Name = "TShot";
  // Only a scale of 1 or more makes a shot that can hit; smaller scales give the harmless
  // look-alike.
  const bool real = Scale >= 1.0f;
  Kind = real ? ObjKind::PlayerShot : ObjKind::Effect;
  Damage = 5;
  X = PX;
  Y = PY;
  // Premultiplied blending: the streak's colour adds in full and its low opacity only dims
  // what lies behind it a little, so the shot stays bright on every sky.
  AddJoint(0, 0, 0, 16, 16, real ? 3000 : 20000, 2);
  TSpriteEX& s = Joints[0]->Sprite();
  CutCell(s, SheetTexture(World, "Effects1.bmp"), real ? shotcells::kShot : shotcells::kShotLookAlike);
  s.MovePivot(8.0f, 8.0f);
  if (real) {
    s.AddHitArea({0, -15}, {15, -15}, {15, 31}, {0, 31}, 1);
    s.HitEnabled = true;
  }
  s.SetColorComponent(64, 0);
  Joints[0]->SetZoom(7.0f * Scale, 0.8f * Scale);
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
  // Angles are on a 4096-step circle and index CosTable and SinTable directly, so they are masked
  // to 0..4095.
  Joints[0]->SetAngle(Angle & 4095);
}

void TShot::Move() {
  const int32_t a = Joints[0]->Angle & 4095;
  Joints[0]->MoveBy(50.0f * CosTable[a], 50.0f * SinTable[a]);
  X = TruncToInt(Joints[0]->Sprite().PivotX);
  Y = TruncToInt(Joints[0]->Sprite().PivotY);
  // A shot is removed past x 672, or when y leaves -32..512.
  if (X > 672 || Y > 512 || Y < -32) Kill();
  TOBJ::Move();
}

void TShot::Hit(TOBJ&) {
  if (Dead) return;
  // The explosion is spawned only when the world is a TOBJList.
  if (auto* w = dynamic_cast<TOBJList*>(&World)) SpawnObject(*w, "TExpSS", {X, Y, 0});
  Kill();
}

// ---- Salvo ----

TMakeMissile2::TMakeMissile2(TOBJList& W, int32_t S) : TOBJ(W), Salvo(std::clamp(S, 0, 7)), W(W) {
  Name = "TMakeMissile2";
  Kind = ObjKind::Effect;
  // Cleared again in Move once the salvo has finished.
  W.SalvoRunning = true;
}

void TMakeMissile2::Move() {
  if (!Dead) {
    const int32_t f = FrameCount;
    // With Interval 8, pairs launch at updates 0, 8, 16 and 24, which makes eight missiles. The
    // launcher then dies during update 24, after the last pair has gone.
    if (f % Interval == 0 && MissileIndex < 8) {
      for (int k = 0; k < 2 && MissileIndex < 8; ++k) {
        W.AcquireLock(Salvo, MissileIndex);
        SpawnIn<TMissile>(W, W.PlayerX, W.PlayerY, Salvo, MissileIndex);
        ++MissileIndex;
      }
      SpawnObject(W, "TMissileFlash", {W.PlayerX + 16, W.PlayerY + 8});
      W.PlaySoundEffect(sound::kMissileLaunch, 4, 100);
    }
    if (f >= 3 * Interval) {
      // The stock never drops below zero.
      W.MissileStock = std::max(0, W.MissileStock - 1);
      Kill();
      W.SalvoRunning = false;
    }
  }
  TOBJ::Move();
}

// ---- Missile ----

TMissile::TMissile(TOBJList& W, int32_t PX, int32_t PY, int32_t S, int32_t Number) : TOBJ(W), W(W) {
  Name = "TMissile";
  Kind = ObjKind::PlayerMissile;
  Damage = 30;
  // The serial also seeds the missile's smoke randomness.
  Id = W.EnemySerial++;
  Salvo = S & 7;
  const int32_t n = Number & 7;
  // The slot is unique per salvo and missile number; for example, salvo 2, missile 5 uses slot 21.
  LockSlot = Salvo * 8 + n;
  // The multiplier is the square of half the number plus one, rounded; for example, n = 3 gives m
  // = 2 and a multiplier of 4, and n = 5 gives 9.
  const int32_t m = RoundNearest((n + 1) / 2.0L);
  Multiplier = RoundNearest(static_cast<long double>(m) * m);
  Drift = kDrift[n];
  // The launch heading table is offset by the salvo, so successive salvos fan out differently.
  Heading = kLaunchHeading[(n + Salvo) & 7];
  PrevHeading = Heading & 4095;
  X = PX;
  Y = PY;
  TDGTexture* tex = W.Textures.Get("jiki.bmp");
  AddJoint(0, 0, 0, 32, 32, 20000, 1);
  TSpriteEX& body = Joints[0]->Sprite();
  CutCell(body, tex, shiprig::kMissileBody);
  body.MovePivot(16.0f, 16.0f);
  body.AddHitArea({0, 0}, {32, 0}, {32, 32}, {0, 32}, 1);
  body.HitEnabled = true;
  AddJoint(1, 0, 0, 20, 20, 4000, 3);
  TSpriteEX& glow = Joints[1]->Sprite();
  CutCell(glow, tex, shiprig::kMissileGlow);
  glow.MovePivot(10.0f, 10.0f);
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
  // The glow sits 16 pixels behind the body and is attached as a rigid child, so it follows the
  // body's turns.
  Joints[1]->MoveTo(static_cast<float>(PX - 16), static_cast<float>(PY));
  Joints[1]->Rigid = true;
  Joints[0]->AddChild(Joints[1].get());
  Joints[0]->SetAngle(Heading & 4095);
}

void TMissile::Move() {
  if (Dead) return TOBJ::Move();
  const int32_t f = FrameCount;
  int32_t h = Heading & 4095;
  PrevHeading = h;
  X = RoundNearest(Joints[0]->Sprite().PivotX);
  Y = RoundNearest(Joints[0]->Sprite().PivotY);
  // A missile homes only while its slot holds a lock and the stage is not cleared.
  const bool homing = !W.LockFree[LockSlot] && !W.StageCleared;
  if (homing) {
    const TLockPos& p = W.LockPos[LockSlot];
    const int32_t t = AngleOf(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(p.X),
                              static_cast<float>(p.Y)) & 4095;
    // For the first 20 updates it turns a sixth of the gap each update; after that v is 1 and it
    // turns fully onto the target.
    const long double v = f <= 20 ? 6.0L : 1.0L;
    const int32_t d = h - t;
    // When the gap is half a turn or more, the missile turns the short way across 0. For example,
    // h 100 and t 4000 with v 1 give d -3900, so h becomes 100 - 195 = -95, which is masked to
    // 4001.
    if (std::abs(d) >= 2048)
      h += RoundNearest((4095 - std::abs(d)) / v) * Sign(d);
    else
      h -= RoundNearest(d / v);
  }
  // The wobble from the 16-entry table is added after steering, so even a homing missile weaves.
  h = (h + 2 * kWobble[f & 15]) & 4095;
  Heading = h;
  Joints[0]->SetAngle(h);
  // The first offset equals the frame count, so the step grows by one each update.
  Joints[0]->MoveLocal(static_cast<float>(f), static_cast<float>(Drift));
  X = RoundNearest(Joints[0]->Sprite().PivotX);
  Y = RoundNearest(Joints[0]->Sprite().PivotY);
  Trail();
  // Only a missile that is not homing is removed off screen; a homing one may fly outside and come
  // back.
  if ((!homing) && (X > 710 || X < -70 || Y > 550 || Y < -70)) Kill();
  TOBJ::Move();
}

void TMissile::Trail() {
  const int32_t h = Heading;
  // The seed is a multiplicative hash of the missile's Id plus the frame, so puffs differ between
  // missiles and between updates.
  const uint32_t seed = static_cast<uint32_t>(Id) * 2654435761u + static_cast<uint32_t>(FrameCount);
  // A new chain head is started on the first update, or when the tail puff no longer resolves.
  if (FrameCount == 0 || !W.Resolve(Tail)) Tail = SpawnIn<TSmoke>(W, X, Y, h, ObjectHandle{}, seed)->Handle();
  auto* tail = dynamic_cast<TSmoke*>(W.Resolve(Tail));
  if (!tail) return;
  // The tail is moved with the world's vertical shift and then pulled 8 pixels back along the
  // heading.
  tail->Joints[0]->MoveBy(0.0f, static_cast<float>(W.ShiftY));
  tail->Joints[0]->MoveBy(static_cast<float>(RoundNearest(CosTable[h] * -8.0L)),
                          static_cast<float>(RoundNearest(SinTable[h] * -8.0L)));
  const int32_t tx = TruncToInt(tail->Joints[0]->Sprite().PivotX), ty = TruncToInt(tail->Joints[0]->Sprite().PivotY);
  int32_t u = 1;
  // At effect level 2 or higher, the gap is filled with one puff per 16 pixels, plus one more on a
  // turn sharper than 150. For example, a gap of 48 pixels on a sharp turn gives 4 puffs. Lower
  // levels add a single puff.
  if (W.Settings.EffectLevel >= 2) {
    const long double dx = X - tx, dy = Y - ty;
    u = RoundNearest(std::sqrt(dx * dx + dy * dy) / 16.0L) + (std::abs(AngleDiff(PrevHeading, h)) > 150 ? 1 : 0);
  }
  u = std::clamp(u, 0, 64);
  if (u == 0) return;
  // New puffs are spaced evenly from the old tail toward the missile, and their angles step evenly
  // through the turn.
  const int32_t sx = RoundNearest(static_cast<long double>(X - tx) / u), sy = RoundNearest(static_cast<long double>(Y - ty) / u);
  const int32_t turn = AngleDiff(PrevHeading, h) / u;
  for (int32_t k = 1; k <= u; ++k) {
    auto* older = dynamic_cast<TSmoke*>(W.Resolve(Tail));
    TSmoke* puff = SpawnIn<TSmoke>(W, tx + sx * k, ty + sy * k, (PrevHeading + turn * k) & 4095, Tail,
                                   seed + static_cast<uint32_t>(k) * 97u);
    // Links the chain both ways: each new puff holds the older one, and the older one learns its
    // newer neighbour.
    if (older) older->Newer = puff->Handle();
    Tail = puff->Handle();
  }
}

void TMissile::Hit(TOBJ&) {
  if (Dead) return;
  SpawnObject(W, "TExpSmall", {X, Y, 1});
  // Frees the lock slot, so later missiles of this slot stop homing.
  W.LockFree[LockSlot] = true;
  Kill();
}

void TMissile::Kill() {
  if (Dead) return;
  ObjectHandle h = Tail;
  // Walks from the tail through the Older links and marks each puff as fading; the guard caps the
  // walk.
  for (int guard = 0; guard < 100000; ++guard) {
    auto* puff = dynamic_cast<TSmoke*>(W.Resolve(h));
    if (!puff) break;
    puff->Fading = true;
    h = puff->Older;
  }
  TOBJ::Kill();
}

// ---- Smoke ----

TSmoke::TSmoke(TOBJList& W, int32_t PX, int32_t PY, int32_t Angle, ObjectHandle O, uint32_t Seed)
    : TOBJ(W), Older(O), ScrollAtBirth(W.ScrollSpeed), PuffAngle(Angle & 4095), seed_(Seed | 1u), W(W) {
  Name = "TSmoke";
  Kind = ObjKind::Effect;
  // Stretch starts between 0.20 and 0.29.
  Stretch = 0.2f + static_cast<float>(NextRandom(10)) * 0.01f;
  Spin = NextRandom(4095);
  SpinStep = NextRandom(64) - 32;
  X = PX;
  Y = PY;
  AddJoint(0, 0, 0, 32, 32, static_cast<uint16_t>(TakeDrawPriority(3)), 1);
  TSpriteEX& s = Joints[0]->Sprite();
  CutCell(s, W.Textures.Get("jiki.bmp"), shiprig::kSmokePuff);
  s.MovePivot(16.0f, 16.0f);
  s.Visible = false;
  // Smoke colour of the stage's light, mixed in at a strength of 2500 in 10000 (a quarter) over
  // the puff's own grey.
  uint32_t rgb = 0xAA8800;
  switch (W.StageIndex) {
    case 1: rgb = 0x88FF22; break;
    case 2: case 3: rgb = 0xFFFDBE; break;
    case 4: rgb = 0x95D1D8; break;
    default: break;
  }
  constexpr uint32_t kStrength = 2500;
  for (int ch = 1; ch <= 3; ++ch) {
    // Channels 1 to 3 take red, green and blue from the 0xRRGGBB value. For example, c = 0x88
    // (136) gives 255 - (119 * 2500 + 5000) / 10000 = 255 - 30 = 225.
    const uint32_t c = (rgb >> (8 * (3 - ch))) & 0xFFu;
    s.SetColorComponent(static_cast<uint8_t>(255u - ((255u - c) * kStrength + 5000u) / 10000u), ch);
  }
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
}

int32_t TSmoke::NextRandom(int32_t n) {
  // A 32-bit linear congruential step; the result uses the upper 16 bits.
  seed_ = seed_ * 1664525u + 1013904223u;
  return n > 0 ? static_cast<int32_t>((seed_ >> 16) % static_cast<uint32_t>(n)) : 0;
}

void TSmoke::Move() {
  // Life and fade rate by effect level: level 0 lives 6 updates and fades by 40, level 2 lives 70
  // and fades by 4.
  static constexpr int32_t kLife[3] = {6, 30, 70}, kFade[3] = {40, 8, 4};
  const int32_t level = std::clamp(W.Settings.EffectLevel, 0, 2);
  const int32_t life = kLife[level], fade = kFade[level];
  const int32_t f = FrameCount;
  TSpriteEX& s = Joints[0]->Sprite();
  X = TruncToInt(s.PivotX);
  Y = TruncToInt(s.PivotY);
  // A puff is removed only once it is fading and has reached its life; before that, reaching its
  // life only hides it (see the check at the end of Move).
  if (Dead || (Fading && f >= life)) {
    Kill();
    return TOBJ::Move();
  }
  int32_t dir = PuffAngle;
  const TOBJ* older = W.Resolve(Older);
  if (older && !older->Dead) {
    const long double dx = X - older->X, dy = Y - older->Y;
    // SortKey is the distance to the older puff plus 1, and it sets the puff's length in the zoom
    // below.
    SortKey = RoundNearest(std::sqrt(dx * dx + dy * dy)) + 1;
    dir = AngleOf(static_cast<float>(older->X), static_cast<float>(older->Y), static_cast<float>(X),
                  static_cast<float>(Y)) & 4095;
  } else {
    SortKey = 1;
  }
  if (f == 0) s.Visible = true;
  // A puff whose older neighbour does not resolve is hidden.
  if (!older) s.Visible = false;
  // From update 8, opacity drops on every even update; for example, at level 1 and f = 10 it is
  // 255 - 8 * 3 = 231.
  if (f > 7 && f % 2 == 0) s.SetColorComponent(static_cast<uint8_t>(255 - fade * (f - 7)), 0);
  Joints[0]->SetZoom(std::max(Stretch * 2.0f, static_cast<float>(SortKey) / 16.0f), Stretch);
  // The stretch lies along the trail; the spin only turns the round puff's picture, which
  // a stretched quad cannot show, so the quad keeps the trail's direction.
  Joints[0]->SetAngle(dir);
  Spin = (Spin + SpinStep) & 4095;
  // The puff drifts horizontally by the scroll speed it was born with, minus 5.
  Joints[0]->MoveBy(static_cast<float>(ScrollAtBirth - 5), 0.0f);
  Stretch += 0.01f + static_cast<float>(NextRandom(10)) * 0.001f;
  if (f % 3 == 0) Width = std::max(2, Width - 1);
  if (X < -70 || X > 710 || Y < -70 || Y > 550 || f >= life) s.Visible = false;
  TOBJ::Move();
}

void TSmoke::Kill() {
  if (Dead) return;
  // Clears the newer puff's link, so it no longer points at this dead puff.
  if (auto* newer = dynamic_cast<TSmoke*>(W.Resolve(Newer))) newer->Older = ObjectHandle{};
  TOBJ::Kill();
}

// ---- Blade trace ----

TBladeTrace::TBladeTrace(TOBJList& W, int32_t Offset, int32_t Segs, int32_t Len, ObjectHandle O, int32_t J)
    : TOBJ(W), Segments(std::clamp(Segs, 1, 512)), Length(Len), AngleOffset(Offset), Owner(O), FollowJoint(J),
      W(W) {
  Name = "TBladeTrace";
  Kind = ObjKind::Misc;
  // There are Segments + 1 points; sprite i starts at inner point i and is aimed at outer point i.
  const size_t n = static_cast<size_t>(Segments) + 1;
  innerX_.assign(n, 0.0f);
  innerY_.assign(n, 0.0f);
  outerX_.assign(n, 0.0f);
  outerY_.assign(n, 0.0f);
  float x = 0, y = 0;
  int32_t a = 0;
  Follow(x, y, a);
  LastAngle = a;
  // Every point starts at the blade's current pose, so the ribbon begins collapsed.
  for (size_t i = 0; i < n; ++i) {
    innerX_[i] = x;
    innerY_[i] = y;
    outerX_[i] = x + Length * CosTable[a];
    outerY_[i] = y + Length * SinTable[a];
  }
  TDGTexture* tex = W.Textures.Get("jiki.bmp");
  sprites_.reserve(static_cast<size_t>(Segments));
  for (int32_t i = 0; i < Segments; ++i) {
    TSpriteEXDesc d;
    d.Device = W.Device;
    d.Width = static_cast<uint16_t>(std::clamp(Length, 1, 4096));
    d.Height = 6;
    d.BlendMode = 3;
    d.Depth = static_cast<uint16_t>(15100 + i);
    auto s = std::make_unique<TSpriteEX>(d);
    CutCell(*s, tex, shiprig::kBladeTrace);
    s->MovePivot(0.0f, 3.0f);
    s->SetColorComponent(196, 0);
    if (!W.Settings.ExEffects) {
      s->SetColorComponent(35, 1);
      s->SetColorComponent(46, 2);
      s->SetColorComponent(74, 3);
    }
    s->Visible = i < Segments - Substeps;
    sprites_.push_back(std::move(s));
  }
  Place();
}

TBladeTrace::~TBladeTrace() = default;

bool TBladeTrace::Follow(float& x, float& y, int32_t& angle) const {
  const TOBJ* o = W.Resolve(Owner);
  // Fails when the owner is gone, the joint index is out of range or the joint slot is empty.
  if (!o || FollowJoint < 0 || FollowJoint >= kMaxJoints || !o->Joints[static_cast<size_t>(FollowJoint)]) return false;
  const TJoint& j = *o->Joints[static_cast<size_t>(FollowJoint)];
  x = j.Sprite().PivotX;
  y = j.Sprite().PivotY;
  // The blade picture already reaches a quarter turn further than the slash rules' angle.
  angle = (j.Angle + AngleOffset - shiprig::kBladeReachTurn) & 4095;
  return true;
}

void TBladeTrace::Place() {
  for (int32_t i = 0; i < Segments; ++i) {
    TSpriteEX& s = *sprites_[static_cast<size_t>(i)];
    const size_t k = static_cast<size_t>(i);
    s.MoveTo(innerX_[k], innerY_[k]);
    s.SetAngle(AngleOf(innerX_[k], innerY_[k], outerX_[k], outerY_[k]) & 4095);
  }
}

void TBladeTrace::Move() {
  float x = 0, y = 0;
  int32_t cur = 0;
  // The trace dies as soon as the owner or joint is gone, or firing is no longer allowed.
  if (Dead || !W.FireAllowed || !Follow(x, y, cur)) {
    Kill();
    return TOBJ::Move();
  }
  const size_t n = innerX_.size(), sub = static_cast<size_t>(std::min(Substeps, Segments));
  // Shifts every point back by sub places; the oldest sub points drop off the end.
  for (size_t i = n - 1; i >= sub; --i) {
    innerX_[i] = innerX_[i - sub];
    innerY_[i] = innerY_[i - sub];
    outerX_[i] = outerX_[i - sub];
    outerY_[i] = outerY_[i - sub];
  }
  // The sub fresh points run from the current pivot (t = 0) toward the previous front point. Their
  // angles spread the turn made since the last update in equal steps.
  const int32_t turn = AngleDiff(cur, LastAngle);
  const float x1 = innerX_[std::min(sub, n - 1)], y1 = innerY_[std::min(sub, n - 1)];
  for (size_t k = 0; k < sub && k < n; ++k) {
    const int32_t a = (LastAngle - static_cast<int32_t>(sub - k) * turn / static_cast<int32_t>(sub)) & 4095;
    const float t = static_cast<float>(k) / static_cast<float>(sub);
    innerX_[k] = x + (x1 - x) * t;
    innerY_[k] = y + (y1 - y) * t;
    outerX_[k] = innerX_[k] + Length * CosTable[a];
    outerY_[k] = innerY_[k] + Length * SinTable[a];
  }
  LastAngle = cur;
  Place();
  // For the first Segments / Substeps - 1 updates, every sprite is forced visible; for example, 64
  // segments give 3 updates.
  if (FrameCount < Segments / Substeps - 1)
    for (int32_t i = 0; i < Segments; ++i) sprites_[static_cast<size_t>(i)]->Visible = true;
  TOBJ::Move();
}

// The trace submits its visible segment sprites itself and returns 0.
int32_t TBladeTrace::Draw() {
  for (auto& s : sprites_)
    if (s->Visible) World.SubmitSprite(*s);
  return 0;
}
