#pragma once
// What a stage index loads when it is entered and sets up when it starts. Each stage folder
// holds its own record (stage1/Stage1.cpp, ...); the title and the ending, which load like
// stages, have theirs in Stages.cpp. The flow reads them with one loader (flow/StageResources.h)
// and one set-up (flow/GameFlow.h); the set-up runs the fields below in the order they are
// listed.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/ObjectFactory.h"

class TOBJList;

struct TStageRecord {
  uint8_t Stage = 0;
  // A stage one plays (not the title or the ending).
  bool Playable = true;

  // ---- Loading ----
  const char* Archive = nullptr;  // relative to the game folder; null: none
  // Textures loaded from the archive (a missing entry leaves a blank texture).
  std::vector<const char*> Textures;
  // Meshes of the archive for the scene manager (the title also takes thirty copies of
  // "cube.sx" from "Data/Misc.BIN").
  std::vector<const char*> Meshes;
  struct TTrack {
    int32_t Slot, Track;
  };
  std::vector<TTrack> Music;
  // The 3D background map by difficulty (easy, normal, hard, Episode); null: none.
  const char* Maps[4] = {};
  // Loads what the stage keeps in its archive in place of the archive's textures.
  void (*LoadData)(TOBJList& World, const TStageRecord& Record) = nullptr;

  // ---- Set-up, after the filters and countdown pieces every stage gets ----
  struct TSpawn {
    const char* Name;
    TObjArgs Args;
  };
  bool ResetBackground3D = false;
  std::vector<TSpawn> Backdrop;  // backgrounds and cloud makers, in this order
  bool ResetCamera = false;
  bool Fog = false;
  uint32_t FogArgb = 0;
  float FogStart = 0.0f, FogEnd = 0.0f;
  bool ScrollBackground3DToStart = false;
  std::vector<int32_t> ResetScripts;  // command scripts rewound
  bool Bloom = false;
  int32_t BloomColour = 0, BloomAlpha = 0, BloomRed = 0, BloomGreen = 0, BloomBlue = 0;
  // Stage textures let go of (the boss makes them again when it is created).
  std::vector<std::string> ReleasedTextures;
  // The screen the stage runs, kept as the world's StageSelect (the title's stage choice).
  const char* SelectScreen = nullptr;
  // The scripted demo that opens the stage, kept as the world's DemoManager, by its kind
  // (-1: none); a restart of the stage skips it when DemoSkippedOnRestart.
  int32_t DemoKind = -1;
  bool DemoSkippedOnRestart = false;
  // Music slot 0 with the demo: not at all, looped, or once.
  enum class TDemoMusic : uint8_t { None, Loop, Once };
  TDemoMusic DemoMusic = TDemoMusic::None;
  // The command script the stage runs, by difficulty; -1: the stage runs none (stage 1 runs
  // its wave table).
  int32_t Scripts[4] = {-1, -1, -1, -1};
  // The mode's start values (shields, score, missiles): always, only in practice, or never.
  enum class TStartValues : uint8_t { Never, Always, InPractice };
  TStartValues StartValues = TStartValues::Never;

  // ---- Starting ----
  // The opening demo when the loaded stage starts; null: none (another object starts it).
  const char* OpeningDemo = nullptr;
  // The opening demo when the stage restarts; null: the ready countdown.
  const char* RestartDemo = nullptr;
  // A restart resets the 3D background first.
  bool RestartResetsBackground3D = false;
};
