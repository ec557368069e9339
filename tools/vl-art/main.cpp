// vl-art: draws our textures.  vl-art NAME OUT.bmp
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "Textures.h"

int main(int argc, char** argv) {
  const std::map<std::string, std::function<bool(const std::string&)>> painters = {
      {"sky2_s.bmp", vlart::DrawSky2},
      {"jiki.bmp", vlart::DrawShipSheet},
      {"Effects1.bmp", vlart::DrawEffects1},
      {"Effects2.bmp", vlart::DrawEffects2},
      {"Effects4.bmp", vlart::DrawEffects4},
      {"Effects5.bmp", vlart::DrawEffects5},
      {"Effects10.bmp", vlart::DrawEffects10},
      {"warp.bmp", vlart::DrawWarp},
      {"Effects9.bmp", vlart::DrawEffects9},
      {"font.bmp", vlart::DrawFont},
      {"font_gothic.bmp", vlart::DrawFontGothic},
      {"gauge.bmp", vlart::DrawGauge},
      {"image0.bmp", vlart::DrawStage1Enemies},
      {"image1.bmp", vlart::DrawStage1UpperSky}, {"image2.bmp", vlart::DrawStage1LowerSky},
      {"image3.bmp", vlart::DrawStage1Haze},     {"image6.bmp", vlart::DrawStage1Sun},
      {"image7.bmp", vlart::DrawStage1Panel},
      {"stageselect.bmp", vlart::DrawStageSelect},
      {"BShot_rifle.bmp", vlart::DrawBShotRifle},
      {"BShot_blade.bmp", vlart::DrawBShotBlade},
      {"BShot_rifle_bump.bmp", vlart::DrawBShotRifleBump},
      {"BShot_blade_bump.bmp", vlart::DrawBShotBladeBump},
      {"Machines.bmp", vlart::DrawMachines},
      {"demo_scene.bmp", vlart::DrawDemoScene},
      {"submarine.bmp", vlart::DrawSubmarine},
      {"tunnel.bmp", vlart::DrawTunnel},
      {"sea4.bmp", vlart::DrawSea4}, {"dawnsky1_2.bmp", vlart::DrawDawnSky}, {"Dawncloud.bmp", vlart::DrawDawnCloud},
      {"mapsea.bmp", vlart::DrawMapSea},     {"mapdetail.bmp", vlart::DrawMapDetail},
      {"mapcloud.bmp", vlart::DrawMapCloud}, {"mapglow.bmp", vlart::DrawMapGlow},
      {"mapbeams.bmp", vlart::DrawMapBeams}, {"mapsky.bmp", vlart::DrawMapSky},
      {"missiletex.bmp", vlart::DrawMissileTex},
      {"image4.bmp", vlart::DrawStage1BossBody}, {"image5.bmp", vlart::DrawStage1BossDrones},
      // Not a game texture: stage 1's cloud cells alone, for looking at.
      {"stage1-cloud-cells", vlart::DrawStage1CloudCells},
      // Not a game texture: the ships posed from their rigs, for looking at.
      {"ship-preview", vlart::DrawShipPreview},
      // Not a game texture: the ships at the screen's edges and corners, with their shares on screen.
      {"ship-edges", vlart::DrawShipEdges},
      // Not a game texture: the HUD and text sheets composed into a sample screen.
      {"hud-preview", vlart::DrawHudPreview},
      // Not a game texture: explosions and effect cells composed over sky and sea.
      {"effects-preview", vlart::DrawEffectsPreview},
      // Not a game texture: the desktop icon at the sizes the package installs (PNG).
      {"icon-64.png", [](const std::string& out) { return vlart::DrawIcon(64, out); }},
      {"icon-128.png", [](const std::string& out) { return vlart::DrawIcon(128, out); }},
      {"icon-256.png", [](const std::string& out) { return vlart::DrawIcon(256, out); }},
  };
  if (argc != 3 || !painters.count(argv[1])) {
    std::fprintf(stderr, "usage: vl-art NAME OUT.bmp\nnames:");
    for (const auto& [name, fn] : painters) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  try {
    if (!painters.at(argv[1])(argv[2])) {
      std::fprintf(stderr, "vl-art: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-art: %s\n", e.what());
    return 1;
  }
  return 0;
}
