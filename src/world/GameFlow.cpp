#include "world/Services.h"

// Until the full game flow exists: the sandbox stage.
std::unique_ptr<IGameFlow> CreateGameFlow() { return std::make_unique<TSandboxFlow>(); }
