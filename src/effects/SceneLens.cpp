/*
 * Turns an owner's joint 0 into the full-screen lens of the refracting filters: it drops the old
 * joint, adds a 640 x 480 one, maps the texture-scene target one texel in from each edge, and uses
 * that same target as the distortion texture.
 */
#include "effects/SceneLens.h"

#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "gfx/scene/SceneManager.h"
#include "world/SceneServices.h"
#include "world/World.h"

TSpriteEX& AddSceneLensJoint(TOBJ& Owner, const TOBJList& World, uint16_t Depth) {
  Owner.Joints[0].reset();
  Owner.JointCount = 0;
  Owner.AddJoint(0, 0, 0, 640, 480, Depth, 1);
  TSpriteEX& s = Owner.Joints[0]->Sprite();
  const TSceneManager* scene = SceneManagerOf(World);
  TDGTexture* target = scene ? scene->GetTextureSceneTexture() : nullptr;
  const int32_t w = target ? static_cast<int32_t>(target->Width()) : 2;
  const int32_t h = target ? static_cast<int32_t>(target->Height()) : 2;
  s.AddTexture(target, 1, 1, w - 1, h - 1);
  s.SecondStageMode = 1;
  s.DistortionTexture = target;
  return s;
}
