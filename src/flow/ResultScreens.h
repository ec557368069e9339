#pragma once
// The screens between a cleared stage and the next one:
// TResult2: the stage result with its bonuses, added to the score;
// TRecover: spends the score as a pool that refills shields and missiles between the
// episodes of a Sequence game (the score itself is not reduced);
// TFadeOuttoNextStage: fades to black and ends the stage.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// The bonuses of a finished stage, from the world's state at the end of the stage.
struct TStageBonus {
  int32_t DestructionRank = 0;
  int32_t Destruction = 0;  // rank x 200000
  int32_t Time = 0;         // (TimeLeft div 10) x 300
  int32_t Shield = 0;       // shield / maximum x 1000000, rounded
  int32_t ShieldRatio = 0;  // shield / maximum x 1000, rounded: the ratio with two decimals
  int32_t NoDamage = 0;     // 1000000 with the shield full
  int32_t Hits = 0;         // kills x 5000
  int32_t Total = 0;
};
TStageBonus ComputeStageBonus(const TOBJList& World);

class TResult2 final : public TOBJ {
 public:
  static constexpr int32_t kMusicAt = 5;
  static constexpr int32_t kAnswerAfter = 30;

  explicit TResult2(TOBJList& World);
  void Move() override;

  TStageBonus Bonus;

 private:
  void ApplyBonus();
  void RecordResult(int32_t ScoreBeforeBonus);
  void DrawScreen();
  void MoveOn();

  TOBJList& W;
};

// Steps of the recovery: how many points buy 1 % of each shield, and one missile.
struct TRecoverSteps {
  int32_t Shield = 0;
  int32_t Missile = 0;
};
// By Difficulty 0..2 and stage index 0..3 (values outside are taken as the nearest ones).
TRecoverSteps RecoverStepsFor(int32_t Difficulty, int32_t StageIndex);

class TRecover final : public TOBJ {
 public:
  static constexpr int32_t kPointsPerUpdate = 16666;
  static constexpr int32_t kGaugeX = 392;
  static constexpr int32_t kRowY[3] = {174, 228, 276};

  explicit TRecover(TOBJList& World);
  void Move() override;
  void Destroy() override;
  // Moves N points from the pool into the running amount and pays every threshold passed.
  void Spend(int32_t N);

  TRecoverSteps Steps;
  int32_t Pool = 0;
  int32_t Amount = 0;
  int64_t NextShield = 0, NextMothership = 0, NextMissile = 0;

 private:
  void DrawScreen();
  void End();

  TOBJList& W;
};

class TFadeOuttoNextStage final : public TOBJ {
 public:
  static constexpr int32_t kAlphaStep = 2;
  static constexpr int32_t kEndAt = 180;

  explicit TFadeOuttoNextStage(TOBJList& World);
  void Move() override;

  int32_t Alpha = 0;

 private:
  TOBJList& W;
};
