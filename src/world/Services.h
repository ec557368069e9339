#pragma once
// The pieces of the game the world drives but does not own the workings of: the sprite and
// scene managers, the 3D background, sound, music, scripts, the game flow, the ship's boost
// state, the HTTP client, bloom, and the objects later parts of the game provide (glyphs,
// markers). Each is an interface whose default bodies do nothing, so the world runs and is
// tested without devices; whoever makes the world (the app, the headless runner, a test) picks
// the real or null piece in TWorldServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/GameState.h"

class TDGTexture;
class TOBJList;
class TSpriteEX;

class ISpriteManager {
 public:
  virtual ~ISpriteManager() = default;
  virtual void ResetFrame() {}
  virtual void SetScale(float /*sx*/, float /*sy*/) {}
  virtual void SetOffset(int32_t /*x*/, int32_t /*y*/) {}
  virtual void SetSmoothing(bool /*on*/) {}
  virtual void SetClear(bool /*on*/, uint32_t /*argb*/) {}
  virtual void Submit(TSpriteEX& /*sprite*/) {}
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  // After BeginFrame: something opaque in this frame's sprites covers the whole screen, so
  // what is drawn before them cannot show.
  virtual bool ScreenCovered() const { return false; }
  // The next sprite pass copies and blurs the screen once (at the blur layer).
  virtual void RequestBlur() {}
  // The blurred copy, or null before the first blur (and without a device).
  virtual TDGTexture* BlurResult() const { return nullptr; }
  // What the full-screen filters show: the reduced layers the deepest sprites are drawn into
  // (alpha-blended and additive) and the glow picture. Null without a device.
  virtual TDGTexture* SoftAlphaLayer() const { return nullptr; }
  virtual TDGTexture* SoftAdditiveLayer() const { return nullptr; }
  virtual TDGTexture* GlowResult() const { return nullptr; }
  // The glow keeps what is brighter than (255 - r, 255 - g, 255 - b); n passes spread it.
  virtual void SetGlowThreshold(int32_t /*r*/, int32_t /*g*/, int32_t /*b*/) {}
  virtual void SetGlowPasses(int32_t /*n*/) {}
  // The view offset SetOffset last set (the screen quake).
  virtual void GetOffset(int32_t& x, int32_t& y) const { x = y = 0; }
  // Saves the back buffer as a BMP file; false on failure.
  virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
  virtual void ReleaseDeviceObjects() {}
  virtual void RestoreDeviceObjects() {}
};

class ISceneManager {
 public:
  virtual ~ISceneManager() = default;
  virtual void RotateCamera(int32_t /*x*/, int32_t /*y*/, int32_t /*z*/) {}
  virtual void SetCameraAngles(int32_t /*x*/, int32_t /*y*/, int32_t /*z*/) {}
  virtual void SetCameraPosition(float /*x*/, float /*y*/, float /*z*/) {}
  // Camera angles and position back to their start.
  virtual void ResetCamera() {}
  virtual void SetClipNear(float /*nearPlane*/) {}
  virtual void SetFogParams(uint32_t /*argb*/, float /*start*/, float /*end*/) {}
  // Hidden: the sprites will cover the main scene, which is then walked but not drawn.
  virtual void BeginFrame(bool /*hidden*/) {}
  virtual void EndFrame() {}
  virtual void ReleaseDeviceObjects() {}
  virtual void RestoreDeviceObjects() {}
};

class IBackground3D {
 public:
  virtual ~IBackground3D() = default;
  virtual void SetScrollPos(int32_t /*pos*/) {}
  virtual void PrepareFrame() {}
  virtual void Reset() {}
  virtual void SetCameraOffset(float /*x*/, float /*y*/, float /*z*/) {}
  // Loads a stage map from the map archive; false with a message when it cannot be read.
  virtual bool LoadStageMap(const std::string& /*name*/, std::string* /*error*/) { return true; }
};

// Begin and end of the device scene, and presenting the frame.
class IFrameDevice {
 public:
  virtual ~IFrameDevice() = default;
  virtual void BeginScene() {}
  virtual void EndScene() {}
  virtual void Present() {}
  // The device can do bump-environment mapping with at least three textures at once.
  virtual bool SupportsExEffects() const { return false; }
  virtual int32_t BackBufferWidth() const { return 640; }
  virtual int32_t BackBufferHeight() const { return 480; }
};

