#pragma once
// Players for runs without a person at the keys: a script of stick and button runs, and a
// seeded random player. Both set the keys of a scripted keyboard before each update, so the
// world reads them through its ordinary polling.
//
// Script format, one run per line ('#' starts a comment, blank lines are skipped):
//   COUNT STICK [BUTTONS...]
// COUNT updates (> 0) with the stick at STICK, one of: "-" or "n" (centre), "u", "d", "l",
// "r", "ul", "ur", "dl", "dr"; and the buttons held, by name: shot, missile, boost, pause
// (or the key letters z, x, c, a). Example: "120 ur shot boost". After the last run
// nothing is held.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Input.h"

// What a player that looks can see of the game: the ship's position and the enemies.
// What a looking player sees of an enemy: its position, the box round its hit areas and its
// hit points (the boss gauge shows them).
struct TEnemySeen {
  int32_t X = 0, Y = 0, Left = 0, Top = 0, Right = 0, Bottom = 0, HP = 0;
};

class IFieldView {
 public:
  virtual ~IFieldView() = default;
  virtual int32_t ShipX() const = 0;
  virtual int32_t ShipY() const = 0;
  // The world's objects in list order; EnemyAt is true, with the position, for a live enemy.
  virtual int32_t ObjectCount() const = 0;
  virtual bool EnemyAt(int32_t Index, int32_t& X, int32_t& Y) const = 0;
  // As EnemyAt, with the enemy's hit box and hit points (by default a point and none).
  virtual bool EnemySeenAt(int32_t Index, TEnemySeen& Out) const {
    int32_t x = 0, y = 0;
    if (!EnemyAt(Index, x, y)) return false;
    Out = TEnemySeen{x, y, x, y, x, y, 0};
    return true;
  }
  // True, with the position, for a live enemy bullet, beam part or enemy missile.
  virtual bool BulletAt(int32_t /*Index*/, int32_t& /*X*/, int32_t& /*Y*/) const { return false; }
};

class IInputDriver {
 public:
  virtual ~IInputDriver() = default;
  // Shown the game as the last update left it, before Apply (for players that look).
  virtual void Observe(const IFieldView& /*field*/) {}
  // Sets the keys for update number `update` (0-based, counted by the caller).
  virtual void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) = 0;
};

struct TInputRun {
  int64_t Count = 0;
  int8_t AxisX = 0, AxisY = 0;
  bool Shot = false, Missile = false, Boost = false, Pause = false;
};

class TScriptedInput final : public IInputDriver {
 public:
  // False with `error` ("line N: ...") for a malformed line.
  bool Parse(const std::string& text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override;
  const std::vector<TInputRun>& Runs() const { return runs_; }

 private:
  std::vector<TInputRun> runs_;
  size_t run_ = 0;
  int64_t runStart_ = 0;
};

// Sets the keyboard to one run's keys.
void ApplyRun(const TInputRun& run, plat::input::ScriptedKeyboard& keyboard);
