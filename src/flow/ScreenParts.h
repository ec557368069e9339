#pragma once
// Pieces the in-game screens share: menu-style input (new presses through the latches),
// the black bands at the top and bottom of the screen, the episode titles, and music and
// sound calls that respect the settings.
#include <cstdint>
#include <memory>
#include <string_view>

class TOBJList;

// Inputs First..Last that are released clear their latches.
void ClearReleasedLatches(int First, int Last);
// Sets the latches of inputs First..Last, so that inputs still held do not count as presses.
void LatchInputs(int First, int Last);
// A press of input I not yet acted upon; marks it as acted upon.
bool TakeNewPress(int I);
// A new press of any of inputs First..Last; every one of them pressed now is marked.
bool TakeAnyNewPress(int First, int Last);

// A one-update screen box (see TBox): mode 0 black with alpha Level, 1 additive grey Level,
// 2 red of intensity Level.
void AddScreenBox(TOBJList& World, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Mode, int32_t Depth,
                  int32_t Level);
// Opaque black bands over y 0..31 and y 448..479 for this update.
void AddScreenBands(TOBJList& World);
// "pause" centred at the top and the game's title centred at the bottom, for this update.
void AddPauseTitles(TOBJList& World);

// The title of the episode at a stage index (0..4); empty for other indices.
std::string_view EpisodeTitle(int32_t StageIndex);

// Music and sound effects, each only when switched on in the settings.
bool MusicActive(const TOBJList& World);
void StopMusicIfOn(TOBJList& World);
// Silences the music without stopping it (the pause screen), or lets it be heard again.
void MuteMusicIfOn(TOBJList& World, bool Mute);
void PlayTrackIfOn(TOBJList& World, int32_t Slot);
void StopSoundChannelIfOn(TOBJList& World, int32_t Channel);

// Screen texts and positions shared by the pause screen and the pause blur.
inline constexpr std::string_view kPauseText = "pause";
inline constexpr std::string_view kGameTitleText = "vesperlance";
inline constexpr int32_t kBandDepth = 200;

// Creates a screen object T(World, Args...) and adds it to the world.
template <class T, class W, class... A>
T* AddScreenObject(W& World, A... Args) {
  auto object = std::make_unique<T>(World, Args...);
  T* raw = object.get();
  World.Add(std::move(object));
  return raw;
}
