#pragma once
// What the owner commands of a script need from the object running it. The demo manager,
// the tutorial and the night-vision object run their scripts with themselves as owner and
// implement the matching interface here; a command whose owner is missing or of another kind
// does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/Replay.h"

class TDGTexture;
class TSpriteEX;

// The sprite demo: a table of free-standing sprites that "MakeSprite" fills and the "Spr*"
// commands move, and the demo's textures. The owner draws the sprites of its table and frees
// them with itself.
class IScriptSpriteOwner {
 public:
  virtual ~IScriptSpriteOwner() = default;
  // Slot i holds demo sprite i, or nothing once released.
  virtual std::vector<std::unique_ptr<TSpriteEX>>& DemoSprites() = 0;
  // Demo texture `Index` (line order of the demo's texture list), or null when there is none.
  virtual TDGTexture* DemoTexture(int32_t Index) = 0;
};

// One caption of the tutorial's cursor list, as "TTutorial_MakeCursor" asks for it.
struct TScriptCursorItem {
  std::string Text;
  int32_t X = 0, Y = 0;
  int32_t Spacing = 0;
  int32_t BarWidth = 0;
  int32_t SlideDelay = 0;
  int32_t TextStyle = 4;
  int32_t Style = 7;
  int32_t Alignment = 1;  // centred
  int32_t Red = 255, Green = 255, Blue = 255;
};

// The tutorial: its ship flies by the replay's current input record, which the script sets;
// its cursor list shows the captions.
class IScriptTutorialOwner {
 public:
  virtual ~IScriptTutorialOwner() = default;
  // Called after the script has written the replay's current input record (the on-screen
  // keyboard reads it from there).
  virtual void TutorialInput(const TReplayRecord& /*Record*/) {}
  // Every caption shown slides away by (Dx, Dy), fades and goes; the list is emptied.
  virtual void DismissAll(int32_t Dx, int32_t Dy) = 0;
  virtual void AddItem(const TScriptCursorItem& Item) = 0;
};

// The night-vision overlay of stage 2.
class IScriptNightVisionOwner {
 public:
  virtual ~IScriptNightVisionOwner() = default;
  // ShowGrid(false) fades the grid out.
  virtual void ShowGrid(bool On) = 0;
  // Switches to the white variant.
  virtual void StartWhite() = 0;
};
