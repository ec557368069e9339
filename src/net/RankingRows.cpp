/*
 * Lays out ranking rows as TCursorList items, each holding several texts placed relative to the
 * item's x. Record rows sit at kRowX, so their text offsets subtract kRowX to land on the same
 * screen columns as the header, whose item starts at x 0.
 */
#include "net/RankingRows.h"

#include "hud/MenuItems.h"
#include "objects/GameText.h"
#include "objects/TextFormat.h"

namespace netrows {
namespace {

constexpr int32_t kRowX = 32, kRowWidth = 576;

}  // namespace

std::string TimeText(int32_t Time, TTimeForm Form) {
  return Form == TTimeForm::Sequence ? FormatClock(Time) : FormatSeconds(Time);
}

void AddHeaders(TCursorList& List, bool ByTime, int32_t Y) {
  TMojiAndGlassCursor* item = List.AddItem("", 0, Y, 0, kRowWidth, 0, 0, 0, 0);
  item->AddText("name", 120, 0, 255, 255, 255, 1);
  item->AddText(ByTime ? "time" : "score", 296, 0, 255, 255, 255, 1);
  item->AddText("date", 488, 0, 255, 255, 255, 1);
  List.AddItem("", kRowX, Y + 24, 0, kRowWidth, 0, 0, 3, 0);
}

void AddRecordRow(TCursorList& List, const TRankRecord& R, const std::string& RankText, int32_t Y, int32_t Delay,
                  bool ByTime, TTimeForm Form, int32_t Style, bool MarkNew) {
  TMojiAndGlassCursor* item = List.AddItem("", kRowX, Y, 0, kRowWidth, Delay, 0, Style, 0);
  // Style 4 tints the row's texts to (255, 200, 120); every other style keeps them white.
  const uint8_t g = Style == 4 ? 200 : 255, b = Style == 4 ? 120 : 255;
  item->AddTextRight(RankText, 80 - kRowX, 0, 255, g, b, 0);
  item->AddText(FormatName(R.Name), 88 - kRowX, 0, 255, g, b, 0);
  // Sequence clocks start at screen x 400, episode seconds at 368.
  if (ByTime)
    item->AddText(TimeText(R.Time, Form), (Form == TTimeForm::Sequence ? 400 : 368) - kRowX, 0, 255, g, b, 0);
  else
    item->AddText(FormatScore9(R.Score), 256 - kRowX, 0, 255, g, b, 0);
  // The date is right-aligned at screen x 608 (offset 592 - 32 + 16).
  item->AddTextRight(FormatDate(R.Year, R.Month, R.Day), 592 - kRowX + 16, 0, 255, g, b, 0);
  // Flush with the screen edge and set tight, clear of the rank beside it.
  if (MarkNew) item->AddText("new!", 0 - kRowX, -6, 255, 64, 64, 1);
}

}  // namespace netrows
