/*
 * Plays the start-up movie. A full-screen black cell covers the world, and the world's own drawing
 * is skipped. The movie loads on the second update and goes straight to the title if it cannot
 * load. From the third update, one new button press stops it. Once playback has ended, the title
 * follows.
 */
#include "frontend/MovieManager.h"

#include "flow/ScreenParts.h"
#include "frontend/SelectSheetCells.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TMovieManager, int32_t);

TMovieManager::TMovieManager(TOBJList& World, int32_t Movie) : TOBJ(World), Which(Movie), W(World) {
  Name = "TMovieManager";
  Kind = ObjKind::System;
  TJoint& black = AddCell(W, *this, 0, 0, 0, 640, 480, 100, 1, "Effects1.bmp", selectcells::kWhiteCell);
  SetRGB(black.Sprite(), 0, 0, 0);
  // Latching buttons 0..7 means only presses begun after this point count as a skip.
  LatchInputs(0, 7);  // keys held from before do not stop the movie
}

void TMovieManager::Move() {
  TOBJ::Move();
  W.SkipDraw = true;
  IMoviePlayer& movie = *W.Services.Movie;
  if (FrameCount == 2) {
    if (!movie.LoadMovie(Which)) {  // no movie: straight to the title
      W.Transition = TTransition::Title;
      Kill();
      return;
    }
    movie.PlayMovie();
    started_ = true;
  }
  if (!started_) return;
  ClearReleasedLatches(0, 7);
  // The Skipped flag lets StopMovie run only once.
  if (FrameCount >= 3 && !Skipped && TakeAnyNewPress(0, 7)) {
    Skipped = true;
    movie.StopMovie();
  }
  if (!movie.MoviePlaying()) {
    W.Transition = TTransition::Title;
    Kill();
  }
}
