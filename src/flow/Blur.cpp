/*
 * Puts one full-screen sprite at kDepth and drives its alpha from Move. It asks for the blur once,
 * fades the copy in over a fixed window of updates, and fades it out only after Close. At alpha 0
 * it sets the Resume transition and kills itself. RestoreDeviceObjects starts the whole sequence
 * again from alpha 0.
 */
#include "flow/Blur.h"

#include <algorithm>

#include "gfx/Texture.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TBlur);

TBlur::TBlur(TOBJList& W) : TOBJ(W), W(W) {
  Name = "TBlur";
  Kind = ObjKind::System;
  BuildSprite();
}

void TBlur::BuildSprite() {
  Joints[0].reset();
  JointCount = 0;
  AddJoint(0, 0, 0, 640, 480, kDepth, 1);
  Joints[0]->Sprite().Visible = true;
  AttachTexture();
  ApplyAlpha();
}

void TBlur::AttachTexture() {
  TSpriteEX& s = Joints[0]->Sprite();
  // Once a textured frame is attached it is kept. Before the blur result exists, a 1x1 frame with
  // no texture is added once and kept until the texture arrives.
  if (!s.Frames.empty() && s.Frames[0].Texture) return;
  TDGTexture* t = W.Services.Sprites->BlurResult();
  if (!t && !s.Frames.empty()) return;
  s.Frames.clear();
  const int32_t w = t ? static_cast<int32_t>(t->Width()) : 1;
  const int32_t h = t ? static_cast<int32_t>(t->Height()) : 1;
  s.AddTexture(t, 0, 0, w - 1, h - 1);
}

void TBlur::ApplyAlpha() { Joints[0]->Sprite().SetColorComponent(static_cast<uint8_t>(Alpha), 0); }

void TBlur::Move() {
  TOBJ::Move();
  if (Closing) {
    // The pause screen has gone: keep its bands and titles on screen while fading out.
    AddScreenBands(W);
    AddPauseTitles(W);
  }
  // Only update 1 asks for the blur. RestoreDeviceObjects sets FrameCount back to 0, so a restored
  // device leads to one fresh request.
  if (FrameCount == 1) W.Services.Sprites->RequestBlur();
  AttachTexture();
  if (FrameCount >= 2 && FrameCount <= kFadeInLast)
    FadeIn();
  else if (FrameCount > kFadeInLast && Closing)
    FadeOut();
}

void TBlur::FadeIn() {
  // Updates 2 to 32 give 31 steps of 8, so the fade-in ends at 248. The min only matters when
  // Alpha starts closer to 255.
  if (Alpha > 254) return;
  Alpha = std::min(Alpha + kFadeStep, 255);
  ApplyAlpha();
}

void TBlur::FadeOut() {
  if (Alpha > 0) {
    Alpha = std::max(Alpha - kFadeStep, 0);
    ApplyAlpha();
  }
  // Resume is asked for only at alpha 0, so the world stays frozen while the copy fades out.
  if (Alpha == 0) {
    W.Transition = TTransition::Resume;
    Kill();
  }
}

void TBlur::RestoreDeviceObjects() {
  // A fresh copy of the screen of this moment, faded in anew.
  Alpha = 0;
  FrameCount = 0;
  BuildSprite();
}
