// The game's desktop icon: the rifle ship boosting, drawn from its rig and sheet, on a dusk
// tile with rounded corners, at any size (PNG).
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Paint.h"
#include "ShipPose.h"
#include "Textures.h"
#include "player/ShipRig.h"

namespace vlart {
namespace {

// Builds a rounded square inset by 3% of the size with corner radius 18%, then fills it with a
// dusk gradient running top to bottom. For size 256, the margin is about 7.7, the far edge about
// 248.3 and the radius about 46.1. The fill keeps the path, so the stroke then draws a faint white
// rim over it, at least 1 pixel wide (4 at size 256).
void RoundedTile(cairo_t* cr, double size) {
  const double r = size * 0.18, m = size * 0.03, e = size - m;
  cairo_new_path(cr);
  cairo_arc(cr, e - r, m + r, r, -M_PI / 2, 0);
  cairo_arc(cr, e - r, e - r, r, 0, M_PI / 2);
  cairo_arc(cr, m + r, e - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, m, 0, e);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0x14 / 255.0, 0x1A / 255.0, 0x44 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0x4A / 255.0, 0x34 / 255.0, 0x80 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.85, 0xB0 / 255.0, 0x56 / 255.0, 0x7A / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0xF0 / 255.0, 0x9A / 255.0, 0x6A / 255.0);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, std::max(1.0, size / 64));
  cairo_stroke(cr);
}

}  // namespace

// Scales the boosting rifle pose so that the longer side of its measured footprint fills 80% of
// the icon, then centres it. For a footprint 100 x 50 at size 256, the scale is 0.8 * 256 / 100 =
// 2.048.
bool DrawIcon(int size, const std::string& outPath) {
  art::Canvas sheet(shiprig::kSheetSize, shiprig::kSheetSize);
  PaintShipSheet(sheet);
  cairo_surface_t* src = cairo_get_target(sheet.Cr());
  // The sheet must be flushed before its pixels are read by Measure and Compose.
  cairo_surface_flush(src);
  shippose::PoseRow pose = shippose::kStickPoses[0];
  pose.boosting = true;
  const shippose::Footprint f = shippose::Measure(src, shiprig::kRifle, pose, -1);
  const double w = f.right - f.left + 1, h = f.bottom - f.top + 1;
  const double scale = 0.8 * size / std::max(w, h);
  const double x = size / 2.0 - scale * (f.left + f.right) / 2.0;
  const double y = size / 2.0 - scale * (f.top + f.bottom) / 2.0;

  art::Canvas out(size, size);
  cairo_t* cr = out.Cr();
  cairo_save(cr);
  // Clears the canvas to transparent, so the corners outside the rounded tile stay empty in the
  // PNG.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  RoundedTile(cr, size);
  shippose::Compose(cr, src, src, shiprig::kRifle, pose, x, y, scale, 0, false, -1);
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  // Returns true only when cairo reports success writing the file.
  return cairo_surface_write_to_png(target, outPath.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace vlart
