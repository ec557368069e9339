/*
 * Runs the title screen as a three-state machine driven by Move: Waiting until a decide, Menu
 * while the cursor list is up, and Leaving while the panels slide away before the object kills
 * itself. OpenMenu builds the seven cursor items and sets the panels' new targets. MenuStep grows
 * the backdrop and cursor bar, then reads input. Decide looks up the chosen item's screen by class
 * name, spawns it and calls Leave. Joints are addressed by the Slot values that the constructor
 * passes to AddCell.
 */
#include "frontend/Title.h"

#include "flow/ScreenParts.h"
#include "frontend/SelectSheetCells.h"
#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "hud/MenuItems.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TTitle2);

namespace {

enum Slot : int32_t { kTopPanel = 0, kBottomPanel, kLogoLeft, kLogoRight, kBackdrop, kCursorBar };

// Menu texts in item order; ItemScreen maps the same indices to screens, and index 6 (Quit) has
// none.
constexpr const char* kItemTexts[TTitle2::kItemCount] = {"Game Start", "Replay",     "Config", "Ranking",
                                                          "Netranking", "Name entry", "Quit"};
// Item i sits at y = kMenuTop + kItemPitch * i, so the seventh item (i = 6) is at 224 + 168 = 392;
// the cursor bar uses the same formula.
constexpr int32_t kMenuTop = 224, kItemPitch = 28, kItemX = -16;
constexpr int32_t kPanelDivisor = 16;
// Per-update growth of the backdrop's height zoom and the bar's width zoom; from 0.01 it takes 13
// updates to pass 1, ending near 1.05.
constexpr float kGrowStep = 0.08f;

}  // namespace

TTitle2::TTitle2(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TTitle2";
  Kind = ObjKind::System;
  const hudcells::SheetRect white = selectcells::kWhiteCell;
  TJoint& top = AddCell(W, *this, kTopPanel, 0, 0, 640, 256, 150, 1, "Effects1.bmp", white);
  TJoint& bottom = AddCell(W, *this, kBottomPanel, 0, 432, 640, 64, 150, 1, "Effects1.bmp", white);
  SetRGB(top.Sprite(), 0, 0, 0);
  SetRGB(bottom.Sprite(), 0, 0, 0);
  top.AddChild(&AddCell(W, *this, kLogoLeft, 0, 224, 240, 32, 140, 1, kGaugeSheet, hudcells::kTitleLogoLeft, true));
  top.AddChild(&AddCell(W, *this, kLogoRight, 240, 224, 224, 32, 140, 1, kGaugeSheet, hudcells::kTitleLogoRight, true));
  TJoint& backdrop = AddCell(W, *this, kBackdrop, 189, 245, 370, 320, 210, 1, "stageselect.bmp", selectcells::kBand, true);
  backdrop.Rotate(1024);
  SetAlpha(backdrop.Sprite(), 160);
  backdrop.Sprite().SetZoom(1.0f, BackdropScale);
  top.AddChild(&backdrop);
  TJoint& bar = AddCell(W, *this, kCursorBar, kItemX, kMenuTop, 320, 32, 205, 1, kGaugeSheet, hudcells::kTitleCursorBar, true);
  bar.Sprite().SetZoom(BarScale, 1.0f);
  bar.Sprite().Visible = false;
  // Targets equal to the starting places, so the panels hold still until OpenMenu sets new ones.
  top.SetTarget(0, 0, kPanelDivisor);
  bottom.SetTarget(0, 432, kPanelDivisor);
  SpawnObject(W, "TBoxContrl", {3});
  // A decide still held from the screen before does not open the menu.
  InputLatch[kDecideInput] = Inputs[kDecideInput];
}

TTitle2::~TTitle2() = default;

void TTitle2::Destroy() {
  menu_.reset();  // its items go with the title
  TOBJ::Destroy();
}

// Sums the name's glyph codes and compares the sum with the all-blank total, so any name whose
// codes add up to a different number counts as entered.
bool TTitle2::NameEntered(const TOBJList& World) {
  int32_t sum = 0;
  for (int32_t code : World.Settings.PlayerName) sum += code;
  return sum != kBlankNameSum;
}

