#pragma once
// Whether the stage data the game cannot go on without (stage 1's archive, the script archive
// with its wave files) must be there when a stage loads. It must in the game and the headless
// runner: a missing one ends the run with a message. Tests that start stages without the
// game's data turn the rule off for their process; the stage then starts without that data and
// the gap is logged.
void SetStageDataRequired(bool required);
bool StageDataRequired();
