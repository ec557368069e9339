#pragma once
// The sprite lab: a test scene for the sprite system. A jointed figure (built from a figure
// layout, with distortion copies of its parts) eases through three motion rows while soft
// clouds, additive orbs, a screen lens, six tiles in the six blend modes, glow, a blurred
// inset and the hit-quad outlines show every layer of the sprite pass. The animation depends
// only on the frame number, so a given frame always looks the same.
#include <memory>
#include <string>

class TDGCarad;
class TSpriteEXManager;

struct TSpriteLabOptions {
  int Frames = 100;            // steps to run; the last one is saved
  bool Effects = true;         // captures, distortion and lens sprites
  bool Glow = true;
  std::string ScreenshotPath;  // 24-bit BMP of the last frame; empty: none
};

class TSpriteLab {
 public:
  // The device must be loaded (a back buffer exists).
  TSpriteLab(TDGCarad& Device, bool Effects = true, bool Glow = true);
  ~TSpriteLab();
  TSpriteLab(const TSpriteLab&) = delete;
  TSpriteLab& operator=(const TSpriteLab&) = delete;

  // One 60 Hz animation step.
  void Update();
  // Draws the frame into the back buffer (begin scene to end scene; no present).
  void Render();
  void RequestScreenshot(const std::string& Path);
  int Frame() const;
  TSpriteEXManager& Manager();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs the lab for Options.Frames steps on a loaded device, presenting every frame, and saves
// the last one. False with a message when the device is missing or the picture was not saved.
bool RunSpriteLab(TDGCarad& Device, const TSpriteLabOptions& Options, std::string* Error);

// Same on a surfaceless OpenGL context with a Width x Height back buffer (for headless runs
// and tests). False with the reason when no context can be made.
bool RunSpriteLabHeadless(int Width, int Height, const TSpriteLabOptions& Options, std::string* Error);
