#pragma once
// TOBJList, the world: the ordered list of game objects with all global game state. Each
// Update runs one fixed step of the game (input, scripts, scoring checks, collisions, removal,
// the move pass, the pending transition); each Draw submits every live object and presents.
// It also owns the game random generator, the screen quake, the lock-on slots, the replay
// and the shared textures, and offers the text spawning helpers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/JoyPad.h"
#include "input/Replay.h"
#include "world/GameState.h"
#include "objects/Object.h"
#include "files/Rankings.h"
#include "world/Services.h"
#include "files/Settings.h"
#include "world/StageSignals.h"
#include "world/TextureRegistry.h"
#include "objects/WorldBase.h"

constexpr int32_t kIdIndexSize = 4096;

// The union of the bounds of an object's hit-enabled sprites. Two sprites can only overlap
// when their bounds do (the sprite test starts with that check), so objects whose boxes are
// apart cannot touch.
struct THitBox {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Any = false;
};
THitBox HitBox(const TOBJ& Object);

// The objects of one collision group in list order, with their boxes taken when the pass
// starts and renewed for both objects of a pair whose Hit handlers ran. Grows as needed.
struct TCollisionGroup {
  std::vector<TOBJ*> Objects;
  std::vector<THitBox> Boxes;
  std::vector<uint8_t> ClearOwed;  // a distant pair has skipped clearing Touched
  void Clear();
  void Add(TOBJ* Object);
};

struct TWorldOptions {
  // Input devices; the world uses scripted ones that report nothing when these are null.
  plat::input::Keyboard* Keyboard = nullptr;
  plat::input::Joystick* Joystick = nullptr;
  TDGCarad* Device = nullptr;
  // The game folder for the configuration, score, replay and screenshot files; empty: the
  // world reads and writes no files (tests, benchmarks).
  std::string GameDir;
  // The folder holding "Data/" (archives, scripts); empty: the game folder. An installed game
  // reads its data from one place and writes its files to another.
  std::string DataDir;
  // Whether the main window has focus (input is polled only then); null: always.
  std::function<bool()> WindowActive;
  // Begin loading the title (stage 99) at the end of creation, as the game does.
  bool StartTitle = true;
  TWorldServices Services;
};

class TOBJList : public TWorldBase, public TGameState, public TStageSignals {
 public:
  explicit TOBJList(TWorldOptions Options = {});
  // Writes the score and configuration files, then removes every object.
  ~TOBJList() override;

  int32_t Count() const { return Objects.Count(); }
  TOBJ* Item(int32_t I) const { return Objects.Item(I); }

  void Update();
  void Draw();
  // What drawing a frame changes in the world, without drawing: the layer markers and the
  // drawn-frame count (objects' Draw only submits sprites). For checking replays quickly.
  void DrawBookkeeping();
  void MarkFrameSkipped();
  void ReleaseDeviceObjects();
  void RestoreDeviceObjects();
  void KillAll() { Objects.KillAll(); }
  // Whether the main window has focus (input is read only then).
  bool WindowActive() const { return !windowActive_ || windowActive_(); }
  // The removal step: destroys and removes every dead object (the player ship's last
  // position is kept for the random generator).
  void RemoveDead();
  void RequestEraseBullets() { EraseBulletsRequest = true; }

  // The game random generator: 0..N (N >= 0).
  int32_t Random(int32_t N);
  void StartQuake(int32_t Amplitude, int32_t Duration);
  void AcquireLock(int32_t Group, int32_t Index);
  void AwardGraze(const TOBJ& Object);
  void SpawnText(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style);
  void SpawnTextLeft(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style);
  void SpawnTextRight(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style);
  void SpawnNumber(int32_t Value, int32_t X, int32_t Y, bool Big);
  void SetBloom(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue);
  void SetBloomNow(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue);

  // The player ship. The ship calls PlayerGone from its Destroy so that Random keeps using
  // its last position afterwards; the world also notes it when it removes the ship.
  void SetPlayer(TOBJ* Ship);
  void PlayerGone(const TOBJ& Ship);
  TOBJ* PlayerObject() const { return Resolve(Player); }

  // 64-bit digest of the globals and every object's kind, position and hit points.
  uint64_t StateHash() const;

  // Screenshot file name for number n: "VL" + n zero-padded to six digits + ".BMP".
  static std::string ScreenshotName(int32_t n);

  void SubmitSprite(TSpriteEX& Sprite) override;
  void PlaySoundEffect(int32_t Index, int32_t Channel, int32_t Volume) override;

  TWorldServices Services;
  TSettings Settings;  // PlayerName and MachineId live here, as in the configuration file
  TRankings Rankings;
  TResultBlock ResultBlock;
  TReplay Replay;
  std::unique_ptr<TJoyPad> Pad;
  TTextureRegistry Textures;
  uint32_t RandomSeed = 1;
  int32_t IdIndex[kIdIndexSize];
  bool ExEffectsActive = false;
  ObjectHandle Player;
  int32_t LastPlayerX = 0, LastPlayerY = 0;  // where the ship last was
  ObjectHandle LoadingScreen, DemoManager, StageSelect, BloomObject;
  std::string GameDir;  // where the world's files are written (see TWorldOptions)
  std::string DataDir;  // where "Data/" is read from
  // What failed to load at creation (shared textures, figure and motion files), for the caller
  // to report; the world runs on without them.
  std::vector<std::string> LoadErrors;

 private:
  void Create(bool startTitle);
  void ApplyDefaultSettings();
  void LoadCommonResources();
  void AddLayerMarkers();
  void InGameKeys();
  void UpdateScrollSpeed();
  void RunTimer();
  void PlayingStep();
  void QuakeStep();
  void CollisionPass();
  void LockUpkeep();
  void RebuildIdIndex();
  void MovePass();
  void EraseBullets();
  void UpdateScoreHiding();
  void TakeScreenshot();
  bool SoundOn() const { return Settings.SoundOn && Services.Sound; }

  std::function<bool()> windowActive_;
  std::unique_ptr<plat::input::Keyboard> ownKeyboard_;
  std::unique_ptr<plat::input::Joystick> ownJoystick_;
  // Collision groups, reused between updates.
  TCollisionGroup groupP_, groupS_, groupE_, groupB_, groupM_, groupT_;
  std::vector<TOBJ*> lockCandidates_;
};

// The full world an object lives in, or null when it lives in a bare TWorldBase (tests).
inline TOBJList* WorldList(TWorldBase& World) { return dynamic_cast<TOBJList*>(&World); }
