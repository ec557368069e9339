#include "world/BoostState.h"

#include "world/Services.h"

int32_t BoostState = kCruise;

namespace {

// Lets the world read the boost state.
class TShipStatus final : public IShipStatus {
 public:
  int32_t BoostState() const override { return ::BoostState; }
};

}  // namespace

std::unique_ptr<IShipStatus> MakeShipStatus() { return std::make_unique<TShipStatus>(); }
