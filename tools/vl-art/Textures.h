#pragma once
// The textures vl-art draws, by entry name.
#include <string>

namespace art {
class Canvas;
}

namespace vlart {

// Draws the title-screen dusk sky (256 x 256, opaque) into a 24-bit BMP.
bool DrawSky2(const std::string& outPath);

// The player ships and their effect cells (512 x 512, 32-bit), laid out by the ship rigs.
bool DrawShipSheet(const std::string& outPath);
void PaintShipSheet(art::Canvas& canvas);
// Both ships assembled from the rigs in several poses, at 1x and 2x, for looking at.
bool DrawShipPreview(const std::string& outPath);
// Both ships held by the clamp at the screen's edges and corners, at rest and pushing; prints
// the share of each figure left on screen and where each pose's figure lies round its body.
bool DrawShipEdges(const std::string& outPath);

// The desktop icon (size x size PNG): the rifle ship on a dusk tile.
bool DrawIcon(int size, const std::string& outPath);

// The shot cells of the effect sheets (256 x 256, 32-bit); other cells stay transparent.
bool DrawEffects1(const std::string& outPath);
bool DrawEffects10(const std::string& outPath);
void PaintEffects1(art::Canvas& canvas);
void PaintEffects1Shots(art::Canvas& canvas);  // the shots and the solid white cell
// The effect cells of the effect sheets, laid out by the shared effect cells: the explosion
// flash, spark, fireball, shock rings, marks and lights of "Effects1.bmp"; the fire-puff
// frames of "Effects2.bmp"; the flare pieces of "Effects4.bmp"; the glow of "Effects5.bmp";
// the warp pictures of "warp.bmp" (all 256 x 256, 32-bit).
void PaintEffects1Cells(art::Canvas& canvas);
bool DrawEffects2(const std::string& outPath);
void PaintEffects2(art::Canvas& canvas);
bool DrawEffects4(const std::string& outPath);
void PaintEffects4(art::Canvas& canvas);
bool DrawEffects5(const std::string& outPath);
void PaintEffects5(art::Canvas& canvas);
bool DrawWarp(const std::string& outPath);
void PaintWarp(art::Canvas& canvas);
// Explosions composed from those sheets over sky and sea, frame by frame, for looking at.
bool DrawEffectsPreview(const std::string& outPath);
// "Effects9.bmp" (256 x 256, 32-bit): the menu-item pieces, the cloud puff, the billows and the
// other effect cells.
bool DrawEffects9(const std::string& outPath);
void PaintEffects9(art::Canvas& canvas);
void PaintMenuPieces(art::Canvas& canvas);
void PaintBillowCells(art::Canvas& canvas);
void PaintEffects9Cells(art::Canvas& canvas);

// The text sheets "font.bmp" (256 x 128) and "font_gothic.bmp" (512 x 512) and the HUD sheet
// "gauge.bmp" (512 x 512), all 32-bit, laid out by the shared HUD cells.
bool DrawFont(const std::string& outPath);
bool DrawFontGothic(const std::string& outPath);
bool DrawGauge(const std::string& outPath);
void PaintFont(art::Canvas& canvas);
void PaintFontGothic(art::Canvas& canvas);
void PaintGauge(art::Canvas& canvas);
// A sample HUD, text and menu composed from those sheets over a dusk sky, for looking at.
bool DrawHudPreview(const std::string& outPath);

// Stage 1's sky pictures (images 1, 2, 3, 6, 7 of its archive) and its cloud cells, which the
// image-0 painter places in the y 385..511 band of its 512 x 512 canvas.
bool DrawStage1UpperSky(const std::string& outPath);
bool DrawStage1LowerSky(const std::string& outPath);
bool DrawStage1Haze(const std::string& outPath);
bool DrawStage1Sun(const std::string& outPath);
bool DrawStage1Panel(const std::string& outPath);
void PaintStage1CloudCells(art::Canvas& canvas);
bool DrawStage1CloudCells(const std::string& outPath);

// The stage-1 enemy sheet (512 x 512, 32-bit), laid out by the shared stage-1 cells, with the
// cloud cells in its bottom rows. PaintStage1Enemies leaves those rows transparent.
bool DrawStage1Enemies(const std::string& outPath);
void PaintStage1Enemies(art::Canvas& canvas);

// The title and selection screens: "stageselect.bmp" (512 x 512, 32-bit) laid out by the
// select-screen cells; the weapon portraits with their name plates "BShot_rifle.bmp" and
// "BShot_blade.bmp" and their ripple maps (512 x 512, 32-bit); "Machines.bmp", the game's name
// in its own lettering over the menu plates (512 x 128).
bool DrawStageSelect(const std::string& outPath);
bool DrawBShotRifle(const std::string& outPath);
bool DrawBShotBlade(const std::string& outPath);
bool DrawBShotRifleBump(const std::string& outPath);
bool DrawBShotBladeBump(const std::string& outPath);
bool DrawMachines(const std::string& outPath);
// The sprite demos' sheet "demo_scene.bmp" (512 x 512, 32-bit): dawn sky, sea, mothership,
// fighter and glow.
bool DrawDemoScene(const std::string& outPath);
// "submarine.bmp" (256 x 256, 32-bit): the submarine of the scene after episode 2.
bool DrawSubmarine(const std::string& outPath);
// "tunnel.bmp" (512 x 512, 32-bit): episode 2's tunnel blur strips and the night vision's tint and
// grid cell, laid out by the shared stage cells.
bool DrawTunnel(const std::string& outPath);
// Stage 1's boss: the flying fortress's parts (image 4, 512 x 512) and its funnel drones' parts
// (image 5, 256 x 256), 32-bit, laid out by the shared boss cells.
bool DrawStage1BossBody(const std::string& outPath);
bool DrawStage1BossDrones(const std::string& outPath);
void PaintStage1BossBody(art::Canvas& canvas);
void PaintStage1BossDrones(art::Canvas& canvas);

// The 3D scenery (all 256 x 256): the sea surface (24-bit, drawn in multiply), the dawn sky
// its sea bed mirrors (24-bit), the dawn clouds (32-bit); and the map's sheets: open sea,
// detail and sky (24-bit), cloud, glow and beams (32-bit).
bool DrawSea4(const std::string& outPath);
bool DrawDawnSky(const std::string& outPath);
bool DrawDawnCloud(const std::string& outPath);
bool DrawMapSea(const std::string& outPath);
bool DrawMapDetail(const std::string& outPath);
bool DrawMapCloud(const std::string& outPath);
bool DrawMapGlow(const std::string& outPath);
bool DrawMapBeams(const std::string& outPath);
bool DrawMapSky(const std::string& outPath);
// The stage-3 missile's skin (128 x 128, 24-bit).
bool DrawMissileTex(const std::string& outPath);

}  // namespace vlart
