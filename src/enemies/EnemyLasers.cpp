/*
 * Lasers and their collision. TCollisionSpr is an invisible hit rectangle that forwards hits to an
 * owner by handle and dies once that owner is no longer live. TProxyLaser spawns a TPolyLine2D
 * ribbon and one proxy for every Every-th point from FirstProxy. Each update its Sync moves the
 * proxies onto their ribbon points and switches their hits, and its Kill removes the line and
 * proxies with the laser. The curved laser, lightning and fan laser use this scheme; the eye,
 * orthogonal, thunder-sword and funnel lasers are plain TEnemyFire sprites that stretch or leave
 * parts behind.
 */
#include "enemies/EnemyLasers.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

using namespace enemyfire;

// ---- Collision proxy ----

TCollisionSpr::TCollisionSpr(TWorldBase& World, float PX, float PY, int32_t Width, int32_t Height, ObjectHandle O)
    : TOBJ(World), Owner(O) {
  Name = "TCollisionSpr";
  Kind = ObjKind::EnemyBullet;
  EraseImmune = true;
  // Copies the owner's Damage once, at construction; if the owner does not resolve, Damage keeps
  // its default.
  if (const TOBJ* o = World.Resolve(O)) Damage = o->Damage;
  const int32_t w = std::max(1, Width), h = std::max(1, Height);
  AddJoint(0, 0, 0, w, h, 1000, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  s.AddHitArea({0, 0}, {fw, 0}, {fw, fh}, {0, fh}, 1);
  s.HitEnabled = true;
  s.Visible = false;
  s.MovePivot(fw / 2.0f, fh / 2.0f);
  MainJoint = -1;  // only the owner moves it
  PlaceAt(PX, PY);
}

void TCollisionSpr::PlaceAt(float PX, float PY) {
  Joints[0]->MoveTo(PX, PY);
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void TCollisionSpr::SetActive(bool On) { Joints[0]->Sprite().HitEnabled = On; }

void TCollisionSpr::Move() {
  TOBJ::Move();
  // A proxy whose laser has gone is removed on its next update.
  if (!World.ResolveLive(Owner)) Kill();
}

void TCollisionSpr::Hit(TOBJ& Other) {
  // The owner's Hit then applies its own player check and graze, as if the owner had been touched
  // itself.
  if (TOBJ* o = World.ResolveLive(Owner)) o->Hit(Other);
}

// ---- Proxy-carried lasers ----

TProxyLaser::TProxyLaser(TOBJList& World, const char* N, ObjKind K, int32_t D, float PX, float PY)
    : TEnemyFire(World, N, K, D, PX, PY) {
  // Every proxy laser passes through the ship: contact only feeds the graze, and the ship's own
  // Hit takes the damage.
  PassesThrough = true;
}

void TProxyLaser::BuildLine(int32_t Points, float Width, int32_t Style, int32_t ProxySize, int32_t FirstProxy,
                            int32_t Every) {
  auto* line = W.Spawn<TPolyLine2D>(Points, Width, Style);
  // Every point starts on the spawn position.
  line->Line.Fill(static_cast<float>(X), static_cast<float>(Y));
  Line = line->Handle();
  // The clamps make a negative first index start at 0 and keep the proxy loop's step at 1 or more.
  firstProxy_ = std::max(0, FirstProxy);
  proxyEvery_ = std::max(1, Every);
  // Proxy k covers point firstProxy_ + k x proxyEvery_, the mapping Sync relies on; FirstProxy 1
  // with Every 2 over 16 points gives proxies for points 1, 3, ..., 15.
  for (int32_t i = firstProxy_; i < line->Line.Count(); i += proxyEvery_)
    Proxies.push_back(
        W.Spawn<TCollisionSpr>(static_cast<float>(X), static_cast<float>(Y), ProxySize, ProxySize, Handle())->Handle());
}

TRibbon* TProxyLaser::Ribbon() const {
  auto* line = dynamic_cast<TPolyLine2D*>(W.Resolve(Line));
  return line ? &line->Line : nullptr;
}

void TProxyLaser::Sync(bool Active, int32_t ActivePoints) {
  TRibbon* r = Ribbon();
  if (!r) return;
  r->Redraw();
  for (size_t k = 0; k < Proxies.size(); ++k) {
    auto* p = dynamic_cast<TCollisionSpr*>(W.Resolve(Proxies[k]));
    const int32_t i = firstProxy_ + static_cast<int32_t>(k) * proxyEvery_;
    // Skips proxies that have gone and those whose point lies past the ribbon's current count.
    if (!p || i >= r->Count()) continue;
    p->PlaceAt(r->Point(i).X, r->Point(i).Y);
    // ActivePoints limits hits to proxies on points below it, as TLightning passes its count of
    // revealed points.
    p->SetActive(Active && i < ActivePoints);
  }
}

TVec2 TProxyLaser::WorldShift() const {
  TVec2 d{static_cast<float>(W.ShiftX), static_cast<float>(W.ShiftY)};
  // While scrolling, X also gets 5 - ScrollSpeed, so ScrollSpeed 8 moves the trail 3 more pixels
  // left on top of ShiftX.
  if (W.ScrollSpeed > 0) d.X += static_cast<float>(5 - W.ScrollSpeed);
  return d;
}

void TProxyLaser::DragTrail(int32_t MaxLife) {
  Fly();
  ReadPosition();
  Graze.Tick(*this);
  TRibbon* r = Ribbon();
  // Without its ribbon the laser kills itself, which also removes its proxies.
  if (!r) return Kill();
  const TVec2 shift = WorldShift();
  r->MoveAll(shift.X, shift.Y);
  // Point 0 is rewritten with the head's pivot after Shift, so the first point always sits on the
  // head.
  r->Shift();
  r->Point(0) = TVec2{Main()->Sprite().PivotX, Main()->Sprite().PivotY};
  Sync(true);
  const TVec2 last = r->Point(r->Count() - 1);
  // The end test uses the last point rather than the head, against -32..672 by -32..512.
  if (last.X < -32 || last.X > 672 || last.Y < -32 || last.Y > 512 || FrameCount >= MaxLife) Kill();
}

void TProxyLaser::Kill() {
  if (Dead) return;
  if (TOBJ* l = W.Resolve(Line)) l->Kill();
  for (ObjectHandle h : Proxies)
    if (TOBJ* p = W.Resolve(h)) p->Kill();
  TOBJ::Kill();
}

// ---- Curved laser ----

TCurvedLaser::TCurvedLaser(TOBJList& World, float PX, float PY, int32_t H, float S, float Dc, int32_t T, int32_t M)
    : TProxyLaser(World, "TCurvedLaser", ObjKind::EnemyBullet, 500, PX, PY),
      Deceleration(Dc), LaunchSpeed(S), Turn(T), Mode(M), Curving(M == 1) {
  Heading = H & 4095;
  Speed = S;
  AddSprite(0, FireSheet(World), shotcells::kBeamHead, 32, 32, 16.0f, 16.0f, THitRect{}, 3, BulletPriority());
  BuildLine(kPoints, 12.0f, 0, 16);
}

void TCurvedLaser::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  if (!Curving) {
    // Speed 8 with Deceleration 4 loses 0.1 per update and starts curving after about 75 updates.
    Speed -= Deceleration / 40.0f;
    if (Speed <= 0.5f) Curving = true;
  } else {
    Heading = (Heading + Turn) & 4095;
    // While curving, mode 0 speeds up by 0.25 per update back to the launch speed. Mode 1 starts
    // curving at once and keeps its speed.
    if (Mode == 0) Speed = std::min(LaunchSpeed, Speed + 0.25f);
  }
  DragTrail(kMaxLife);
}

// ---- Eye laser ----

TEyeLaser::TEyeLaser(TOBJList& World, float PX, float PY, int32_t A)
    : TEnemyFire(World, "TEyeLaser", ObjKind::EnemyBullet, 1000, PX, PY) {
  Heading = A & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kRoundRed, 32, 32, 16.0f, 16.0f, THitRect{}, 3, BulletPriority());
  Joints[0]->SetZoom(1.5f, 1.5f);
}

