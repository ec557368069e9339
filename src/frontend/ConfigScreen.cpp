/*
 * Runs the configuration screen as one object whose Move reads input in each update and routes it.
 * Decide and Cancel switch pages, MoveRow steps the cursor, ChangeValue cycles a row's choice, and
 * on the key assign page ScanButtons assigns joypad buttons. ShowPage rebuilds Rows and the
 * on-screen items from the settings. Edited values stay in Rows until ApplyPage copies them into
 * the settings when a page is left. Close writes the file and records CloseFrame, after which Move
 * waits kCloseAfter updates before killing the object and setting the transition to the title.
 */
#include "frontend/ConfigScreen.h"

#include <algorithm>
#include <string>

#include "effects/GlassCubes.h"
#include "files/Settings.h"
#include "flow/ScreenParts.h"
#include "frontend/ScreenCursor.h"
#include "hud/MenuItems.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TConfig2);

namespace {

// Value texts are centred on kValueCentre, between the x positions of the left and right arrows.
constexpr int32_t kLabelX = 16, kValueCentre = 408;
constexpr int32_t kArrowLeftX = 304, kArrowRightX = 576;
constexpr int32_t kArrowRight = 0, kArrowLeft = 2048;
constexpr int32_t kSubPageWidth = 576, kTopMenuWidth = 296;

// Names for buttons 0..kButtons-1, so a button's choice index equals its number, which ScanButtons
// relies on when it sets Index to the button pressed.
std::vector<std::string> ButtonChoices() {
  std::vector<std::string> c;
  for (int32_t b = 0; b < TConfig2::kButtons; ++b) c.push_back("button " + std::to_string(b));
  return c;
}

// Eleven choices, 0 to 100 in steps of 10; the choice index, not the percentage, is what gets
// stored and passed to SetMusicVolume.
std::vector<std::string> VolumeChoices() {
  std::vector<std::string> c;
  for (int32_t v = 0; v <= 10; ++v) c.push_back(std::to_string(v * 10));
  return c;
}

// A stored value as a choice index; a value outside the choices (a damaged file) shows the
// first choice instead of reading past the list.
int32_t ChoiceIndex(int32_t Value, size_t Count) {
  return Value >= 0 && static_cast<size_t>(Value) < Count ? Value : 0;
}

}  // namespace

TConfig2::TConfig2(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TConfig2";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  // Stored mappings are clamped into 0..15, so even a damaged value indexes ButtonChoices.
  for (int32_t i = 0; i < 4; ++i) Buttons[i] = std::clamp(JoyButtonMap[i], 0, kButtons - 1);
  ExEffectsChoice = W.Settings.ExEffects;
  // Both axes are given their current positions before the first Move, so a direction already held
  // when the screen opens is measured from here; the value Step returns is dropped.
  front::LatchHeld();
  vertical_.Step(front::AxisY(W));
  horizontal_.Hold(front::AxisX(W));
  ShowPage(kTopMenu);
  GlassCubes = AddGlassCubes(W, 1);
}

TConfig2::~TConfig2() = default;

void TConfig2::Destroy() {
  texts_.reset();
  values_.reset();
  cursor_.reset();
  // The arrows are held only by handle, so each one still alive is killed here; ResolveLive skips
  // those already gone.
  for (ObjectHandle h : arrows_)
    if (TOBJ* a = W.ResolveLive(h)) a->Kill();
  TOBJ::Destroy();
}

void TConfig2::Kill() {
  // A second Kill does nothing, so the ex-effects switch below runs once.
  if (Dead) return;
  TOBJ::Kill();
  // Switching the screen filters off takes effect now; switching them on needs the sprite
  // manager made with them, at the next start.
  if (!ExEffectsChoice && W.ExEffectsActive) W.ExEffectsActive = false;
}

int32_t TConfig2::Value(int32_t R) const {
  // A row outside the page reads as 0, for example Value(5) on the three-row sound page.
  return R >= 0 && R < static_cast<int32_t>(Rows.size()) ? Rows[static_cast<size_t>(R)].Index : 0;
}

