/*
 * Turns the global input arrays into menu-style presses, spawns the one-update boxes that draw the
 * black bands, and runs music and sound calls only when both the setting is on and the service
 * exists. A press counts once: TakeNewPress sets an input's latch, and only ClearReleasedLatches
 * clears it, once the input is up. So each update must clear the latches before presses are taken,
 * or a second press of the same input is never seen.
 */
#include "flow/ScreenParts.h"

#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

// Indices outside 0..kInputCount-1 are skipped, so a range such as -1..3 touches only 0..3.
void ClearReleasedLatches(int First, int Last) {
  for (int i = First; i <= Last && i < kInputCount; ++i)
    if (i >= 0 && !Inputs[i]) InputLatch[i] = false;
}

void LatchInputs(int First, int Last) {
  for (int i = First; i <= Last && i < kInputCount; ++i)
    if (i >= 0) InputLatch[i] = true;
}

// Example: input 2 held for three updates with its latch clear gives true once and then false,
// because the latch stays set until the input is released and cleared.
bool TakeNewPress(int I) {
  if (I < 0 || I >= kInputCount || !Inputs[I] || InputLatch[I]) return false;
  InputLatch[I] = true;
  return true;
}

// The loop does not stop at the first hit, so every input in the range pressed now is latched and
// two buttons pressed together give no second press next update; indices outside the inputs fail
// TakeNewPress's bounds check.
bool TakeAnyNewPress(int First, int Last) {
  bool any = false;
  for (int i = First; i <= Last; ++i)
    if (TakeNewPress(i)) any = true;
  return any;
}

void AddScreenBox(TOBJList& World, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Mode, int32_t Depth,
                  int32_t Level) {
  SpawnObject(World, "TBox", {X1, Y1, X2, Y2, Mode, Depth, Level});
}

// Both boxes are mode 0 at level 255, 640 by 32 pixels, and each lives one update, so a screen has
// to call this from its Move in every update.
void AddScreenBands(TOBJList& World) {
  AddScreenBox(World, 0, 0, 640, 32, 0, kBandDepth, 255);
  AddScreenBox(World, 0, 448, 640, 480, 0, kBandDepth, 255);
}

void AddPauseTitles(TOBJList& World) {
  World.SpawnText(kPauseText, 320, 0, 32, 3);
  World.SpawnText(kGameTitleText, 320, 448, 32, 3);
}

std::string_view EpisodeTitle(int32_t StageIndex) {
  // The font has no apostrophe: the first title carries a double quote in its place.
  static constexpr std::string_view kTitles[5] = {"she\"s lost control", "in a lonely place", "disorder",
                                                  "isolation", "ceremony"};
  if (StageIndex < 0 || StageIndex > 4) return {};
  return kTitles[StageIndex];
}

// With music off, or with no music service, this is false and every music helper below does
// nothing.
bool MusicActive(const TOBJList& World) { return World.Settings.MusicOn && World.Services.Music; }

void StopMusicIfOn(TOBJList& World) {
  if (MusicActive(World)) World.Services.Music->StopMusic();
}

void MuteMusicIfOn(TOBJList& World, bool Mute) {
  if (MusicActive(World)) World.Services.Music->Mute(Mute);
}

void PlayTrackIfOn(TOBJList& World, int32_t Slot) {
  if (MusicActive(World)) World.Services.Music->PlayTrack(Slot);
}

// Sound effects follow SoundOn on their own, whatever MusicOn says.
void StopSoundChannelIfOn(TOBJList& World, int32_t Channel) {
  if (World.Settings.SoundOn && World.Services.Sound) World.Services.Sound->StopSE(Channel);
}
