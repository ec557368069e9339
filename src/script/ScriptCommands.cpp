// The 42 script commands. Names, argument counts and signature texts are fixed by the script
// files; the registration order is the order of the command table.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Sprite.h"
#include "script/ScriptEngine.h"
#include "script/ScriptOwners.h"
#include "objects/Object.h"
#include "world/World.h"

namespace {

// Demo sprite slots beyond this are refused (a damaged script cannot make a giant table).
constexpr int32_t kMaxDemoSprites = 1024;
// Sound effects and the channels they may use (the last channel carries the music).
constexpr int32_t kSoundEffectCount = 60;
// WavPlay rejects channels at or past this value, which leaves channel 15 to the music.
constexpr int32_t kEffectChannels = 15;

// Every world command reaches the object list through the engine.
TOBJList& W(TScriptEngine& e) { return e.World(); }

// Reduces any integer to its sign: -5 gives -1, 0 gives 0 and 7 gives 1.
int8_t AxisOf(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Clamps to 0..255 before narrowing, so 300 becomes 255 and -4 becomes 0 instead of wrapping.
uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(std::clamp<int32_t>(v, 0, 255)); }

// ---- Owner commands ----

void Kill(TScriptEngine&, TOBJ* owner, CommandData&) {
  // A script that runs without an owner makes this a no-op.
  if (owner) owner->Kill();
}

// Each accessor indexes within its own type, as the handlers read it: the signature
// "int,int,bool,bool,bool" maps to Int(0), Int(1) and Bool(0..2).
void KeyBoardInput(TScriptEngine& e, TOBJ* owner, CommandData& d) {
  // Only owners that implement the tutorial interface take input; any other owner ignores the
  // command.
  auto* tutorial = dynamic_cast<IScriptTutorialOwner*>(owner);
  if (!tutorial) return;
  // The world's current replay record is written in place before it goes to the tutorial, so the
  // scripted input replaces whatever the record held.
  TReplayRecord& r = W(e).Replay.Current;
  r.Horizontal = AxisOf(d.Int(0));
  r.Vertical = AxisOf(d.Int(1));
  r.Buttons[0] = d.Bool(0);
  r.Buttons[1] = d.Bool(1);
  r.Buttons[2] = d.Bool(2);
  tutorial->TutorialInput(r);
}

// The string and the integers are counted separately: Str(0) is the text and Int(0..4) are the
// five numbers.
void TutorialMakeCursor(TScriptEngine&, TOBJ* owner, CommandData& d) {
  auto* tutorial = dynamic_cast<IScriptTutorialOwner*>(owner);
  if (!tutorial) return;
  TScriptCursorItem item;
  item.Text = d.Str(0);
  item.X = d.Int(0);
  item.Y = d.Int(1);
  item.Spacing = d.Int(2);
  item.BarWidth = d.Int(3);
  item.SlideDelay = d.Int(4);
  // A slide delay of 0 first dismisses every item already shown with the arguments (-640, 0), so
  // the new cursor appears alone.
  if (item.SlideDelay == 0) tutorial->DismissAll(-640, 0);
  tutorial->AddItem(item);
}

// Both night-vision commands act only on an owner that implements the night-vision interface; any
// other owner ignores them.
void NightVisionFade(TScriptEngine&, TOBJ* owner, CommandData&) {
  if (auto* nv = dynamic_cast<IScriptNightVisionOwner*>(owner)) nv->ShowGrid(false);
}

void NightVisionWhite(TScriptEngine&, TOBJ* owner, CommandData&) {
  if (auto* nv = dynamic_cast<IScriptNightVisionOwner*>(owner)) nv->StartWhite();
}

// ---- Spawning commands ----

void ZakoGene(TScriptEngine& e, TOBJ*, CommandData& d) {
  // The first argument picks the generator and the next arguments are passed on. Values other than
  // 0 to 3 spawn nothing.
  switch (d.Int(0)) {
    // Only the TZ01Gene spawn takes an extra false as its fourth argument.
    case 0: e.Spawn("TZ01Gene", {d.Int(1), d.Int(2), d.Int(3), false}); break;
    case 1: e.Spawn("TZ02Gene", {d.Int(1), d.Int(2), d.Int(3)}); break;
    case 2: e.Spawn("TZ02_6Gene", {d.Int(1), d.Int(2), d.Int(3)}); break;
    // The third argument is not passed to TStage4Guard, which takes only a position.
    case 3: e.Spawn("TStage4Guard", {d.Int(1), d.Int(2)}); break;
    default: break;
  }
}

void AttractionCursor(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TAttractionCursor", {d.Int(0), d.Int(1), d.Int(2), d.Int(3)});
}

void Zako2_01Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZ02_1Gene", {d.Int(0), d.Int(1), d.Int(2)});
}

