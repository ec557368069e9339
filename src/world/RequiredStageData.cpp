/*
 * One process-wide atomic flag, true until turned off, holds the rule.
 */
#include "world/RequiredStageData.h"

#include <atomic>

namespace {
std::atomic<bool> g_required{true};
}

void SetStageDataRequired(bool required) { g_required = required; }

bool StageDataRequired() { return g_required; }
