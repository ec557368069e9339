/*
 * Runs the game world held by TOBJList. Construction sets up input fallbacks, settings, resources
 * and the title. Each Update is one step in fixed order: input poll, play logic, quake,
 * collisions, removal of dead objects, id index rebuild, replay playback, moves, recording and
 * frame count. Collisions sort objects into groups by kind and test chosen group pairs, checking
 * cached bounding boxes before joint-by-joint tests. Draw collects every object's drawing and
 * renders the scene unless nothing changed, and the world also serves objects with random numbers,
 * lock-on, graze, text and a state digest.
 */
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/GraphicsDevice.h"
#include "gfx/SpriteJoint.h"
#include "gfx/SpriteFiles.h"
#include "gfx/Sprite.h"
#include "input/Inputs.h"
#include "platform/sys/Fs.h"
#include "objects/GameMath.h"
#include "objects/GameText.h"
#include "world/DeviceServices.h"
#include "world/SceneServices.h"
#include "gfx/SpriteManager.h"
#include "gfx/scene/SceneManager.h"
#include "objects/Object.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"

using plat::JoinPath;

namespace {


constexpr uint32_t kClearColour = 0xFF0014A5;
constexpr uint8_t kLoadActionOpening = 10;

class NullKeyboard final : public plat::input::Keyboard {
 public:
  bool IsDown(plat::input::Key) const override { return false; }
};

class NoJoystick final : public plat::input::Joystick {
 public:
  bool Read(plat::input::JoyInfo&) override { return false; }
};

}  // namespace

// A missing keyboard or joystick is replaced by an owned do-nothing version, so the pad always
// gets both; Create runs last because it reads the Device and Services set here.
TOBJList::TOBJList(TWorldOptions Options)
    : Services(std::move(Options.Services)), GameDir(std::move(Options.GameDir)),
      DataDir(Options.DataDir.empty() ? GameDir : std::move(Options.DataDir)),
      windowActive_(std::move(Options.WindowActive)) {
  Device = Options.Device;
  plat::input::Keyboard* keyboard = Options.Keyboard;
  plat::input::Joystick* joystick = Options.Joystick;
  if (!keyboard) {
    ownKeyboard_ = std::make_unique<NullKeyboard>();
    keyboard = ownKeyboard_.get();
  }
  if (!joystick) {
    ownJoystick_ = std::make_unique<NoJoystick>();
    joystick = ownJoystick_.get();
  }
  Pad = std::make_unique<TJoyPad>(*keyboard, *joystick);
  Create(Options.StartTitle);
}

// Scores and configuration are written only when a game directory was given; the objects are
// cleared afterwards, while the world's other members still exist.
TOBJList::~TOBJList() {
  if (!GameDir.empty()) {
    WriteScores(Rankings, GameDir);  // a failure here is ignored; the configuration still goes
    WriteConfig(Settings, GameDir);
  }
  Objects.Clear();
}

void TOBJList::Create(bool startTitle) {
  // 1. Index, device capabilities, managers, drawing scale.
  std::fill(std::begin(IdIndex), std::end(IdIndex), 0);
  // With no Device, the frame device service answers the capability question instead.
  if (!(Device ? DeviceSupportsExEffects(*Device) : Services.FrameDevice->SupportsExEffects()))
    Settings.ExEffects = false;
  ExEffectsActive = Settings.ExEffects;
  // Sprites are scaled from the 640x480 layout to the back buffer, e.g. 1280x960 gives 2.0 on each
  // axis.
  Services.Sprites->SetScale(static_cast<float>(Services.FrameDevice->BackBufferWidth()) / 640.0f,
                             static_cast<float>(Services.FrameDevice->BackBufferHeight()) / 480.0f);
  // 2. Replay, HTTP client and pad exist; names, state and rankings start empty.
  std::fill(std::begin(Settings.PlayerName), std::end(Settings.PlayerName), kGlyphSpace);
  State = TPlayState::NoGame;
  Rankings = TRankings{};
  // 3. Default settings, before the configuration file is read.
  ApplyDefaultSettings();
  // 4. Game fields.
  ShipVariant = Cheated = DemoRunning = false;
  NetReplayIndex = -1;
  Player = {};
  ScreenshotRequest = false;
  QuakeStart = 0;
  RandomSeed = 1;
  SpeedMode = 1;
  ScriptIndex = 0;
  EraseBulletsRequest = false;
  Practice = false;
  PlayerShieldMax = PlayerShield = 7000;
  MothershipShieldMax = MothershipShield = 12000;
  StageIndex = kStageTitle;
  std::fill(std::begin(StageLoaded), std::end(StageLoaded), false);
  // 5. Common resources.
  LoadCommonResources();
  // 6. The title, by way of the opening movie.
  if (startTitle) Services.Flow->BeginLoading(*this, kStageTitle, kLoadActionOpening);
}

