/*
 * Short-lived score signs spawned where points are earned. TEnemyScore and TComBonus2 draw through
 * separate TSprSentence lines held by handle, drift them left half a pixel per update and kill
 * them along with themselves. TMultiple and THitCount build their digits as their own joints from
 * the gothic sheet. TEnemyScore removes older signs it would overlap, and THitCount ends as soon
 * as the world's kill count changes. Each ends once FrameCount reaches its kLife.
 */
#include "hud/ScorePopups.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "hud/Sentence.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TEnemyScore, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TComBonus2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMultiple, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(THitCount, int32_t, int32_t);

namespace {

// A line of Style text centred on X at Y, drawn at Depth.
ObjectHandle CentredLine(TWorldBase& W, const std::string& Text, int32_t X, int32_t Y, int32_t Style, uint16_t Depth) {
  // Spacing 0 is passed, so the width is advance times length. Example: "250" with advance 16
  // starts 24 left of X.
  const int32_t half = TSprSentence::Advance(Style) * static_cast<int32_t>(Text.size()) / 2;
  auto* s = SpawnIn<TSprSentence>(W, Text, X - half, Y, 0, Style);
  s->SetDepth(Depth);
  return s->Handle();
}

void DriftLine(TWorldBase& W, ObjectHandle Line) {
  if (auto* s = W.ResolveAs<TSprSentence>(Line)) s->MoveBy(-0.5f, 0.0f);
}

void KillLine(TWorldBase& W, ObjectHandle Line) {
  if (TOBJ* s = W.ResolveLive(Line)) s->Kill();
}

}  // namespace

// ---- TEnemyScore ----

TEnemyScore::TEnemyScore(TWorldBase& W, int32_t PX, int32_t PY, int32_t V) : TOBJ(W), Value(V) {
  Name = "TEnemyScore";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  // Runs before this sign's own line exists, using its X, Y and Value.
  ReplaceOverlappedSigns(W);
  Line = CentredLine(W, std::to_string(V), PX, PY, 1, 501);
}

// Kills in quick succession at one spot would stack their signs a few pixels apart into an
// unreadable smear: a sign that the new one would overlap goes, so the latest value reads clean.
void TEnemyScore::ReplaceOverlappedSigns(TWorldBase& W) {
  TOBJList* list = WorldList(W);
  if (!list) return;
  // Half this sign's width in style 1; another sign within halfWidth + 8 across and 16 down counts
  // as overlapping.
  const int32_t halfWidth = TSprSentence::Advance(1) * static_cast<int32_t>(std::to_string(Value).size()) / 2;
  for (int32_t i = 0; i < list->Count(); ++i) {
    auto* other = dynamic_cast<TEnemyScore*>(list->Item(i));
    if (!other || other == this || other->Dead) continue;
    const int32_t shownX = other->X - other->FrameCount / 2;  // the sign drifts half a pixel a frame
    // Example: a sign spawned at X 300 that is 20 updates old shows at 290; a new three-digit sign
    // at 300 with advance 16 has halfWidth 24, and 10 < 32, so the old one goes.
    if (std::abs(shownX - X) < halfWidth + 8 && std::abs(other->Y - Y) < 16) other->Kill();
  }
}

void TEnemyScore::Move() {
  TOBJ::Move();
  DriftLine(World, Line);
  if (FrameCount >= kLife) Kill();
}

void TEnemyScore::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  // The Dead check returns on a repeated Kill, and a line already gone is skipped by KillLine.
  KillLine(World, Line);
}

// ---- TComBonus2 ----

TComBonus2::TComBonus2(TWorldBase& W, int32_t PX, int32_t PY, int32_t B, int32_t M)
    : TOBJ(W), Base(B), BonusMultiplier(M) {
  Name = "TComBonus2";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  Lines[0] = CentredLine(W, "bonus", PX, PY, 3, 500);
  // Shows B times M through WrapMul; base 100 and multiplier 3 show 300 under "bonus".
  Lines[1] = CentredLine(W, std::to_string(WrapMul(M, B)), PX, PY + 24, 3, 500);
}

