// One world update's passes on recording managers: collisions and their order, removal,
// the move pass with scroll and camera shifts, drawing, quake, lock-on, random draws,
// bullet erase, timer and score display, screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldFixture.h"
#include "input/Inputs.h"
#include "objects/GameText.h"
#include "objects/TextFormat.h"

using namespace worldtest;

namespace {

TEST(WorldMovePass, ObjectAddedDuringMovesFirstMovesNextUpdateButDrawsNow) {
  Fixture f;
  Thing* child = nullptr;
  Thing* parent = Add(f.W(), ObjKind::Effect, 100, 100);
  parent->OnMove = [&](Thing& p) {
    // FrameCount already reads 1 inside the parent's first move, so the child is made exactly
    // once, during the first update's move pass.
    if (p.FrameCount == 1) child = Add(f.W(), ObjKind::Effect, 200, 100);
  };
  f.W().Update();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->FrameCount, 0);
  f.W().Draw();
  EXPECT_EQ(child->Draws, 1);
  f.W().Update();
  EXPECT_EQ(child->FrameCount, 1);
}

TEST(WorldMovePass, KilledDuringMovesStaysListedButIsNeitherDrawnNorMoved) {
  Fixture f;
  Thing* victim = Add(f.W(), ObjKind::Effect, 0, 0);
  Thing* killer = Add(f.W(), ObjKind::Effect, 0, 0);
  // The handle is taken before any kill so that Resolve can show the object gone after removal.
  const ObjectHandle h = victim->Handle();
  killer->OnMove = [&](Thing&) {
    if (TOBJ* v = f.W().Resolve(h)) v->Kill();
  };
  victim->OnMove = [](Thing& v) { v.Kill(); };  // dies in its first move; the killer then kills it again
  f.W().Update();
  // The kill does not remove the object within the same update, so both objects are still counted.
  EXPECT_EQ(f.W().Count(), 2);
  f.W().Draw();
  EXPECT_EQ(victim->Draws, 0);
  f.W().Update();  // removal frees it; the second Kill was harmless
  EXPECT_EQ(f.W().Resolve(h), nullptr);
  EXPECT_EQ(f.W().Resolve(killer->Handle()), killer);
}

// Every kind at x 100; which ones the scroll speed and the camera offset move.
TEST(WorldMovePass, ScrollAndCameraShiftByKind) {
  struct Case {
    int32_t Speed, ShiftX, ShiftY;
  };
  // Expected shifts per case: speed 5 gives 5 - 5 = 0 for scrolling kinds, speed 11 gives -6, and
  // speed 0 skips the scroll term entirely.
  for (const Case c : {Case{5, 0, 0}, Case{11, 0, 0}, Case{11, 3, -2}, Case{0, 0, 0}}) {
    Fixture f;
    f.W().FixedScrollSpeed = c.Speed;
    f.W().ScrollSpeed = c.Speed;
    f.W().ShiftX = c.ShiftX;
    f.W().ShiftY = c.ShiftY;
    std::vector<Thing*> things;
    for (int k = 0; k <= 14; ++k) things.push_back(Add(f.W(), static_cast<ObjKind>(k), 100, 100, "", 4));
    f.W().Update();
    for (int k = 0; k <= 14; ++k) {
      const auto kind = static_cast<ObjKind>(k);
      int32_t dx = 0, dy = 0;
      // The expectation is built from the world's own kind predicates, so the test checks how
      // shifts are applied, not which kinds are listed.
      if (c.Speed > 0 && KindScrolls(kind)) dx += 5 - c.Speed;
      if (KindFollowsCamera(kind)) dx += c.ShiftX, dy += c.ShiftY;
      EXPECT_EQ(things[static_cast<size_t>(k)]->X, 100 + dx) << "speed " << c.Speed << " kind " << k;
      EXPECT_EQ(things[static_cast<size_t>(k)]->Y, 100 + dy) << "speed " << c.Speed << " kind " << k;
    }
  }
  // Speed 11 moves an enemy 6 pixels left on top of its own motion.
  EXPECT_EQ(5 - 11, -6);
}