void TOBJList::ApplyDefaultSettings() {
  ResetInputGlobals();
  // Each mapped joystick input starts on the button of the same number.
  for (int i = 0; i < kJoyMappedInputs; ++i) JoyButtonMap[i] = i;
  TSettings& s = Settings;
  s.BoostType = 0;
  s.BackgroundLayer = true;
  s.Smoothing = true;
  s.TitleTrack = 0;
  s.EffectLevel = 2;
  s.ResetDebugSwitches();
  s.ColourMode = 1;
  s.BlinkSetting = 0;
  s.SeVolume = 8;
  s.BgmVolume = 10;
  s.AutoUpload = false;
}

void TOBJList::LoadCommonResources() {
  if (!GameDir.empty()) ReadConfig(Settings, GameDir, [] {
      std::string id;
      GetMachineId(id);
      return id;
    });
  if (Device) {
    std::vector<std::string> missing;
    // Missing shared textures do not stop start-up; they are collected as load errors.
    Textures.Load(*Device, plat::ResolvePath(JoinPath(DataDir, "Data/Ich.BIN")), &missing);
    for (const std::string& m : missing) LoadErrors.push_back("shared texture missing: " + m);
  }
  if (!GameDir.empty()) {
    std::string error;
    // The sprite archive is read only when a game directory is set, although its path is built
    // from DataDir, which falls back to GameDir.
    if (!LoadSpriteArchive(plat::ResolvePath(JoinPath(DataDir, "Data/sprites.BIN")), SpriteData, MotionData, &error))
      LoadErrors.push_back(error);
  }
  Services.Sprites->SetSmoothing(Settings.Smoothing);
  Services.Sprites->SetClear(true, kClearColour);
  if (!GameDir.empty()) ReadScores(Rankings, GameDir);
  // Music and sound objects are made only when enabled and a factory exists; otherwise those
  // services are left as they were.
  if (Settings.MusicOn && Services.MakeMusic) {
    Services.Music = Services.MakeMusic();
    if (Services.Music) Services.Music->LoadTitleTrack(Settings.TitleTrack);
  }
  if (Settings.SoundOn && Services.MakeSound) Services.Sound = Services.MakeSound();
}

// ---- One game step ----

void TOBJList::Update() {
  Services.Sprites->ResetFrame();
  SkipDraw = false;
  Replay.ForgetRecorded();
  // Input is polled only when no activity check was given or the check reports the window active.
  if (!windowActive_ || windowActive_()) Pad->PollInputs();

  // Slow speed applies only outside replay playback; during playback InGameKeys may still change
  // SpeedMode later in this step.
  SpeedMode = (Settings.SlowSpeed && !ReplayPlaying) ? 0 : 1;
  if (State == TPlayState::Playing) PlayingStep();
  if (State == TPlayState::Playing || State == TPlayState::Ready || State == TPlayState::Finished) Services.BG3D->SetScrollPos(ScrollPos);
  QuakeStep();
  // Collisions run before RemoveDead, so objects killed by a hit go in the same update, and before
  // MovePass, so hits are judged on positions from before this update's moves.
  if (!StageCleared) CollisionPass();
  RemoveDead();
  // The index is rebuilt after removal because list positions shift when dead objects leave.
  RebuildIdIndex();
  const bool replayed = (State == TPlayState::Playing || State == TPlayState::Ready) && !DemoRunning;
  // Playback for this frame is applied before objects move, and the draw is skipped when the
  // recorded frame was not drawn; demos are neither replayed nor recorded.
  if (ReplayPlaying && replayed) {
    Replay.Play(Frame);
    SkipDraw = !Replay.WasDrawn(Frame);
  }
  MovePass();
  if (EraseBulletsRequest) EraseBullets();
  if (!ReplayPlaying && replayed) Replay.Record(Frame);
  // Frame stands still while paused, so everything keyed on Frame holds too.
  if (State != TPlayState::Paused) Frame = WrapAdd(Frame, 1);
  if (ScreenshotRequest) TakeScreenshot();
  // Transitions requested during this step, such as the pause set by InGameKeys, run last, after
  // recording.
  if (Transition != TTransition::None) Services.Flow->PerformTransition(*this);
}