void TEyeLaser::Move() {
  // Here TOBJ::Move runs after the emit check, unlike most fire in these files; a part is emitted
  // on even frames while FrameCount is below 10, and the laser dies at 10.
  if (Dead) return TOBJ::Move();
  ReadPosition();
  if (FrameCount % 2 == 0 && FrameCount < 10)
    SpawnIn<TEyeLaserParts>(W, static_cast<float>(X), static_cast<float>(Y), Heading);
  TOBJ::Move();
  if (FrameCount >= 10) Kill();
}

TEyeLaserParts::TEyeLaserParts(TOBJList& World, float PX, float PY, int32_t A)
    : TEnemyFire(World, "TEyeLaserParts", ObjKind::EnemyBullet, 2000, PX, PY) {
  Heading = A & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kLaser, 64, 16, 0.0f, 8.0f, THitRect{0, 4, 64, 8}, 3, BulletPriority());
  // The pivot sits at the quad's left end, so the part grows forward from the eye along Heading.
  Joints[0]->SetZoom(Length, Across);
  Joints[0]->SetAngle(Heading);
}

void TEyeLaserParts::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  // Length closes half the gap to 30 each update while Across shrinks by 0.8, so the beam
  // lengthens quickly as it thins.
  Length += (30.0f - Length) / 2.0f;
  Across *= 0.8f;
  Alpha -= 4;
  ZoomTurned(*Main(), Length, Across);
  Main()->Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, Alpha)), 0);
  // After 30 updates hits are off, and the part lingers only as a fading picture until Alpha,
  // falling by 4 per update, passes 0 (64 updates from 255).
  if (FrameCount >= 30) EnableHits(false);
  Graze.Tick(*this);
  if (Alpha <= 0) Kill();
}

