/*
 * A single dark sprite from the gauge sheet, tinted black at alpha 196. It starts hidden, and each
 * update Move sets its visibility from the world's play state, demo flag and score-hidden flag.
 */
#include "hud/Panels.h"

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TMojiBack, int32_t, int32_t, int32_t);

TMojiBack::TMojiBack(TOBJList& World, int32_t PX, int32_t PY, int32_t Width) : TOBJ(World), W(World) {
  Name = "TMojiBack";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  TSpriteEX& s = AddCell(W, *this, 0, PX, PY, Width, 28, 510, 1, kGaugeSheet, hudcells::kScorePanel).Sprite();
  SetRGB(s, 0, 0, 0);
  SetAlpha(s, 196);
  s.Visible = false;
}

void TMojiBack::Move() {
  TOBJ::Move();
  Joints[0]->Sprite().Visible = W.State == TPlayState::Playing && !W.DemoRunning && !W.ScoreHidden;
}