// The display the game is shown on: switching between full screen and a window, the
// resolution and the colour mode at once (the main window's work; the default has no display
// and changes nothing).
class IDisplayModes {
 public:
  virtual ~IDisplayModes() = default;
  // Switches to resolution `index` (0..3), full screen or a window, colour mode `colour`
  // (0 16-bit, 1 32-bit). Answers whether full screen is in force afterwards (a mode the
  // display cannot show leaves a window).
  virtual bool ChangeDisplayMode(int32_t /*index*/, bool fullScreen, int32_t /*colour*/) { return fullScreen; }
};

class ISoundBank {
 public:
  virtual ~ISoundBank() = default;
  virtual void PlaySE(int32_t /*index*/, int32_t /*channel*/, int32_t /*volume*/) {}
  virtual void StopSE(int32_t /*channel*/) {}
  virtual void StopAllSE() {}
};

class IMusicPlayer {
 public:
  virtual ~IMusicPlayer() = default;
  virtual void LoadTitleTrack(int32_t /*track*/) {}
  virtual void Mute(bool /*mute*/) {}
  // Music slots 0..3; tracks are the numbers of the music files.
  virtual void LoadTrack(int32_t /*slot*/, int32_t /*track*/) {}
  virtual void PlayTrack(int32_t /*slot*/) {}
  virtual void PlayTrackOnce(int32_t /*slot*/) {}
  virtual void FadeInTrack(int32_t /*slot*/, float /*seconds*/, float /*gain*/) {}
  virtual void FadeOutTrack(int32_t /*slot*/, float /*seconds*/, float /*gain*/) {}
  virtual void StopMusic() {}
  // The music volume 0..10 at once, for the playing music too.
  virtual void SetMusicVolume(int32_t /*volume*/) {}
};

class TOBJ;

// Stage 1's wave table and the command scripts (stages 2 to 5, demos, tutorial, night vision).
class IStageScripts {
 public:
  virtual ~IStageScripts() = default;
  // One step of the stage-1 wave table: spawns the row at the world's WaveIndex when its
  // distance has been reached (at most one row per update).
  virtual void RunWaveTable(TOBJList& /*world*/) {}
  // One run of script `index`; `owner` is the demo, tutorial or night-vision object running
  // it, or null for a stage script.
  virtual void RunScript(TOBJList& /*world*/, int32_t /*index*/, TOBJ* /*owner*/ = nullptr) {}
  // Rewinds script `index` so that it runs again from its start.
  virtual void ResetScript(int32_t /*index*/) {}
  // Reads the four stage-1 wave files from the script archive; false with a message when one
  // is missing or damaged (that table is then empty).
  virtual bool LoadWaveFiles(TOBJList& /*world*/, std::string* /*error*/) { return true; }
  // Makes the wave table of `difficulty` (0 easy .. 3 Episode) the current one.
  virtual void SelectWaveTable(int32_t /*difficulty*/) {}
  // Compiles every command script of the script archive in the game folder `gameDir`; false
  // with a message when a script is missing or cannot be read.
  virtual bool CompileAll(TOBJList& /*world*/, const std::string& /*gameDir*/, std::string* /*error*/) {
    return true;
  }
};


// The loading screen shows for this many updates before the stage loads.
inline constexpr int32_t kLoadingUpdates = 10;

// Stage loading and the state transitions. The default loads nothing and drops every
// transition; the game's flow (flow/GameFlow.h) is installed by whoever makes the world.
class IGameFlow {
 public:
  virtual ~IGameFlow() = default;
  // Starts loading stage `stage`; `action` runs once loading has finished.
  virtual void BeginLoading(TOBJList& /*world*/, uint8_t /*stage*/, uint8_t /*action*/) {}
  // The loading screen's last step: the stage's resources, then the pending load action.
  virtual void FinishLoading(TOBJList& /*world*/) {}
  // Performs world.Transition (non-zero) and sets it back to 0.
  virtual void PerformTransition(TOBJList& world);
  // The transition that ends the current stage (none by default).
  virtual TTransition StageEndTransition(const TOBJList& /*world*/) const { return TTransition::None; }
  // The end of a stage (after its result, recovery or fade, a demo or a ranking screen):
  // sets the next transition.
  virtual void StageEnd(TOBJList& /*world*/) {}
  // Adds the play-time HUD (called when the ready countdown ends).
  virtual void AddHud(TOBJList& /*world*/) {}
  // Between Sequence stages: fills the result header and packs this stage's recorded inputs
  // for the game's replay (called when the result screen moves on to recovery).
  virtual void PackStageReplay(TOBJList& /*world*/) {}
};

