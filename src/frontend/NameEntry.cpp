/*
 * Edits the player name. A 5 × 10 grid of keys holds 47 glyphs and three special keys, and two
 * screen cursors mark the chosen key and the place being written. Move steps the key cursor with
 * held-repeat axes, and decide presses the key (cancel presses rub-out). Press rewrites NameCodes
 * and redraws the name. Confirm copies the name into the settings and starts a 90-update close,
 * after which Finish picks the next screen from Mode.
 */
#include "frontend/NameEntry.h"

#include <algorithm>
#include <string>

#include "effects/GlassCubes.h"
#include "flow/ScreenParts.h"
#include "frontend/FrontInput.h"
#include "frontend/ScreenCursor.h"
#include "hud/MenuItems.h"
#include "objects/GameText.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TNameEntry2, int32_t);

namespace {

// The grid's special keys are drawn with the font's glyphs after the name glyphs.
constexpr char kSpecialKeys[3] = {'^', '~', '|'};
constexpr int32_t kNameX = 208, kNameY = 96, kNameStep = 24;

std::string KeyText(int32_t P) {
  // Positions 47, 48 and 49 show the three special characters, and all earlier positions show
  // their own glyph.
  if (P >= TNameEntry2::kAdvanceKey) return std::string(1, kSpecialKeys[P - TNameEntry2::kAdvanceKey]);
  return std::string(1, GlyphChar(P));
}

}  // namespace

// Any mode other than the network question is treated as coming from the title.
TNameEntry2::TNameEntry2(TOBJList& World, int32_t M) : TOBJ(World), Mode(M == kFromNetworkQuestion ? M : kFromTitle), W(World) {
  Name = "TNameEntry2";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  // A code outside the name glyphs (a damaged file) is taken as a space.
  for (int32_t j = 0; j < kNameLength; ++j) {
    const int32_t c = W.Settings.PlayerName[j];
    NameCodes[j] = c >= 0 && c < kGlyphCount ? c : kGlyphSpace;
  }
  // Writing resumes on the last non-space glyph. For example, "ACE" followed by five spaces gives
  // NamePos 2, and an all-space name leaves it at 0.
  for (int32_t j = kNameLength - 1; j >= 0; --j)
    if (NameCodes[j] != kGlyphSpace) {
      NamePos = j;
      break;
    }
  nameCursor_ = std::make_unique<front::TScreenCursor>(W, kNameX + kNameStep * NamePos, kNameY, 16);
  for (int32_t j = 0; j < kNameLength; ++j) nameCursor_->AddPosition(kNameX + kNameStep * j, kNameY);
  nameCursor_->SetIndex(NamePos);
  charCursor_ = std::make_unique<front::TScreenCursor>(W, KeyX(0), KeyY(0), 16);
  for (int32_t p = 0; p < kPositions; ++p) charCursor_->AddPosition(KeyX(p), KeyY(p));
  // The rows come in from alternate sides.
  grid_ = std::make_unique<TCursorList>(W);
  for (int32_t p = 0; p < kPositions; ++p) {
    const int32_t row = p / 10;
    // Position p's row is p / 10, so rows 0, 2 and 4 slide in from the left and rows 1 and 3 from
    // the right.
    grid_->OffsetX = row % 2 == 0 ? -640 : 640;
    grid_->AddItem(KeyText(p), KeyX(p), KeyY(p), 0, 16, row + 2, 0, 2, 0);
  }
  frame_ = std::make_unique<TCursorList>(W);
  frame_->AddItem("", 176, kNameY, 16, 256, 0, 0, 2, 1);
  frame_->AddItem("", 32, 144, 1, 576, 1, 0, 3, 1);
  ShowName(0);
  GlassCubes = AddGlassCubes(W, 0);
  front::LatchHeld();
}

TNameEntry2::~TNameEntry2() = default;

void TNameEntry2::Destroy() {
  grid_.reset();
  frame_.reset();
  name_.reset();
  charCursor_.reset();
  nameCursor_.reset();
  TOBJ::Destroy();
}

int32_t TNameEntry2::GlyphAt(int32_t P) {
  if (P < 0 || P >= kPositions) return kGlyphSpace;
  // Position 47 becomes glyph 48, 48 becomes 49 and 49 becomes 50. Positions outside 0..49 show a
  // space.
  return P < kAdvanceKey ? P : P + 1;  // the keys are glyphs 48, 49, 50
}