void TConfig2::ShowPage(int32_t Page) {
  const bool toTopMenu = Page == kTopMenu;
  // The old page slides away: out to the right when a page opens, to the left on return.
  if (texts_) texts_->DismissAll(toTopMenu ? -640 : 640, 0);
  if (values_) values_->DismissAll(toTopMenu ? -640 : 640, 0);
  cursor_.reset();
  Rows.clear();
  CurrentPage = Page;
  CurrentRow = 0;
  const TSettings& s = W.Settings;
  const std::vector<std::string> offOn = {"off", "on"};
  std::string caption;
  switch (Page) {
    case kKeyAssign:
      caption = "key assign";
      // The gap between y 224 and 320 on this page holds the "select boost type" heading added
      // below at 272.
      Rows = {{"shot", 104, ButtonChoices(), Buttons[0], {}},
              {"missile", 144, ButtonChoices(), Buttons[1], {}},
              {"boost", 184, ButtonChoices(), Buttons[2], {}},
              {"pause", 224, ButtonChoices(), Buttons[3], {}},
              {"boost type", 320, {"alternate", "momentary"}, s.BoostType, {}},
              {"exit", 384, {}, 0, {}}};
      break;
    case kGraphics:
      caption = "graphic settings";
      Rows = {{"effect level", 104, {"low", "middle", "high"}, s.EffectLevel, {}},
              {"color mode", 144, {"16bit", "32bit"}, s.ColourMode, {}},
              {"screen mode", 184, {"window", "fullscreen"}, s.FullScreen ? 1 : 0, {}},
              {"smoothing", 224, offOn, s.Smoothing ? 1 : 0, {}},
              {"resolution", 264, {"320 x 240", "640 x 480", "1024 x 768", "1280 x 960"}, s.ResolutionIndex, {}},
              {"ex-effects", 304, offOn, ExEffectsChoice ? 1 : 0, {}},
              {"exit", 384, {}, 0, {}}};
      break;
    case kSound:
      caption = "sound settings";
      Rows = {{"se volume", 104, VolumeChoices(), s.SeVolume, {}},
              {"bgm volume", 144, VolumeChoices(), s.BgmVolume, {}},
              {"exit", 224, {}, 0, {}}};
      break;
    case kNetwork:
      caption = "network settings";
      Rows = {{"auto-upload", 104, {"no", "yes"}, s.AutoUpload ? 1 : 0, {}}, {"exit", 184, {}, 0, {}}};
      break;
    default:
      caption = "top menu";
      Rows = {{"control settings", 104, {}, 0, {}},
              {"graphic settings", 144, {}, 0, {}},
              {"sound settings", 184, {}, 0, {}},
              {"network settings", 224, {}, 0, {}},
              {"exit", 264, {}, 0, {}}};
      break;
  }
  // A stored setting outside its choices, such as EffectLevel 7 with three choices, becomes 0;
  // rows without choices get 0 as well.
  for (TRow& r : Rows) r.Index = ChoiceIndex(r.Index, r.Choices.size());
  // The new page comes in from the right to the top menu (from the left on the very first
  // frame) and from the left to a sub-page.
  const int32_t from = toTopMenu ? (firstPage_ ? -640 : 640) : -640;
  firstPage_ = false;
  const int32_t width = toTopMenu ? kTopMenuWidth : kSubPageWidth;
  texts_ = std::make_unique<TCursorList>(W, from, 0);
  values_ = std::make_unique<TCursorList>(W, from, 0);
  texts_->AddItem(caption, kLabelX, 56, 0, width, 0, 0, 0, 0);
  texts_->AddItem("", kLabelX, 80, 1, 608, 0, 0, 3, 0);
  if (Page == kKeyAssign) {
    texts_->AddItem("select boost type", kLabelX, 272, 0, width, 4, 0, 0, 0);
    texts_->AddItem("", kLabelX, 296, 1, 608, 4, 0, 3, 0);
  }
  // The cursor gets one position per row, in row order, so its index always matches CurrentRow.
  cursor_ = std::make_unique<front::TScreenCursor>(W, kLabelX, 104, width);
  for (size_t k = 0; k < Rows.size(); ++k) {
    TRow& r = Rows[k];
    texts_->AddItem(r.Label, kLabelX, r.Y, 0, width, static_cast<int32_t>(k), 0, 2, 0);
    cursor_->AddPosition(kLabelX, r.Y);
    // Rows without choices get no value text, and their ValueText handle stays empty.
    if (!r.Choices.empty()) ShowValue(r, from);
  }
  ShowArrows();
}

void TConfig2::ShowValue(TRow& R, int32_t SlideFrom) {
  const std::string& text = R.Choices[static_cast<size_t>(ChoiceIndex(R.Index, R.Choices.size()))];
  // Centred on X 408; the item puts its text one glyph in.
  const int32_t x = kValueCentre - 8 * static_cast<int32_t>(text.size()) - 16;
  // The row number is found from R's address, so R must be an element of Rows.
  const int32_t row = static_cast<int32_t>(&R - Rows.data());
  const int32_t old = values_->OffsetX;
  // OffsetX is switched to SlideFrom for this one item and then restored, so the list keeps its
  // own offset; with SlideFrom 0 the item gets -1 instead of the row number.
  values_->OffsetX = SlideFrom;
  TMojiAndGlassCursor* item = values_->AddItem(text, x, R.Y, 0, 16, SlideFrom == 0 ? -1 : row, 0, 0, 0, 128, 255, 128);
  values_->OffsetX = old;
  if (item) R.ValueText = item->Handle();
}

