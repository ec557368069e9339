#include "flow/GameOverScreen.h"

#include "flow/Blur.h"
#include "gfx/Sprite.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "flow/ResultScreens.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TGameOver, int32_t);
VL_REGISTER_OBJECT(TDying);

namespace {

constexpr const char* kCauseLines[3] = {"you died", "the ship is sunk", "time over"};
// The bitmap font has no capitals (a capital would show as a gap), so the first line starts
// with a small letter.
constexpr const char* kExplanation[3] = {"the mothership was destroyed", "because you let too many enemies pass by.",
                                         "watch out for the mothership's health gauge."};
constexpr int32_t kPictureX = 264, kPictureY = 112;
constexpr int32_t kGaugeX = 208, kGaugeY = 216;
constexpr int32_t kExplanationY = 288;
// The explanation lines are set 3 pixels tighter than the glyph cells, so that the longest
// (44 glyphs, 575 pixels) fits the 640-pixel screen with a margin.
constexpr int32_t kExplanationSpacing = -3;

}  // namespace

TGameOver::TGameOver(TOBJList& W, int32_t C) : TOBJ(W), Cause(C), W(W) {
  Name = "TGameOver";
  Kind = ObjKind::System;
  StopMusicIfOn(W);
  // The mothership picture of the explanation, hidden until it is shown.
  AddJoint(0, kPictureX, kPictureY, 112, 80, 150, 1);
  TSpriteEX& s = Joints[0]->Sprite();
  s.AddTexture(W.Textures.Get("gauge.bmp"), 289, 225, 400, 304);
  s.Visible = false;
  StopSoundChannelIfOn(W, 10);
}

void TGameOver::Destroy() {
  if (TOBJ* gauge = W.ResolveLive(Gauge)) gauge->Kill();
  TOBJ::Destroy();
}

void TGameOver::Move() {
  TOBJ::Move();
  if (Answered) return;
  if (FrameCount == kBlurAt) AddScreenObject<TBlur>(W);
  DrawScreen();
  if (Cause != kMothershipLost && FrameCount > kFreezeAfter) W.Frozen = true;
  if (Cause == kMothershipLost && FrameCount == kExplainAt) ShowExplanation();
  if (FrameCount > kAnswerAfter) {
    ClearReleasedLatches(0, 0);
    if (TakeNewPress(0)) Answer();
  }
}

void TGameOver::DrawScreen() {
  AddScreenBands(W);
  const int32_t c = Cause >= 0 && Cause <= 2 ? Cause : 0;
  W.SpawnText(kCauseLines[c], 320, 0, 8, 3);
  W.SpawnText("game over", 320, 448, 32, 3);
  if (!Explaining) return;
  for (int32_t i = 0; i < 3; ++i) W.SpawnText(kExplanation[i], 320, kExplanationY + 32 * i, kExplanationSpacing, 0);
}

void TGameOver::ShowExplanation() {
  Explaining = true;
  if (TOBJ* gauge = SpawnObject(W, "TMSGauge2", {kGaugeX, kGaugeY, 2})) Gauge = gauge->Handle();
  Joints[0]->Sprite().Visible = true;
}

void TGameOver::Answer() {
  // The explanation lines are drawn afresh each update; once answered they are gone.
  Explaining = false;
  Joints[0]->Sprite().Visible = false;
  if (TOBJ* gauge = W.ResolveLive(Gauge)) gauge->Kill();
  if (W.ReplayPlaying) {
    W.Transition = TTransition::ReplayList;
    Kill();
  } else if (W.Cheated || W.Practice) {
    W.Frozen = false;
    W.Transition = TTransition::Title;
    Kill();
  } else {
    SpawnObject(W, "TNetRanking");
    Answered = true;
  }
}

// ---- TDying ----

TDying::TDying(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TDying";
  Kind = ObjKind::System;
  W.Frozen = true;
}

bool TDying::EpisodeClearedBefore() const { return W.Rankings.EpisodeByTime[0].Entries[0].Time > 0; }

void TDying::Move() {
  TOBJ::Move();
  AddScreenBox(W, 0, 216, 640, 264, 0, kBandDepth, 255);
  W.SpawnText("i just wanted to be free...", 320, 224, 0, 3);
  if (FrameCount > kSkipAfter) {
    ClearReleasedLatches(0, 0);
    if (EpisodeClearedBefore() && TakeNewPress(0)) {
      W.Frozen = false;
      Kill();
      AddScreenObject<TResult2>(W);
      return;
    }
  }
  if (FrameCount > kEndAfter) {
    W.Frozen = false;
    Kill();
  }
}
