// The player's allies: the wingman's shots (harmless below full size, real at full size), its
// immunity to collisions, its departures, the cut-scene ally's timeline with its victim, and
// the mothership gauge under the infinite setting.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "player/Friend.h"
#include "player/Missile.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// Tests the wingman TFriend, the cut-scene ally TFriend2 and the mothership gauge, each in a fresh
// AllyWorld. AllyWorld owns a playing TOBJList at stage 0 and frame 0. Make builds any object with
// the world as its first constructor argument, adds it and returns a raw pointer that the world
// owns. Names and Count tally the live objects after an update. ProbeEnemy is a still square
// target that loses HP to player shots and counts every touch. EscapingProbe kills itself on its
// first move and charges the mothership. RunUntilGone and RunFriend2 step the world and record
// what each update produced.
struct AllyWorld {
  std::unique_ptr<TOBJList> World;

  AllyWorld() {
    TWorldOptions o = TestWorldOptions();
    World = std::make_unique<TOBJList>(std::move(o));
    W().State = TPlayState::Playing;
    W().StageIndex = 0;
    W().Frame = 0;
  }
  TOBJList& W() { return *World; }

  template <class T, class... Args>
  T* Make(Args&&... args) {
    // The world is always the first constructor argument, so T must take TOBJList& first, followed
    // by the forwarded arguments.
    auto o = std::make_unique<T>(W(), std::forward<Args>(args)...);
    T* raw = o.get();
    // Ownership passes to the world. The raw pointer lasts only until the world frees the object,
    // so tests that outlive a death go through handles instead.
    W().Add(std::move(o));
    return raw;
  }

  // Names of the live objects, to spot effects that live for one update only.
  std::multiset<std::string> Names() const {
    // A multiset keeps duplicates, so Count("TBLight") counts every live copy of a name.
    std::multiset<std::string> n;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (!World->Item(i)->Dead) n.insert(World->Item(i)->Name);
    return n;
  }
  // Count rebuilds the whole multiset on every call.
  int Count(const std::string& name) const { return static_cast<int>(Names().count(name)); }
};

// A square enemy centred on (x, y): rifle shots take their damage from its hit points and a
// shot that finishes it defeats it (its score is paid). Counts whatever touched it.
class ProbeEnemy : public TOBJ {
 public:
  ProbeEnemy(TOBJList& w, ObjKind kind, int32_t x, int32_t y, int32_t size, int32_t hp, int32_t score)
      : TOBJ(w) {
    Name = "ProbeEnemy";
    Kind = kind;
    // Each probe takes the next EnemySerial and advances it.
    Id = w.EnemySerial++;
    // HP and MaxHP start equal. With 20 HP, four shots of 5 damage finish the probe.
    HP = MaxHP = hp;
    Score = score;
    Damage = 100;
    X = x;
    Y = y;
    AddJoint(0, 0, 0, size, size, 100, 1);
    TSpriteEX& s = Joints[0]->Sprite();
    const float f = static_cast<float>(size);
    // The pivot is at the square's centre, so X and Y name the centre while the hit area spans
    // (0,0) to (size,size).
    s.MovePivot(f / 2, f / 2);
    s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
    s.HitEnabled = true;
    Joints[0]->MoveTo(static_cast<float>(x), static_cast<float>(y));
  }
  void Move() override {}  // holds still whatever the scroll does
  void Hit(TOBJ& o) override {
    // Every touch is counted before any filtering, so a Touches of 0 means nothing touched the
    // probe at all.
    ++Touches;
    if (o.Kind == ObjKind::Misc) ++AllyTouches;
    // Once the probe is dead, later shots in the same pass neither take HP nor defeat it again.
    if (o.Kind != ObjKind::PlayerShot || Dead) return;
    HP -= o.Damage;
    // The shot test expects Defeat to add Score to GameScore and one to KillCount.
    if (HP <= 0) Defeat();
  }
  int Touches = 0;
  int AllyTouches = 0;
};