void TOBJList::PlayingStep() {
  UpdatesWhilePlaying = WrapAdd(UpdatesWhilePlaying, 1);
  UpdateScoreHiding();
  if (!StageCleared && !DemoRunning) InGameKeys();
  UpdateScrollSpeed();
  if (!DemoRunning) {
    // Stage 0 runs its wave table and stages 1 to 4 run their script; any other stage runs
    // neither.
    if (StageIndex == 0)
      Services.Scripts->RunWaveTable(*this);
    else if (StageIndex >= 1 && StageIndex <= 4)
      Services.Scripts->RunScript(*this, ScriptIndex);
  }
  HiScore = std::max(HiScore, GameScore);
  // The TGameOver argument gives the cause while time remains, 0 for the player and 1 for the
  // mothership, and is 2 once time has run out.
  if (PlayerDown) {
    State = TPlayState::Lost;
    SpawnObject(*this, "TGameOver", {TimeLeft > 0 ? 0 : 2});
  }
  if (MothershipShield <= 0) {
    Frozen = true;
    State = TPlayState::Lost;
    PlaySoundEffect(sound::kBossExplosion, 0, 100);
    SpawnObject(*this, "TGameOver", {TimeLeft > 0 ? 1 : 2});
  }
  if (!DemoRunning) ScrollPos = WrapAdd(ScrollPos, ScrollSpeed);
  RunTimer();
  // The result screen is spawned when exactly 180 frames have passed since the clear; the wrapping
  // subtraction still matches after Frame wraps.
  if (StageCleared && WrapSub(Frame, ClearFrame) == 180 && !NoResult) SpawnObject(*this, "TResult2");
  // The infinite mothership setting refills the shield each step, but never during replay
  // playback.
  if (TimeLeft > 0 && Settings.InfiniteMothership && !ReplayPlaying) MothershipShield = MothershipShieldMax;
}

void TOBJList::InGameKeys() {
  // The latches of inputs 3 and up are released while the input is up, so holding input 3 pauses
  // only once, not on every step.
  for (int i = 3; i < kInputCount; ++i)
    if (!Inputs[i]) InputLatch[i] = false;
  if (Inputs[3] && !InputLatch[3]) {
    Transition = TTransition::Pause;
    InputLatch[3] = true;
  }
  // During playback input 0 selects speed 0 and input 1 selects speed 2; when both are held, input
  // 1 wins.
  if (ReplayPlaying) {
    if (Inputs[0]) SpeedMode = 0;
    if (Inputs[1]) SpeedMode = 2;
  }
}

void TOBJList::UpdateScrollSpeed() {
  if (!AutoScroll) {
    ScrollSpeed = FixedScrollSpeed;
    return;
  }
  const int32_t boost = Services.Ship->BoostState();
  // Boost states 1 and 4 lower the scroll by one every 5 frames down to 5; states 2 and 3 raise it
  // every 10 frames up to 11; other states leave it alone.
  if (boost == 1 || boost == 4) {
    if (Frame % 5 == 0 && ScrollSpeed > 5) --ScrollSpeed;
  } else if (boost == 2 || boost == 3) {
    if (Frame % 10 == 0 && ScrollSpeed < 11) ++ScrollSpeed;
  }
}

void TOBJList::RunTimer() {
  // The clock stands while a demo or the tutorial runs.
  if (TimeLeft > 0 && !Frozen && !StageCleared && !DemoRunning && (!Settings.InfiniteTime || ReplayPlaying)) {
    // At 17 per step, 10000 lasts about 588 steps. Once the time is at or below 10000, WarningBase
    // stops advancing, so the heartbeat plays every 60 frames counted from the last frame above
    // 10000.
    TimeLeft -= 17;
    if (TimeLeft > 10000)
      WarningBase = Frame;
    else if (WrapSub(Frame, WarningBase) % 60 == 0)
      PlaySoundEffect(sound::kHeartbeat, 14, 100);
  }
  // The last decrement can overshoot, e.g. 10 - 17, so the time is clamped to 0.
  if (TimeLeft < 0) TimeLeft = 0;
}

void TOBJList::UpdateScoreHiding() {
  // The display flips only after the player has stayed on the other side of y 150 for 31
  // consecutive steps; going back before then resets the count.
  const bool high = PlayerY < 150;
  if (ScoreHidden == high) {  // the player stays where the display is already right
    ScoreHideCounter = 0;
    return;
  }
  if (++ScoreHideCounter > 30) {
    ScoreHidden = !ScoreHidden;
    ScoreHideCounter = 0;
  }
}

void TOBJList::QuakeStep() {
  static constexpr int32_t kTable[10] = {-1, -1, 0, 1, 1, 0, -1, 0, 1, -1};
  if (QuakeOn) {
    // The double modulo keeps k in 0..8 even for a negative Frame; kTable[9 - k] then reads
    // indices 1..9 for the vertical offset.
    const int32_t k = ((Frame % 9) + 9) % 9;
    const int32_t a = QuakeAmplitude;
    Services.Sprites->SetOffset(kTable[k] * a, kTable[9 - k] * a);
    if (!Frozen) Services.Scene->RotateCamera(kTable[k] * a, kTable[k] * a, 0);
  }
  // The wrapping subtraction measures elapsed frames across Frame overflow; once the duration has
  // passed, the quake ends and the offset returns to zero.
  if (WrapSub(Frame, QuakeStart) > QuakeDuration && QuakeOn) {
    QuakeOn = false;
    Services.Sprites->SetOffset(0, 0);
  }
  // A frozen world shows no offset, and its camera rotation is skipped above.
  if (Frozen) Services.Sprites->SetOffset(0, 0);
}