void TConfig2::ShowArrows() {
  // The arrows are rebuilt on every call: the old pair is killed and its handles cleared, and a
  // new pair is spawned only when the current row has choices, so exit rows and top-menu rows show
  // none.
  for (ObjectHandle& h : arrows_)
    if (TOBJ* a = W.ResolveLive(h)) {
      a->Kill();
      h = {};
    }
  if (CurrentRow < 0 || CurrentRow >= static_cast<int32_t>(Rows.size())) return;
  const TRow& r = Rows[static_cast<size_t>(CurrentRow)];
  if (r.Choices.empty()) return;
  // The arrows sit 16 pixels below the row's Y; a failed spawn leaves that handle empty.
  if (TOBJ* a = SpawnObject(W, "TArrow", {kArrowLeftX, r.Y + 16, kArrowLeft})) arrows_[0] = a->Handle();
  if (TOBJ* a = SpawnObject(W, "TArrow", {kArrowRightX, r.Y + 16, kArrowRight})) arrows_[1] = a->Handle();
}

void TConfig2::MoveRow(int32_t Dir) {
  const auto n = static_cast<int32_t>(Rows.size());
  if (n == 0) return;
  // The double modulo wraps both ways: with 5 rows, row 0 and Dir -1 give ((-1 % 5) + 5) % 5 = 4.
  CurrentRow = ((CurrentRow + Dir) % n + n) % n;
  cursor_->SetIndex(CurrentRow);
  ShowArrows();
  front::PlayMove(W);
}

void TConfig2::ChangeValue(int32_t Dir) {
  if (CurrentRow < 0 || CurrentRow >= static_cast<int32_t>(Rows.size())) return;
  TRow& r = Rows[static_cast<size_t>(CurrentRow)];
  if (r.Choices.empty()) return;
  const auto n = static_cast<int32_t>(r.Choices.size());
  // With the eleven volume choices, index 10 and Dir 1 wrap to 0.
  r.Index = ((r.Index + Dir) % n + n) % n;
  // The old value slides 64 pixels away as the new one comes in from the other side.
  if (auto* old = W.ResolveAs<TMojiAndGlassCursor>(r.ValueText); old && !old->Dead) {
    old->SetDivisors(5, 5);
    old->SlideTo(old->X - 64 * Dir, old->Y, 0);
    old->FadeTo(0, 10, 0);
    old->SetDieAt(old->X - 64 * Dir, old->Y);
  }
  const int32_t oldOffset = values_->OffsetX;
  // The old value moves toward -64 * Dir and the new one starts at +64 * Dir, so with Dir 1 the
  // old value leaves to the left while the new one comes in from 64 pixels to the right.
  values_->OffsetX = 64 * Dir;
  const std::string& text = r.Choices[static_cast<size_t>(r.Index)];
  TMojiAndGlassCursor* item =
      values_->AddItem(text, kValueCentre - 8 * static_cast<int32_t>(text.size()) - 16, r.Y, 0, 16, 0, 0, 0, 0, 128, 255, 128);
  values_->OffsetX = oldOffset;
  if (item) r.ValueText = item->Handle();
  // Rows 0 to 3 of the key assign page are the buttons; Buttons is updated at once, so Close and
  // ApplyPage both see the change.
  if (CurrentPage == kKeyAssign && CurrentRow < 4) Buttons[CurrentRow] = r.Index;
  // The new music volume is heard at once; it is stored when the page is left.
  if (CurrentPage == kSound && CurrentRow == 1 && MusicActive(W)) W.Services.Music->SetMusicVolume(r.Index);
  front::PlayMove(W);
}

void TConfig2::ScanButtons() {
  if (!W.Pad) return;
  // The pad is read as joystick only for this scan, and it is read again with kBoth before
  // returning.
  W.Pad->Read(TJoyPad::kJoystick);
  bool taken = false;
  for (int32_t j = 0; j < kButtons; ++j) {
    // A released button clears its flag, so pressing it again later assigns it again.
    if (!W.Pad->Buttons[j]) {
      AlreadyPressed[j] = false;
      continue;
    }
    // A button still held from before is not taken again; the first new one is.
    if (AlreadyPressed[j] || taken) continue;
    AlreadyPressed[j] = true;
    taken = true;
    // A press assigns only on the four button rows, though the flags are updated on any row; the
    // old value text is killed and the new one is drawn in place with SlideFrom 0, so it does not
    // slide.
    if (CurrentRow >= 0 && CurrentRow < 4) {
      Buttons[CurrentRow] = j;
      TRow& r = Rows[static_cast<size_t>(CurrentRow)];
      r.Index = j;
      if (TOBJ* old = W.ResolveLive(r.ValueText)) old->Kill();
      ShowValue(r, 0);
    }
  }
  W.Pad->Read(TJoyPad::kBoth);
}

