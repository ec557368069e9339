/*
 * Poses a ship rig, draws it with cairo, and measures where the drawn figure lies. Compose walks
 * the joints in array order, so every parent must come before its children. It takes each joint's
 * angle from the pose row and the joint's drive, places each pivot by turning its offset by the
 * parent's angle, then paints the cells back to front by depth. Measure renders through Compose
 * into a kBox square centred on the body joint and reads the alpha back into a Footprint, whose
 * OnScreen weighs that mass against a 640 x 480 screen.
 */
#include "ShipPose.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vlart::shippose {

using shiprig::Drive;
using shiprig::Joint;

const PoseRow kStickPoses[9] = {
    {256, 400, 88, 500, 88, false},       {128, 3052, 4060, 3472, 4080, false}, {128, 3052, 4060, 3472, 4080, false},
    {3840, 3188, 3132, 3368, 3272, false}, {3840, 3188, 3132, 3368, 3272, false}, {3968, 3492, 3732, 3728, 3576, false},
    {3968, 3492, 3732, 3728, 3576, false}, {256, 200, 88, 200, 88, false},        {0, 3396, 100, 3992, 3992, false},
};
const PoseRow kBrakePose{3640, 2688, 2532, 2868, 2672, false};
const PoseRow kKnockbackPose{144, 3188, 3132, 3368, 3272, false};

namespace {

// Angles are in 4096ths of a turn; the mask wraps negative or overlarge values, e.g. -1 becomes
// 4095, just short of a full turn.
double Rad(int a) { return (a & 4095) * (2 * M_PI / 4096.0); }

}  // namespace

void Compose(cairo_t* cr, cairo_surface_t* sheet, cairo_surface_t* shaded, std::span<const Joint> rig,
             const PoseRow& pose, double x, double y, double scale, int dy, bool shade, int bladeAngle) {
  const size_t n = rig.size();
  std::vector<int> angle(n), depth(n);
  std::vector<double> px(n), py(n);
  for (size_t i = 0; i < n; ++i) {
    const Joint& j = rig[i];
    // Reads the parent's final angle, which exists only if the parent's index is lower than i.
    const int parentAngle = j.parent >= 0 ? angle[static_cast<size_t>(j.parent)] : 0;
    switch (j.drive) {
      case Drive::Body: angle[i] = pose.body; break;
      case Drive::PoseA: angle[i] = pose.a; break;
      case Drive::PoseB: angle[i] = pose.b; break;
      case Drive::PoseC: angle[i] = pose.c; break;
      case Drive::PoseD: angle[i] = pose.d; break;
      case Drive::Aim: angle[i] = j.rest; break;
      case Drive::BodyOffset: angle[i] = pose.body + j.rest; break;
      case Drive::Thruster: angle[i] = pose.body + (pose.boosting ? 0 : 3200); break;
      case Drive::Blade: angle[i] = pose.body + (bladeAngle >= 0 ? bladeAngle : j.rest); break;
      // Undriven joints turn with their parent, offset by their rest angle.
      default: angle[i] = parentAngle + j.rest; break;
    }
    // Keeps angles in 0..4095, e.g. body 3968 plus rest 200 gives 4168, stored as 72.
    angle[i] &= 4095;
    if (j.parent < 0) {
      px[i] = 0;
      py[i] = 0;
    } else {
      const auto p = static_cast<size_t>(j.parent);
      const double a = Rad(parentAngle);
      // The offset is rotated by the parent's angle, not the joint's own, so a joint's own turn
      // moves only its children.
      px[i] = px[p] + j.offsetX * std::cos(a) - j.offsetY * std::sin(a);
      py[i] = py[p] + j.offsetX * std::sin(a) + j.offsetY * std::cos(a);
    }
    depth[i] = j.depth;
  }
  // While a slash owns the sword arm its two pieces come in front of the body.
  if (n == shiprig::kBladeJoints && bladeAngle >= 0) {
    // Applies only to a rig with the blade ship's joint count, and only while a swing angle is
    // given.
    for (int k = 0; k < 2; ++k) depth[static_cast<size_t>(shiprig::kSwordArmJoints[k])] = shiprig::kSwordArmInFront[k];
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Higher depth is drawn first, so it ends up behind; the stable sort keeps rig order among equal
  // depths.
  std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return depth[l] > depth[r]; });
  for (size_t i : order) {
    const Joint& j = rig[i];
    // Zero-width cells have no picture; such joints only carry their children.
    if (j.cell.w == 0) continue;
    const bool flame = j.blend == 3 && j.parent >= 0 && rig[static_cast<size_t>(j.parent)].drive == Drive::Thruster;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, px[i], py[i]);
    cairo_rotate(cr, Rad(angle[i]));
    // When not boosting, a thruster's flame shrinks to 30% along its own length.
    if (flame) cairo_scale(cr, pose.boosting ? 1.0 : 0.3, 1.0);
    // The cell's pivot is moved onto the joint's position after scaling and rotation.
    cairo_translate(cr, -j.pivotX, -j.pivotY);
    cairo_rectangle(cr, 0, 0, j.cell.w, j.cell.h);
    cairo_clip(cr);
    // The offset lands the cell's corner at the origin; dy selects the second colouring's rows.
    cairo_set_source_surface(cr, shade && j.farShade ? shaded : sheet, -j.cell.x, -(j.cell.y + dy));
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (j.blend == 3) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