void TOBJList::StartQuake(int32_t Amplitude, int32_t Duration) {
  // Restarts from the current frame, replacing any quake already running.
  QuakeOn = true;
  QuakeStart = Frame;
  QuakeAmplitude = Amplitude;
  QuakeDuration = Duration;
}

// ---- Collisions ----

THitBox HitBox(const TOBJ& o) {
  // The box is the union of the bounds of every joint sprite that has hit checks enabled and at
  // least one hit area. Any stays false when no sprite qualifies, and Apart then treats the object
  // as touching nothing.
  THitBox b;
  const int32_t n = std::min(o.JointCount, kMaxJoints);
  for (int32_t i = 0; i < n; ++i) {
    const TJoint* j = o.Joints[static_cast<size_t>(i)].get();
    if (!j) continue;
    const TSpriteEX& s = j->Sprite();
    if (!s.HitEnabled || s.HitAreas.empty()) continue;
    const TSpriteBounds r = s.GetBounds();
    if (!b.Any) {
      b = THitBox{r.Left, r.Top, r.Right, r.Bottom, true};
      continue;
    }
    b.Left = std::min(b.Left, r.Left);
    b.Top = std::min(b.Top, r.Top);
    b.Right = std::max(b.Right, r.Right);
    b.Bottom = std::max(b.Bottom, r.Bottom);
  }
  return b;
}

namespace {

bool Apart(const THitBox& a, const THitBox& b) {
  // Boxes that only share an edge count as apart, because the comparisons are strict.
  return !a.Any || !b.Any || !(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom);
}

// The clamp keeps a negative or oversized JointCount inside the Touched array.
void ClearTouched(TOBJ& o) { std::fill_n(o.Touched.begin(), std::clamp(o.JointCount, 0, kMaxJoints), false); }

// A pair whose boxes are apart would have cleared both objects' Touched flags; the clear is
// owed until the pass ends (or a real test of the object does it), so that an object tested
// against hundreds of distant ones is cleared once.
void FlushClears(TCollisionGroup& g) {
  for (size_t i = 0; i < g.Objects.size(); ++i)
    if (g.ClearOwed[i]) {
      ClearTouched(*g.Objects[i]);
      g.ClearOwed[i] = 0;
    }
}

// Every outer against every living inner, in list order; both Hit handlers of a touching
// pair run, the outer's first. `stopWhenOuterDead` ends an outer's row once it has died.
// Pairs whose boxes are apart skip the joint-by-joint test but keep its effect on Touched.
template <class Accept>
void PairPass(TCollisionGroup& outer, TCollisionGroup& inner, bool stopWhenOuterDead, Accept accept) {
  const size_t no = outer.Objects.size(), ni = inner.Objects.size();
  for (size_t i = 0; i < no; ++i) {
    TOBJ* a = outer.Objects[i];
    for (size_t j = 0; j < ni; ++j) {
      TOBJ* b = inner.Objects[j];
      // The dead check sits inside the inner loop because a Hit handler can kill the outer object
      // partway through its row.
      if (stopWhenOuterDead && a->Dead) break;
      // Dead inner objects are skipped but do not end the row, so later inner objects are still
      // tested.
      if (b->Dead || !accept(*a, *b)) continue;
      if (Apart(outer.Boxes[i], inner.Boxes[j])) {
        outer.ClearOwed[i] = inner.ClearOwed[j] = 1;
        continue;
      }
      outer.ClearOwed[i] = inner.ClearOwed[j] = 0;  // the test clears them itself
      if (HitTest(*a, *b)) {
        a->Hit(*b);
        b->Hit(*a);
        outer.Boxes[i] = HitBox(*a);  // the handlers may have moved them
        inner.Boxes[j] = HitBox(*b);
      }
    }
  }
  FlushClears(outer);
  FlushClears(inner);
}

}  // namespace

void TCollisionGroup::Clear() {
  Objects.clear();
  Boxes.clear();
  ClearOwed.clear();
}

void TCollisionGroup::Add(TOBJ* o) {
  Objects.push_back(o);
  Boxes.push_back(HitBox(*o));
  ClearOwed.push_back(0);
}

