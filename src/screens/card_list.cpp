// The card list: the open box's cards as rows that scroll with the wheel, each with a
// cross that deletes its card.
#include "screens/card_list.h"

#include <algorithm>

#include "screens/screen_state.h"
#include "shell/slots.h"

namespace {

constexpr int kRowStep = 17;  // also one wheel step
constexpr int kBandTop = 105;
constexpr int kBandBottom = 570;
constexpr int kSeparatorX[] = {250, 490, 540, 590};

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The rows of the open box; none while no box is open.
TList<classFlashCard>* OpenCards() {
  return currentIndex ? &currentIndex->indexFlashCardList : nullptr;
}

// One row at y; true when its delete icon was clicked.
bool DrawRow(const classFlashCard& card, int y) {
  classUI::UIDrawText(card.description_1, 20, y);
  classUI::UIDrawText(card.description_2, 270, y);
  classUI::UIDrawText(plat::IntToText(card.rightPoints), 510, y);
  classUI::UIDrawText(plat::IntToText(card.falsePoints), 570, y);
  classUI::UIDrawText(plat::IntToText(card.level) + u"(" + plat::IntToText(card.points) + u")", 615, y);
  ui::DrawSlot(pic::kCross, 660, y);

  // The hot areas are 19 rows tall and the rows 17 apart: two may be hot at once,
  // and the cleared latch leaves the lower one's click undone.
  const int mx = plat::MouseX(), my = plat::MouseY();
  if (classUI::RectOverlap(mx, my, 660, y, 20, 20)) {
    ui::SelectFont(font::kPx14);
    classUI::UIDrawText(u"klicken zum löschen", mx, my - 10);
    ui::SelectFont(font::kPx22);
    if (mouseClicked) return true;
  }
  return false;
}

}  // namespace

int classUIViewFlashCard::Create() { return ui::CreateScreen<classUIViewFlashCard>(); }

int classUIViewFlashCard::Reset() {
  State = kCount;
  menuScrollState = 0;
  countFlashCards = 0;
  return 0;
}

int classUIViewFlashCard::UpdateRender() {
  ui::DrawSlot(pic::kBackButton, positionX + ui::kBarLeft, positionY + ui::kBarY);
  // The click is consumed before the rows are handled, so it deletes nothing; the
  // table is still drawn in this frame and the main menu follows in the next.
  if (ui::ButtonHot(positionX + ui::kBarLeft, positionY + ui::kBarY) && ui::TakeClick()) ui::SwitchTo(screen::kMainMenu);

  if (State == kCount) {
    // The frame of the switch only counts; the table shows from the next frame on.
    TList<classFlashCard>* cards = OpenCards();
    countFlashCards = cards ? cards->Count() : 0;
    State = kTable;
    return 0;
  }

  ui::DrawSlot(pic::kListPanel, positionX, positionY);
  Scroll();
  for (int x : kSeparatorX) ui::DrawSlot(pic::kColumnLine, x, 92);
  DrawHeader();
  DrawRows();

  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kWhite);
  return 0;
}

void classUIViewFlashCard::Scroll() {
  // The bound is the count taken on
  // entry, not the cards left after deletions.
  WheelStep(menuScrollState, kRowStep, countFlashCards);
}

void classUIViewFlashCard::DrawHeader() {
  // The current font, slot 3; the two pictures take the grey tint as well.
  ui::UseColour(ui::kGrey);
  classUI::UIDrawText(u"Lösungswort", 20, 95);
  classUI::UIDrawText(u"Fragewort", 270, 95);
  ui::DrawSlot(pic::kTick, 510, 95);
  ui::DrawSlot(pic::kCross, 560, 95);
  classUI::UIDrawText(u"Level(Punkte)", 610, 95);
}

void classUIViewFlashCard::DrawRows() {
  TList<classFlashCard>* cards = OpenCards();
  if (!cards) return;
  ui::SelectFont(font::kPx22);
  ui::UseColour(ui::kPale);

  // Card n stands at n * 17 - offset + 100 and is shown inside the band: only the cards
  // from nFirst to nLast need visiting.
  const int64_t scroll = menuScrollState;
  const int64_t nFirst = std::max<int64_t>(FloorDiv(scroll + kBandTop - 100, kRowStep) + 1, 1);
  const int64_t nLast = FloorDiv(scroll + kBandBottom - 100 - 1, kRowStep);
  if (nLast < nFirst) return;

  // The walk has already stepped past the card it hands over, so deleting that card
  // lets it go on with the one that followed; later rows keep their places this frame.
  int64_t n = 0;
  const auto row = [&](const std::shared_ptr<classFlashCard>& card) {
    if (!card) return true;
    ++n;
    if (n > nLast) return false;
    if (n >= nFirst && DrawRow(*card, static_cast<int>(n * kRowStep - scroll + 100))) DeleteFlashCard(card);
    return true;
  };
  if (cards->NullCount() == 0) {
    // Without holes in the list, card n is the element at position n - 1.
    if (nFirst > cards->Count()) return;
    n = nFirst - 1;
    cards->WalkFrom(static_cast<int>(nFirst - 1), row);
  } else {
    // Holes get no number, so the cards are counted from the start.
    cards->Walk(row);
  }
}

void classUIViewFlashCard::DeleteFlashCard(const std::shared_ptr<classFlashCard>& card) {
  mouseClicked = 0;
  currentIndex->indexFlashCardList.Remove(card.get());
  flashCardList.Remove(card.get());
  currentIndex->SaveIndex();
}