// An enemy that gets past the player: on its death it takes Penalty from the mothership.
class EscapingProbe : public TOBJ {
 public:
  EscapingProbe(TOBJList& w, int32_t penalty) : TOBJ(w), w_(w), penalty_(penalty) {
    Name = "EscapingProbe";
    Kind = ObjKind::Enemy;
  }
  void Move() override {
    // The probe kills itself while FrameCount is still 0, so its penalty lands in the update it is
    // added in.
    if (FrameCount == 0) Kill();
    TOBJ::Move();
  }
  void Kill() override {
    // This guard stops a second Kill from charging the mothership twice.
    if (Dead) return;
    // The penalty is not clamped. With the gauge at 8000, a 9000 penalty leaves -1000.
    w_.MothershipShield -= penalty_;
    TOBJ::Kill();
  }

 private:
  TOBJList& w_;
  int32_t penalty_;
};

TEST(Friend, ShotsAreHarmlessBelowFullSizeAndRealAtFullSize) {
  struct Case {
    float scale;
    bool real;
  } cases[] = {{0.9f, false}, {0.99f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    AllyWorld s;
    TFriend* f = s.Make<TFriend>(100, 240, c.scale, 8);  // sets off at once, firing
    // An 80-pixel probe sits 420 pixels ahead at the ally's height, with 20 HP and worth 3000.
    ProbeEnemy* e = s.Make<ProbeEnemy>(ObjKind::Enemy, 520, f->Y, 80, 20, 3000);
    const ObjectHandle eh = e->Handle();
    std::set<ObjKind> shotKinds;
    // The loop stops as soon as the probe is gone, after at most 40 updates. Each update adds the
    // kinds of all shots present.
    for (int i = 0; i < 40 && s.W().ResolveLive(eh); ++i) {
      s.W().Update();
      for (int32_t k = 0; k < s.W().Count(); ++k)
        if (auto* shot = dynamic_cast<TShot*>(s.W().Item(k))) shotKinds.insert(shot->Kind);
    }
    ASSERT_FALSE(shotKinds.empty()) << "the ally fires while it flies";
    if (c.real) {
      EXPECT_EQ(shotKinds, std::set<ObjKind>{ObjKind::PlayerShot});
      EXPECT_EQ(s.W().ResolveLive(eh), nullptr) << "four shots of 5 finish 20 hit points";
      EXPECT_EQ(s.W().GameScore, 3000);
      EXPECT_EQ(s.W().KillCount, 1);
    } else {
      EXPECT_EQ(shotKinds, std::set<ObjKind>{ObjKind::Effect});
      ASSERT_NE(s.W().ResolveLive(eh), nullptr);
      EXPECT_EQ(e->HP, 20);
      EXPECT_EQ(e->Touches, 0);
      EXPECT_EQ(s.W().GameScore, 0);
    }
  }
}

TEST(Friend, ShotsLeaveAlongTheGunAndScaleWithTheAlly) {
  AllyWorld s;
  TFriend* f = s.Make<TFriend>(300, 200, 0.5f, 4);
  // FireRequest reads -1 after spawning (see the spawn test). Setting it to 0 makes the ally fire.
  f->FireRequest = 0;
  s.W().Update();  // fires on its first update (frame 0 is a multiple of 5)
  TShot* shot = nullptr;
  for (int32_t k = 0; k < s.W().Count(); ++k)
    if (auto* t = dynamic_cast<TShot*>(s.W().Item(k))) shot = t;
  ASSERT_NE(shot, nullptr);
  // The shot's zoom is 7 times the ally's scale, 3.5 at scale 0.5.
  EXPECT_NEAR(shot->Joints[0]->Sprite().ZoomX, 7.0f * 0.5f, 1e-4f);
  EXPECT_EQ(shot->Joints[0]->Angle, 0);
  EXPECT_NEAR(shot->Y, f->Y, 8) << "the shot starts at the gun, beside the ally's body";
  EXPECT_NEAR(shot->X, f->X, 16);
  s.W().Update();
  // No shot leaves at frame 1, so LastShotFrame is still 0.
  EXPECT_EQ(f->LastShotFrame, 0);
  int shots = 0;
  // These nine updates cover frames 2 to 10. FrameCount == 0 picks only the shots made in that
  // update, so each shot is counted once.
  for (int i = 0; i < 9; ++i) {
    s.W().Update();
    for (int32_t k = 0; k < s.W().Count(); ++k)
      if (auto* t = dynamic_cast<TShot*>(s.W().Item(k)); t && t->FrameCount == 0) ++shots;
  }
  EXPECT_EQ(shots, 2) << "one shot every fifth update (frames 5 and 10)";
}

TEST(Friend, NeverCollides) {
  AllyWorld s;
  TFriend* f = s.Make<TFriend>(320, 240, 1.0f, 4);
  const int32_t shield = s.W().PlayerShield;
  ProbeEnemy* body = s.Make<ProbeEnemy>(ObjKind::Enemy, 320, 240, 120, 50, 100);
  ProbeEnemy* bullet = s.Make<ProbeEnemy>(ObjKind::EnemyBullet, 320, 240, 120, 1, 0);
  ProbeEnemy* wall = s.Make<ProbeEnemy>(ObjKind::Terrain, 320, 240, 120, 1, 0);
  // HitTest shows the shapes overlap, so zero touches below cannot come from the objects being
  // apart.
  ASSERT_TRUE(HitTest(*f, *body)) << "the rig does overlap them";
  for (int i = 0; i < 30; ++i) s.W().Update();
  EXPECT_EQ(f->Kind, ObjKind::Misc);
  EXPECT_FALSE(f->Dead);
  // The ally has no hit points, and it stays alive anyway.
  EXPECT_EQ(f->HP, 0);
  EXPECT_EQ(s.W().PlayerShield, shield);
  for (ProbeEnemy* p : {body, bullet, wall}) EXPECT_EQ(p->AllyTouches, 0);
  EXPECT_EQ(body->HP, 50);
}

// Runs until the ally is gone (at most `limit` updates); reports whether an explosion
// appeared along the way and where the ally last was.
struct Departure {
  bool gone = false;
  bool exploded = false;
  int32_t lastX = 0;
  int updates = 0;
};
// ResolveAs still finds a dead ally until it is freed, so lastX takes its final body position. The
// loop ends on the first dead or missing ally, or at limit, and gone checks whether a live ally is
// left.
Departure RunUntilGone(AllyWorld& s, TFriend* f, int limit) {
  Departure d;
  const ObjectHandle h = f->Handle();
  while (d.updates < limit) {
    s.W().Update();
    ++d.updates;
    if (s.Count("TExplarge") > 0) d.exploded = true;
    const TFriend* left = s.W().ResolveAs<TFriend>(h);  // a dead one is still there until freed
    if (!left) break;
    d.lastX = TruncToInt(left->BodyX());
    if (left->Dead) break;
  }
  d.gone = s.W().ResolveLive(h) == nullptr;
  return d;
}

TEST(Friend, DepartingAlliesAreRemovedPastTheRightEdgeWithoutExploding) {
  struct Case {
    const char* name;
    int32_t behaviour;
    int32_t trigger;  // 0: none
    int32_t x;
    int limit;
  } cases[] = {
      {"6: leaves when triggered", 6, 1, 300, 200},
      {"8: sets off by itself from behind the screen", 8, 0, -400, 200},
      {"5: beam flashes, then dashes away", 5, 2, 300, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllyWorld s;
    TFriend* f = s.Make<TFriend>(c.x, 240, 1.0f, c.behaviour);
    for (int i = 0; i < 20; ++i) s.W().Update();
    ASSERT_FALSE(f->Dead);
    // Behaviour 8 sets off by itself, so only the other behaviours must stay within 20 pixels of
    // their start over 20 idle updates.
    if (c.behaviour != 8) {
      EXPECT_LT(f->X, c.x + 20) << "waits for its signal";
    }
    // Behaviour 6 answers trigger 1 and behaviour 5 answers trigger 2. Behaviour 8 gets none.
    if (c.trigger) f->Trigger(c.trigger);
    const Departure d = RunUntilGone(s, f, c.limit);
    EXPECT_TRUE(d.gone);
    EXPECT_FALSE(d.exploded);
    EXPECT_GT(d.lastX, 700);
  }
}

TEST(Friend, BoostingAllyShakesAsTheShipDoesAndBurnsItsEngine) {
  AllyWorld s;
  // Behaviour 0 at scale 1.5 holds its place exactly, so only the shake moves it.
  TFriend* f = s.Make<TFriend>(300, 240, 1.5f, 0);
  // In the boosting pose the body shakes about its place and the engine lights burn.
  f->SetStartPose(true);
  const float x0 = f->BodyX(), y0 = f->BodyY();
  bool moved = false;
  for (int i = 0; i < 9; ++i) {
    s.W().Update();
    moved = moved || f->BodyX() != x0 || f->BodyY() != y0;
    // The check runs at updates 0, 4 and 8 and needs at least two TBLight objects each time.
    if (i % 4 == 0) EXPECT_GE(s.Count("TBLight"), 2) << i;  // the exhaust and the thruster
  }
  EXPECT_TRUE(moved);
  EXPECT_FLOAT_EQ(f->BodyX(), x0);  // each nine-update cycle sums to zero
  EXPECT_FLOAT_EQ(f->BodyY(), y0);
}

TEST(Friend, BeamAllyHangsFlashesOnItsGunThatLetGoWhenItLeaves) {
  AllyWorld s;
  TFriend* f = s.Make<TFriend>(300, 240, 1.0f, 5);
  s.W().Update();
  f->Trigger(2);
  int flags = 0, maxFlags = 0;
  const ObjectHandle h = f->Handle();
  // Resolve also finds a dead ally that is not yet freed, so the loop runs until the ally is freed
  // or 400 updates pass.
  for (int i = 0; i < 400 && s.W().Resolve(h); ++i) {
    s.W().Update();
    flags = s.Count("TBeamFlag");
    maxFlags = std::max(maxFlags, flags);
  }
  EXPECT_EQ(s.W().Resolve(h), nullptr);
  EXPECT_GT(maxFlags, 3);
  for (int i = 0; i < 40; ++i) s.W().Update();  // flashes outliving their owner fade out
  EXPECT_EQ(s.Count("TBeamFlag"), 0);
}

TEST(Friend, TriggerTwoMovesOnlyTheBeamAlly) {
  AllyWorld s;
  // BoostState is the global that the player ship uses. Fixing it at kCruise shows that the
  // allies' triggers leave it alone.
  BoostState = kCruise;  // the player's
  TFriend* beam = s.Make<TFriend>(300, 200, 1.0f, 5);
  TFriend* other = s.Make<TFriend>(300, 300, 1.0f, 6);
  beam->Trigger(2);
  other->Trigger(2);
  // Only behaviour 5 answers trigger 2, moving EntryStep from 0 to 1. Behaviour 6 waits for
  // trigger 1, which also sets its own FriendBoost to kDash and its FireRequest to 0.
  EXPECT_EQ(beam->EntryStep, 1);
  EXPECT_EQ(other->EntryStep, 0);
  EXPECT_EQ(beam->FriendBoost, kCruise) << "type 2 does not dash";
  other->Trigger(1);
  EXPECT_EQ(other->EntryStep, 1);
  EXPECT_EQ(other->FriendBoost, kDash);
  EXPECT_EQ(other->FireRequest, 0);
  EXPECT_EQ(BoostState, kCruise) << "the allies' boost is their own";
}

TEST(Friend, KillExplodesOnceAndLetsGoOfItsCaptor) {
  AllyWorld s;
  ProbeEnemy* captor = s.Make<ProbeEnemy>(ObjKind::Misc, 400, 100, 20, 1, 0);
  TFriend* f = s.Make<TFriend>(300, 100, 0.99f, 4);
  // The ally hangs from the captor's joint 0 and becomes its child. Moving that joint down by 50
  // carries the ally's body from 100 to 150.
  f->HangOn(captor->Handle(), 0);
  ASSERT_EQ(captor->Joints[0]->ChildCount(), 1);
  captor->Joints[0]->MoveBy(0.0f, 50.0f);
  EXPECT_NEAR(f->BodyY(), 150.0f, 0.01f) << "the captive rides the claw";
  f->Kill();
  // The second Kill adds nothing, which leaves one explosion and the claw with no children.
  f->Kill();
  EXPECT_EQ(captor->Joints[0]->ChildCount(), 0);
  EXPECT_EQ(s.Count("TExplarge"), 1);
}

TEST(Friend, CaptorRemovedFirstLeavesNoDanglingLink) {
  AllyWorld s;
  ProbeEnemy* captor = s.Make<ProbeEnemy>(ObjKind::Misc, 400, 100, 20, 1, 0);
  TFriend* f = s.Make<TFriend>(300, 100, 0.99f, 4);
  const ObjectHandle fh = f->Handle();
  f->HangOn(captor->Handle(), 0);
  // The captor dies first and is freed in the next update. The ally must survive this and later
  // die without touching the freed captor.
  captor->Kill();
  s.W().Update();  // the captor is freed
  s.W().Update();
  ASSERT_NE(s.W().ResolveLive(fh), nullptr);
  f->Kill();  // finds no captor and skips the release
  s.W().Update();
  EXPECT_EQ(s.W().Resolve(fh), nullptr);
}

TEST(Friend, FlyByIsHitAndExplodesAfterItsBeamBurst) {
  AllyWorld s;
  TFriend* f = s.Make<TFriend>(600, 0, 1.0f, 2);
  const ObjectHandle h = f->Handle();
  s.W().Update();
  f->Trigger(1);
  std::vector<int32_t> phases;
  int32_t topY = 10000, yAtHit = 0;
  bool exploded = false;
  for (int i = 0; i < 200 && s.W().ResolveLive(h); ++i) {
    s.W().Update();
    if (!s.W().ResolveLive(h)) break;
    // Only changes are stored, so phases lists each EntryStep once, in the order it was reached.
    if (phases.empty() || phases.back() != f->EntryStep) phases.push_back(f->EntryStep);
    if (f->EntryStep == 4) {
      // yAtHit holds the ally's first Y in step 4, when the blow lands, and topY holds the highest
      // point it reaches afterwards.
      if (yAtHit == 0) yAtHit = f->Y;
      topY = std::min(topY, f->Y);
      EXPECT_EQ(f->FireRequest, -1) << "it stopped shooting at the beam burst";
    }
  }
  // The explosion is looked for over two more updates, in case it appears an update after the ally
  // stops resolving.
  for (int i = 0; i < 2; ++i) {
    exploded = exploded || s.Count("TExplarge") > 0;
    s.W().Update();
  }
  EXPECT_EQ(phases, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(s.W().ResolveLive(h), nullptr);
  EXPECT_LT(topY, yAtHit) << "the blow throws it upward";
  EXPECT_TRUE(exploded);
}

TEST(Friend, CreatedByNameWithTheScriptArguments) {
  AllyWorld s;
  // The script arguments are x, y, scale and behaviour, in that order.
  TOBJ* o = SpawnObject(s.W(), "TFriend", {120, 80, 0.75f, 3});
  auto* f = dynamic_cast<TFriend*>(o);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Behaviour, 3);
  EXPECT_FLOAT_EQ(f->DrawScale, 0.75f);
  EXPECT_EQ(f->X, 120);
  EXPECT_EQ(f->Y, 80);
  EXPECT_EQ(f->Kind, ObjKind::Misc);
  EXPECT_EQ(f->Speed, 0);
  EXPECT_EQ(f->FireRequest, -1);
  auto* g = dynamic_cast<TFriend*>(SpawnObject(s.W(), "TFriend", {120, 80, 0.0f, 0}));
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->DrawScale, 1.0f) << "a scale of 0 from a script draws at full size";
  EXPECT_NE(dynamic_cast<TFriend2*>(SpawnObject(s.W(), "TFriend2", {50, 60, 1.0f, 9})), nullptr);
}

// ---- The cut-scene ally ----

struct Timeline {
  // Each entry pairs the update index with the step the ally had just entered. gone stays -1 until
  // the ally stops resolving as live.
  std::vector<std::pair<int, int32_t>> steps;  // (update, new step)
  std::vector<int> sparks, explosions;
  struct Ally {
    int32_t behaviour;
    float scale;
  };
  std::vector<Ally> allies;
  int gone = -1;
};

Timeline RunFriend2(AllyWorld& s, TFriend2* f2, int updates, int killVictimAt = -1) {
  Timeline t;
  const ObjectHandle h = f2->Handle();
  int32_t step = f2->Step;
  // An explosion counts in the update it appears, however long it lasts.
  std::set<std::pair<uint32_t, uint32_t>> seen;
  const auto newExplosion = [&] {
    bool any = false;
    for (int32_t k = 0; k < s.W().Count(); ++k) {
      const TOBJ* o = s.W().Item(k);
      if (o->Name == "TExplarge") any |= seen.insert({o->Handle().Slot, o->Handle().Generation}).second;
    }
    return any;
  };
  for (int n = 0; n < updates; ++n) {
    // Before update n the victim is killed if it still exists, and an explosion it leaves is
    // booked at n.
    if (n == killVictimAt) {
      if (TOBJ* v = s.W().Resolve(f2->Victim)) v->Kill();
      if (newExplosion()) t.explosions.push_back(n);
    }
    // Liveness is sampled before the update, so a step change or departure is booked only in an
    // update the ally began alive.
    const bool alive = s.W().ResolveLive(h) != nullptr;
    s.W().Update();
    if (alive && s.W().Resolve(h) && f2->Step != step) t.steps.push_back({n, step = f2->Step});
    if (alive && t.gone < 0 && !s.W().ResolveLive(h)) t.gone = n;
    if (s.Count("TSlashedEffect") > 0) t.sparks.push_back(n);
    if (newExplosion()) t.explosions.push_back(n);
    for (int32_t k = 0; k < s.W().Count(); ++k)
      if (auto* a = dynamic_cast<TFriend*>(s.W().Item(k)); a && a->FrameCount == 0 && !a->Dead)
        t.allies.push_back({a->Behaviour, a->DrawScale});
  }
  return t;
}

TEST(Friend2, SlashesItsVictimAndCallsInTwoWingmen) {
  AllyWorld s;
  TFriend2* f2 = s.Make<TFriend2>(100, 100, 1.0f, 9);
  TOBJ* victim = s.W().Resolve(f2->Victim);
  ASSERT_NE(victim, nullptr);
  EXPECT_EQ(victim->Name, "TYarareZako");
  EXPECT_EQ(victim->X, 700);
  EXPECT_EQ(victim->Kind, ObjKind::Misc);
  for (int i = 0; i < 32; ++i) s.W().Update();
  EXPECT_EQ(victim->X, 450) << "the victim glides into place in 32 updates";
  EXPECT_EQ(victim->Y, 200);

  AllyWorld s2;
  f2 = s2.Make<TFriend2>(100, 100, 1.0f, 9);
  const ObjectHandle victimHandle = f2->Victim;
  const Timeline t = RunFriend2(s2, f2, 260);
  // The ally enters steps 2, 3 and 4 at updates 31, 103 and 165.
  const std::vector<std::pair<int, int32_t>> steps = {{31, 2}, {103, 3}, {165, 4}};
  EXPECT_EQ(t.steps, steps);
  EXPECT_EQ(t.sparks, (std::vector<int>{62, 103}));
  EXPECT_EQ(t.explosions, (std::vector<int>{114})) << "the victim explodes ten updates into the third step";
  EXPECT_EQ(s2.W().Resolve(victimHandle), nullptr);
  EXPECT_EQ(t.gone, 197);
  ASSERT_EQ(t.allies.size(), 2u);
  EXPECT_EQ(t.allies[0].behaviour, 8);
  EXPECT_FLOAT_EQ(t.allies[0].scale, 0.75f);
  EXPECT_EQ(t.allies[1].behaviour, 8);
  EXPECT_FLOAT_EQ(t.allies[1].scale, 0.9f);
}

TEST(Friend2, FliesToItsMarksInSixteenUpdates) {
  AllyWorld s;
  TFriend2* f2 = s.Make<TFriend2>(100, 100, 1.0f, 9);
  for (int i = 0; i < 32; ++i) s.W().Update();
  ASSERT_EQ(f2->Step, 2);
  // Fifteen updates are not enough. The sixteenth puts the ally exactly on its mark at (450, 160).
  for (int i = 0; i < 15; ++i) s.W().Update();
  EXPECT_NE(f2->X, 450);
  s.W().Update();
  EXPECT_EQ(f2->X, 450);
  EXPECT_EQ(f2->Y, 160);
  // 72 more updates take the ally into step 3, at (640, -100).
  for (int i = 0; i < 56 + 16; ++i) s.W().Update();
  EXPECT_EQ(f2->Step, 3);
  EXPECT_EQ(f2->X, 640);
  EXPECT_EQ(f2->Y, -100);
}

TEST(Friend2, VictimRemovedFirstIsSkipped) {
  AllyWorld s;
  TFriend2* f2 = s.Make<TFriend2>(100, 100, 1.0f, 9);
  // The victim dies before update 5 and only that explosion is seen. The sparks, the departure at
  // 197 and the two wingmen are unchanged.
  const Timeline t = RunFriend2(s, f2, 260, 5);
  EXPECT_EQ(t.explosions, (std::vector<int>{5})) << "only the early death explodes";
  EXPECT_EQ(t.sparks.size(), 2u);
  EXPECT_EQ(t.gone, 197);
  EXPECT_EQ(t.allies.size(), 2u);
}

// ---- Mothership ----

TEST(Mothership, InfiniteSettingKeepsTheGaugeFullOutsideReplays) {
  struct Case {
    const char* name;
    bool infinite, replay;
    int32_t want;
  } cases[] = {
      {"normal rules", false, false, 6500},
      {"infinite", true, false, 8000},
      {"infinite, but a replay plays", true, true, 6500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllyWorld s;
    // The gauge starts full at 8000. Three escapes of 500 leave 6500 under normal rules. The
    // infinite setting keeps 8000 unless a replay is playing.
    s.W().MothershipShieldMax = s.W().MothershipShield = 8000;
    s.W().Settings.InfiniteMothership = c.infinite;
    s.W().ReplayPlaying = c.replay;
    for (int i = 0; i < 3; ++i) s.Make<EscapingProbe>(500);
    s.W().Update();  // the three escape
    s.W().Update();
    EXPECT_EQ(s.W().MothershipShield, c.want);
    EXPECT_EQ(s.W().State, TPlayState::Playing);
  }
}

TEST(Mothership, GameIsLostAtZero) {
  struct Case {
    int32_t penalty;
    bool lost;
  } cases[] = {{7999, false}, {8000, true}, {9000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.penalty);
    AllyWorld s;
    s.W().MothershipShieldMax = s.W().MothershipShield = 8000;
    s.Make<EscapingProbe>(c.penalty);
    s.W().Update();
    s.W().Update();
    EXPECT_EQ(s.W().State == TPlayState::Lost, c.lost);
    EXPECT_EQ(s.W().MothershipShield, 8000 - c.penalty) << "penalties may take it below zero";
  }
}

}  // namespace