void TOBJList::CollisionPass() {
  // The groups are rebuilt on each pass from the current list, so the cached boxes hold positions
  // from before this update's moves.
  for (TCollisionGroup* g : {&groupP_, &groupS_, &groupE_, &groupB_, &groupM_, &groupT_}) g->Clear();
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    TOBJ* o = Item(i);
    switch (o->Kind) {
      case ObjKind::Player: groupP_.Add(o); break;
      case ObjKind::PlayerShot: groupS_.Add(o); break;
      // Enemy missiles share the enemy group, so shots, the player and lock-on missiles meet them
      // exactly as they meet enemies.
      case ObjKind::Enemy: case ObjKind::EnemyMissile: groupE_.Add(o); break;
      case ObjKind::EnemyBullet: groupB_.Add(o); break;
      case ObjKind::PlayerMissile: groupM_.Add(o); break;
      case ObjKind::Terrain: groupT_.Add(o); break;
      default: break;
    }
  }
  const auto any = [](TOBJ&, TOBJ&) { return true; };
  // Pass order decides the order of Hit calls when an object is in several pairs; e.g. a shot
  // meets enemies before any terrain.
  PairPass(groupS_, groupE_, false, any);
  PairPass(groupP_, groupE_, true, any);
  // Player against bullet is skipped while the player is invulnerable or collisions are off,
  // except during replay playback, which always tests it.
  if (!PlayerInvulnerable && (Settings.Collisions || ReplayPlaying)) PairPass(groupP_, groupB_, true, any);
  PairPass(groupM_, groupE_, true, [this](TOBJ& m, TOBJ& e) {
    // A missile tests only the enemy whose Id is the target of its lock slot; a slot out of range
    // tests none.
    return m.LockSlot >= 0 && m.LockSlot < kLockSlots && LockTarget[m.LockSlot] == e.Id;
  });
  PairPass(groupP_, groupT_, true, any);
  PairPass(groupS_, groupT_, true, any);
  PairPass(groupB_, groupT_, true, any);
  PairPass(groupE_, groupT_, true, any);
  LockUpkeep();
}

void TOBJList::LockUpkeep() {
  // A slot whose target is dead or out of HP is freed; otherwise the slot follows the target's
  // position. A target missing from the enemy group leaves the slot and its last position
  // unchanged.
  for (int slot = 0; slot < kLockSlots; ++slot) {
    for (TOBJ* e : groupE_.Objects) {
      if (e->Id != LockTarget[slot]) continue;
      if (e->Dead || e->HP <= 0)
        LockFree[slot] = true;
      else
        LockPos[slot] = TLockPos{e->X, e->Y};
    }
  }
}

// ---- Removal, index, moves ----

void TOBJList::RemoveDead() {
  // The player's last position is saved before removal, because Random falls back to it once the
  // handle no longer resolves.
  if (TOBJ* p = Resolve(Player); p && p->Dead) {
    LastPlayerX = p->X;
    LastPlayerY = p->Y;
  }
  Objects.RemoveDead();
  // The handle is cleared once its object is gone, so it does not outlive the object.
  if (!Resolve(Player)) Player = {};
}

void TOBJList::RebuildIdIndex() {
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t id = Item(i)->Id;
    // Ids outside 0..kIdIndexSize-1 are left out of the index.
    if (id >= 0 && id < kIdIndexSize) IdIndex[id] = i;
  }
}

void TOBJList::MovePass() {
  const int32_t n = Count();  // objects added from here on first move next update
  // Scrolling moves objects by 5 - ScrollSpeed, e.g. a speed of 8 gives -3 on x, while a speed of
  // 5 moves nothing.
  const float scroll = static_cast<float>(5 - ScrollSpeed);
  // The camera shift is taken once, so that every object moves by the same amount this
  // update even when an object's own Move writes the next shift.
  const float shiftX = static_cast<float>(ShiftX), shiftY = static_cast<float>(ShiftY);
  const bool camera = ShiftX != 0 || ShiftY != 0;
  for (int32_t i = 0; i < n; ++i) {
    TOBJ* o = Item(i);
    if (o->Dead) continue;
    // A frozen world still moves System objects, but it skips scrolling, camera shifts and every
    // other object.
    if (Frozen) {
      if (o->Kind == ObjKind::System) o->Move();
      continue;
    }
    // The main joint index is checked against both the array size and the joint count; an invalid
    // index only skips the shifts, and Move still runs.
    TJoint* main = (o->MainJoint >= 0 && o->MainJoint < kMaxJoints && o->MainJoint < o->JointCount)
                       ? o->Joints[static_cast<size_t>(o->MainJoint)].get()
                       : nullptr;
    if (main) {
      if (ScrollSpeed > 0 && KindScrolls(o->Kind) && scroll != 0.0f) main->MoveBy(scroll, 0.0f);
      if (camera && KindFollowsCamera(o->Kind))
        main->MoveBy(shiftX, shiftY);
    }
    o->Move();
  }
}

