// A look at the ships as the game will assemble them: each rig posed from the pose table
// (neutral, the stick rows that differ, brake, knock-back), cut from the drawn sheet, over a
// dusk sky, at 1x and, below, the neutral pose at 2x. A second picture shows them held at the
// screen's edges and corners, where the clamp stops the body joint.
#include <cstdio>
#include <iterator>
#include <span>

#include "Art.h"
#include "Paint.h"
#include "Textures.h"
#include "ShipPose.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

using shippose::Compose;
using shippose::PoseRow;

PoseRow Boosting(PoseRow p) {
  p.boosting = true;
  return p;
}

const PoseRow kPoses[] = {
    shippose::kStickPoses[8],            // neutral
    Boosting(shippose::kStickPoses[0]),  // right, boosting
    shippose::kStickPoses[2],            // down
    shippose::kStickPoses[4],            // left
    shippose::kStickPoses[6],            // up
    shippose::kBrakePose,                // brake
    shippose::kKnockbackPose,            // knock-back
};

// Where the clamp can hold the body joint (4 px from each side) and the stick direction that
// pushes it there (0 right, then clockwise; 8 at rest in the middle).
struct Place {
  int x, y, direction;
  const char* name;
};
constexpr Place kPlaces[] = {
    {320, 240, 8, "middle"},     {636, 240, 0, "right"},   {636, 476, 1, "bottom-right"}, {320, 476, 2, "bottom"},
    {4, 476, 3, "bottom-left"},  {4, 240, 4, "left"},      {4, 4, 5, "top-left"},         {320, 4, 6, "top"},
    {636, 4, 7, "top-right"},
};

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

  constexpr int kCol = 150, kRow = 120, kPoseCount = std::size(kPoses);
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

bool DrawShipEdges(const std::string& outPath) {
  art::Canvas sheet(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(sheet);
  cairo_surface_t* src = cairo_get_target(sheet.Cr());
  cairo_surface_flush(src);
  // Four screens: each ship at rest at every clamp place, and pushed into it with the stick.
  art::Canvas out(2 * 640 + 8, 2 * 480 + 8);
  cairo_t* cr = out.Cr();
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_paint(cr);
  const struct {
    const char* name;
    std::span<const shiprig::Joint> rig;
  } ships[] = {{"rifle", shiprig::kRifle}, {"blade", shiprig::kBlade}};
  std::printf("%-6s %-13s %-8s %s\n", "ship", "place", "pose", "share on screen");
  for (int s = 0; s < 2; ++s) {
    for (int held = 0; held < 2; ++held) {
      art::Canvas screen(640, 480);
      Sky(screen);
      for (const Place& p : kPlaces) {
        const PoseRow& pose = shippose::kStickPoses[held ? p.direction : 8];
        Compose(screen.Cr(), src, src, ships[s].rig, pose, p.x, p.y, 1, 0, false, -1);
        const shippose::Footprint f = shippose::Measure(src, ships[s].rig, pose, -1);
        std::printf("%-6s %-13s %-8s %3.0f %%\n", ships[s].name, p.name, held ? "pushing" : "at rest", 100 * f.OnScreen(p.x, p.y));
      }
      cairo_set_source_surface(cr, cairo_get_target(screen.Cr()), held * 648, s * 488);
      cairo_paint(cr);
    }
  }
  for (int s = 0; s < 2; ++s) {
    for (size_t p = 0; p < std::size(kPoses); ++p) {
      const shippose::Footprint f = shippose::Measure(src, ships[s].rig, kPoses[p], -1);
      std::printf("%s pose %zu: mass centre (%+.1f, %+.1f), box x %d..%d y %d..%d, reach %.1f\n", ships[s].name, p,
                  f.centreX, f.centreY, f.left, f.right, f.top, f.bottom, f.reach);
    }
  }
  return out.SaveBmp24(outPath);
}

}  // namespace vlart
