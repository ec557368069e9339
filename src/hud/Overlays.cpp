/*
 * Three system overlays, each owning a TCursorList for its text. Each releases the list in Destroy
 * before TOBJ::Destroy, so the list's destructor kills the text items as the overlay goes.
 * TLoadingScreen has the flow finish loading on one fixed update and clears the world's
 * loading-screen handle when it goes. TConnectingGauge turns its dots and pulses its text alpha
 * each update.
 */
#include "hud/Overlays.h"

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TPracticeTitle);
VL_REGISTER_OBJECT(TLoadingScreen);
VL_REGISTER_OBJECT(TConnectingGauge);

// ---- TPracticeTitle ----

TPracticeTitle::TPracticeTitle(TOBJList& W) : TOBJ(W), Texts(std::make_unique<TCursorList>(W)) {
  Name = "TPracticeTitle";
  Kind = ObjKind::System;
  static constexpr char kText[] = "Practice";
  // n counts the characters without the terminator, 8, so the item is 192 wide at 464 and the
  // right-aligned text ends at 656.
  constexpr int32_t n = sizeof kText - 1;
  Texts->AddItem(kText, 656 - 24 * n, 444, -4, 24 * n, -1, 4, 6, 2);
}

void TPracticeTitle::Destroy() {
  Texts.reset();
  TOBJ::Destroy();
}

// ---- TLoadingScreen ----

TLoadingScreen::TLoadingScreen(TOBJList& World)
    : TOBJ(World), Texts(std::make_unique<TCursorList>(World)), W(World) {
  Name = "TLoadingScreen";
  Kind = ObjKind::System;
  AddJoint(0, 0, 0, 640, 480, 2000, 1);  // a plain quad: solid black
  Joints[0]->Sprite().SetColor(0xFF000000u);
  Texts->AddItem("loading...", 0, 448, 2, 640, -1, 1, 0, 2);
}

void TLoadingScreen::Move() {
  TOBJ::Move();
  // The equality test fires on exactly one update, kLoadingUpdates.
  if (FrameCount == kLoadingUpdates) W.Services.Flow->FinishLoading(W);
}

void TLoadingScreen::Destroy() {
  // The handle is cleared only while it still names this screen, so another screen's handle is
  // left alone.
  if (W.LoadingScreen == Handle()) W.LoadingScreen = {};
  Texts.reset();
  TOBJ::Destroy();
}

// ---- TConnectingGauge ----

TConnectingGauge::TConnectingGauge(TOBJList& W) : TOBJ(W), Texts(std::make_unique<TCursorList>(W)) {
  Name = "TConnectingGauge";
  Kind = ObjKind::System;
  X = 320;
  Y = 240;
  for (int32_t i = 0; i < 8; ++i) {
    TJoint& j = AddCell(W, *this, i, 0, 0, 32, 32, 110, 3, kGaugeSheet, hudcells::kConnectingDot);
    j.Sprite().MovePivot(16.0f, 64.0f);
    j.MoveTo(320.0f, 240.0f);
    // Each dot starts 512 rotation units further round than the one before.
    j.Sprite().Rotate(i * 512);
  }
  Texts->AddItem("connecting...", 0, 224, 2, 640, -1, 1, 0, 1);
}

void TConnectingGauge::Move() {
  TOBJ::Move();
  Texts->SetAlpha(TextAlpha);
  // Alpha falls by 8 each update and jumps back to 255 at 0 or below, so one pulse from 255 lasts
  // 32 updates.
  TextAlpha -= 8;
  if (TextAlpha <= 0) TextAlpha = 255;
  for (int32_t i = 0; i < JointCount; ++i) Joints[static_cast<size_t>(i)]->Sprite().Rotate(16);
}

void TConnectingGauge::Destroy() {
  Texts.reset();
  TOBJ::Destroy();
}