void TComBonus2::Move() {
  TOBJ::Move();
  for (ObjectHandle h : Lines) DriftLine(World, h);
  if (FrameCount >= kLife) Kill();
}

void TComBonus2::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  for (ObjectHandle h : Lines) KillLine(World, h);
}

// ---- TMultiple ----

TMultiple::TMultiple(TWorldBase& W, int32_t V, int32_t PX, int32_t PY) : TOBJ(W), Value(V) {
  Name = "TMultiple";
  Kind = ObjKind::Misc;
  // The anchor is held to 64..576 across and 64..448 down.
  X = std::clamp(PX, 64, 576);
  Y = std::clamp(PY, 64, 448);
  const std::string digits = std::to_string(V);
  const auto len = static_cast<int32_t>(digits.size());
  // Centres the sign and digits on X, counting each as 48 wide; "12" is 144 wide, so left is X -
  // 72.
  const int32_t left = X - (48 * len + 48) / 2;
  TJoint& sign = AddCell(W, *this, 0, left, Y, 48, 64, 500, 1, kGothicSheet, hudcells::kMultiplySign);
  int32_t slot = 1;
  for (int32_t i = 0; i < len; ++i) {
    const char c = digits[static_cast<size_t>(i)];
    // A '-' from a negative value is skipped, and slot counts only the digits placed.
    if (c < '0' || c > '9') continue;
    TJoint& d = AddCell(W, *this, slot++, left + 32 + 48 * i, Y, 80, 64, 500, 1, kGothicSheet,
                        hudcells::LargeDigit(c - '0'));
    // The digits hang on the sign, so Move shifts them all through joint 0.
    sign.AddChild(&d);
  }
}

void TMultiple::Move() {
  TOBJ::Move();
  if (Joints[0]) Joints[0]->MoveBy(-0.5f, 0.0f);
  // Every fourth update is white, the others pure red.
  const uint8_t gb = FrameCount % 4 == 0 ? 255 : 0;
  for (int32_t i = 0; i < JointCount; ++i) SetRGB(Joints[static_cast<size_t>(i)]->Sprite(), 255, gb, gb);
  if (FrameCount > kLife - 1) Kill();
}

// ---- THitCount ----

THitCount::THitCount(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W), Count(W.KillCount) {
  Name = "THitCount";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  // A negative kill count shows as 0.
  const std::string digits = std::to_string(std::max(Count, 0));
  const auto len = static_cast<int32_t>(digits.size());
  // The left edge is PX minus 56 per digit and 80 more; three digits put the label at PX - 248.
  const int32_t left = PX - 56 * len - 80;
  AddCell(W, *this, 0, left, PY, 64, 48, 500, 1, kGothicSheet, hudcells::kHitCountLabel);
  for (int32_t i = 0; i < len; ++i)
    AddCell(W, *this, i + 1, left + 48 + 56 * i, PY, 80, 64, 500, 1, kGothicSheet,
            hudcells::LargeDigit(digits[static_cast<size_t>(i)] - '0'));
}

void THitCount::Move() {
  TOBJ::Move();
  // Any change in the world's kill count ends this display at once.
  if (World.KillCount != Count || FrameCount >= kLife) {
    Kill();
    return;
  }
  // After 120 updates the count moves right 32 pixels and loses 8 alpha each update, fading out
  // from 255 in 32 updates.
  if (FrameCount > 120) {
    Alpha = std::max(Alpha - 8, 0);
    for (int32_t i = 0; i < JointCount; ++i) Joints[static_cast<size_t>(i)]->MoveBy(32.0f, 0.0f);
    X += 32;
  } else {
    const TOBJList* w = WorldList(World);
    // Until then it is faint (alpha 48) while the world's PlayerY is under 150, and full
    // otherwise; a world without a list gives 255.
    Alpha = w && w->PlayerY < 150 ? 48 : 255;
  }
  for (int32_t i = 0; i < JointCount; ++i) SetAlpha(Joints[static_cast<size_t>(i)]->Sprite(), static_cast<uint8_t>(Alpha));
}
