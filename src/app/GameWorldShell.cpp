/*
 * Puts a TOBJList behind the shell's world interface and builds it from the platform and the
 * options. CreateGameWorld gathers keyboard, joystick, window focus, scripts, flow, sound, music,
 * ranking client and device services into TWorldOptions, then constructs the world, installs scene
 * services and compiles the scripts. Each Update lets an optional driver look at the world through
 * TWorldFieldView and press keys on the scripted keyboard; ranking answers are then delivered and
 * the world advances one step.
 */
#include "app/GameWorldShell.h"

#include "files/Settings.h"
#include "flow/GameFlow.h"
#include "net/MultiThread.h"
#include "platform/Platform.h"
#include "script/ScriptManager.h"
#include "world/DeviceServices.h"
#include "world/SceneServices.h"

namespace {

// The world as a looking player sees it.
class TWorldFieldView final : public IFieldView {
 public:
  // Holds only a reference, so a view must not outlive the world; Update builds a fresh one for
  // each call.
  explicit TWorldFieldView(const TOBJList& world) : world_(world) {}
  int32_t ShipX() const override { return world_.PlayerX; }
  int32_t ShipY() const override { return world_.PlayerY; }
  int32_t ObjectCount() const override { return world_.Count(); }
  bool EnemyAt(int32_t Index, int32_t& X, int32_t& Y) const override {
    const TOBJ* o = world_.Item(Index);
    if (o->Dead || o->Kind != ObjKind::Enemy) return false;
    X = o->X;
    Y = o->Y;
    return true;
  }
  bool EnemySeenAt(int32_t Index, TEnemySeen& Out) const override {
    const TOBJ* o = world_.Item(Index);
    if (o->Dead || o->Kind != ObjKind::Enemy) return false;
    const THitBox b = HitBox(*o);
    // A hit box with nothing in it collapses to the enemy's position, so the seen box is then a
    // single point.
    Out = b.Any ? TEnemySeen{o->X, o->Y, b.Left, b.Top, b.Right, b.Bottom, o->HP}
                : TEnemySeen{o->X, o->Y, o->X, o->Y, o->X, o->Y, o->HP};
    return true;
  }
  bool BulletAt(int32_t Index, int32_t& X, int32_t& Y) const override {
    const TOBJ* o = world_.Item(Index);
    // Missiles count as bullets for the driver, alongside ordinary enemy bullets.
    if (o->Dead || (o->Kind != ObjKind::EnemyBullet && o->Kind != ObjKind::EnemyMissile)) return false;
    X = o->X;
    Y = o->Y;
    return true;
  }

 private:
  const TOBJList& world_;
};

}  // namespace

TGameWorldShell::TGameWorldShell(std::unique_ptr<TOBJList> world, std::unique_ptr<IInputDriver> driver,
                                 plat::input::ScriptedKeyboard* keyboard)
    : world_(std::move(world)), driver_(std::move(driver)), keyboard_(keyboard) {}

void TGameWorldShell::Update() {
  if (driver_ && keyboard_) {
    // The driver sees the world before this update and sets the keys the world then polls;
    // updates_ still counts only earlier updates, so the first call passes 0.
    driver_->Observe(TWorldFieldView(*world_));
    driver_->Apply(updates_, *keyboard_);
  }
  ++updates_;
  world_->Services.Http->DeliverAnswers();  // answers of the ranking server, between updates
  world_->Update();
}

bool TGameWorldShell::PausesOnFocusLoss() const {
  return world_->State == TPlayState::Playing && !world_->StageCleared;
}

void TGameWorldShell::RequestPause() {
  // A pause is set only when no other transition is pending, so one already under way is not
  // overwritten.
  if (PausesOnFocusLoss() && world_->Transition == TTransition::None) world_->Transition = TTransition::Pause;
}

void TGameWorldShell::MuteMusic(bool mute) {
  // The pause menu keeps the music silent until it closes, whatever the window focus does.
  if (!mute && world_->State == TPlayState::Paused) return;
  // Music is null when the options gave no player.
  if (world_->Services.Music) world_->Services.Music->Mute(mute);
}

app::WorldSummary TGameWorldShell::Summary() const {
  const TOBJList& w = *world_;
  app::WorldSummary s;
  s.frame = w.Frame;
  s.state = static_cast<int64_t>(w.State);
  s.stage = w.StageIndex;
  s.score = w.GameScore;
  s.shield = w.PlayerShield;
  s.mothership = w.MothershipShield;
  s.missiles = w.MissileStock;
  s.time = w.TimeLeft;
  s.objects = w.Count();
  s.hash = w.StateHash();
  return s;
}

std::unique_ptr<TGameWorldShell> CreateGameWorld(plat::Platform& platform, TGameWorldOptions options) {
  auto* scripted = dynamic_cast<plat::input::ScriptedKeyboard*>(platform.keyboard.get());
  // A driver can only press keys on a scripted keyboard; without a driver, scripted may be null
  // and Update then skips the driver step.
  if (options.Driver && !scripted) return nullptr;
  TWorldOptions o;
  o.Keyboard = platform.keyboard.get();
  o.Joystick = platform.joystick.get();
  o.Device = options.Device;
  o.GameDir = std::move(options.GameDir);
  o.DataDir = std::move(options.DataDir);
  if (platform.window) {
    plat::Window* window = platform.window.get();
    o.WindowActive = [window] { return window->IsActive(); };
  }
  o.Services.Scripts = CreateStageScripts();
  o.Services.Flow = options.Flow ? std::move(options.Flow) : CreateGameFlow();
  o.Services.Sound = std::move(options.Sound);
  o.Services.Music = std::move(options.Music);
  // Without a game folder (tests, the headless runner) no server is reached unless a caller
  // installs a client.
  if (!o.GameDir.empty()) o.Services.Http = CreateHttpClient(ReadRankingServer(o.GameDir));
  if (o.Device) {
    // Extra effects are on when there is no game folder to read the display settings from.
    const bool ex = o.GameDir.empty() || ReadDisplaySettings(o.GameDir).ExEffects;
    TWorldServices d = MakeDeviceServices(*o.Device, ex);
    o.Services.Sprites = std::move(d.Sprites);
    o.Services.FrameDevice = std::move(d.FrameDevice);
  }
  auto world = std::make_unique<TOBJList>(std::move(o));
  // Scene services go onto the built world before the scripts are compiled against it.
  InstallSceneServices(*world);
  std::string error;
  // A compile failure does not stop creation: its message is kept in LoadErrors and the world is
  // still returned.
  if (!world->Services.Scripts->CompileAll(*world, world->DataDir, &error)) world->LoadErrors.push_back(error);
  return std::make_unique<TGameWorldShell>(std::move(world), std::move(options.Driver), scripted);
}
