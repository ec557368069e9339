#pragma once
// The null device: every resource, state and caps answer of the GL device, no drawing.
// Render-target contents read back as zero.
#include "platform/gfx/DeviceBase.h"

namespace plat::gfx {

class NullDevice : public DeviceBase {};

}  // namespace plat::gfx