void TOBJList::EraseBullets() {
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    TOBJ* o = Item(i);
    // Bullets are killed, not removed: they leave at the next RemoveDead, and EraseImmune bullets
    // survive.
    if (o->Kind == ObjKind::EnemyBullet && !o->EraseImmune) o->Kill();
  }
  EraseBulletsRequest = false;
}

// ---- Drawing and devices ----

void TOBJList::AddLayerMarkers() {
  // Two markers are added only with ExEffects; the other four are added on every call.
  if (Settings.ExEffects) {
    Services.Objects->AddLayerMarker(*this, 9100);
    Services.Objects->AddLayerMarker(*this, 17100);
  }
  for (uint16_t p : {uint16_t{2100}, uint16_t{300}, uint16_t{51200}, uint16_t{25601}})
    Services.Objects->AddLayerMarker(*this, p);
}

void TOBJList::DrawBookkeeping() {
  // Runs only Draw's marker and counter steps, with no drawing or presenting.
  AddLayerMarkers();
  if (State == TPlayState::Playing) DrawnWhilePlaying = WrapAdd(DrawnWhilePlaying, 1);
}

void TOBJList::Draw() {
  AddLayerMarkers();
  SpritesDrawn = 0;
  const int32_t n = Count();
  // SpritesDrawn adds up what Draw returns here and what DrawScene returns in the second pass.
  for (int32_t i = 0; i < n; ++i)
    if (TOBJ* o = Item(i); !o->Dead) SpritesDrawn = WrapAdd(SpritesDrawn, o->Draw());
  Services.BG3D->PrepareFrame();
  Services.Sprites->SetSmoothing(Settings.Smoothing);
  Services.Sprites->BeginFrame();
  // The unchanged-frame skip needs the concrete sprite manager service; any other sprite service
  // always draws the full scene.
  auto* sprites = dynamic_cast<TSpriteManagerService*>(Services.Sprites.get());
  if (sprites && sprites->FrameUnchanged()) {
    // Nothing moved since the last drawn frame: it stands on the back buffer and is shown again.
    sprites->SkipFrame();
  } else {
    Services.FrameDevice->BeginScene();
    Services.Scene->BeginFrame(Services.Sprites->ScreenCovered());
    if (sprites) {
      const TSceneManager* scene = SceneManagerOf(*this);
      // The sprite backdrop is allowed only when there is no scene manager or its main scene did
      // not draw.
      sprites->Manager().SetBackdropAllowed(!scene || !scene->MainSceneDrew());
    }
    for (int32_t i = 0; i < n; ++i)
      if (TOBJ* o = Item(i); !o->Dead) SpritesDrawn = WrapAdd(SpritesDrawn, o->DrawScene());
    Services.Scene->EndFrame();
    Services.Sprites->EndFrame();
    Services.FrameDevice->EndScene();
  }
  // Present runs on both paths, skipped or drawn.
  Services.FrameDevice->Present();
  if (State == TPlayState::Playing) DrawnWhilePlaying = WrapAdd(DrawnWhilePlaying, 1);
}

// Called after the update whose frame is skipped, when Frame already counts the next one:
// the mark goes to the update that was recorded, so that playback (which reads the flag of
// the update it runs) skips the same frames.
void TOBJList::MarkFrameSkipped() {
  if (!ReplayPlaying) Replay.MarkRecordedNotDrawn();
}

void TOBJList::ReleaseDeviceObjects() {
  // Release goes objects first and then services; restore goes services first and then objects,
  // the reverse order.
  for (int32_t i = 0; i < Count(); ++i)
    if (TOBJ* o = Item(i); !o->Dead) o->ReleaseDeviceObjects();
  Services.Sprites->ReleaseDeviceObjects();
  Services.Scene->ReleaseDeviceObjects();
}

void TOBJList::RestoreDeviceObjects() {
  Services.Sprites->RestoreDeviceObjects();
  Services.Scene->RestoreDeviceObjects();
  for (int32_t i = 0; i < Count(); ++i)
    if (TOBJ* o = Item(i); !o->Dead) o->RestoreDeviceObjects();
}

void TOBJList::SubmitSprite(TSpriteEX& Sprite) { Services.Sprites->Submit(Sprite); }

void TOBJList::PlaySoundEffect(int32_t Index, int32_t Channel, int32_t Volume) {
  // Nothing plays when SoundOn is false.
  if (SoundOn()) Services.Sound->PlaySE(Index, Channel, Volume);
}

// ---- Screenshots ----