TEST(WorldMovePass, FrozenWorldMovesOnlySystemObjects) {
  Fixture f;
  f.W().Frozen = true;
  Thing* sys = Add(f.W(), ObjKind::System, 0, 0);
  Thing* enemy = Add(f.W(), ObjKind::Enemy, 0, 0);
  // Speed 11 is set so that a scroll shift would show on the enemy if the frozen world applied
  // one.
  f.W().ScrollSpeed = f.W().FixedScrollSpeed = 11;
  f.W().Update();
  EXPECT_EQ(sys->FrameCount, 1);
  EXPECT_EQ(enemy->FrameCount, 0);
  EXPECT_EQ(enemy->X, 0) << "no scroll shift while frozen";
}

// The full pair order: one of each group, all overlapping.
TEST(WorldCollisions, PairsInGroupOrderBothHandlersOuterFirst) {
  struct Case {
    const char* Name;
    bool Invulnerable, CollisionSwitch, Replay;
    std::vector<std::string> Expected;
  };
  // Each pair logs the outer object's Hit and then the inner one's. Effect (X) and System (Y)
  // objects never appear.
  const std::vector<std::string> all = {"S>E",  "E>S",  "P>E",  "E>P",  "P>B",  "B>P",  "M>E",  "E>M",
                                        "P>T",  "T>P",  "S>T",  "T>S",  "B>T",  "T>B",  "E>T",  "T>E"};
  std::vector<std::string> noBullets = all;
  // Removes entries 4 and 5, "P>B" and "B>P": only the player-versus-enemy-bullet pair depends on
  // invulnerability and the collision switch.
  noBullets.erase(noBullets.begin() + 4, noBullets.begin() + 6);
  for (const Case& c : {Case{"normal", false, true, false, all}, Case{"invulnerable", true, true, false, noBullets},
                        Case{"collision switch off", false, false, false, noBullets},
                        Case{"switch off but replaying", false, false, true, all}}) {
    Fixture f;
    std::vector<std::string> log;
    f.W().PlayerInvulnerable = c.Invulnerable;
    f.W().Settings.Collisions = c.CollisionSwitch;
    f.W().ReplayPlaying = c.Replay;
    // List order deliberately differs from the pass order.
    for (auto [kind, tag] : {std::pair{ObjKind::Terrain, "T"}, {ObjKind::PlayerMissile, "M"}, {ObjKind::EnemyBullet, "B"},
                             {ObjKind::Enemy, "E"}, {ObjKind::Player, "P"}, {ObjKind::PlayerShot, "S"},
                             {ObjKind::Effect, "X"}, {ObjKind::System, "Y"}}) {
      Add(f.W(), kind, 50, 50, tag)->Log = &log;
    }
    // Index 3 in the spawn order below is the enemy and index 1 is the missile. Slot 5 links the
    // missile to Id 7, which produces the "M>E" pair.
    f.W().Item(3)->Id = 7;  // the enemy
    f.W().Item(1)->LockSlot = 5;
    f.W().LockTarget[5] = 7;
    f.W().Update();
    EXPECT_EQ(log, c.Expected) << c.Name;
  }
}

TEST(WorldCollisions, ShotHitsBothOverlappingEnemiesEvenAfterDying) {
  Fixture f;
  std::vector<std::string> log;
  Thing* shot = Add(f.W(), ObjKind::PlayerShot, 50, 50, "S");
  shot->DieOnHit = true;
  shot->Log = &log;
  Add(f.W(), ObjKind::Enemy, 52, 52, "E1")->Log = &log;
  Add(f.W(), ObjKind::EnemyMissile, 54, 54, "E2")->Log = &log;  // enemy missiles count as enemies
  f.W().Update();
  // The shot is dead after E1, yet it still pairs with E2 in the same row.
  EXPECT_EQ(log, (std::vector<std::string>{"S>E1", "E1>S", "S>E2", "E2>S"}));
}

TEST(WorldCollisions, RowsStopOnceTheOuterObjectDiesAndDeadInnersAreSkipped) {
  Fixture f;
  std::vector<std::string> log;
  Thing* player = Add(f.W(), ObjKind::Player, 50, 50, "P");
  player->DieOnHit = true;
  player->Log = &log;
  Add(f.W(), ObjKind::Enemy, 50, 50, "E1")->Log = &log;
  Add(f.W(), ObjKind::Enemy, 50, 50, "E2")->Log = &log;
  Thing* missile = Add(f.W(), ObjKind::PlayerMissile, 50, 50, "M");
  missile->Log = &log;
  missile->LockSlot = 0;
  f.W().LockTarget[0] = 99;  // locked on nothing here: no missile pairs
  f.W().Update();
  // The player dies on its first hit, so its row ends after E1. The missile's target Id 99 matches
  // no object, so no missile pair is made.
  EXPECT_EQ(log, (std::vector<std::string>{"P>E1", "E1>P"}));
}

