#include "world/Services.h"

// Until the script manager exists: no scripts, no waves.
std::unique_ptr<IStageScripts> CreateStageScripts() { return std::make_unique<IStageScripts>(); }