// ---- Orthogonal laser ----

TOrthLaser::TOrthLaser(TOBJList& World, float PX, float PY, int32_t H, int32_t L)
    : TEnemyFire(World, "TOrthLaser", ObjKind::Effect, 0, PX, PY), PartLife(L) {
  Heading = H & 4095;
  Speed = kSpeed;
  // StartSide records which side of the player the laser starts on; crossing to the other side
  // triggers the single quarter turn.
  StartSide = X < World.PlayerX ? -1 : 1;
  AddSprite(0, FireSheet(World), shotcells::kBeamHead, 32, 32, 16.0f, 16.0f, THitRect{}, 3, BulletPriority());
}

void TOrthLaser::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  const int32_t side = X < W.PlayerX ? -1 : 1;
  if (!Turned && side != StartSide) {
    Turned = true;
    // A quarter turn whose new heading points toward the player's height.
    const int32_t a = (Heading + 1024) & 4095, b = (Heading - 1024) & 4095;
    const bool playerBelow = W.PlayerY > Y;
    // Picks the perpendicular whose sine has the same sign as the player's vertical offset; from
    // heading 0 with the player below, a = 1024 is chosen.
    Heading = ((SinTable[a] > 0.0f) == playerBelow) ? a : b;
  }
  Fly();
  ReadPosition();
  if (FrameCount % 2 == 0) {
    // Every sixth part (Parts 5, 11, ...) is solid and carries the collision strip; the others are
    // only drawn.
    SpawnIn<TOrthLaserPart>(W, static_cast<float>(X), static_cast<float>(Y), Heading, PartLife, Parts % 6 == 5);
    ++Parts;
  }
  if (Outside(kBeam)) Kill();
}

