#pragma once
// A world for the in-game screens: no files, no title, a scripted keyboard, and recording
// stand-ins for the game flow, the music player and the sound bank. The flow performs only
// pause and resume itself and records every other transition.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SandboxFlow.h"
#include "input/Inputs.h"
#include "platform/input/Input.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace screentest {

using plat::input::Key;

struct Calls {
  struct Done {
    TTransition Transition;
    int Update;  // the fixture's update count when the transition was performed
  };
  std::vector<Done> Transitions;
  int StageEnds = 0;
  int Packs = 0;  // stage replays packed
  int Huds = 0;
  int MusicStops = 0;
  std::vector<bool> MusicMutes;  // each mute (true) and unmute (false) in order
  std::vector<int32_t> TracksPlayed;
  std::vector<int32_t> ChannelsStopped;
  std::vector<std::pair<int32_t, int32_t>> Sounds;  // (effect, channel)
  int Updates = 0;
  int Glyphs = 0;  // text glyphs added
};

class FakeFlow : public IGameFlow {
 public:
  explicit FakeFlow(Calls& c) : c_(c) {}
  void BeginLoading(TOBJList&, uint8_t, uint8_t) override {}
  void PerformTransition(TOBJList& w) override {
    c_.Transitions.push_back({w.Transition, c_.Updates});
    if (w.Transition == TTransition::Pause) {
      w.Frozen = true;
      w.State = TPlayState::Paused;
      SpawnObject(w, "TPause2");
    } else if (w.Transition == TTransition::Resume) {
      w.Frozen = false;
      w.State = TPlayState::Playing;
    }
    w.Transition = TTransition::None;
  }
  void StageEnd(TOBJList&) override { ++c_.StageEnds; }
  void AddHud(TOBJList&) override { ++c_.Huds; }
  void PackStageReplay(TOBJList&) override { ++c_.Packs; }

 private:
  Calls& c_;
};

class FakeMusic : public IMusicPlayer {
 public:
  explicit FakeMusic(Calls& c) : c_(c) {}
  void PlayTrack(int32_t slot) override { c_.TracksPlayed.push_back(slot); }
  void StopMusic() override { ++c_.MusicStops; }
  void Mute(bool mute) override { c_.MusicMutes.push_back(mute); }

 private:
  Calls& c_;
};

class FakeSound : public ISoundBank {
 public:
  explicit FakeSound(Calls& c) : c_(c) {}
  void PlaySE(int32_t index, int32_t channel, int32_t) override { c_.Sounds.emplace_back(index, channel); }
  void StopSE(int32_t channel) override { c_.ChannelsStopped.push_back(channel); }

 private:
  Calls& c_;
};

class CountingObjects : public IWorldObjects {
 public:
  explicit CountingObjects(Calls& c) : c_(c) {}
  void AddGlyph(TOBJList& w, int32_t g, int32_t s, int32_t x, int32_t y, int32_t ax, int32_t ay) override {
    ++c_.Glyphs;
    IWorldObjects::AddGlyph(w, g, s, x, y, ax, ay);
  }

 private:
  Calls& c_;
};

// A plain object standing in for a screen the game adds by name and these tests only count.
class Probe : public TOBJ {
 public:
  Probe(TOBJList& w, std::string name) : TOBJ(w) {
    Name = std::move(name);
    Kind = ObjKind::System;
  }
};
class NetRankingProbe : public Probe {
 public:
  explicit NetRankingProbe(TOBJList& w) : Probe(w, "TNetRanking") {}
};

struct Fixture {
  Calls C;
  plat::input::ScriptedKeyboard Keys;
  bool WindowActive = true;
  std::unique_ptr<TOBJList> World;

  Fixture() {
    ResetInputGlobals();
    // Until the ranking screen exists, a probe that only shows it was opened (it takes the
    // place of a stand-in, which would move on to the title by itself).
    if (!ObjectClassKnown("TNetRanking") || ObjectClassIsStandIn("TNetRanking"))
      RegisterObjectClass("TNetRanking", &objfactory_detail::Make<NetRankingProbe>, false);
    TWorldOptions o = TestWorldOptions();
    o.Keyboard = &Keys;
    o.WindowActive = [this] { return WindowActive; };
    o.StartTitle = false;
    o.Services.Flow = std::make_unique<FakeFlow>(C);
    o.Services.Objects = std::make_unique<CountingObjects>(C);
    World = std::make_unique<TOBJList>(std::move(o));
    W().Services.Music = std::make_unique<FakeMusic>(C);
    W().Services.Sound = std::make_unique<FakeSound>(C);
  }
  ~Fixture() { ResetInputGlobals(); }

  TOBJList& W() { return *World; }

  void Update(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++C.Updates;
      World->Update();
    }
  }
  // Holds the key for one update, then lets it go for one.
  void Tap(Key k) {
    Keys.Set(k, true);
    Update();
    Keys.Set(k, false);
    Update();
  }

  template <class T>
  std::vector<T*> Find() const {
    std::vector<T*> out;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (auto* o = dynamic_cast<T*>(World->Item(i)); o && !o->Dead) out.push_back(o);
    return out;
  }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (World->Item(i)->Name == name && !World->Item(i)->Dead) ++n;
    return n;
  }
  std::vector<TTransition> TransitionsDone() const {
    std::vector<TTransition> out;
    for (const auto& t : C.Transitions) out.push_back(t.Transition);
    return out;
  }
  // Adds a screen by name, as the game flow does.
  template <class T>
  T* Add(const char* name, const TObjArgs& args = {}) {
    return dynamic_cast<T*>(SpawnObject(*World, name, args));
  }
};

}  // namespace screentest
