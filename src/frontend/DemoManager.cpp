/*
 * Runs a scripted demo. The constructor picks one of two sources by kind, loads the textures named
 * in a list inside that source's archive, and marks the demo running. Each Move runs the script
 * with this object, and the demo ends when the script kills it, when it runs past kLongestUpdates,
 * or when input 0 is held. Kill then spawns the stage 2 starting demo for kind 0, or sets the
 * transition to the title for kind 1. Draw submits the Sprites list before the object's own
 * drawing.
 */
#include "frontend/DemoManager.h"

#include "archive/DataArchive.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "world/PlayerShip.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TDemoManager, int32_t);

namespace {

constexpr size_t kMaxTextures = 64;  // a list longer than this is cut

struct TDemoSource {
  const char* Archive;
  const char* List;
  int32_t Script;
};
constexpr TDemoSource kSources[2] = {{"Data/stage2.bin", "stage2demotex.txt", 6},
                                     {"Data/stage5.bin", "stage5demotex.txt", 7}};

}  // namespace

// Lines are split on '\n' and trimmed of spaces, tabs and '\r'; blank lines and lines starting
// with "//" are dropped, and at most 64 names are kept. Example: "a.bmp\r\n\n// x\n b.bmp " gives
// a.bmp and b.bmp.
std::vector<std::string> TDemoManager::ParseTextureList(const std::string& Text) {
  std::vector<std::string> names;
  size_t at = 0;
  // Letting at reach Text.size() reads a last line that has no '\n'; when the text ends in '\n',
  // that final pass reads an empty line and skips it.
  while (at <= Text.size() && names.size() < kMaxTextures) {
    size_t end = Text.find('\n', at);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(at, end - at);
    at = end + 1;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const size_t last = line.find_last_not_of(" \t\r");
    line = line.substr(first, last - first + 1);
    if (line.rfind("//", 0) == 0) continue;
    names.push_back(line);
  }
  return names;
}

TDemoManager::TDemoManager(TOBJList& World, int32_t K)
    : TOBJ(World), DemoKind(K == 1 ? 1 : 0), ScriptNo(kSources[K == 1 ? 1 : 0].Script), W(World) {
  Name = "TDemoManager";
  Kind = ObjKind::Misc;
  LoadTextures();
  Start();
}

TDemoManager::~TDemoManager() = default;

void TDemoManager::LoadTextures() {
  if (!W.Device) return;
  const TDemoSource& src = kSources[DemoKind];
  const std::string path = plat::ResolvePath(plat::JoinPath(W.DataDir, src.Archive));
  std::vector<std::string> names;
  // An exception while extracting or reading the list is logged and leaves no names, so no
  // textures load.
  try {
    if (auto list = ArchiveExtract(path, src.List)) {
      const auto& bytes = list->Bytes();
      names = ParseTextureList(std::string(bytes.begin(), bytes.end()));
    }
  } catch (const std::exception& e) {
    plat::LogLine(path + ": entry " + src.List + ": " + e.what() + "; the demo runs without its pictures");
  }
  for (const std::string& name : names) {
    auto texture = std::make_unique<TDGTexture>(*W.Device, TDGTexture::AlphaFormats(), 0,
                                                plat::gfx::D3DPOOL_MANAGED, 1, name);
    texture->LoadFromArchive(path, name);  // a missing entry leaves a blank texture
    Textures.push_back(std::move(texture));
  }
}

TDGTexture* TDemoManager::DemoTexture(int32_t Index) {
  // Indices outside the loaded textures give nullptr.
  if (Index < 0 || static_cast<size_t>(Index) >= Textures.size()) return nullptr;
  return Textures[static_cast<size_t>(Index)].get();
}

void TDemoManager::Start() {
  Running = true;
  W.DemoRunning = true;
}

void TDemoManager::Move() {
  TOBJ::Move();
  if (FrameCount == 1)
    if (auto* ship = W.ResolveAs<IPlayerShip>(W.Player)) ship->MoveBodyTo(-230.0f, 240.0f);
  if (!Running) return;
  W.Services.Scripts->RunScript(W, ScriptNo, this);
  if (Dead) return;  // the script ended the demo
  // The update limit ends a demo whose script never kills it.
  if (FrameCount > kLongestUpdates) {
    plat::LogLine("the sprite demo's script did not end it; ending it");
    Kill();
    return;
  }
  // Holding input 0 ends the demo, stopping all sound effects first when sound is on.
  if (Inputs[0]) {
    if (W.Services.Sound && W.Settings.SoundOn) W.Services.Sound->StopAllSE();
    Kill();
  }
}

void TDemoManager::Kill() {
  if (Dead) return;  // the script's "Kill" and a held shot in one update end it once
  TOBJ::Kill();
  if (DemoKind == 0)
    SpawnObject(W, "TStage2StartingDemo");
  else
    W.Transition = TTransition::Title;
}

int32_t TDemoManager::Draw() {
  for (auto& s : Sprites)
    if (s) W.SubmitSprite(*s);
  TOBJ::Draw();
  // The count includes null entries in Sprites, which are not submitted.
  return static_cast<int32_t>(Sprites.size());
}

void TDemoManager::Destroy() {
  // The world's DemoManager handle is cleared only while it still refers to this object.
  if (W.DemoManager == Handle()) W.DemoManager = {};
  Sprites.clear();
  TOBJ::Destroy();
}