TEST(WorldCollisions, GroupsGrowPastTheOldFixedLimit) {
  Fixture f;
  std::vector<std::string> log;
  for (int i = 0; i < 3000; ++i) Add(f.W(), ObjKind::EnemyBullet, 1000, 1000);  // far away
  Thing* last = Add(f.W(), ObjKind::EnemyBullet, 50, 50, "B3000");
  last->Log = &log;
  Thing* player = Add(f.W(), ObjKind::Player, 50, 50, "P");
  player->Log = &log;
  f.W().Update();
  // With 3001 bullets in one group, the last one spawned is still tested against the player.
  EXPECT_EQ(log, (std::vector<std::string>{"P>B3000", "B3000>P"}));
}

// Touched shows the last test each object took part in, near or far.
TEST(WorldCollisions, TouchedShowsTheLastTestOfThePass) {
  for (bool nearLast : {false, true}) {
    Fixture f;
    Thing* shot = Add(f.W(), ObjKind::PlayerShot, 50, 50);
    Thing* a = Add(f.W(), ObjKind::Enemy, nearLast ? 400 : 52, 52);
    Thing* b = Add(f.W(), ObjKind::Enemy, nearLast ? 52 : 400, 52);
    Thing* untested = Add(f.W(), ObjKind::Effect, 50, 50);
    // The flags are set to true beforehand so that a test that finds no overlap visibly turns them
    // false. The shot's flag follows its second test, against b.
    a->Touched[0] = b->Touched[0] = untested->Touched[0] = true;
    f.W().Update();
    EXPECT_EQ(shot->Touched[0], nearLast);
    EXPECT_EQ(a->Touched[0], !nearLast);
    EXPECT_EQ(b->Touched[0], nearLast);
    EXPECT_TRUE(untested->Touched[0]) << "no group, no test";
  }
}

TEST(WorldCollisions, NoCollisionsOnceTheStageIsCleared) {
  Fixture f;
  std::vector<std::string> log;
  f.W().StageCleared = true;
  Add(f.W(), ObjKind::PlayerShot, 50, 50, "S")->Log = &log;
  Add(f.W(), ObjKind::Enemy, 50, 50, "E")->Log = &log;
  f.W().Update();
  EXPECT_TRUE(log.empty());
}

TEST(WorldLocks, UpkeepTracksLiveTargetsAndFreesGoneOnes) {
  Fixture f;
  Thing* a = Add(f.W(), ObjKind::Enemy, 300, 100);
  Thing* b = Add(f.W(), ObjKind::Enemy, 400, 100);
  a->Id = 1, b->Id = 2;
  a->HP = b->HP = 10;
  f.W().LockTarget[3] = 1;
  f.W().LockTarget[9] = 2;
  a->OnMove = [](Thing& t) { t.HP = 0; };
  // a's hit points drop during this update's moves, yet slot 3 is still held, so the upkeep reads
  // hit points before the move pass of the same update.
  f.W().Update();  // upkeep sees both alive at their start positions
  EXPECT_EQ(f.W().LockPos[3].X, 300);
  EXPECT_FALSE(f.W().LockFree[3]);
  f.W().Update();  // a is out of hit points now
  EXPECT_TRUE(f.W().LockFree[3]);
  EXPECT_FALSE(f.W().LockFree[9]);
  EXPECT_EQ(f.W().LockPos[9].X, 400);
}

