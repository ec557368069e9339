#pragma once
// The lens sprite of the refracting screen filters: the 3D texture scene shown full screen,
// bent through itself.
#include <cstdint>

class TOBJ;
class TOBJList;
class TSpriteEX;

// Makes Owner's joint 0 a 640 x 480 sprite at Depth (blend 1) showing the texture-scene target
// (a 2 x 2 stand-in rectangle without one), with the target also as its distortion texture.
TSpriteEX& AddSceneLensJoint(TOBJ& Owner, const TOBJList& World, uint16_t Depth);