void Zako2_02Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZako2_02", {d.Int(0), d.Int(1), d.Int(2), d.Int(3), d.Int(4), d.Int(5), d.Int(6), d.Bool(0)});
}

void Zako2_03Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZako2_03", {d.Int(0), d.Int(1), d.Int(2), d.Int(3), d.Int(4), d.Bool(0)});
}

void Zako2_04Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZako2_04", {d.Int(0), d.Int(1), d.Int(2), d.Bool(0)});
}

void Zako2_05Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZ02_5Gene", {d.Int(0), d.Int(1), d.Int(2), d.Int(3)});
}

void Zako2_06Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZako2_06", {d.Int(0), d.Int(1), d.Int(2), d.Int(3), d.Int(4), d.Bool(0)});
}

void Boss2_1Gene(TScriptEngine& e, TOBJ*, CommandData& d) { e.Spawn("TStage2Boss1", {d.Int(0), d.Int(1)}); }

void Boss2_2Gene(TScriptEngine& e, TOBJ*, CommandData& d) { e.Spawn("TStage2Boss2", {d.Int(0), d.Int(1)}); }

void WarningGauge(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TWarningGauge2", {d.Int(0), d.Int(1), d.Int(2), d.Int(3)});
}

// Fewer than 9 demo-sprite parameters picks TFriend; with Int(2) = 8 TFriend is spawned, with 9
// TFriend2.
void ShowFriend(TScriptEngine& e, TOBJ*, CommandData& d) {
  const char* cls = d.Int(2) <= 8 ? "TFriend" : "TFriend2";
  // Argument order: X, Y, the single value, then the same count that chose the class.
  e.Spawn(cls, {d.Int(0), d.Int(1), d.Single(0), d.Int(2)});
}

void NightVision(TScriptEngine& e, TOBJ*, CommandData&) { e.Spawn("TNightVision"); }

void Zako3_01Gene(TScriptEngine& e, TOBJ*, CommandData& d) {
  e.Spawn("TZako3_01", {d.Int(0), d.Int(1), d.Int(2), d.Int(3), d.Int(4), d.Bool(0)});
}

void Boss3_1Gene(TScriptEngine& e, TOBJ*, CommandData& d) { e.Spawn("TStage3Boss", {d.Int(0), d.Int(1)}); }

// The first argument indexes kBosses: 4 spawns TStage4Boss2Gene and 7 spawns TStage5Boss3. The
// next two arguments are the position.
void BossGene(TScriptEngine& e, TOBJ*, CommandData& d) {
  static constexpr const char* kBosses[] = {"TStage2Boss1",     "TStage2Boss2", "TStage3Boss",  "TStage4Boss1",
                                            "TStage4Boss2Gene", "TStage5Boss1", "TStage5Boss2", "TStage5Boss3"};
  const int32_t which = d.Int(0);
  // Negative or too-large indices spawn nothing instead of reading past the table.
  if (which < 0 || which >= static_cast<int32_t>(std::size(kBosses))) return;
  e.Spawn(kBosses[which], {d.Int(1), d.Int(2)});
}

void Fade(TScriptEngine& e, TOBJ*, CommandData& d) { e.Spawn("TBoxContrl", {d.Int(0)}); }

// ---- World commands ----

void SetDistance(TScriptEngine& e, TOBJ*, CommandData& d) { W(e).ScrollPos = d.Int(0); }

void SetClipNear(TScriptEngine& e, TOBJ*, CommandData& d) { W(e).Services.Scene->SetClipNear(d.Single(0)); }

void SetBloomColor(TScriptEngine& e, TOBJ*, CommandData& d) {
  TOBJList& w = W(e);
  // Bloom is changed only while the extra effects are active, and otherwise the command has no
  // effect.
  if (!w.ExEffectsActive) return;
  w.SetBloom(d.Int(0), d.Int(1), d.Int(2), d.Int(3), d.Int(4));
}

void CameraMove(TScriptEngine& e, TOBJ*, CommandData& d) {
  W(e).Services.Scene->SetCameraPosition(d.Single(0), d.Single(1), d.Single(2));
}

void CameraRotate(TScriptEngine& e, TOBJ*, CommandData& d) {
  W(e).Services.Scene->SetCameraAngles(d.Int(0), d.Int(1), d.Int(2));
}

void WavPlay(TScriptEngine& e, TOBJ*, CommandData& d) {
  // Index 60 or channel 15 is dropped before reaching the world, as is any negative value.
  const int32_t index = d.Int(0), channel = d.Int(1);
  // The bank has no effect there, and the last channel carries the music.
  if (index < 0 || index >= kSoundEffectCount || channel < 0 || channel >= kEffectChannels) return;
  W(e).PlaySoundEffect(index, channel, d.Int(2));
}

