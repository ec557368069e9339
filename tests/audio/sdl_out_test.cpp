// End to end through SDL's disk driver: the game's sound device plays music into a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioFixtures.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundDevice.h"
#include "platform/audio/SdlAudioOut.h"

namespace fs = std::filesystem;
using namespace audiotest;

TEST(SdlOutput, MusicReachesTheDiskDriverAtItsLevel) {
  // A folder named after the process id, so runs of this test in parallel neither share the music
  // file nor the raw output.
  const fs::path dir = fs::temp_directory_path() / ("vl_sdl_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto ao = Ao(Sine(3.0, 44100, 2, 330, 0.5), 2, 44100);
  std::ofstream(dir / "RivaVuv.AO", std::ios::binary).write(reinterpret_cast<const char*>(ao.data()), ao.size());
  const std::string raw = (dir / "out.raw").string();
  // Both variables are set before the device is created, because SDL picks its audio driver and
  // the disk driver's output file when audio opens.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    // The block ends the player and the device before the file is read, so the disk driver has
    // closed its output.
    std::unique_ptr<TDDSD> dev = CreateGameSoundDevice(std::make_unique<plat::audio::SdlAudioOut>());
    ASSERT_TRUE(dev->Available());
    TMusicPlayer mp(*dev, [] { return 10; }, dir.string());
    mp.LoadTrack(0, 0);
    mp.PlayTrack(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    mp.StopMusic();
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream g(raw, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<size_t>(g.tellg());
  g.seekg(0);
  std::vector<int16_t> pcm(bytes / 2, 0);
  // Only whole 16-bit samples are read: clearing the low bit of the byte count drops an odd
  // trailing byte.
  g.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(bytes & ~size_t(1)));
  ASSERT_GT(pcm.size(), 44100u) << "at least half a second was written";
  // The loudest half second is the music at full volume: 0.5 x 0.707 x 254/256.
  double best = 0;
  // Windows of 44100 samples are half a second of stereo at 44100 Hz, stepped by 4410 samples.
  // Taking the loudest window leaves out the silent start and the stop.
  for (size_t at = 0; at + 44100 <= pcm.size(); at += 4410) best = std::max(best, Rms(pcm.data() + at, 44100));
  // 0.5 x 0.707 x 254/256 works out to 0.3507, well inside the 0.02 tolerance.
  EXPECT_NEAR(best, 0.351, 0.02);
  fs::remove_all(dir);
}