const char* TTitle2::ItemScreen(int32_t Item, const TOBJList& World) {
  switch (Item) {
    // Game Start goes to the tutorial once a name is set, otherwise to TConnectAsk.
    case 0: return NameEntered(World) ? "TTutorial" : "TConnectAsk";
    case 1: return "TLocalReplayViewer";
    case 2: return "TConfig2";
    case 3: return "TLocalRanking";
    case 4: return "TNetRankingReplayViewer";
    case 5: return "TNameEntry2";
    // Quit (6) and any index outside 0..6 give null.
    default: return nullptr;
  }
}

void TTitle2::Move() {
  TOBJ::Move();
  switch (State) {
    case TState::Waiting:
      // Only a decide taken while the window is active opens the menu.
      if (W.WindowActive() && TakeDecide()) OpenMenu();
      break;
    case TState::Menu:
      MenuStep();
      break;
    case TState::Leaving:
      GlidePanels();
      // Pre-increment: with kLeaveUpdates at 30, the title kills itself on the 31st leaving
      // update, after the panels have glided that many steps.
      if (++LeaveCount > kLeaveUpdates) Kill();
      break;
  }
}

void TTitle2::OpenMenu() {
  menu_ = std::make_unique<TCursorList>(W, -320, 0);
  for (int32_t i = 0; i < kItemCount; ++i)
    menu_->AddItem(kItemTexts[i], kItemX, kMenuTop + kItemPitch * i, -2, 224, i, 4, 8, 0);
  State = TState::Menu;
  Joints[kTopPanel]->SetTarget(0, -48, kPanelDivisor);
  Joints[kBottomPanel]->SetTarget(0, 448, kPanelDivisor);
  Joints[kCursorBar]->Sprite().Visible = true;
  if (MusicActive(W)) W.Services.Music->FadeInTrack(3, 2.0f, 1.0f);
}

void TTitle2::GlidePanels() {
  Joints[kTopPanel]->Approach();
  Joints[kBottomPanel]->Approach();
}

void TTitle2::MenuStep() {
  GlidePanels();
  // The zooms grow even while the window is inactive, since this comes before the active check.
  if (BackdropScale < 1.0f) {
    BackdropScale += kGrowStep;
    Joints[kBackdrop]->Sprite().SetZoom(1.0f, BackdropScale);
  }
  if (BarScale < 1.0f) {
    BarScale += kGrowStep;
    Joints[kCursorBar]->Sprite().SetZoom(BarScale, 1.0f);
  }
  if (!W.WindowActive()) return;
  if (TakeDecide()) {
    Decide();
    return;
  }
  // The pad's vertical axis, or 0 without a pad, goes through the repeat helper; a nonzero step
  // moves the cursor by that many items.
  if (const int32_t move = vertical_.Step(W.Pad ? W.Pad->AxisY : 0)) MoveCursor(move);
}

void TTitle2::MoveCursor(int32_t Delta) {
  // Wraps both ways: from 0 with Delta -1, (-1 % 7 + 7) % 7 = 6, the Quit item; from 6 with +1, 7
  // % 7 = 0.
  Cursor = ((Cursor + Delta) % kItemCount + kItemCount) % kItemCount;
  Joints[kCursorBar]->MoveTo(static_cast<float>(kItemX), static_cast<float>(kMenuTop + kItemPitch * Cursor));
  // Restarting the bar's zoom lets MenuStep grow it again under the new item.
  BarScale = 0.01f;
  Joints[kCursorBar]->Sprite().SetZoom(BarScale, 1.0f);
  W.PlaySoundEffect(sound::kSelect, 0, 100);
}

void TTitle2::Decide() {
  const char* screen = ItemScreen(Cursor, W);
  if (!screen) {  // Quit
    W.QuitRequested = true;
    Leave();
    return;
  }
  // Returns without a sound and without leaving, so the menu stays open on that item.
  if (!ObjectClassKnown(screen)) return;  // that screen is not part of the game yet
  W.PlaySoundEffect(sound::kDecide, 1, 100);
  // Name entry is the one screen spawned with an argument, 0.
  if (Cursor == 5)
    SpawnObject(W, screen, {0});
  else
    SpawnObject(W, screen);
  Leave();
}

void TTitle2::Leave() {
  State = TState::Leaving;
  // Items slide off by -304 in x, and the panels' targets lie well past the screen edges;
  // GlidePanels carries them there during the Leaving state.
  if (menu_) menu_->DismissAll(-304, 0);
  Joints[kTopPanel]->SetTarget(0, -800, kPanelDivisor);
  Joints[kBottomPanel]->SetTarget(0, 600, kPanelDivisor);
  Joints[kCursorBar]->Sprite().Visible = false;
}
