#pragma once
// Overlays with text of their own: the practice label, the loading screen and the
// "connecting..." spinner.
#include <cstdint>
#include <memory>

#include "hud/MenuItems.h"
#include "objects/Object.h"

class TOBJList;

// The word "Practice" at the bottom right in practice games.
class TPracticeTitle final : public TOBJ {
 public:
  explicit TPracticeTitle(TOBJList& World);
  void Destroy() override;
  std::unique_ptr<TCursorList> Texts;
};

// A black screen with "loading..." at the bottom right. On its tenth update, with the screen
// drawn for a few frames, it has the flow load the stage.
class TLoadingScreen final : public TOBJ {
 public:
  explicit TLoadingScreen(TOBJList& World);
  void Move() override;
  void Destroy() override;
  std::unique_ptr<TCursorList> Texts;

 private:
  TOBJList& W;
};

// Eight dots turning round the screen centre over a pulsing "connecting...".
class TConnectingGauge final : public TOBJ {
 public:
  explicit TConnectingGauge(TOBJList& World);
  void Move() override;
  void Destroy() override;
  std::unique_ptr<TCursorList> Texts;
  int32_t TextAlpha = 255;
};