double Footprint::OnScreen(int x, int y) const {
  double in = 0, all = 0;
  for (int v = 0; v < kBox; ++v) {
    for (int u = 0; u < kBox; ++u) {
      const float m = mass[static_cast<size_t>(v * kBox + u)];
      all += m;
      const int sx = x + u - kBox / 2, sy = y + v - kBox / 2;
      if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480) in += m;
    }
  }
  // An empty figure yields 0 instead of dividing by zero.
  return all > 0 ? in / all : 0;
}

Footprint Measure(cairo_surface_t* sheet, std::span<const Joint> rig, const PoseRow& pose, int bladeAngle) {
  constexpr int kBox = Footprint::kBox;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBox, kBox);
  cairo_t* cr = cairo_create(s);
  Compose(cr, sheet, sheet, rig, pose, kBox / 2, kBox / 2, 1, 0, false, bladeAngle);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  Footprint f;
  f.mass.assign(static_cast<size_t>(kBox * kBox), 0.0f);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  double sum = 0, sx = 0, sy = 0;
  // Starts inverted so the first visible pixel sets the box; with no visible pixel it stays
  // inverted.
  f.left = f.top = kBox;
  f.right = f.bottom = -kBox;
  for (int v = 0; v < kBox; ++v) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(v) * stride);
    for (int u = 0; u < kBox; ++u) {
      // In ARGB32 the top byte of each native-endian word is alpha.
      const float a = static_cast<float>(row[u] >> 24) / 255.0f;
      if (a <= 0.125f) continue;
      const int x = u - kBox / 2, y = v - kBox / 2;
      f.mass[static_cast<size_t>(v * kBox + u)] = a;
      sum += a;
      // Pixels are weighted at their centres, hence the added 0.5.
      sx += a * (x + 0.5);
      sy += a * (y + 0.5);
      f.left = std::min(f.left, x);
      f.top = std::min(f.top, y);
      // Right and bottom are exclusive edges.
      f.right = std::max(f.right, x + 1);
      f.bottom = std::max(f.bottom, y + 1);
      f.reach = std::max(f.reach, std::hypot(x + 0.5, y + 0.5));
    }
  }
  cairo_surface_destroy(s);
  if (sum > 0) {
    f.centreX = sx / sum;
    f.centreY = sy / sum;
  }
  return f;
}

}  // namespace vlart::shippose