bool TConfig2::OnExitRow() const {
  // Every page that ShowPage builds has exit as its last row.
  return CurrentRow == static_cast<int32_t>(Rows.size()) - 1;
}

void TConfig2::ApplyPage() {
  // Rows are read by fixed position, so these indices must match the row order ShowPage builds for
  // each page; on the top menu nothing is stored.
  TSettings& s = W.Settings;
  switch (CurrentPage) {
    case kKeyAssign:
      for (int32_t i = 0; i < 4; ++i) JoyButtonMap[i] = Buttons[i];
      s.BoostType = Value(4);
      break;
    case kGraphics: {
      const bool full = Value(2) == 1;
      // FullScreen stores what ChangeDisplayMode returns, not row 2's choice.
      const bool inForce = W.Services.Display->ChangeDisplayMode(Value(4), full, Value(1));
      s.EffectLevel = Value(0);
      s.ColourMode = Value(1);
      s.FullScreen = inForce;
      s.Smoothing = Value(3) == 1;
      s.ResolutionIndex = Value(4);
      // ExEffectsChoice is only kept here; it reaches the settings in Close, and switching it off
      // takes effect in Kill.
      ExEffectsChoice = Value(5) == 1;
      W.Services.Sprites->SetSmoothing(s.Smoothing);
      break;
    }
    case kSound:
      s.SeVolume = Value(0);
      s.BgmVolume = Value(1);
      break;
    case kNetwork:
      s.AutoUpload = Value(0) == 1;
      break;
    default:
      break;
  }
}

void TConfig2::Decide() {
  // On the top menu, rows 0 to 3 open kPages in order and row 4 closes the screen; on a page, only
  // the exit row reacts, storing the values and returning to the top menu.
  if (CurrentPage == kTopMenu) {
    static constexpr int32_t kPages[4] = {kKeyAssign, kGraphics, kSound, kNetwork};
    if (CurrentRow < 4) {
      ShowPage(kPages[CurrentRow]);
    } else {
      Close();
    }
    front::PlayDecide(W);
    return;
  }
  if (!OnExitRow()) return;
  ApplyPage();
  ShowPage(kTopMenu);
  front::PlayDecide(W);
}

void TConfig2::Cancel() {
  if (CurrentPage == kTopMenu) {
    Close();
    front::PlayDecide(W);
    return;
  }
  // Button 1 may be the one being assigned.
  if (CurrentPage == kKeyAssign && CurrentRow < 4) return;
  // Away from the button rows, cancel stores the page's values just as exit does; nothing is
  // discarded, and no sound plays.
  ApplyPage();
  ShowPage(kTopMenu);
}

void TConfig2::Close() {
  for (int32_t i = 0; i < 4; ++i) JoyButtonMap[i] = Buttons[i];
  // ExEffects is saved as on only when the frame device supports it.
  W.Settings.ExEffects = ExEffectsChoice && W.Services.FrameDevice->SupportsExEffects();
  // With no game folder, nothing is written.
  if (!W.GameDir.empty()) WriteConfig(W.Settings, W.GameDir);
  if (texts_) texts_->DismissAll(640, 0);
  if (values_) values_->DismissAll(640, 0);
  cursor_.reset();
  CloseGlassCubes(W, GlassCubes);
  for (ObjectHandle& h : arrows_)
    if (TOBJ* a = W.ResolveLive(h)) {
      a->Kill();
      h = {};
    }
  // Taking the max with 1 keeps CloseFrame nonzero, since 0 means the screen is open: closing at
  // FrameCount 0 records 1.
  CloseFrame = std::max(FrameCount, 1);
}

void TConfig2::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  W.SpawnText("config", 320, 0, 8, 3);
  if (CloseFrame > 0) {
    // With kCloseAfter 60 and CloseFrame 100, the kill happens at FrameCount 160; until then Move
    // only draws the bands and the caption and ignores input.
    if (FrameCount - CloseFrame >= kCloseAfter && !Dead) {
      Kill();
      W.Transition = TTransition::Title;
    }
    return;
  }
  // Without window focus, no input is read.
  if (!W.WindowActive()) return;
  // On the key assign page the pad buttons are scanned in every update, whatever row is current.
  if (CurrentPage == kKeyAssign) ScanButtons();
  front::ClearLatches();
  // Decide and cancel each end the update, so an axis movement in the same update is ignored.
  if (front::TakePress(front::kDecide)) {
    Decide();
    return;
  }
  if (front::TakePress(front::kCancel)) {
    Cancel();
    return;
  }
  if (const int32_t v = vertical_.Step(front::AxisY(W))) MoveRow(v);
  if (const int32_t h = horizontal_.Step(front::AxisX(W))) ChangeValue(h);
}