int32_t TNameEntry2::MoveVertical(int32_t P, int32_t Dir) {
  // The row step wraps over all 50 positions, and adding kPositions before the second modulo keeps
  // the result non-negative. For example, P 5 moving up gives (5 − 10) % 50 = −5, then 45, the
  // same column in the bottom row.
  return ((P + 10 * Dir) % kPositions + kPositions) % kPositions;
}

int32_t TNameEntry2::MoveHorizontal(int32_t P, int32_t Dir) {
  // Moves wrap within the row: P 19 going right gives 10, and P 10 going left gives 19.
  if (Dir > 0) return (P + 1) % 10 == 0 ? P + 1 - 10 : P + 1;
  if (Dir < 0) return P % 10 == 0 ? P + 9 : P - 1;
  return P;
}

void TNameEntry2::ShowName(int32_t TextStyle) {
  std::string text;
  for (int32_t j = 0; j < kNameLength; ++j) text += GlyphChar(NameCodes[j]);
  name_ = std::make_unique<TCursorList>(W);
  name_->AddItem(text, kNameX, kNameY, kNameStep - 16, kNameStep * kNameLength, -1, TextStyle, 0, 0);
}

void TNameEntry2::PlaceCursors() {
  charCursor_->SetIndex(CharPos);
  nameCursor_->SetIndex(NamePos);
}

void TNameEntry2::Move() {
  TOBJ::Move();
  W.SpawnText("enter your name", 320, 0, 8, 3);
  AddScreenBands(W);
  if (Confirmed) {
    // Once confirmed, input is ignored; the screen only waits for kCloseAfter updates before
    // leaving.
    if (FrameCount - closeFrame_ >= kCloseAfter) Finish();
    return;
  }
  if (!W.WindowActive()) return;
  front::ClearLatches();
  if (const int32_t v = vertical_.Step(front::AxisY(W))) {
    CharPos = MoveVertical(CharPos, v);
    charCursor_->SetIndex(CharPos);
    front::PlayMove(W);
  }
  if (const int32_t h = horizontal_.Step(front::AxisX(W))) {
    CharPos = MoveHorizontal(CharPos, h);
    charCursor_->SetIndex(CharPos);
    front::PlayMove(W);
  }
  if (front::TakePress(front::kDecide)) {
    Press(CharPos);
  } else if (front::TakePress(front::kCancel)) {
    Press(kBackKey);
  }
}

void TNameEntry2::Press(int32_t P) {
  if (Confirmed) return;
  front::PlayDecide(W);
  if (P == kEndKey) {
    Confirm();
    return;
  }
  if (P == kBackKey) {
    NameCodes[NamePos] = kGlyphSpace;
    // Rub-out clears the current place and steps back, but never before place 0.
    if (NamePos > 0) --NamePos;
  } else {
    // Only glyph positions write. The advance key (47) just moves on, keeping the glyph already
    // there.
    if (P >= 0 && P < kAdvanceKey) NameCodes[NamePos] = P;
    NamePos = (NamePos + 1) % kNameLength;
    // Moving on from place 7 wraps to 0, which confirms the name instead of starting over.
    if (NamePos == 0) {
      Confirm();
      return;
    }
  }
  ShowName(0);
  nameCursor_->SetIndex(NamePos);
}

void TNameEntry2::Confirm() {
  Confirmed = true;
  closeFrame_ = FrameCount;
  // Style 5 redraws the name as confirmed.
  ShowName(5);
  std::copy(std::begin(NameCodes), std::end(NameCodes), W.Settings.PlayerName);
  nameCursor_->SetVisible(false);
  CloseGlassCubes(W, GlassCubes);
}

void TNameEntry2::Finish() {
  // The Dead check keeps a second call from killing the screen twice and repeating the transition.
  if (Dead) return;
  Kill();
  if (Mode == kFromNetworkQuestion) {
    // The tutorial follows; without it, the difficulty choice it leads to.
    if (!SpawnObject(W, "TTutorial")) W.Transition = TTransition::Difficulty;
  } else {
    W.Transition = TTransition::Title;
  }
}
