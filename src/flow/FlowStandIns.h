#pragma once
// The objects the game flow creates by name, as they stand until their own classes exist:
// the loading screen (working), a title that starts a game, the opening movie, the episode
// demos and the scenes between stages (each ends the way its full class does), and quiet
// backgrounds, filters and HUD pieces. A full class registered under the same name replaces
// its stand-in. None of them draws from the game's random generator.
#include <cstdint>
#include <string>

#include "objects/Object.h"

class TOBJList;

namespace flowstandin {

// An object that does nothing but live (kind and name as the full class has them).
class TQuiet : public TOBJ {
 public:
  TQuiet(TOBJList& World, const char* Name, ObjKind Kind);

 protected:
  TOBJList& W;
};

// The black loading screen; on its tenth update it loads the stage and runs the load action.
class TLoadingScreen : public TQuiet {
 public:
  explicit TLoadingScreen(TOBJList& World);
  void Move() override;
  void Destroy() override;
};

// "press shot": a new press of the shot input starts a Sequence game on normal from episode 1
// with the ship variant the world holds.
class TTitle2 : public TQuiet {
 public:
  explicit TTitle2(TOBJList& World);
  void Move() override;
};

// The difficulty choice after the tutorial: a new press of the shot input picks normal and
// starts the Sequence game.
class TDifficultySelect : public TQuiet {
 public:
  explicit TDifficultySelect(TOBJList& World);
  void Move() override;
};

// The opening movie without a movie: the title follows at once.
class TMovieManager : public TQuiet {
 public:
  TMovieManager(TOBJList& World, int32_t Which);
  void Move() override;
};

// An episode's opening demo jumped to its end point: the retry position, normal scrolling, the
// ship at the centre and the ready countdown (transition 8). With Music it starts the
// episode's music (slot 0) as the demo does when it begins.
class TStartingDemo : public TQuiet {
 public:
  TStartingDemo(TOBJList& World, const char* Name, int32_t ScrollStart, bool Demo, bool Music = true);
  void Move() override;

 private:
  int32_t scrollStart_;
};

class TStage1StartingDemo : public TStartingDemo {
 public:
  explicit TStage1StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage1StartingDemo", 0, true) {}
};
class TStage2StartingDemo : public TStartingDemo {
 public:
  explicit TStage2StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage2StartingDemo", 2115, true, false) {}
};
class TStage3StartingDemo : public TStartingDemo {
 public:
  explicit TStage3StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage3StartingDemo", 2600, true) {}
};
class TStage4StartingDemo : public TStartingDemo {
 public:
  explicit TStage4StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage4StartingDemo", 520, false) {}
};
class TStage5StartingDemo : public TStartingDemo {
 public:
  explicit TStage5StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage5StartingDemo", 300, true) {}
};

// The scene after episode 2: ends at once with the transition that ends the stage.
class TSubmarineDemo : public TQuiet {
 public:
  explicit TSubmarineDemo(TOBJList& World);
  void Move() override;
  void Kill() override;
};

// After the last episode: the stage is finished; 240 updates later the ending loads.
class TEndingStarter : public TQuiet {
 public:
  explicit TEndingStarter(TOBJList& World);
  void Move() override;
};

// The script-driven sprite demo before episode 2 (kind 0) and the ending (kind 1), ended at
// once: kind 0 hands over to episode 2's opening demo, kind 1 to the title.
class TDemoManager : public TQuiet {
 public:
  TDemoManager(TOBJList& World, int32_t Kind);
  void Move() override;
  void Kill() override;
  void Destroy() override;
  int32_t DemoKind;
};

// The ranking entry: back to the title.
class TNetRanking : public TQuiet {
 public:
  explicit TNetRanking(TOBJList& World);
  void Move() override;
};

// A replay list: a new press of the shot or pause input goes back to the title.
class TReplayListStandIn : public TQuiet {
 public:
  TReplayListStandIn(TOBJList& World, const char* Name);
  void Move() override;
};

}  // namespace flowstandin
