#pragma once
// TMovieManager, the opening movie after start-up: the world is not drawn while it plays; a
// new press of any button stops it; when it has stopped, or when there is no movie to play,
// the title follows.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TMovieManager final : public TOBJ {
 public:
  TMovieManager(TOBJList& World, int32_t Which);
  void Move() override;
  int32_t Which;
  bool Skipped = false;

 private:
  TOBJList& W;
  bool started_ = false;
};
