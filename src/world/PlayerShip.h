#pragma once
// What the game flow and the scenes ask of the player's ship (the world's Player object), so
// that they never need the ship classes themselves.
class IPlayerShip {
 public:
  virtual ~IPlayerShip() = default;
  // Back to the state the ship starts a try from.
  virtual void ResetForRetry() = 0;
  // Moves the whole ship so that its body is at (X, Y), kept inside the playfield.
  virtual void MoveBodyTo(float X, float Y) = 0;
};