TOrthLaserPart::TOrthLaserPart(TOBJList& World, float PX, float PY, int32_t A, int32_t L, bool Solid)
    : TEnemyFire(World, "TOrthLaserPart", ObjKind::EnemyBullet, 1000, PX, PY), Life(L) {
  Heading = A & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kLaser, 64, 16, 32.0f, 8.0f, THitRect{}, 3, BulletPriority());
  Joints[0]->SetZoom(20.0f / 64.0f, 1.0f);
  Joints[0]->SetAngle(Heading);
  if (!Solid) return;
  // The collision strip reaches back over the five pieces before this one.
  AddJoint(1, 0, 0, 104, 12, 1000, 1);
  TSpriteEX& s = Joints[1]->Sprite();
  s.AddHitArea({0, 2}, {104, 2}, {104, 10}, {0, 10}, 1);
  s.HitEnabled = true;
  s.Visible = false;
  // The pivot sits at x 96 of the 104-wide strip, so the strip reaches 96 pixels back and 8 pixels
  // forward of this piece.
  s.MovePivot(96.0f, 6.0f);
  Joints[1]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  Joints[1]->SetAngle(Heading);
  Joints[1]->Rigid = true;
  // Parented to joint 0 so the strip moves with the drawn piece.
  Joints[0]->AddChild(Joints[1].get());
}

void TOrthLaserPart::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  Graze.Tick(*this);
  const int32_t left = Life - FrameCount;
  // Over the last 16 updates the colour component falls by 16 per update, from 240 to 0.
  if (left < 16) Main()->Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, left * 16)), 0);
  if (FrameCount >= Life || Outside(kBeam)) Kill();
}

// ---- Lightning ----

std::vector<TVec2> TLightning::Path(float PX, float PY, int32_t H, float TX, float TY) {
  // A small fixed zigzag across the line gives the bolt its crackle (no random draws).
  static constexpr float kJag[8] = {0, 5, -3, 6, -6, 2, -4, 4};
  std::vector<TVec2> out;
  out.push_back(TVec2{PX, PY});
  long double x = PX, y = PY;
  int32_t h = H & 4095;
  // The turn is a sixteenth of the difference: a bolt can settle into a circle round its
  // target, so the path ends at kMaxPoints whatever happens.
  while (static_cast<int32_t>(out.size()) < kMaxPoints) {
    const long double dx = TX - x, dy = TY - y;
    // Stops once within two steps of the target, where the squared distance is at most 4 x kStep².
    if (dx * dx + dy * dy <= static_cast<long double>(4.0f * kStep * kStep)) break;
    h = TurnToward(h, AimAngle(x, y, TX, TY), 16);
    x += kStep * CosTable[h];
    y += kStep * SinTable[h];
    // kJag repeats every 8 points, and its offsets go sideways to the current heading, so the
    // zigzag rides on the homing path.
    const float jag = kJag[out.size() % 8];
    const int32_t side = (h + 1024) & 4095;
    out.push_back(TVec2{static_cast<float>(x) + jag * CosTable[side], static_cast<float>(y) + jag * SinTable[side]});
  }
  // The target is always the final point, whether the loop arrived or stopped at kMaxPoints, so a
  // path has at most kMaxPoints + 1 points.
  out.push_back(TVec2{TX, TY});
  return out;
}

TLightning::TLightning(TOBJList& World, float PX, float PY, int32_t H, float TX, float TY)
    : TProxyLaser(World, "TLightning", ObjKind::Misc, 2000, PX, PY) {
  Heading = H & 4095;
  const std::vector<TVec2> path = Path(PX, PY, H, TX, TY);
  // The ribbon and its proxies are sized to the actual path length.
  Points = static_cast<int32_t>(path.size());
  BuildLine(Points, 10.0f, 2, 14);
  if (TRibbon* r = Ribbon()) {
    for (int32_t i = 0; i < Points && i < r->Count(); ++i) r->Point(i) = path[static_cast<size_t>(i)];
    // Starts with no points shown and all hits off; Move reveals 8 points per update.
    r->VisiblePoints = 0;
  }
  Sync(false);
}