// The ship's boost state: 1 cruise, 2 dash, 3 boost, 4 brake.
class IShipStatus {
 public:
  virtual ~IShipStatus() = default;
  virtual int32_t BoostState() const { return 1; }
};

// The bloom over the screen, as the stage's bloom object offers it to the world and the scripts.
class IBloom {
 public:
  virtual ~IBloom() = default;
  virtual void SetBloom(int32_t, int32_t, int32_t, int32_t, int32_t) {}
  virtual void SetBloomNow(int32_t, int32_t, int32_t, int32_t, int32_t) {}
};

// The opening movie. The default has no movie to play: loading fails, and the game goes on
// to the title.
class IMoviePlayer {
 public:
  virtual ~IMoviePlayer() = default;
  // Loads movie `which` (0: the opening); false when it cannot be played.
  virtual bool LoadMovie(int32_t /*which*/) { return false; }
  virtual void PlayMovie() {}
  virtual void StopMovie() {}
  // The movie is playing (false once it has stopped or ended).
  virtual bool MoviePlaying() const { return false; }
};

// Requests to the ranking server. Each runs on a worker thread; its answer (empty when the
// request failed) is handed to `done` on the main thread by DeliverAnswers, between updates.
// This default reaches no server: every request fails, its empty answer arriving at the next
// delivery.
class IHttpClient {
 public:
  using Done = std::function<void(std::vector<uint8_t>& answer)>;
  virtual ~IHttpClient() = default;
  // The server's base location, ending in "/".
  virtual std::string BaseUrl() const { return "http://127.0.0.1:8029/"; }
  // A POST of `body`, or a GET when `post` is false.
  virtual void Request(const std::string& url, bool post, std::vector<uint8_t> body, Done done);
  // Runs the callbacks of the answers that have arrived.
  virtual void DeliverAnswers();

 private:
  std::vector<Done> failed_;
};

// The objects the world itself adds, made by name through the object factory (tests record
// them here).
class IWorldObjects {
 public:
  virtual ~IWorldObjects() = default;
  // One bitmap-font glyph of the given style whose anchor, (anchorX, anchorY) from its
  // top-left corner, sits at (x, y).
  virtual void AddGlyph(TOBJList& world, int32_t glyph, int32_t style, int32_t x, int32_t y, int32_t anchorX,
                        int32_t anchorY);
  // An off-screen 16 x 16 sprite at draw priority `priority` that removes itself in its first update.
  virtual void AddLayerMarker(TOBJList& world, uint16_t priority);
  virtual void AddLockMarker(TOBJList& world, int32_t slot);
  virtual void AddGrazeSpark(TOBJList& world, int32_t x, int32_t y, int32_t angle);
  // cause 0 ship destroyed, 1 mothership lost, 2 time over
  virtual void AddGameOver(TOBJList& /*world*/, int32_t /*cause*/) {}
  virtual void AddResult(TOBJList& /*world*/) {}
};

// The boost state of the player's ship (world/BoostState.h), as the scroll speed follows it.
std::unique_ptr<IShipStatus> MakeShipStatus();

struct TWorldServices {
  std::unique_ptr<ISpriteManager> Sprites = std::make_unique<ISpriteManager>();
  std::unique_ptr<ISceneManager> Scene = std::make_unique<ISceneManager>();
  std::unique_ptr<IBackground3D> BG3D = std::make_unique<IBackground3D>();
  std::unique_ptr<IFrameDevice> FrameDevice = std::make_unique<IFrameDevice>();
  std::unique_ptr<IDisplayModes> Display = std::make_unique<IDisplayModes>();
  std::unique_ptr<ISoundBank> Sound;  // none while sound effects are off
  std::unique_ptr<IMusicPlayer> Music;  // none while music is off
  std::unique_ptr<IStageScripts> Scripts = std::make_unique<IStageScripts>();
  std::unique_ptr<IGameFlow> Flow = std::make_unique<IGameFlow>();
  std::unique_ptr<IShipStatus> Ship = MakeShipStatus();
  std::unique_ptr<IHttpClient> Http = std::make_unique<IHttpClient>();
  std::unique_ptr<IMoviePlayer> Movie = std::make_unique<IMoviePlayer>();
  std::unique_ptr<IWorldObjects> Objects = std::make_unique<IWorldObjects>();
  // Creates the sound bank and the music player when the settings turn them on.
  std::unique_ptr<ISoundBank> (*MakeSound)() = nullptr;
  std::unique_ptr<IMusicPlayer> (*MakeMusic)() = nullptr;
};
