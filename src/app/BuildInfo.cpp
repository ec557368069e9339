// The game's name and version, as shown in logs and window titles.
namespace app {
const char* GameTitle() { return "vesperlance"; }
}  // namespace app
