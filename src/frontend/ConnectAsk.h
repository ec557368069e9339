#pragma once
// TConnectAsk, the network question before the first game: "yes" turns the automatic
// ranking upload on, "no" off; either leads to the name entry. Cancel goes back to the title.
#include <cstdint>
#include <memory>

#include "frontend/MenuInput.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

class TConnectAsk final : public TOBJ {
 public:
  explicit TConnectAsk(TOBJList& World);
  ~TConnectAsk() override;
  void Move() override;
  void Destroy() override;
  // 0 "no", 1 "yes".
  int32_t Choice() const;

 private:
  TOBJList& W;
  std::unique_ptr<TCursorList> texts_;
  ObjectHandle cursor_;
  TPressAxis vertical_;
};
