#pragma once
// Where the game reads its data from and where it writes its files. A copy of the game in a
// folder the player can write to keeps everything beside itself; an installed copy (data under
// <prefix>/share/vesperlance, not writable) writes its configuration, scores, replays and
// screenshots to the player's own data folder instead.
#include <functional>
#include <string>

namespace plat {

struct GameFolders {
  std::string data;   // holds "Data/" and "bgm/"
  std::string save;   // configuration, scores, "Replay/", "Screenshots/"
  std::string error;  // what went wrong, for the player; empty when both were found
  bool Ok() const { return error.empty(); }
};

// What the choice looks at, so it can be tried on any layout.
struct FolderProbe {
  std::string xdgDataHome;  // $XDG_DATA_HOME, empty when unset
  std::string home;         // $HOME, empty when unset
  std::function<bool(const std::string&)> isDir;         // an existing folder
  std::function<bool(const std::string&)> canWriteIn;    // a file can be created in this folder
  std::function<bool(const std::string&)> makeFolders;   // creates the folder and its parents
};

// The probe of this process: its environment and the real file system.
FolderProbe SystemFolderProbe();

// The folder holding "Data": `exeDir` when it does, else <exeDir>/../share/<app> when that
// does; empty when neither.
std::string FindDataFolder(const std::string& exeDir, const std::string& app, const FolderProbe& probe);

// The data folder is `exeDir` when it holds "Data", else <exeDir>/../share/<app> when that
// does. The save folder of a copy with its data beside it is that folder when it can be
// written to; otherwise, and always for an installed copy, $XDG_DATA_HOME/<app>, else
// $HOME/.local/share/<app> (created when missing).
GameFolders FindGameFolders(const std::string& exeDir, const std::string& app, const FolderProbe& probe);

// The save folder alone, for programs that read no game data: `dir` when writable, else the
// player's data folder as above.
GameFolders FindSaveFolder(const std::string& dir, const std::string& app, const FolderProbe& probe);

}  // namespace plat
