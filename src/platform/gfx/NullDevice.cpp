/*
 * Factory for the drawing-free NullDevice, handed to the caller as an owned Device.
 */
#include "platform/gfx/NullDevice.h"

namespace plat::gfx {

std::unique_ptr<Device> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace plat::gfx
