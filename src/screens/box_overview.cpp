// The box overview: the strip of the open box's cards under the main menu, the current
// card's details and the position marker, moved by the wheel.
#include "screens/box_overview.h"

#include <algorithm>
#include <limits>

#include "screens/screen_state.h"
#include "shell/slots.h"

namespace {

constexpr int kCardPitch = 40;     // strip pixels per card
constexpr int kSlideDistance = 40;
constexpr int kStripSpan = 10;     // small cards on each side of the current one
constexpr int kStripX = 350;
constexpr int kStripY = 450;
constexpr int kMarkerY = 581;
constexpr int kMarkerTrack = 780;

}  // namespace

int classUIDrawIndex::Create() { return ui::CreateScreen<classUIDrawIndex>(); }

int classUIDrawIndex::Reset() {
  state = kCentre;
  progress = 0;
  scrollState = 0;
  currentFlashCardID = 0;
  return 0;
}

int classUIDrawIndex::UpdateRender() {
  plat::SetAlpha(1.0f);
  const int32_t n = currentIndex ? currentIndex->indexFlashCardList.Count() : 0;
  if (n <= 0) return 0;

  switch (state) {
    case kCentre:
      currentFlashCardID = n / 2;
      scrollState = currentFlashCardID * kCardPitch;
      state = kIdle;
      break;
    case kIdle: {
      // One card per idle frame, however far the wheel turned since the last look.
      const int32_t wheel = plat::MouseZ();
      if (wheel < lastMouseZ) {
        state = kSlideBack;
        progress = kSlideDistance;
      } else if (wheel > lastMouseZ) {
        state = kSlideOn;
        progress = kSlideDistance;
      }
      lastMouseZ = wheel;
      break;
    }
    case kSlideBack:
    case kSlideOn: {
      const int32_t step = scollSpeed + progress / 5;
      scrollState += (state == kSlideBack) ? -step : step;
      progress -= step;
      if (progress <= 0) {
        currentFlashCardID += (state == kSlideBack) ? -1 : 1;
        // The end snaps to the card's place, not to the sum of the steps.
        scrollState = currentFlashCardID * kCardPitch;
        state = kIdle;
      }
      break;
    }
    default:
      break;
  }

  DrawStrip(n);
  DrawDetails(n);
  DrawMarker(n);
  return 0;
}

void classUIDrawIndex::DrawStrip(int32_t n) {
  // The height cycle restarts with the first card drawn in each frame.
  static constexpr int kLift[] = {5, -5, 0};
  const int32_t first = std::max(currentFlashCardID - kStripSpan, 1);
  const int32_t last = std::min(currentFlashCardID + kStripSpan, n - 2);
  int drawn = 0;
  for (int32_t k = first; k <= last; ++k) {
    ui::DrawSlot(pic::kSmallCard, positionX + k * kCardPitch - scrollState + kStripX,
                 positionY + kStripY - kLift[drawn % 3]);
    ++drawn;
  }
}

void classUIDrawIndex::DrawDetails(int32_t n) {
  if (currentFlashCardID < 1 || currentFlashCardID > n) return;
  const std::shared_ptr<classFlashCard> card =
      currentIndex->indexFlashCardList.At(currentFlashCardID - 1);
  if (!card) return;

  const int bx = positionX + currentFlashCardID * kCardPitch - scrollState + kStripX;
  const int by = positionY + kStripY;
  ui::DrawSlot(pic::kMiddleCard, bx - 25, by - 25);

  ui::UseColour(ui::kBlack);
  ui::SelectFont(font::kPx22);
  classUI::UIDrawText(card->description_1, bx + 40, by + 10);
  ui::SelectFont(font::kPx16);
  classUI::UIDrawText(u"Level " + plat::IntToText(card->level) + u" (" +
                          plat::IntToText(card->points) + u" Points)",
                      bx + 10, by + 50);
  classUI::UIDrawText(u"Richtig " + plat::IntToText(card->rightPoints) + u"   Falsch " +
                          plat::IntToText(card->falsePoints),
                      bx + 10, by + 70);
  classUI::UIDrawText(u"Letzte Abfrage " + card->changedDate, bx + 10, by + 90);
  classUI::UIDrawText(u"Erstellt am " + card->createDate, bx + 10, by + 110);
  ui::SelectFont(font::kPx14);
  classUI::UIDrawText(
      u"Karte " + plat::IntToText(currentFlashCardID) + u" von " + plat::IntToText(n), bx + 50,
      by - 20);
  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kWhite);
}

void classUIDrawIndex::DrawMarker(int32_t n) {
  // (id - 1) / n * 780 - 10 truncated toward zero, as one integer quotient so that
  // whole-number results come out exact; 64 bits keep far wheel turns from wrapping.
  const int64_t x =
      ((static_cast<int64_t>(currentFlashCardID) - 1) * kMarkerTrack - int64_t{10} * n) / n;
  constexpr int64_t kLow = std::numeric_limits<int>::min();
  constexpr int64_t kHigh = std::numeric_limits<int>::max();
  ui::UseColour(ui::kWhite);
  ui::DrawSlot(pic::kMarker, static_cast<int>(std::clamp(x, kLow, kHigh)), kMarkerY);
}
