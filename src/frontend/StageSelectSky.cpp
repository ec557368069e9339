/*
 * Places the title's sky picture as one 672 by 512 joint at a fixed spot. It shows the picture
 * only outside the title scene, or while the title shows the first episode.
 */
#include "frontend/StageSelectSky.h"

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TSky_StageSelect);

TSky_StageSelect::TSky_StageSelect(TOBJList& World) : TSceneryObject(World) {
  Name = "TSky_StageSelect";
  X = kX;
  Y = kY;
  AddJoint(0, 0, 0, 672, 512, kDepth, 1);
  TJoint& sky = *Joints[0];
  sky.Sprite().AddTexture(W.Textures.Get("sky2_s.bmp"), 1, 1, 256, 256);
  for (int c : {1, 2, 3}) sky.Sprite().SetColorComponent(240, c);
  sky.MoveTo(static_cast<float>(kX), static_cast<float>(kY));
  sky.Sprite().Visible = true;
}

void TSky_StageSelect::Move() {
  TOBJ::Move();
  // Placed again every update after TOBJ::Move, so the joint stays at (kX, kY).
  Joints[0]->MoveTo(static_cast<float>(kX), static_cast<float>(kY));
  Joints[0]->Sprite().Visible = !TitleScene() || TitleShowsFirstEpisode();
}