void TLightning::Move() {
  TOBJ::Move();
  if (Dead) return;
  TRibbon* r = Ribbon();
  if (!r) return Kill();
  // A 40-point bolt is fully shown after 5 updates, and only then does Alpha start falling by 4
  // per update.
  const int32_t shown = std::min(Points, FrameCount * 8);
  r->VisiblePoints = shown;
  if (shown >= Points) Alpha -= 4;
  r->SetAlpha(static_cast<uint8_t>(std::clamp(Alpha, 0, 255)));
  Graze.Tick(*this);
  // Proxies collide only while Alpha is at least 128 and only on revealed points, so the bolt is
  // harmless for the second half of its fade.
  Sync(Alpha >= 128, shown);
  if (Alpha <= 0) Kill();
}

// ---- Thunder sword ----

TThunderSword::TThunderSword(TOBJList& World, float PX, float PY, int32_t H)
    : TEnemyFire(World, "TThunderSword", ObjKind::EnemyBullet, 2000, PX, PY) {
  Heading = H & 4095;
  PassesThrough = true;
  AddSprite(0, FireSheet(World), shotcells::kLaser, 64, 16, 0.0f, 8.0f, THitRect{0, 3, 64, 10}, 3, BulletPriority());
  Joints[0]->SetZoom(8.0f, 3.0f);
  Joints[0]->SetAngle(Heading);
  Main()->Sprite().SetColorComponent(160, 1);
  Main()->Sprite().SetColorComponent(210, 2);
}

void TThunderSword::Move() {
  TOBJ::Move();
  if (Dead) return;
  ReadPosition();
  Graze.Tick(*this);
  if (FrameCount % 5 == 0) {
    // The seed mixes frame and position, so parts vary from update to update without drawing on
    // the world's generator.
    const uint32_t seed = static_cast<uint32_t>(FrameCount) * 2654435761u + static_cast<uint32_t>(X * 31 + Y);
    TLookRandom r{seed};
    // The part lands 0..479 pixels along the heading from the sword's position.
    const float along = static_cast<float>(r.Next(480));
    W.Spawn<TThunderSwordPart>(static_cast<float>(X) + along * CosTable[Heading],
                               static_cast<float>(Y) + along * SinTable[Heading], Heading, seed);
  }
  // The width alternates between 3 and 2.4 on even and odd frames; the sword lives 60 updates.
  ZoomTurned(*Main(), 8.0f, FrameCount % 2 == 0 ? 3.0f : 2.4f);
  if (FrameCount >= 60) Kill();
}

TThunderSwordPart::TThunderSwordPart(TWorldBase& World, float PX, float PY, int32_t A, uint32_t Seed) : TOBJ(World) {
  Name = "TThunderSwordPart";
  Kind = ObjKind::Misc;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
  TLookRandom r{Seed | 1u};
  AddJoint(0, 0, 0, 64, 16, BulletPriority(), 3);
  TSpriteEX& s = Joints[0]->Sprite();
  const auto& c = shotcells::kLaser;
  s.AddTexture(FireSheet(World), c.x, c.y, c.x + c.w, c.y + c.h);
  s.MovePivot(32.0f, 8.0f);
  Joints[0]->MoveTo(PX, PY);
  // From the seed: a length zoom of 0.6..1.3 in steps of 0.1, and an angle within -256..255 of the
  // perpendicular to A.
  Joints[0]->SetZoom(0.6f + static_cast<float>(r.Next(8)) * 0.1f, 1.5f);
  Joints[0]->SetAngle((A + 1024 + r.Next(512) - 256) & 4095);
}

void TThunderSwordPart::Move() {
  TOBJ::Move();
  // Each part lasts 4 updates.
  if (FrameCount >= 4) Kill();
}

