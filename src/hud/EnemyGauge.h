#pragma once
// What a large enemy says to its hit-point gauge ("TEnemyGauge2", made by name with the
// enemy's handle and the gauge's offset from it): the gauge follows its owner, shows and hides,
// and ends with it.
class IEnemyGauge {
 public:
  virtual ~IEnemyGauge() = default;
  virtual void ShowGauge() = 0;
  virtual void HideGauge() = 0;
};
