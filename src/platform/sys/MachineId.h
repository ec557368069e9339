#pragma once
// A stable identifier of this machine, at most 12 characters, or empty when none is found.
// It is the hardware address of the first permanent network adapter (12 upper-case hex
// digits); without one, the first 12 hex digits of the system's machine-id file, upper-cased.
#include <string>

namespace plat {

// `root` is prepended to "/sys/class/net" and "/etc/machine-id"; tests pass a fake tree.
std::string GetMachineId(const std::string& root = "");

}  // namespace plat