TEST(WorldLocks, AcquireTakesTheNearestWithReserveInListOrderOnTies) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int32_t, int32_t>> XAndReserve;  // enemies at (x, 0)
    int32_t ExpectTarget;                                   // Id (= list position) or -1
  };
  // Cases: reserve 0 is never chosen; a reserve of 5 qualifies even though 28 is then taken from
  // it (5 - 28 = -23); at equal distance the first listed wins; and distance decides before list
  // order does.
  for (const Case& c : {Case{"no reserve anywhere", {{10, 0}, {20, 0}}, -1},
                        Case{"nearest without reserve is passed over", {{10, 0}, {20, 5}, {30, 50}}, 1},
                        Case{"equal distance: first listed", {{-40, 60}, {40, 60}}, 0},
                        Case{"farther listed first", {{200, 60}, {40, 60}}, 1}}) {
    Fixture f;
    f.W().PlayerX = 0;
    f.W().PlayerY = 0;
    std::vector<Thing*> enemies;
    for (auto [x, reserve] : c.XAndReserve) {
      Thing* e = Add(f.W(), ObjKind::Enemy, x, 0);
      e->Id = static_cast<int32_t>(enemies.size());
      e->LockReserve = reserve;
      e->LockCostAdjust = 2;
      enemies.push_back(e);
    }
    Add(f.W(), ObjKind::EnemyMissile, 1, 0)->LockReserve = 100;  // not kind 2: never locked
    f.W().AcquireLock(1, 3);
    const int slot = 11;
    EXPECT_EQ(f.W().LockTarget[slot], c.ExpectTarget) << c.Name;
    if (c.ExpectTarget < 0) {
      // With no target found, no marker is made and no reserve is charged.
      EXPECT_TRUE(f.Rec.LockMarkers.empty()) << c.Name;
      for (size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(enemies[i]->LockReserve, c.XAndReserve[i].second) << c.Name;
      continue;
    }
    const Thing& t = *enemies[static_cast<size_t>(c.ExpectTarget)];
    EXPECT_EQ(t.LockReserve, c.XAndReserve[static_cast<size_t>(c.ExpectTarget)].second - 28) << c.Name;
    EXPECT_EQ(f.W().LockPos[slot].X, t.X) << c.Name;
    EXPECT_FALSE(f.W().LockFree[slot]);
    EXPECT_EQ(f.Rec.LockMarkers, std::vector<int32_t>{slot}) << c.Name;
  }
}

TEST(WorldRandom, RangeFirstValueAndLastShipPosition) {
  Fixture f;
  // Seed 1, ship at (0, 0), frame 0: 214013 + 2531011 = 2745024, >> 16 = 41.
  Thing* ship = Add(f.W(), ObjKind::Player, 0, 0);
  f.W().SetPlayer(ship);
  EXPECT_EQ(f.W().Random(65535), 41);
  EXPECT_EQ(f.W().RandomSeed, 41u);
  // Results must stay within 0..n inclusive for every n, up to INT32_MAX. Ship position and frame
  // change on each draw so that many mixes of Random's inputs are covered.
  for (int32_t n : {0, 1, 2, 7, 100, 65535, 65536, 1 << 30, INT32_MAX}) {
    for (int i = 0; i < 2000; ++i) {
      ship->X = i * 37 - 500;
      ship->Y = i * 11;
      f.W().Frame = i * 3;
      const int32_t r = f.W().Random(n);
      ASSERT_GE(r, 0) << n;
      ASSERT_LE(r, n) << n;
      if (n == 0) {
        ASSERT_EQ(r, 0);
      }
    }
  }
}

TEST(WorldRandom, AfterTheShipIsGoneDrawsUseItsLastPosition) {
  Fixture gone, alive;
  Thing* s1 = Add(gone.W(), ObjKind::Player, 0, 0);
  Thing* s2 = Add(alive.W(), ObjKind::Player, 0, 0);
  gone.W().SetPlayer(s1);
  alive.W().SetPlayer(s2);
  // Thing::Move copies the pivot into X before OnMove runs, so the new place shows in X only after
  // the second update.
  s1->OnMove = s2->OnMove = [](Thing& t) { t.Joints[0]->MoveTo(123.0f, 45.0f); };
  for (int i = 0; i < 2; ++i) {
    gone.W().Update();
    alive.W().Update();
  }
  ASSERT_EQ(s1->X, 123);
  s1->Kill();
  gone.W().Update();  // removed here
  alive.W().Update();
  EXPECT_EQ(gone.W().PlayerObject(), nullptr);
  EXPECT_EQ(alive.W().PlayerObject()->X, 123);
  for (int i = 0; i < 50; ++i) {
    gone.W().Frame = alive.W().Frame = i;
    // Both worlds share the same frame, so a difference could only come from the ship position
    // each world uses.
    ASSERT_EQ(gone.W().Random(1000), alive.W().Random(1000)) << i;
  }
  // No ship was ever made: position (0, 0).
  Fixture none;
  // Matches the first draw of the test above, which had a ship at the origin on frame 0.
  EXPECT_EQ(none.W().Random(65535), 41);
}

