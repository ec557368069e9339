// vl-scene: the 3D content of the game.
//   vl-scene mesh NAME OUT.sx     writes the mesh of that entry name
//   vl-scene map SOURCE OUT.stg   compiles a readable stage map into the game's form (the
//                                 files it includes sit beside it)
//   vl-scene list                 prints the mesh entry names it can make
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "Meshes.h"
#include "StageMap.h"
#include "platform/sys/Fs.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: vl-scene mesh NAME OUT.sx | vl-scene map SOURCE OUT.stg | vl-scene list\n");
  return 2;
}

void Write(const std::string& path, const void* data, size_t size) {
  if (!plat::WriteFileAtomic(path, data, size)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 1 && args[0] == "list") {
      for (const auto& [name, recipe] : vlscene::MeshRecipes()) std::printf("%s\n", name.c_str());
      return 0;
    }
    if (args.size() == 3 && args[0] == "mesh") {
      const auto& recipes = vlscene::MeshRecipes();
      auto it = recipes.find(args[1]);
      if (it == recipes.end()) throw std::runtime_error("no mesh named " + args[1] + " (vl-scene list shows them)");
      const std::vector<uint8_t> bytes = vlscene::WriteSx(it->second());
      Write(args[2], bytes.data(), bytes.size());
      return 0;
    }
    if (args.size() == 3 && args[0] == "map") {
      std::vector<uint8_t> src;
      if (!plat::ReadFile(args[1], src)) throw std::runtime_error("cannot read " + args[1]);
      // Included sources sit beside the one named.
      const size_t slash = args[1].find_last_of('/');
      const std::string folder = slash == std::string::npos ? "" : args[1].substr(0, slash + 1);
      auto include = [&](const std::string& name) {
        std::vector<uint8_t> bytes;
        if (name.find('/') != std::string::npos || !plat::ReadFile(folder + name, bytes))
          throw std::runtime_error("cannot read " + folder + name);
        return std::string(bytes.begin(), bytes.end());
      };
      std::string text;
      try {
        text = vlscene::CompileStageMap(std::string(src.begin(), src.end()), include);
      } catch (const std::exception& e) {
        throw std::runtime_error(args[1] + ": " + e.what());
      }
      Write(args[2], text.data(), text.size());
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-scene: %s\n", e.what());
    return 1;
  }
  return Usage();
}
