/*
 * Default service bodies: the flow drops the pending transition, world objects are spawned by
 * factory name, and HTTP callbacks queue for empty answers.
 */
#include "world/Services.h"

#include "objects/ObjectFactory.h"
#include "world/LayerMarker.h"
#include "world/World.h"

void IGameFlow::PerformTransition(TOBJList& world) { world.Transition = TTransition::None; }

void IWorldObjects::AddGlyph(TOBJList& world, int32_t glyph, int32_t style, int32_t x, int32_t y, int32_t anchorX,
                             int32_t anchorY) {
  // The factory takes the style last, unlike AddGlyph's parameter order.
  SpawnObject(world, "TMoji", {glyph, x, y, anchorX, anchorY, style});
}

void IWorldObjects::AddLayerMarker(TOBJList& world, uint16_t priority) { world.Spawn<TLayerMarker>(priority); }

void IWorldObjects::AddLockMarker(TOBJList& world, int32_t slot) { SpawnObject(world, "TMarker", {slot}); }

void IWorldObjects::AddGrazeSpark(TOBJList& world, int32_t x, int32_t y, int32_t angle) {
  SpawnObject(world, "TFF", {x, y, angle});
}

void IHttpClient::Request(const std::string&, bool, std::vector<uint8_t>, Done done) {
  failed_.push_back(std::move(done));
}

void IHttpClient::DeliverAnswers() {
  std::vector<Done> ready;
  // Swapped out first, so a callback that makes a new request queues it for the next delivery
  // rather than this loop.
  ready.swap(failed_);
  for (Done& done : ready) {
    std::vector<uint8_t> empty;
    if (done) done(empty);
  }
}