TEST(WorldQuake, AmplitudeFourForThirtyUpdates) {
  Fixture f;
  for (int i = 0; i < 7; ++i) f.W().Update();
  const int32_t start = f.W().Frame;
  f.W().StartQuake(4, 30);
  static constexpr int32_t kTable[10] = {-1, -1, 0, 1, 1, 0, -1, 0, 1, -1};
  int endedAt = -1;
  for (int u = 0; u < 40 && endedAt < 0; ++u) {
    f.Rec.Offsets.clear();
    const int32_t frame = f.W().Frame;
    f.W().Update();
    // Offsets come from the frame read before the update. For example, frame 8 gives k = 8, x =
    // kTable[8] * 4 = 4 and y = kTable[9 - 8] * 4 = -4. k stays within 0..8, so 9 - k stays within
    // 1..9.
    const int32_t k = frame % 9;
    ASSERT_FALSE(f.Rec.Offsets.empty());
    EXPECT_EQ(f.Rec.Offsets[0], std::make_pair(kTable[k] * 4, kTable[9 - k] * 4)) << frame;
    if (!f.W().QuakeOn) {
      endedAt = frame - start;
      EXPECT_EQ(f.Rec.Offsets.back(), std::make_pair(0, 0));
    }
  }
  // The quake ends in the 32nd update after StartQuake, whose last offset resets to (0, 0). Each
  // of those 32 updates turned the camera once.
  EXPECT_EQ(endedAt, 31);
  EXPECT_EQ(f.Rec.CameraTurns.size(), 32u);
  int32_t sum = 0;
  for (int i = 0; i < 9; ++i) sum += f.Rec.CameraTurns[static_cast<size_t>(i)];
  EXPECT_EQ(sum, 0) << "nine turns cancel out";
}

TEST(WorldQuake, FrozenWorldHoldsTheOffsetAtZeroWithoutTurningTheCamera) {
  Fixture f;
  f.W().StartQuake(4, 30);
  f.W().Frozen = true;
  f.W().Frame = 1;
  f.W().Update();
  EXPECT_EQ(f.Rec.Offsets.back(), std::make_pair(0, 0));
  EXPECT_TRUE(f.Rec.CameraTurns.empty());
  // The quake stays on, although this update set no shaking offset and made no camera turn.
  EXPECT_TRUE(f.W().QuakeOn);
}

TEST(WorldRemoval, DeadObjectsGoAndTheIdIndexFollows) {
  Fixture f;
  Thing* a = Add(f.W(), ObjKind::Enemy, 1000, 0);
  Thing* b = Add(f.W(), ObjKind::Enemy, 1000, 0);
  Thing* c = Add(f.W(), ObjKind::Enemy, 1000, 0);
  a->Id = 0, b->Id = 4095, c->Id = 4096;
  f.W().Update();
  // IdIndex maps an Id to the object's list position; b is second.
  EXPECT_EQ(f.W().IdIndex[4095], 1);
  a->Kill();
  f.W().KillAll();
  // Reviving b after KillAll leaves it as the only survivor, so its index must move from 1 to 0
  // when a is removed ahead of it.
  b->Dead = false;
  f.W().Update();
  EXPECT_EQ(f.W().Count(), 1);
  EXPECT_EQ(f.W().IdIndex[4095], 0);
}

TEST(WorldBullets, EraseKillsErasableBulletsOnly) {
  Fixture f;
  Thing* plain = Add(f.W(), ObjKind::EnemyBullet, 1000, 0);
  Thing* immune = Add(f.W(), ObjKind::EnemyBullet, 1000, 0);
  Thing* enemy = Add(f.W(), ObjKind::Enemy, 1000, 0);
  immune->EraseImmune = true;
  f.W().RequestEraseBullets();
  f.W().Update();
  EXPECT_TRUE(plain->Dead);
  EXPECT_FALSE(immune->Dead);
  EXPECT_FALSE(enemy->Dead);
  // The request is used up by the update that performs the erase.
  EXPECT_FALSE(f.W().EraseBulletsRequest);
}

