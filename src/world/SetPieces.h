#pragma once
// The 3D background's set pieces by element type number (512 and up): each set-piece class
// registers a maker for its type numbers from its own source file, so the background manager
// dispatches on the number without knowing the classes:
//
//   VL_REGISTER_SET_PIECE(MakeBeam, 512, 513, 514, 515);
//
// A set piece is a game object that also offers ISetPiece, whose main frame the manager
// places and hides like its own elements.
#include <cstdint>
#include <initializer_list>
#include <vector>

class TDGTexture;
class TFrameManager;
class TOBJ;
class TOBJList;

class ISetPiece {
 public:
  virtual ~ISetPiece() = default;
  // The frame the manager places (position, angles, scale), or null.
  virtual TFrameManager* MainFrame() = 0;
};

struct TSetPieceArgs {
  int32_t Type = 0;
  TDGTexture* Texture = nullptr;  // the effect list's texture of the type
  const std::vector<float>* Params = nullptr;
};

// Creates the object (and adds it to the world); null when it cannot be made.
using TSetPieceMaker = TOBJ* (*)(TOBJList& World, const TSetPieceArgs& Args);

void RegisterSetPiece(int32_t Type, TSetPieceMaker Maker);
// The maker of a type number, or null when no class has registered it.
TSetPieceMaker FindSetPiece(int32_t Type);

struct TSetPieceRegistration {
  TSetPieceRegistration(TSetPieceMaker Maker, std::initializer_list<int32_t> Types) {
    for (int32_t t : Types) RegisterSetPiece(t, Maker);
  }
};

#define VL_SET_PIECE_CAT2(a, b) a##b
#define VL_SET_PIECE_CAT(a, b) VL_SET_PIECE_CAT2(a, b)
#define VL_REGISTER_SET_PIECE(Maker, ...) \
  static const TSetPieceRegistration VL_SET_PIECE_CAT(setPieceRegistration_, __LINE__){Maker, {__VA_ARGS__}}