std::string TOBJList::ScreenshotName(int32_t n) {
  char digits[16];
  // The number is zero-padded to six digits, e.g. 42 gives VL000042.BMP; larger numbers simply get
  // longer.
  std::snprintf(digits, sizeof digits, "%06d", n);
  return std::string("VL") + digits + ".BMP";
}

void TOBJList::TakeScreenshot() {
  ScreenshotRequest = false;
  const std::string dir = JoinPath(GameDir.empty() ? "." : GameDir, "Screenshots");
  if (!plat::FileExists(plat::ResolvePath(dir))) plat::MakeDir(dir);
  int32_t n = 0;
  while (n < INT32_MAX && plat::FileExists(plat::ResolvePath(dir + "/" + ScreenshotName(n)))) ++n;
  const std::string path = dir + "/" + ScreenshotName(n);
  // Falls back to the device only when the sprite service fails to save and a device exists.
  if (!Services.Sprites->SaveScreenshot(path) && Device) Device->SaveScreenshot(path);
}

// ---- Random, locks, graze ----

void TOBJList::SetPlayer(TOBJ* Ship) {
  // A null ship clears the handle and keeps the last saved position.
  Player = Ship ? Ship->Handle() : ObjectHandle{};
  if (Ship) {
    LastPlayerX = Ship->X;
    LastPlayerY = Ship->Y;
  }
}

void TOBJList::PlayerGone(const TOBJ& Ship) {
  // Only the current player's ship updates the saved position; any other ship is ignored.
  if (Ship.Handle() != Player) return;
  LastPlayerX = Ship.X;
  LastPlayerY = Ship.Y;
}

int32_t TOBJList::Random(int32_t N) {
  int32_t px = LastPlayerX, py = LastPlayerY;
  if (const TOBJ* p = Resolve(Player)) px = p->X, py = p->Y;
  // Mixes the player's position (or its last saved one), the previous seed and the frame in
  // wrapping 32-bit unsigned arithmetic, so the same inputs always give the same sequence.
  const uint32_t s = (static_cast<uint32_t>(px) + 1u) * RandomSeed * (static_cast<uint32_t>(py) + 1u) *
                         (static_cast<uint32_t>(Frame) + 1u) * 214013u +
                     2531011u;
  RandomSeed = s >> 16;
  // The 16-bit seed is scaled onto 0..N, e.g. N = 9 gives a scale of 10/65536, so seed 32768
  // yields 5; the min keeps the result at most N.
  const long double scale = (static_cast<long double>(N) + 1.0L) / 65536.0L;
  const int32_t r = TruncToInt(static_cast<long double>(RandomSeed) * scale);
  return std::min(r, N);
}

void TOBJList::AcquireLock(int32_t Group, int32_t Index) {
  // Slots are numbered Group*8+Index, from 0 to 63; any other group or index does nothing.
  if (Group < 0 || Group > 7 || Index < 0 || Index > 7) return;
  lockCandidates_.clear();
  for (int32_t i = 0; i < Count(); ++i) {
    TOBJ* o = Item(i);
    if (o->Kind != ObjKind::Enemy) continue;
    // Differences are taken in 64 bits before narrowing to float, so coordinates far apart do not
    // overflow int32.
    const float dx = static_cast<float>(static_cast<int64_t>(PlayerX) - o->X);
    const float dy = static_cast<float>(static_cast<int64_t>(PlayerY) - o->Y);
    o->SortKey = TruncToInt(std::sqrt(dx * dx + dy * dy));
    lockCandidates_.push_back(o);
  }
  // Equal distances keep list order, so a replay locks the same targets.
  std::stable_sort(lockCandidates_.begin(), lockCandidates_.end(),
                   [](const TOBJ* a, const TOBJ* b) { return a->SortKey < b->SortKey; });
  // Takes the nearest enemy that still has lock reserve and spends 30 minus its cost adjustment
  // from it; when no enemy qualifies, no slot changes.
  for (TOBJ* o : lockCandidates_) {
    if (o->LockReserve <= 0) continue;
    const int32_t slot = Group * 8 + Index;
    LockTarget[slot] = o->Id;
    LockPos[slot] = TLockPos{o->X, o->Y};
    o->LockReserve = WrapSub(o->LockReserve, 30 - o->LockCostAdjust);
    Services.Objects->AddLockMarker(*this, slot);
    LockFree[slot] = false;
    return;
  }
}

void TOBJList::AwardGraze(const TOBJ& Object) {
  const long double dx = static_cast<long double>(static_cast<int64_t>(PlayerX) - Object.X);
  const long double dy = static_cast<long double>(static_cast<int64_t>(PlayerY) - Object.Y);
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  // The angle from the object to the player is put on a 4096-step circle: atan2 in -pi..pi is
  // scaled by 2048/pi and masked, e.g. pi/2 gives 1024 and -pi/2 gives -1024 & 4095 = 3072.
  const int32_t angle = RoundNearest(std::atan2(dy, dx) / kPi * 2048.0L) & 4095;
  Services.Objects->AddGrazeSpark(*this, PlayerX, PlayerY, angle);
  GameScore = WrapAdd(GameScore, 500);
  PlaySoundEffect(sound::kGraze, 0, 100);
}