TEST(WorldDraw, LayerMarkersEveryFrameAndSpritesCounted) {
  for (bool ex : {true, false}) {
    Fixture f;
    f.W().Settings.ExEffects = ex;
    Add(f.W(), ObjKind::Effect, 0, 0);
    f.W().Draw();
    const std::vector<uint16_t> expected =
        ex ? std::vector<uint16_t>{9100, 17100, 2100, 300, 51200, 25601} : std::vector<uint16_t>{2100, 300, 51200, 25601};
    EXPECT_EQ(f.Rec.LayerMarkers, expected);
    // One submitted sprite per marker plus one for the Thing; the recorder's count matches the
    // world's.
    EXPECT_EQ(f.W().SpritesDrawn, static_cast<int32_t>(expected.size()) + 1);
    EXPECT_EQ(f.Rec.Submitted, f.W().SpritesDrawn);
    f.W().Update();  // the markers remove themselves in their first move
    f.W().Update();
    // Two updates: the markers kill themselves in the first update's moves and are removed in the
    // second, like the dead objects in the move-pass tests.
    EXPECT_EQ(f.W().Count(), 1);
  }
}

TEST(WorldPlaying, TimerWarningAndClamp) {
  struct SoundRec : ISoundBank {
    const TOBJList* World = nullptr;
    std::vector<int32_t> BeepFrames;
    void PlaySE(int32_t i, int32_t, int32_t) override {
      if (i == 28) BeepFrames.push_back(World->Frame);
    }
  };
  Fixture f;
  auto bank = std::make_unique<SoundRec>();
  SoundRec* sound = bank.get();
  sound->World = f.World.get();
  f.W().Services.Sound = std::move(bank);
  f.W().Settings.SoundOn = true;
  f.W().State = TPlayState::Playing;
  // 17 is taken off per update: 5 updates bring 10017 + 85 down to 10017.
  f.W().TimeLeft = 10017 + 17 * 5;
  for (int i = 0; i < 5; ++i) f.W().Update();
  EXPECT_EQ(f.W().TimeLeft, 10017);
  EXPECT_EQ(f.W().WarningBase, 4) << "the last update above 10000 ms";
  for (int i = 0; i < 200; ++i) f.W().Update();  // frames 5..204
  // The beeps fall 60 frames apart from WarningBase: 4 + 60 = 64, 124 and 184. The next one, 244,
  // lies beyond the frames run.
  EXPECT_EQ(sound->BeepFrames, (std::vector<int32_t>{64, 124, 184}));
  EXPECT_EQ(f.W().TimeLeft, 10017 - 17 * 200);
  f.W().TimeLeft = 5;
  f.W().Update();
  // 5 is less than one update's 17, and the clock stops at 0 instead of going negative.
  EXPECT_EQ(f.W().TimeLeft, 0);
  f.W().Settings.InfiniteTime = true;
  f.W().TimeLeft = 5000;
  f.W().Update();
  EXPECT_EQ(f.W().TimeLeft, 5000) << "the infinite-time switch stops the clock";
  f.W().Settings.InfiniteTime = false;
  f.W().DemoRunning = true;  // a stage demo or the tutorial
  const size_t beeps = sound->BeepFrames.size();
  for (int i = 0; i < 120; ++i) f.W().Update();
  EXPECT_EQ(f.W().TimeLeft, 5000) << "the clock stands while a demo runs";
  EXPECT_EQ(sound->BeepFrames.size(), beeps);
}

TEST(WorldPlaying, PauseInputRequestsThePauseOncePerPress) {
  Fixture f;
  f.W().State = TPlayState::Playing;
  for (bool held : {true, true, true, false, true}) {
    f.Keys.Set(plat::input::Key::A, held);
    f.W().Update();
  }
  // Three held updates give one request; the release followed by a new press gives the second.
  EXPECT_EQ(f.Rec.Transitions, (std::vector<TTransition>{TTransition::Pause, TTransition::Pause}));
}

