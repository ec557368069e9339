// Fuzz target: a command script compiled against the full command table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/ScriptEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TScriptEngine engine;
  std::string error;
  engine.Compile("fuzz.txt", std::string_view(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