void Quake(TScriptEngine& e, TOBJ*, CommandData& d) { W(e).StartQuake(d.Int(0), d.Int(1)); }

// ---- Demo sprites ----

// Demo sprite `Slot` of the owner, or null when the owner has no sprite table or the slot
// is outside it or empty.
TSpriteEX* DemoSprite(TOBJ* owner, int32_t slot) {
  // A slot can only be read through an owner with a sprite table, so any other owner yields null.
  auto* demo = dynamic_cast<IScriptSpriteOwner*>(owner);
  if (!demo || slot < 0) return nullptr;
  auto& table = demo->DemoSprites();
  if (static_cast<size_t>(slot) >= table.size()) return nullptr;
  // An empty or released slot holds a null pointer, so this returns null for it as well.
  return table[static_cast<size_t>(slot)].get();
}

// Arguments in order: slot, texture, X, Y, depth, width, height, source left, top, width and
// height, pivot X and Y, and the blend flag.
void MakeSprite(TScriptEngine& e, TOBJ* owner, CommandData& d) {
  auto* demo = dynamic_cast<IScriptSpriteOwner*>(owner);
  const int32_t slot = d.Int(0);
  // Slots outside 0 to 1023 and owners without a sprite table are ignored, so the table never
  // grows past the cap.
  if (!demo || slot < 0 || slot >= kMaxDemoSprites) return;
  auto& table = demo->DemoSprites();
  // Each sprite adds one entry; a slot past the end grows the table up to it.
  table.resize(std::max(table.size() + 1, static_cast<size_t>(slot) + 1));
  TSpriteEXDesc desc;
  desc.Device = W(e).Device;
  desc.Width = static_cast<uint16_t>(d.Int(5));
  desc.Height = static_cast<uint16_t>(d.Int(6));
  // Any nonzero blend flag picks mode 3; 0 picks mode 1.
  desc.BlendMode = d.Int(13) != 0 ? 3 : 1;
  desc.Depth = static_cast<uint16_t>(d.Int(4));
  auto sprite = std::make_unique<TSpriteEX>(desc);
  // Without a texture from the owner, the sprite is still made and stored, but with no texture
  // region.
  if (TDGTexture* texture = demo->DemoTexture(d.Int(1))) {
    const int32_t left = d.Int(7), top = d.Int(8);
    // The source rectangle's far corner is WrapAdd of the left and top edges with the width and
    // height arguments.
    sprite->AddTexture(texture, left, top, WrapAdd(left, d.Int(9)), WrapAdd(top, d.Int(10)));
  }
  // The pivot is set before the position, so MoveTo places the sprite by its final pivot.
  sprite->MovePivot(static_cast<float>(d.Int(11)), static_cast<float>(d.Int(12)));
  sprite->MoveTo(static_cast<float>(d.Int(2)), static_cast<float>(d.Int(3)));
  sprite->Visible = true;
  // Storing into the slot replaces and destroys any sprite already there.
  table[static_cast<size_t>(slot)] = std::move(sprite);
}

// In the sprite commands Int(0) is the slot and the singles count from 0, so "int, single, single"
// reads Int(0), Single(0) and Single(1).
void SprMove(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->MoveTo(d.Single(0), d.Single(1));
}

void SprMoveR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->MoveBy(d.Single(0), d.Single(1));
}

void SprRotate(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->SetAngle(d.Int(1));
}

void SprRotateR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->Rotate(d.Int(1));
}

void SprZoom(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->SetZoom(d.Single(0), d.Single(1));
}

void SprZoomR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->Zoom(d.Single(0), d.Single(1));
}

// Colour component indices of a sprite: 0 alpha, 1 red, 2 green, 3 blue.
void SprColor(TScriptEngine&, TOBJ* owner, CommandData& d) {
  TSpriteEX* s = DemoSprite(owner, d.Int(0));
  if (!s) return;
  // Red, green and blue all get the same clamped value and alpha is left as it is; 300 sets all
  // three to 255.
  for (int k = 1; k <= 3; ++k) s->SetColorComponent(ClampByte(d.Int(1)), k);
}

void SprColorR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  TSpriteEX* s = DemoSprite(owner, d.Int(0));
  if (!s) return;
  // The change is clamped to -255..255 and then added to each of the three colour components.
  const int32_t delta = std::clamp<int32_t>(d.Int(1), -255, 255);
  for (int k = 1; k <= 3; ++k) s->AddColorComponent(delta, k);
}

void SprAlpha(TScriptEngine&, TOBJ* owner, CommandData& d) {
  // Only component 0, alpha, is set, with the same 0..255 clamp as SprColor.
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->SetColorComponent(ClampByte(d.Int(1)), 0);
}

void SprAlphaR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->AddColorComponent(std::clamp<int32_t>(d.Int(1), -255, 255), 0);
}