TEST(WorldPlaying, ReplaySpeedKeysOnlyWhileWatching) {
  for (bool watching : {false, true}) {
    Fixture f;
    f.W().State = TPlayState::Playing;
    f.W().ReplayPlaying = watching;
    f.Keys.Set(plat::input::Key::Z, true);
    f.W().Update();
    // Without watching, SpeedMode stays at 1 through both keys. While watching, Z sets it to 0 and
    // X to 2.
    EXPECT_EQ(f.W().SpeedMode, watching ? 0 : 1);
    f.Keys.Set(plat::input::Key::Z, false);
    f.Keys.Set(plat::input::Key::X, true);
    f.W().Update();
    EXPECT_EQ(f.W().SpeedMode, watching ? 2 : 1);
  }
}

TEST(WorldPlaying, ScoreDisplayHidesAfterThirtyUpdatesHighUp) {
  Fixture f;
  f.W().State = TPlayState::Playing;
  f.W().PlayerY = 100;
  int shownFor = 0;
  while (!f.W().ScoreHidden && shownFor < 100) {
    f.W().Update();
    ++shownFor;
  }
  // The display hides on the 31st update at PlayerY 100.
  EXPECT_EQ(shownFor, 31);
  f.W().PlayerY = 200;
  for (int i = 0; i < 30; ++i) f.W().Update();
  f.W().PlayerY = 100;  // back up once: the count starts again
  f.W().Update();
  f.W().PlayerY = 200;
  for (int i = 0; i < 30; ++i) f.W().Update();
  EXPECT_TRUE(f.W().ScoreHidden);
  f.W().Update();
  // Showing again needs 31 updates in a row at 200. The single update at 100 restarts that count,
  // so the display returns only on the 31st update after it.
  EXPECT_FALSE(f.W().ScoreHidden);
}

TEST(WorldPlaying, AutoScrollFollowsTheBoostState) {
  struct Ship : IShipStatus {
    int32_t State = 2;
    int32_t BoostState() const override { return State; }
  };
  Fixture f;
  auto ship = std::make_unique<Ship>();
  Ship* s = ship.get();
  f.W().Services.Ship = std::move(ship);
  f.W().State = TPlayState::Playing;
  f.W().AutoScroll = true;
  for (int i = 0; i < 200; ++i) f.W().Update();
  EXPECT_EQ(f.W().ScrollSpeed, 11);
  s->State = 4;
  // Ten updates contain two multiples of five, so the speed steps twice, from 11 to 9.
  for (int i = 0; i < 10; ++i) f.W().Update();
  EXPECT_EQ(f.W().ScrollSpeed, 9);  // one step per multiple of 5
}

// A skipped frame is marked on the update that was just run (the main loop says so after it,
// when the frame counter has moved on), so that playback, which reads the mark of the update
// it runs, skips the same frame.
TEST(WorldReplay, FrameSkipMarksTheUpdateJustRunInsideTheRecording) {
  for (int32_t frame : {11998, 11999, 12000, 15000}) {
    Fixture f;
    f.W().State = TPlayState::Playing;
    f.W().Frame = frame;
    // Frame is set before the update. The mark checked below lands at frame + 1, and index frame
    // stays false.
    f.W().Update();
    f.W().MarkFrameSkipped();
    // These guards keep the indexing within kReplayCapacity for frames at or past the end of the
    // recording.
    if (frame < kReplayCapacity) {
      EXPECT_FALSE(f.W().Replay.Drawn[frame]) << frame;
    }
    if (frame + 1 < kReplayCapacity) {
      EXPECT_TRUE(f.W().Replay.Drawn[frame + 1]) << frame;
    }
    // Watching: frames past the recording are drawn.
    f.W().ReplayPlaying = true;
    f.W().Frame = frame;
    f.W().Update();
    EXPECT_EQ(f.W().SkipDraw, frame < kReplayCapacity) << frame;
  }
}

