#pragma once
// Signals between stage objects that live in the world but belong to no single object:
// bosses and their escorts, scripted scenes, screen filters and the enemy id serial.
#include <cstdint>

struct TStageSignals {
  int32_t DestructionRank = 0;
  // Living ring escorts of the final boss; on stage 1 the boss drones in place.
  int32_t EscortCount = 0;
  // Stage 1's boss to its drones: 1 core break, 3 narrowed laser fan, 4 dying (0 none); the
  // behaviour of the latest drone wave (-1 before the first).
  uint8_t Stage1BossSignal = 0;
  int32_t FunnelWaveMark = -1;
  bool SalvoRunning = false;
  bool BoostHold = false;
  bool EndingRunning = false;
  bool BeamActive = false;
  bool SubmarineSkipped = false;
  int32_t SequenceTime = 0;  // remaining time summed over the cleared stages
  int32_t FilterValues[10] = {};
  bool SunVisible = false;
  int32_t EnemySerial = 0;  // next enemy Id; reset at every stage reset
  int32_t HazeCount = 0;

  // Stage 1 enemy paths read from the stage archive.
  struct TPathPoint {
    int32_t X = 0, Y = 0;
  };
  TPathPoint Stage1PathA[100] = {};
  TPathPoint Stage1PathB[8] = {};
  TPathPoint Stage1PathC[256] = {};

  // Stage 1 wave table: its entries live with the script engine, the read index here.
  int32_t WaveIndex = 0;
};
