#pragma once
// The ships as the game assembles them from their rigs: a pose (body tilt and the four limb
// angles of the pose table), the joints placed the way the game's joints move (a child's pivot
// is its offset turned by the parent's angle about the parent's pivot; every joint has its own
// angle), drawn from the ship sheet; and where the drawn figure lies around the body joint.
#include <cairo.h>

#include <span>
#include <vector>

#include "player/ShipRig.h"

namespace art {
class Canvas;
}

namespace vlart::shippose {

struct PoseRow {
  int body, a, b, c, d;
  bool boosting;  // thrusters turned back and flames at full length
};

// The stick's pose rows by direction 0..7 (right, down-right, ... up-right) and 8 (neutral);
// the brake and knock-back poses.
extern const PoseRow kStickPoses[9];
extern const PoseRow kBrakePose;
extern const PoseRow kKnockbackPose;

// Draws the rig in a pose with its body joint at (x, y). `shaded` is the sheet darkened for the
// far parts (used when `shade`); dy picks the colouring; bladeAngle >= 0 poses the blade (the
// sword arm then comes in front of the body).
void Compose(cairo_t* cr, cairo_surface_t* sheet, cairo_surface_t* shaded, std::span<const shiprig::Joint> rig,
             const PoseRow& pose, double x, double y, double scale, int dy, bool shade, int bladeAngle);

// Where the figure's drawn pixels lie relative to the body joint, at 1x.
struct Footprint {
  double centreX = 0, centreY = 0;       // centre of the drawn mass (opacity-weighted)
  double reach = 0;                      // farthest visible pixel from the body joint
  int left = 0, top = 0, right = 0, bottom = 0;  // bounding box of the visible pixels
  // Share of the drawn mass on a 640 x 480 screen with the body joint at (x, y).
  double OnScreen(int x, int y) const;
  std::vector<float> mass;  // opacity of the figure drawn in a kBox x kBox square round the joint
  static constexpr int kBox = 256;
};
// Pixels count as visible above an opacity of 1/8.
Footprint Measure(cairo_surface_t* sheet, std::span<const shiprig::Joint> rig, const PoseRow& pose, int bladeAngle);

}  // namespace vlart::shippose
