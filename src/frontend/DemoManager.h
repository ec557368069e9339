#pragma once
// TDemoManager, the scripted sprite scenes: before episode 2 (kind 0, "stage2demo.txt": the
// fleet gathering at dawn) and the ending (kind 1, "stage5demo.txt": the mothership turning
// home). The script makes and moves free-standing sprites on the demo's own textures; holding
// shot cuts it short. Ending kind 0 hands over to episode 2's opening, kind 1 to the title.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Object.h"
#include "script/ScriptOwners.h"

class TOBJList;
class TDGTexture;
class TSpriteEX;

class TDemoManager final : public TOBJ, public IScriptSpriteOwner {
 public:
  // A demo whose script never ends it (a missing or damaged script) ends after a minute.
  static constexpr int32_t kLongestUpdates = 3600;

  TDemoManager(TOBJList& World, int32_t Kind);
  ~TDemoManager() override;
  void Move() override;
  void Kill() override;
  int32_t Draw() override;
  void Destroy() override;

  // Running = true and the world's DemoRunning set.
  void Start();

  std::vector<std::unique_ptr<TSpriteEX>>& DemoSprites() override { return Sprites; }
  TDGTexture* DemoTexture(int32_t Index) override;

  // The texture names of a list: one entry name a line; blank lines, "//" comments and
  // surrounding spaces (and a carriage return) are dropped.
  static std::vector<std::string> ParseTextureList(const std::string& Text);

  int32_t DemoKind;
  int32_t ScriptNo;
  bool Running = false;
  std::vector<std::unique_ptr<TDGTexture>> Textures;
  std::vector<std::unique_ptr<TSpriteEX>> Sprites;

 private:
  void LoadTextures();
  TOBJList& W;
};