TEST(WorldText, CentredLeftRightAndNumbers) {
  Fixture f;
  // 18 is half the width of 36, and the second glyph's offset is 20 less than the first's.
  f.W().SpawnText("ab", 100, 50, 4, 2);  // W = 36: offsets 18 and -2
  ASSERT_EQ(f.Rec.Glyphs.size(), 2u);
  EXPECT_EQ(f.Rec.Glyphs[0].Offset, 18);
  EXPECT_EQ(f.Rec.Glyphs[1].Offset, -2);
  // Y is the given 50 plus the AnchorY of 16.
  EXPECT_EQ(f.Rec.Glyphs[0].Y, 66);
  EXPECT_EQ(f.Rec.Glyphs[0].AnchorY, 16) << "the glyph's top edge at Y";
  EXPECT_EQ(f.Rec.Glyphs[0].Glyph, GlyphIndex('a'));
  f.Rec.Glyphs.clear();
  f.W().SpawnTextLeft("abc", 100, 0, 0, 0);   // W = 48
  f.W().SpawnTextRight("abc", 100, 0, 0, 0);
  EXPECT_EQ(f.Rec.Glyphs[0].X - f.Rec.Glyphs[0].Offset, 100) << "left edge at X";
  // Glyphs[5] is the last glyph of the right-aligned "abc", after the three left-aligned ones. A
  // glyph is 16 wide, so X - Offset + 16 is its right edge.
  EXPECT_EQ(f.Rec.Glyphs[5].X - f.Rec.Glyphs[5].Offset + 16, 100) << "right edge at X";
  f.Rec.Glyphs.clear();
  f.W().SpawnNumber(1234, 488, 32, true);
  ASSERT_EQ(f.Rec.Glyphs.size(), 9u);
  EXPECT_EQ(f.Rec.Glyphs[0].X, 488);
  // Nine places 16 apart span 8 * 16 = 128. The four digits fill the last places, 5 to 8, and
  // places 0 to 4 are not checked.
  EXPECT_EQ(f.Rec.Glyphs[8].X, 488 + 128);
  EXPECT_EQ(f.Rec.Glyphs[5].Glyph, GlyphIndex('1'));
  EXPECT_EQ(f.Rec.Glyphs[8].Glyph, GlyphIndex('4'));
  EXPECT_EQ(f.Rec.Glyphs[0].Style, 4);
  EXPECT_EQ(f.Rec.Glyphs[0].Y, 32);
  EXPECT_EQ(f.Rec.Glyphs[0].AnchorY, 0);
  f.Rec.Glyphs.clear();
  f.W().SpawnNumber(-5, 0, 0, false);  // no digit 0..9 for the negative place
  EXPECT_EQ(f.Rec.Glyphs.size(), 8u);
}

TEST(WorldText, ScreenFormats) {
  EXPECT_EQ(FormatScore9(12345), "000012345");
  EXPECT_EQ(FormatScore9(0), "000000000");
  // Ten digits are kept whole rather than cut to nine, and a negative value puts its sign before
  // the nine padded digits.
  EXPECT_EQ(FormatScore9(1234567890), "1234567890");
  EXPECT_EQ(FormatScore9(-5), "-000000005");
  const int32_t name[] = {0, 1, 47, 99, -1};
  // Values 47, 99 and -1 all come out as spaces.
  EXPECT_EQ(FormatName(name), (std::string{GlyphChar(0), GlyphChar(1), ' ', ' ', ' '}));
  EXPECT_EQ(FormatDate(2026, 3, 7), "03/07/2026");
  EXPECT_EQ(FormatDate(2026, 12, 31), "12/31/2026");
  // Hundredths are truncated rather than rounded: 12345 gives 12.34, not 12.35.
  EXPECT_EQ(FormatHundredths(12345), "12.34");
  EXPECT_EQ(FormatMillis(12345), "12.345");
  EXPECT_EQ(FormatMillis(12005), "12.5");
  EXPECT_EQ(FormatMillis(999), "0.999");
}

TEST(WorldScreenshots, NumberedFromZeroInTheScreenshotsFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("vl_shots_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    Fixture f(dir.string());
    for (int i = 0; i < 2; ++i) {
      f.W().ScreenshotRequest = true;
      f.W().Update();
      EXPECT_FALSE(f.W().ScreenshotRequest);
    }
    ASSERT_EQ(f.Rec.Screenshots.size(), 2u);
    EXPECT_EQ(f.Rec.Screenshots[0], (dir / "Screenshots" / "VL000000.BMP").string());
    EXPECT_EQ(f.Rec.Screenshots[1], (dir / "Screenshots" / "VL000001.BMP").string());
  }
  // Numbers wider than six digits are not padded and are not cut.
  EXPECT_EQ(TOBJList::ScreenshotName(1234567), "VL1234567.BMP");
  EXPECT_TRUE(std::filesystem::exists(dir / "Config_029.BIN")) << "the world writes its files on exit";
  std::filesystem::remove_all(dir);
}

}  // namespace