// ---- Text ----

void TOBJList::SpawnText(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style) {
  const auto len = static_cast<int32_t>(Text.size());
  // The width is 16 per glyph plus Spacing between glyphs, and glyph k gets the offset w/2 -
  // k*(16+Spacing), e.g. "AB" with Spacing 0 gives w = 32 and offsets 16 and 0; empty text spawns
  // nothing.
  const int32_t w = 16 * len + Spacing * (len - 1);
  for (int32_t k = 0; k < len; ++k) {
    const int32_t glyph = GlyphIndex(Text[static_cast<size_t>(k)]);
    if (glyph < 0) continue;  // no glyph for it: a gap
    const int32_t offset = TruncToInt(static_cast<long double>(w) / 2.0L - static_cast<long double>(k) * (16 + Spacing));
    Services.Objects->AddGlyph(*this, glyph, Style, X, Y + 16, offset, 16);
  }
}

void TOBJList::SpawnTextLeft(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style) {
  const auto len = static_cast<int32_t>(Text.size());
  // The anchor moves right by half the text width, e.g. 4 glyphs with Spacing 2 give (64+6)/2 =
  // 35; SpawnTextRight moves it left by the same amount.
  SpawnText(Text, X + (16 * len + Spacing * (len - 1)) / 2, Y, Spacing, Style);
}

void TOBJList::SpawnTextRight(std::string_view Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style) {
  const auto len = static_cast<int32_t>(Text.size());
  SpawnText(Text, X - (16 * len + Spacing * (len - 1)) / 2, Y, Spacing, Style);
}

void TOBJList::SpawnNumber(int32_t Value, int32_t X, int32_t Y, bool Big) {
  // Nine places from 10^8 down are drawn at fixed width with zeros in front, the place of 10^e at
  // X+128-16e, so 1234 shows as 000001234. A place whose quotient falls outside 0..9 is left
  // blank, but its value is still subtracted.
  int32_t power = 100000000;
  for (int32_t e = 8; e >= 0; --e, power /= 10) {
    const int32_t d = Value / power;
    if (d >= 0 && d <= 9)
      Services.Objects->AddGlyph(*this, GlyphIndex(static_cast<char>('0' + d)), Big ? 4 : 3, X + 128 - 16 * e, Y, 0, 0);
    Value = WrapSub(Value, static_cast<int32_t>(static_cast<uint32_t>(d) * static_cast<uint32_t>(power)));
  }
}

void TOBJList::SetBloom(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue) {
  // Does nothing without ExEffects or when BloomObject does not resolve to an object offering
  // IBloom.
  if (IBloom* b = Settings.ExEffects ? dynamic_cast<IBloom*>(Resolve(BloomObject)) : nullptr)
    b->SetBloom(Colour, Alpha, Red, Green, Blue);
}

void TOBJList::SetBloomNow(int32_t Colour, int32_t Alpha, int32_t Red, int32_t Green, int32_t Blue) {
  if (IBloom* b = Settings.ExEffects ? dynamic_cast<IBloom*>(Resolve(BloomObject)) : nullptr)
    b->SetBloomNow(Colour, Alpha, Red, Green, Blue);
}

// ---- Digest ----

namespace {

// 64-bit FNV-1a, fed each value as eight bytes with the least significant first; int32 values are
// sign-extended before they are fed.
struct Fnv {
  uint64_t h = 0xCBF29CE484222325ull;
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= 0x100000001B3ull;
    }
  }
  void Add(int32_t v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
};

}  // namespace

uint64_t TOBJList::StateHash() const {
  // Equal values hashed in the same list order give equal digests, so two runs can be compared
  // step by step; each object adds its kind, position and HP.
  Fnv f;
  for (int32_t v : {Frame, static_cast<int32_t>(State), int32_t{StageIndex}, GameScore, HiScore, KillCount, PlayerShield,
                    MothershipShield, MissileStock, TimeLeft, ScrollPos, ScrollSpeed, PlayerX, PlayerY,
                    static_cast<int32_t>(RandomSeed), Count()})
    f.Add(v);
  for (int32_t i = 0; i < Count(); ++i) {
    const TOBJ* o = Item(i);
    f.Add(static_cast<int32_t>(o->Kind));
    f.Add(o->X);
    f.Add(o->Y);
    f.Add(o->HP);
  }
  return f.h;
}
