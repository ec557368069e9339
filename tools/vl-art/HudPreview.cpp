// A look at the text and HUD sheets as the game lays them out: the top half is a 640 x 480
// play screen over a dusk sky and sea (shield, mothership and missile gauges at several fills,
// the score panels and texts, the clock, the frame rate, enemy and boss gauges, pop-ups, a
// warning gauge filling up); the bottom half is a menu screen (title logo on its black panel,
// the cursor bar, menu plates with orange text, a glass-bar item, the key symbols, the
// mothership-damaged sign, the danger sign, a closing bracket and a countdown digit).
#include <cmath>
#include <string>

#include "Art.h"
#include "Compose.h"
#include "Textures.h"
#include "hud/HudSheetCells.h"

namespace vlart {
namespace {

using compose::Sheet;
using compose::Sprite;
using hudcells::SheetRect;

struct Sheets {
  Sheet font, gothic, gauge, effects9;
};

art::Rgba Tint(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

void Put(compose::Screen& s, const Sheet& sh, const SheetRect& r, Sprite sp) {
  s.Draw(sh, r.left, r.top, r.right, r.bottom, sp);
}

// A sprite of size w x h with its top-left corner at (x, y).
Sprite At(double x, double y, double w, double h, int blend = 1, art::Rgba tint = {1, 1, 1, 1}) {
  Sprite sp;
  sp.x = x, sp.y = y, sp.w = w, sp.h = h, sp.blend = blend, sp.tint = tint;
  return sp;
}

int Index(const char* table, int count, char ch) {
  for (int i = 0; i < count; ++i) {
    if (table[i] == ch) return i;
  }
  return 0;
}

// Text in one of the sentence styles: 0 standard (advance 16), 1 bright (18), 4 orange (18).
void Text(compose::Screen& s, const Sheets& sh, const std::string& text, double x, double y, int style,
          art::Rgba tint = {1, 1, 1, 1}, double advance = 0) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (style == 0) {
      const int g = Index(hudcells::kStandardChars, hudcells::kStandardCount, text[i]);
      const double step = advance > 0 ? advance : 16;
      if (g < 48) {
        Put(s, sh.font, hudcells::StandardGlyph(g), At(x + i * step, y, 16, 32, 1, tint));
      } else {
        Put(s, sh.gauge, hudcells::KeyGlyph(g), At(x + i * step - 8, y, 32, 32, 1, tint));
      }
    } else if (style == 1) {
      const int g = Index(hudcells::kStandardChars, hudcells::kStandardCount, text[i]);
      Sprite sp = At(x + i * (advance > 0 ? advance : 18), y, 32, 32, 1, tint);
      sp.smooth = true;
      Put(s, sh.gothic, hudcells::BrightGlyph(g), sp);
    } else {
      const int g = Index(hudcells::kOrangeChars, hudcells::kOrangeCount, text[i]);
      const double gx = x + i * (advance > 0 ? advance : 18);
      Put(s, sh.gothic, hudcells::OrangeGlyph(g), At(gx, y, 32, 32, 1, Tint(96, 96, 96, 160)));
      Put(s, sh.gothic, hudcells::OrangeGlyph(g), At(gx, y, 32, 32, 3, tint));
    }
  }
}

void ShieldGauge(compose::Screen& s, const Sheets& sh, double X, double Y, double ratio, bool player) {
  Put(s, sh.gauge, hudcells::kGaugeTrack, At(X, Y, 224, 16));
  Sprite fill = At(X, Y, 224, 16, 3, player ? Tint(128, 0, 0) : Tint(80, 64, 0));
  fill.pivotX = 24;
  fill.x += 24;
  fill.scaleX = ratio;
  Put(s, sh.gauge, hudcells::kGaugeFill, fill);
  Put(s, sh.gauge, hudcells::kShieldFrame, At(X, Y, 224, 32));
  Sprite glow = At(X, Y, 224, 32, 3, player ? Tint(255, 60, 0) : Tint(200, 180, 0));
  glow.pivotX = 24, glow.pivotY = 12, glow.x += 24, glow.y += 12, glow.scaleX = ratio, glow.scaleY = 2, glow.smooth = true;
  Put(s, sh.gauge, player ? hudcells::kShieldGaugeGlow : hudcells::kGaugeGlow, glow);
  Put(s, sh.gauge, player ? hudcells::kPlayerShieldCaption : hudcells::kMothershipCaption,
      At(X - 8, Y - 12, player ? 96 : 144, 32));
}

void MissileGauge(compose::Screen& s, const Sheets& sh, double X, double Y, int stock) {
  for (int i = 0; i < 8; ++i) {
    const double lx = X + 6 + 26 * i, ly = Y - 2;
    Put(s, sh.gauge, hudcells::kMissileLampBase, At(lx, ly, 32, 32));
    Put(s, sh.gauge, hudcells::kMissileLampHalo, At(lx, ly, 32, 32, 3));
    Sprite lamp = At(lx, ly, 32, 32, 3, Tint(255, 255, 255, i < stock ? 255 : 0));
    lamp.smooth = true;
    Put(s, sh.gauge, hudcells::kMissileLampLight, lamp);
  }
  Put(s, sh.gauge, hudcells::kMissileCaption, At(X - 8, Y - 12, 112, 32));
}

// An enemy (240 wide for a boss) health bar with its pivot at (x, y).
void EnemyGauge(compose::Screen& s, const Sheets& sh, double x, double y, double ratio, int maxHp, bool boss) {
  const double w = boss ? 240 : 180;
  const art::Rgba c = ratio > 0.5 ? Tint(0, 80, 0) : (boss ? Tint(80, 0, 0) : Tint(80, 80, 0));
  Put(s, sh.gauge, hudcells::kEnemyGaugeTrack, At(x, y, w, 16));
  for (int k = 1; !boss && k <= maxHp / 30; ++k) {
    Sprite tick = At(x + k * 5400.0 / maxHp, y, 1, 16, 1, Tint(78, 78, 78, 128));
    tick.smooth = true;
    Put(s, sh.gauge, hudcells::kEnemyGaugeTick, tick);
  }
  Sprite fill = At(x, y, w, 16, 3, c);
  fill.scaleX = ratio;
  Put(s, sh.gauge, hudcells::kEnemyGaugeFill, fill);
  Sprite glow = At(x, y + 12, boss ? 300 : 224, 32, 3, c);
  glow.pivotX = 24, glow.pivotY = 12, glow.scaleX = ratio, glow.scaleY = 1.5, glow.smooth = true;
  Put(s, sh.gauge, hudcells::kGaugeGlow, glow);
}

void Clock(compose::Screen& s, const Sheets& sh, double X, double Y, const std::string& digits) {
  Put(s, sh.gauge, hudcells::kTimePanel, At(X, Y, 208, 32, 1, Tint(196, 196, 196, 172)));
  Put(s, sh.gothic, hudcells::kTimeCaption, At(X + 22, Y - 7, 64, 32, 3));
  const int pos[6] = {0, 1, 2, 4, 5, 3};
  for (int i = 0; i < 6; ++i) {
    const int frame = i == 5 ? hudcells::kCounterSeparator : digits[i] - '0';
    Put(s, sh.gothic, hudcells::CounterFrame(frame), At(X + 96 + 14 * pos[i], Y - 7, 32, 32, 3));
  }
}

void FrameRate(compose::Screen& s, const Sheets& sh, double X, double Y, const std::string& fps) {
  Put(s, sh.gauge, hudcells::kFrameRatePanel, At(X, Y, 112, 32, 1, Tint(0, 0, 0, 196)));
  Put(s, sh.gothic, hudcells::kFrameRateCaption, At(X, Y - 10, 48, 32, 3));
  for (int i = 0; i < 3; ++i) {
    const int frame = i < static_cast<int>(fps.size()) ? fps[i] - '0' : hudcells::kCounterBlank;
    Put(s, sh.gothic, hudcells::CounterFrame(frame), At(X + 40 + 14 * i, Y - 10, 32, 32, 3));
  }
}

void WarningGauge(compose::Screen& s, const Sheets& sh, double X, double Y, int side, int segments, bool blinkOn) {
  for (int k = 0; k < segments; ++k) {
    const double a = ((k * 341 + 1024) & 4095) * 2 * M_PI / 4096;
    const double px = std::round(X - std::cos(a) * 53), py = std::round(Y - std::sin(a) * 53);
    const SheetRect& r = k > 11 ? hudcells::kWarningRingSecond : hudcells::kWarningRingFirst;
    Put(s, sh.gauge, r, At(px - 16, py - 16, 32, 32, 1, Tint(0, 0, 0)));
    Put(s, sh.gauge, r, At(px - 16, py - 16, 32, 32, 3));
  }
  Sprite face = At(X, Y, 80, 80, 1, Tint(255, 255, 255, 196));
  face.pivotX = hudcells::kWarningPivotX, face.pivotY = hudcells::kWarningPivotY;
  Put(s, sh.gauge, hudcells::kWarningFace, face);
  face.blend = 3;
  Put(s, sh.gauge, hudcells::kWarningFaceGlow, face);
  Sprite arrow = At(X, Y, 48, 48);
  arrow.pivotX = arrow.pivotY = 24, arrow.angle = side * M_PI / 2;
  Put(s, sh.gauge, hudcells::kWarningArrow, arrow);
  if (blinkOn) {
    Sprite blink = At(X, Y, 48, 48, 3);
    blink.pivotX = blink.pivotY = 24;
    Put(s, sh.gauge, hudcells::kWarningBlink, blink);
  }
  Sprite label = At(X, Y, 48, 32, 3);
  label.pivotX = label.pivotY = 24;
  Put(s, sh.gauge, hudcells::kWarningLabel, label);
}

void PlayScreen(compose::Screen& s, const Sheets& sh) {
  s.DuskSkyAndSea(330);
  ShieldGauge(s, sh, 8, 8, 0.8, true);
  ShieldGauge(s, sh, 8, 32, 0.45, false);
  MissileGauge(s, sh, 8, 56, 5);
  Put(s, sh.gauge, hudcells::kScorePanel, At(344, 18, 296, 28, 1, Tint(0, 0, 0, 196)));
  Put(s, sh.gauge, hudcells::kScorePanel, At(376, 42, 296, 28, 1, Tint(0, 0, 0, 196)));
  Text(s, sh, "hiscore", 352, 16, 0);
  Text(s, sh, "0100000", 512, 16, 0);
  Text(s, sh, "score", 384, 40, 0);
  Text(s, sh, "0012345", 512, 40, 0);
  Clock(s, sh, 216, 450, "09745");
  FrameRate(s, sh, 0, 454, "60");
  // Enemies' bars: a large enemy with 150 hit points at 60 %, one at 35 %, a boss at 30 %.
  EnemyGauge(s, sh, 120, 170, 0.6, 150, false);
  EnemyGauge(s, sh, 120, 230, 0.35, 90, false);
  EnemyGauge(s, sh, 120, 300, 0.3, 3000, true);
  // Pop-ups: scores (white and a red blink), a multiplier, a bonus line.
  Text(s, sh, "1200", 330, 150, 1);
  Text(s, sh, "bonus", 330, 190, 1, Tint(255, 0, 0));
  Text(s, sh, "24000", 330, 214, 1, Tint(255, 0, 0));
  Put(s, sh.gothic, hudcells::kMultiplySign, At(330, 250, 48, 64, 1, Tint(255, 0, 0)));
  for (int i = 0; i < 2; ++i) {
    Put(s, sh.gothic, hudcells::LargeDigit(i == 0 ? 1 : 6), At(330 + 32 + 48 * i, 250, 80, 64, 1, Tint(255, 0, 0)));
  }
  // The hit count at the right edge.
  Put(s, sh.gothic, hudcells::kHitCountLabel, At(640 - 56 * 2 - 80, 64, 64, 48));
  for (int i = 0; i < 2; ++i) {
    Put(s, sh.gothic, hudcells::LargeDigit(i == 0 ? 1 : 2), At(640 - 56 * 2 - 80 + 48 + 56 * i, 64, 80, 64));
  }
  WarningGauge(s, sh, 560, 240, 0, 17, true);
  // Text at the bottom: standard glyphs over the sea.
  Text(s, sh, "abcdefghijklmnopqrstuvwxyz", 8, 370, 0);
  Text(s, sh, "0123456789.,:;\"+-*/!?", 8, 404, 0);
  Text(s, sh, "practice", 400, 404, 4, Tint(255, 255, 255), 14);
}

void MenuScreen(compose::Screen& s, const Sheets& sh) {
  s.DuskSkyAndSea(300);
  // Title: black top panel with the logo on its lower edge, the cursor bar and the menu.
  s.Fill(0, 0, 640, 208, {0, 0, 0, 1});
  Put(s, sh.gauge, hudcells::kTitleLogoLeft, At(0, 176, 240, 32));
  Put(s, sh.gauge, hudcells::kTitleLogoRight, At(240, 176, 224, 32));
  const char* items[] = {"Game Start", "Replay", "Config", "Ranking"};
  Put(s, sh.gauge, hudcells::kTitleCursorBar, At(-16, 224 + 28, 320, 32));
  for (int i = 0; i < 4; ++i) {
    Sprite plate = At(-16, 224 + 28 * i + 2, 224, 32, 1, Tint(255, 255, 255, 196));
    plate.smooth = true;
    Put(s, sh.gauge, hudcells::kTitleMenuPlate, plate);
    Text(s, sh, items[i], -16 + 18, 224 + 28 * i, 4, Tint(255, 255, 255), 16);
  }
  // A glass-bar item (style 1) and a framed item with glow (style 4).
  const double gx = 330, gy = 230, bw = 200;
  auto three = [&](const SheetRect (&p)[3], double y, double h, int blend, art::Rgba tint, bool smooth) {
    Sprite a = At(gx, y, 16, h, blend, tint), m = At(gx + 16, y, bw, h, blend, tint), b = At(gx + bw + 16, y, 16, h, blend, tint);
    a.smooth = m.smooth = b.smooth = smooth;
    Put(s, sh.effects9, p[0], a);
    Put(s, sh.effects9, p[1], m);
    Put(s, sh.effects9, p[2], b);
  };
  three(hudcells::kGlassBar, gy, 32, 1, Tint(0, 0, 0, 128), false);
  Text(s, sh, "sound volume", gx + 18, gy, 1);
  const double fy = 290;
  three(hudcells::kItemGlow, fy - 7 + 60, 48, 3, Tint(190, 90, 0), true);
  three(hudcells::kItemFrame, fy + 60, 48, 1, Tint(255, 255, 255, 140), false);
  three(hudcells::kItemLine, fy + 60, 16, 1, Tint(255, 255, 255, 180), true);
  Text(s, sh, "Easy Normal", gx + 18, fy + 60, 4);
  // Style 5 and 6 plates with text; a tutorial caption on style 7.
  Put(s, sh.gauge, hudcells::kMenuPlateStyle6, At(330, 400, 140, 32, 1, Tint(255, 255, 255, 196)));
  Text(s, sh, "replay", 338, 390, 0);
  Put(s, sh.gauge, hudcells::kMenuPlateStyle5, At(480, 400, 150, 32, 1, Tint(255, 255, 255, 196)));
  Text(s, sh, "01", 490, 390, 1);
  Put(s, sh.gauge, hudcells::kMenuPlateStyle7, At(10, 440, 420, 32, 1, Tint(255, 255, 255, 196)));
  Text(s, sh, "Press Z to fire, X for missiles", 16, 432, 4, Tint(255, 255, 255), 13);
  // Key symbols as the tutorial shows them.
  Text(s, sh, "zxc ~^{_|", 460, 350, 0, {1, 1, 1, 1}, 18);
  // Signs: mothership damaged, danger, a closing bracket, a countdown digit.
  Put(s, sh.gauge, hudcells::kMothershipDamagedSign, At(480, 20, 112, 80));
  Put(s, sh.gauge, hudcells::kDangerSign, At(380, 20, 80, 80));
  Sprite arrow = At(600, 150, 32, 32, 3);
  Put(s, sh.gauge, hudcells::kGuideArrow, arrow);
  Sprite ring = At(560, 150, 128, 128, 3);
  ring.pivotX = ring.pivotY = 64, ring.scaleX = ring.scaleY = 0.5, ring.angle = 0.3;
  Put(s, sh.gauge, hudcells::kEnemyLockRing, ring);
  // A bracket closing round (540, 250) at scale 1.4, tinted as the script cursor is.
  {
    const double w = 40, sc = 1.4, cx = 470, cy = 140;
    const double left = cx - (w + 32) / 2 * sc;
    Sprite a = At(left, cy - 32 * sc, 16, 64, 3, Tint(0, 255, 128, 255));
    a.scaleX = a.scaleY = sc;
    Put(s, sh.gauge, hudcells::kBracketLeft, a);
    Sprite m = a;
    m.x = left + 16 * sc, m.scaleX = sc * w / 16;
    Put(s, sh.gauge, hudcells::kBracketMiddle, m);
    Sprite b = a;
    b.x = left + (w + 16) * sc;
    Put(s, sh.gauge, hudcells::kBracketRight, b);
  }
  // The mothership over the sea, its wake in front of the stern.
  Put(s, sh.gauge, hudcells::kMothership, At(60, 330, 204, 128));
  Put(s, sh.gauge, hudcells::kMothershipWake, At(60 - 250, 330 + 57, 255, 30, 3));
  Sprite count = At(20, 250, 80, 64, 1, Tint(255, 255, 255, 64));
  count.scaleX = count.scaleY = 3;
  Put(s, sh.gothic, hudcells::CountdownDigit(7), count);
  // Orange table, whole.
  Text(s, sh, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 96, 4, {1, 1, 1, 1}, 13);
  Text(s, sh, "<>\"#$%&()=~\\@ ' 0123456789", 0, 128, 4, {1, 1, 1, 1}, 13);
  // Rank with its suffix.
  Put(s, sh.gothic, hudcells::LargeDigit(2), At(180, 330, 80, 64));
  Put(s, sh.gothic, hudcells::LargeDigit(3), At(228, 330, 80, 64));
  Put(s, sh.gothic, hudcells::OrdinalSuffix(2), At(228 + 48 + 8, 330 + 16, 96, 48));
}

}  // namespace

bool DrawHudPreview(const std::string& outPath) {
  art::Canvas font(hudcells::kFontSheetWidth, hudcells::kFontSheetHeight), gothic(512, 512), gauge(512, 512),
      effects9(256, 256);
  PaintFont(font);
  PaintFontGothic(gothic);
  PaintGauge(gauge);
  PaintMenuPieces(effects9);
  const Sheets sh{Sheet(font), Sheet(gothic), Sheet(gauge), Sheet(effects9)};
  compose::Screen play(640, 480), menu(640, 480);
  PlayScreen(play, sh);
  MenuScreen(menu, sh);
  compose::Screen both(640, 960);
  both.Paste(play, 0, 0);
  both.Paste(menu, 0, 480);
  return both.Save(outPath);
}

}  // namespace vlart
