// One world update with 2000 live objects of a realistic mix (ship, shots, enemies, enemy
// bullets, missiles, terrain, effects, HUD), many of them overlapping so that the collision
// pass finds hits; objects drift and wrap around the screen so the population stays put.
// Also one update plus the draw pass through the sprite manager on the null device.
#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/WindowDevice.h"
#include "world/DeviceServices.h"
#include "world/World.h"

namespace {

class Drifter : public TOBJ {
 public:
  Drifter(TWorldBase& w, ObjKind kind, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t size, int32_t joints)
      : TOBJ(w), vx_(vx), vy_(vy) {
    Kind = kind;
    X = x;
    Y = y;
    HP = 1000000;
    LockReserve = 1000;
    const float f = static_cast<float>(size);
    for (int32_t j = 0; j < joints; ++j) {
      AddJoint(JointCount, x + 6 * j, y, size, size, static_cast<uint16_t>(1000 + 10 * static_cast<int>(kind)), 1);
      TSpriteEX& s = Joints[static_cast<size_t>(JointCount - 1)]->Sprite();
      s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
      s.HitEnabled = true;
      if (j > 0) Joints[0]->AddChild(Joints[static_cast<size_t>(j)].get());
    }
  }
  void Move() override {
    TOBJ::Move();
    TSpriteEX& s = Joints[0]->Sprite();
    float dx = static_cast<float>(vx_), dy = static_cast<float>(vy_);
    if (s.PivotX < -20) dx += 680;
    if (s.PivotX > 660) dx -= 680;
    if (s.PivotY < -20) dy += 520;
    if (s.PivotY > 500) dy -= 520;
    Joints[0]->MoveBy(dx, dy);
    X = static_cast<int32_t>(s.PivotX);
    Y = static_cast<int32_t>(s.PivotY);
  }
  void Hit(TOBJ& other) override { HP -= other.Damage; }

 private:
  int32_t vx_, vy_;
};

struct Mix {
  ObjKind Kind;
  int Count, Size, Joints, Vx;
};

// 2000 objects in all.
constexpr Mix kMix[] = {
    {ObjKind::Player, 1, 24, 2, 0},        {ObjKind::PlayerShot, 240, 12, 1, 12},
    {ObjKind::Enemy, 300, 28, 3, -2},      {ObjKind::EnemyMissile, 20, 12, 1, -4},
    {ObjKind::EnemyBullet, 800, 8, 1, -3}, {ObjKind::PlayerMissile, 24, 10, 1, 6},
    {ObjKind::Terrain, 15, 64, 2, 0},      {ObjKind::Effect, 560, 16, 1, -1},
    {ObjKind::System, 40, 16, 1, 0}};

void Populate(TOBJList& w) {
  uint32_t r = 12345;
  auto next = [&r](uint32_t n) {
    r = r * 1664525u + 1013904223u;
    return static_cast<int32_t>((r >> 8) % n);
  };
  int32_t id = 0;
  for (const Mix& m : kMix) {
    for (int i = 0; i < m.Count; ++i) {
      auto o = std::make_unique<Drifter>(w, m.Kind, next(640), next(480), m.Vx, next(3) - 1, m.Size, m.Joints);
      if (m.Kind == ObjKind::Enemy) o->Id = id++;
      if (m.Kind == ObjKind::PlayerMissile) o->LockSlot = i % kLockSlots;
      o->Damage = 1;  // each hit costs 1 HP, so HP counts the hits
      w.Add(std::move(o));
    }
  }
  for (int s = 0; s < kLockSlots; ++s) w.LockTarget[s] = s * 3;
  w.ScrollSpeed = w.FixedScrollSpeed = 8;
}

TWorldOptions BenchOptions() {
  TWorldOptions o;
  o.StartTitle = false;
  return o;
}

void BM_WorldUpdate2000(benchmark::State& state) {
  TOBJList w(BenchOptions());
  Populate(w);
  w.Update();
  int64_t hits = 0;
  for (auto _ : state) {
    w.Update();
    benchmark::DoNotOptimize(w.Frame);
  }
  for (int32_t i = 0; i < w.Count(); ++i) hits += 1000000 - w.Item(i)->HP;
  state.counters["objects"] = w.Count();
  state.counters["hits_per_update"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(BM_WorldUpdate2000)->Unit(benchmark::kMicrosecond);

void BM_WorldUpdateAndDrawNullDevice2000(benchmark::State& state) {
  std::string error;
  auto device = CreateHeadlessDevice(false, 640, 480, &error);
  if (!device || !device->Loaded()) {
    state.SkipWithError(error.c_str());
    return;
  }
  TWorldOptions o = BenchOptions();
  o.Device = device.get();
  o.Services = MakeDeviceServices(*device, true);
  TOBJList w(std::move(o));
  Populate(w);
  for (auto _ : state) {
    w.Update();
    w.Draw();
  }
  state.counters["objects"] = w.Count();
}
BENCHMARK(BM_WorldUpdateAndDrawNullDevice2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
