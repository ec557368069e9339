// A look at the ships as the game will assemble them: each rig posed from the pose table
// (neutral, the eight stick rows that differ, brake, knock-back), cut from the drawn sheet,
// over a dusk sky, at 1x and, below, the neutral pose at 2x. Joints are placed the way the
// game's joints move: a child's pivot is its offset turned by the parent's angle about the
// parent's pivot; every joint has its own angle.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using shiprig::Drive;
using shiprig::Joint;

struct PoseRow {
  int body, a, b, c, d;
  bool boosting;  // thrusters turned back and flames at full length
};

constexpr PoseRow kPoses[] = {
    {0, 3396, 100, 3992, 3992, false},      // neutral
    {256, 400, 88, 500, 88, true},          // right (boosting)
    {128, 3052, 4060, 3472, 4080, false},   // down
    {3840, 3188, 3132, 3368, 3272, false},  // left
    {3968, 3492, 3732, 3728, 3576, false},  // up
    {3640, 2688, 2532, 2868, 2672, false},  // brake
    {144, 3188, 3132, 3368, 3272, false},   // knock-back
};

double Rad(int a) { return (a & 4095) * (2 * M_PI / 4096.0); }

template <size_t N>
void Compose(cairo_t* cr, cairo_surface_t* sheet, cairo_surface_t* shaded, const Joint (&rig)[N], const PoseRow& pose,
             double x, double y, double scale, int dy, bool shade, int bladeAngle) {
  int angle[N];
  double px[N], py[N];
  for (size_t i = 0; i < N; ++i) {
    const Joint& j = rig[i];
    const int parentAngle = j.parent >= 0 ? angle[j.parent] : 0;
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
      default: angle[i] = parentAngle + j.rest; break;
    }
    angle[i] &= 4095;
    if (j.parent < 0) {
      px[i] = 0;
      py[i] = 0;
    } else {
      const double a = Rad(parentAngle);
      px[i] = px[j.parent] + j.offsetX * std::cos(a) - j.offsetY * std::sin(a);
      py[i] = py[j.parent] + j.offsetX * std::sin(a) + j.offsetY * std::cos(a);
    }
  }
  // While a slash owns the sword arm its two pieces come in front of the body.
  int depth[N];
  for (size_t i = 0; i < N; ++i) depth[i] = rig[i].depth;
  if (N == shiprig::kBladeJoints && bladeAngle >= 0) {
    for (int k = 0; k < 2; ++k) depth[shiprig::kSwordArmJoints[k]] = shiprig::kSwordArmInFront[k];
  }
  std::vector<size_t> order(N);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return depth[l] > depth[r]; });
  for (size_t i : order) {
    const Joint& j = rig[i];
    if (j.cell.w == 0) continue;
    const bool flame = j.blend == 3 && j.parent >= 0 && rig[j.parent].drive == Drive::Thruster;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, px[i], py[i]);
    cairo_rotate(cr, Rad(angle[i]));
    if (flame) cairo_scale(cr, pose.boosting ? 1.0 : 0.3, 1.0);
    cairo_translate(cr, -j.pivotX, -j.pivotY);
    cairo_rectangle(cr, 0, 0, j.cell.w, j.cell.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, shade && j.farShade ? shaded : sheet, -j.cell.x, -(j.cell.y + dy));
    cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (j.blend == 3) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

void Sky(art::Canvas& c) {
  const art::Ramp sky = art::Ramp()
                            .Stop(0.0f, art::Hex(0x141A44))
                            .Stop(0.5f, art::Hex(0x4A3480))
                            .Stop(0.8f, art::Hex(0xB0567A))
                            .Stop(1.0f, art::Hex(0xF09A6A));
  cairo_t* cr = c.Cr();
  for (int y = 0; y < c.Height(); ++y) {
    const art::Rgba k = sky.At(static_cast<float>(y % 240) / 239.0f);
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    cairo_rectangle(cr, 0, y, c.Width(), 1);
    cairo_fill(cr);
  }
}

}  // namespace

bool DrawShipPreview(const std::string& outPath) {
  art::Canvas sheet(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(sheet);
  art::Canvas shaded(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(shaded);
  cairo_surface_t* src = cairo_get_target(sheet.Cr());
  cairo_surface_t* dark = cairo_get_target(shaded.Cr());
  paint::Darken(dark, 0, 0, shiprig::kSheetSize, shiprig::kSheetSize, shiprig::kFarShade / 255.0);
  cairo_surface_flush(src);

  constexpr int kCol = 150, kRow = 120, kPoseCount = sizeof(kPoses) / sizeof(kPoses[0]);
  art::Canvas out(kCol * kPoseCount, kRow * 4 + 240 * 2);
  Sky(out);
  cairo_t* cr = out.Cr();
  for (int p = 0; p < kPoseCount; ++p) {
    const double x = kCol * p + 80, y = 60;
    Compose(cr, src, dark, shiprig::kRifle, kPoses[p], x, y, 1, 0, true, -1);
    Compose(cr, src, dark, shiprig::kRifle, kPoses[p], x, y + kRow, 1, 128, false, -1);
    // The blade row shows a few swing angles across the columns, arm in front.
    const int swing = p == 0 ? -1 : (p * 600) & 4095;
    Compose(cr, src, dark, shiprig::kBlade, kPoses[p], x, y + 2 * kRow, 1, 0, true, swing);
    Compose(cr, src, dark, shiprig::kBlade, kPoses[p], x, y + 3 * kRow, 1, 128, false, -1);
  }
  Compose(cr, src, dark, shiprig::kRifle, kPoses[0], 200, kRow * 4 + 120, 2, 0, true, -1);
  Compose(cr, src, dark, shiprig::kBlade, kPoses[0], 600, kRow * 4 + 120, 2, 0, true, -1);
  Compose(cr, src, dark, shiprig::kRifle, kPoses[1], 200, kRow * 4 + 360, 2, 0, true, -1);
  Compose(cr, src, dark, shiprig::kBlade, kPoses[1], 600, kRow * 4 + 360, 2, 0, true, 3300);
  return out.SaveBmp24(outPath);
}

}  // namespace vlart
