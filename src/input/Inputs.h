#pragma once
// The game inputs of the current update, shared by the world, the ship and the menus.
// Inputs 0..3 are shot, missile, boost and pause; input 5 is shot and boost together;
// the rest serve the menus.
#include <cstdint>

constexpr int kInputCount = 16;
constexpr int kJoyMappedInputs = 4;

// Game inputs of the current update, filled once per update by TJoyPad::PollInputs.
extern bool Inputs[kInputCount];
// Per input: the current press has been acted upon. Users set it when they act on a press;
// it is cleared when the input is released, so one press acts once.
extern bool InputLatch[kInputCount];
// Joystick button number for game inputs 0..3 (kept in the configuration file).
extern int32_t JoyButtonMap[kJoyMappedInputs];

// Back to the start-up values: nothing held, nothing latched, buttons 0, 1, 2, 3.
void ResetInputGlobals();