void SprRelease(TScriptEngine&, TOBJ* owner, CommandData& d) {
  // DemoSprite has already checked the owner, the range and that the slot is filled, so the cast
  // and index below hold.
  if (!DemoSprite(owner, d.Int(0))) return;
  // The slot is emptied but the table keeps its size, so a later MakeSprite can fill the same
  // slot.
  dynamic_cast<IScriptSpriteOwner*>(owner)->DemoSprites()[static_cast<size_t>(d.Int(0))].reset();
}

void SprSlideMoveR(TScriptEngine&, TOBJ* owner, CommandData& d) {
  if (TSpriteEX* s = DemoSprite(owner, d.Int(0))) s->MoveLocal(d.Single(0), d.Single(1));
}

// One row per script command: the name the scripts call, the argument count, the signature text,
// and the handler that receives the owner and the parsed arguments.
struct TCommandEntry {
  const char* Name;
  int32_t ArgCount;
  const char* Signature;
  TCommandHandler Handler;
};

const TCommandEntry kCommands[] = {
    {"Kill", 0, "", Kill},
    {"TKeyBoard_Imput", 5, "int,int,bool,bool,bool,", KeyBoardInput},
    {"TTutorial_MakeCursor", 6, "str,int,int,int,int,int,", TutorialMakeCursor},
    {"ZakoGene", 4, "int,int,int,int,", ZakoGene},
    {"AttractionCursor", 4, "int,int,int,int,", AttractionCursor},
    {"Zako2_01Gene", 3, "int,int,int,", Zako2_01Gene},
    {"Zako2_02Gene", 8, "int,int,int,int,int,int,int,bool,", Zako2_02Gene},
    {"Zako2_03Gene", 6, "int,int,int,int,int,bool,", Zako2_03Gene},
    {"Zako2_04Gene", 4, "int,int,int,bool,", Zako2_04Gene},
    {"Zako2_05Gene", 4, "int,int,int,int,", Zako2_05Gene},
    {"Zako2_06Gene", 6, "int,int,int,int,int,bool,", Zako2_06Gene},
    {"Boss2_1Gene", 2, "int,int,", Boss2_1Gene},
    {"Boss2_2Gene", 2, "int,int,", Boss2_2Gene},
    {"WarningGauge", 4, "int,int,int,int,", WarningGauge},
    {"ShowFriend", 4, "int,int,single,int,", ShowFriend},
    {"SetDistance", 1, "int,", SetDistance},
    {"NightVision", 0, "", NightVision},
    {"NightVisionFade", 0, "", NightVisionFade},
    {"Zako3_01Gene", 6, "int,int,int,int,int,bool,", Zako3_01Gene},
    {"Boss3_1Gene", 2, "int,int,", Boss3_1Gene},
    {"BossGene", 3, "int,int,int,", BossGene},
    {"SetClipNear", 1, "single,", SetClipNear},
    {"SetBloomColor", 5, "int,int,int,int,int,", SetBloomColor},
    {"NightVisionWhite", 0, "", NightVisionWhite},
    {"MakeSprite", 14, "int,int,int,int,int,int,int,int,int,int,int,int,int,int,", MakeSprite},
    {"SprMove", 3, "int, single, single,", SprMove},
    {"SprMoveR", 3, "int, single, single,", SprMoveR},
    {"SprRotate", 2, "int, int, ", SprRotate},
    {"SprRotateR", 2, "int, int,", SprRotateR},
    {"SprZoom", 3, "int, single, single,", SprZoom},
    {"SprZoomR", 3, "int, single, single,", SprZoomR},
    {"SprColor", 2, "int, int,", SprColor},
    {"SprColorR", 2, "int, int,", SprColorR},
    {"SprAlpha", 2, "int, int,", SprAlpha},
    {"SprAlphaR", 2, "int, int,", SprAlphaR},
    {"Fade", 1, "int,", Fade},
    {"SprRelease", 1, "int,", SprRelease},
    {"SprSlideMoveR", 3, "int, single, single,", SprSlideMoveR},
    {"CameraMove", 3, "single, single, single,", CameraMove},
    {"CameraRotate", 3, "int, int, int,", CameraRotate},
    {"WavPlay", 3, "int, int, int,", WavPlay},
    {"Quake", 2, "int, int,", Quake},
};
// Adding or removing a row breaks the build until this count is changed to match.
static_assert(std::size(kCommands) == 42);

}  // namespace

void RegisterScriptCommands(TScriptEngine& Engine) {
  // Commands are registered in table order, each with the engine's own address as its last
  // argument.
  for (const TCommandEntry& c : kCommands) Engine.RegisterCommand(c.Name, c.ArgCount, c.Signature, c.Handler, &Engine);
}