// ---- Fan laser ----

TSpreadLaser::TSpreadLaser(TOBJList& World, float PX, float PY, int32_t H, int32_t T, int32_t S)
    : TProxyLaser(World, "TSpreadLaser", ObjKind::Misc, 1000, PX, PY), Time(T), Spread(S) {
  Heading = H & 4095;
  BuildLine(kPoints, 16.0f, 0, static_cast<int32_t>(kStep), 1);
  if (TRibbon* r = Ribbon()) {
    TVec2 p{PX, PY};
    r->Point(0) = p;
    for (int32_t i = 1; i < kPoints; ++i) {
      const long double t = static_cast<long double>(i) / (kPoints - 1);
      // The bend grows with t², so the first points run nearly along Heading and only the last
      // point bends by the full Spread; halfway (t = 0.5) the bend is a quarter of Spread.
      const int32_t a = (Heading + RoundNearest(Spread * t * t)) & 4095;
      p.X += kStep * CosTable[a];
      p.Y += kStep * SinTable[a];
      r->Point(i) = p;
    }
    // Starts invisible; Move fades it in by 8 per update while FrameCount <= Time and out by 8
    // after that.
    r->SetAlpha(0);
  }
  Sync(false);
}

void TSpreadLaser::Move() {
  TOBJ::Move();
  if (Dead) return;
  TRibbon* r = Ribbon();
  if (!r) return Kill();
  Alpha += FrameCount <= Time ? 8 : -8;
  // Alpha is capped at 255 but may go below 0; Sync switches hits on only at 255, so the fan is
  // harmless while it fades in or out.
  Alpha = std::min(Alpha, 255);
  const TVec2 shift = WorldShift();
  r->MoveAll(shift.X, shift.Y);
  r->SetAlpha(static_cast<uint8_t>(std::max(0, Alpha)));
  Graze.Tick(*this);
  Sync(Alpha >= 255);
  // Dies only once Time has passed and the fade-out has reached zero.
  if (Alpha <= 0 && FrameCount > Time) Kill();
}

// ---- Funnel laser slice ----

TFunLaser::TFunLaser(TOBJList& World, float PX, float PY, int32_t A, int32_t S)
    : TEnemyFire(World, "TFunLaser", ObjKind::EnemyBullet, 500, PX, PY), Strength(std::clamp(S, 0, 255)) {
  Heading = A & 4095;
  PassesThrough = true;
  // Only a full-strength slice (255) gets a hit rectangle; weaker slices are only drawn.
  const bool full = Strength >= 255;
  AddSprite(0, FireSheet(World), shotcells::kLaser, 16, 16, 0.0f, 8.0f, full ? THitRect{0, 4, 16, 8} : THitRect{}, 3,
            BulletPriority());
  // Stretched 50 times from its left-end pivot along Heading, 800 pixels in all.
  Joints[0]->SetZoom(50.0f, 1.0f);
  Joints[0]->SetAngle(Heading);
  Main()->Sprite().SetColorComponent(static_cast<uint8_t>(Strength), 0);
}

void TFunLaser::Move() {
  TOBJ::Move();
  // A slice is shown for a single update and killed on its first Move.
  Kill();
}

VL_REGISTER_OBJECT(TCurvedLaser, float, float, int32_t, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TEyeLaser, float, float, int32_t);
VL_REGISTER_OBJECT(TEyeLaserParts, float, float, int32_t);
VL_REGISTER_OBJECT(TOrthLaser, float, float, int32_t, int32_t);
VL_REGISTER_OBJECT(TOrthLaserPart, float, float, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TLightning, float, float, int32_t, float, float);
VL_REGISTER_OBJECT(TThunderSword, float, float, int32_t);
VL_REGISTER_OBJECT(TSpreadLaser, float, float, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFunLaser, float, float, int32_t, int32_t);
