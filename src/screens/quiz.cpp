// The quiz: choosing a quick or a written test, asking its cards, the clock and the
// summary.
#include "screens/quiz.h"

#include "screens/screen_state.h"
#include "shell/slots.h"
#include "store/index.h"

namespace {

constexpr int kAnswerLength = 20;
constexpr int kRowHeight = 17;

// A card text in the large black font, then back to the screen's usual font and white.
void DrawCardText(std::u16string_view text, int x, int y) {
  ui::SelectFont(font::kPx22);
  ui::UseColour(ui::kBlack);
  classUI::UIDrawText(text, x, y);
  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kWhite);
}

// Minutes and seconds without leading zeros: 65 seconds read "1:5".
std::u16string TimeText(int32_t seconds) {
  return plat::IntToText(seconds / 60) + u":" + plat::IntToText(seconds % 60);
}

// Right answers in whole percent of all answers, the remainder dropped; integer
// arithmetic keeps exact quotients exact (29 of 100 is 29).
int32_t Percent(int32_t right, int32_t wrong) {
  const int64_t all = static_cast<int64_t>(right) + wrong;
  if (all <= 0) return 0;
  return static_cast<int32_t>(100 * static_cast<int64_t>(right) / all);
}

}  // namespace

int classUITest::Create() { return ui::CreateScreen<classUITest>(); }

// The clock reading and the summary's scroll offset carry over to the next test.
int classUITest::Reset() {
  state = kChooseKind;
  testModus = kNoKind;
  testCurrentFlashCardID = 0;
  testTruePoints = 0;
  testFalsePoints = 0;
  testTime = 0;
  testCountFlashCards = 0;
  testCountLevelUps = 0;
  testTimeLimit = 0;
  testCurrentFlashCard = nullptr;
  testFlashCardList.Clear();
  return 0;
}

// One state per frame; a state set during the frame shows from the next one on.
int classUITest::UpdateRender() {
  switch (state) {
    case kChooseKind:
      UpdateChoose();
      break;
    case kConfirm:
      UpdateConfirm();
      break;
    case kBuildList:
      BuildList();
      break;
    case kQuickQuestion:
      UpdateQuestion();
      UpdateClock();
      break;
    case kQuickAnswer:
      UpdateAnswer();
      UpdateClock();
      break;
    case kWritten:
      UpdateWritten();
      UpdateClock();
      break;
    case kSummary:
      UpdateSummary();
      break;
    default:
      break;
  }
  return 0;
}

void classUITest::UpdateChoose() {
  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBackButton, px + ui::kBarLeft, py + ui::kBarY);
  ui::DrawSlot(pic::kWrittenButton, px + ui::kBarWritten, py + ui::kBarY);
  ui::DrawSlot(pic::kQuickButton, px + ui::kBarQuick, py + ui::kBarY);

  if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY)) {
    if (ui::TakeClick()) ui::SwitchTo(screen::kMainMenu);
  } else if (ui::ButtonHot(px + ui::kBarWritten, py + ui::kBarY)) {
    if (ui::TakeClick()) {
      testModus = kWrittenKind;
      state = kConfirm;
    }
  } else if (ui::ButtonHot(px + ui::kBarQuick, py + ui::kBarY)) {
    if (ui::TakeClick()) {
      testModus = kQuick;
      state = kConfirm;
    }
  }
}

void classUITest::UpdateConfirm() {
  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBackButton, px + ui::kBarLeft, py + ui::kBarY);
  ui::DrawSlot(pic::kCreateButton, px + ui::kBarMiddle, py + ui::kBarY);

  // Both leave the click set: they only move this screen between its own states.
  if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY)) {
    if (mouseClicked) {
      state = kChooseKind;
      testModus = kNoKind;
    }
  } else if (ui::ButtonHot(px + ui::kBarMiddle, py + ui::kBarY)) {
    if (mouseClicked) state = kBuildList;
  }

  if (testModus == kQuick) {
    classUI::UIDrawText(u"Möchtest du wirklich einen Schnellen-Test erstellen lassen ?", 200, 200);
  } else if (testModus == kWrittenKind) {
    classUI::UIDrawText(u"Möchtest du wirklich einen Schriftlichen-Test erstellen lassen ?", 200,
                        200);
  }
}

// The first testMaxFlashCards cards of each tested level, in box order, level by level.
void classUITest::BuildList() {
  testFlashCardList.Clear();
  if (currentIndex) {
    for (int level = 0; level < static_cast<int>(testFlashCardLevel.size()); ++level) {
      if (testFlashCardLevel[level] != 0) continue;
      int32_t taken = 0;
      currentIndex->indexFlashCardList.Walk([&](const std::shared_ptr<classFlashCard>& card) {
        if (!card || card->level != level) return true;
        testFlashCardList.Append(card);
        ++taken;
        ++testCountFlashCards;
        return taken < testMaxFlashCards;
      });
    }
  }

  if (!testFlashCardList.Empty()) {
    state = (testModus == kQuick) ? kQuickQuestion : kWritten;
    return;
  }
  state = kChooseKind;
  plat::Notify(u"Es konnte keine Test-Abfrageliste erstellt werden.", false);
}

void classUITest::TakeNextCard(bool written) {
  if (testFlashCardList.Count() < testCurrentFlashCardID + 1) {
    // Every card is answered: the one save of a test.
    state = kSummary;
    if (currentIndex) currentIndex->SaveIndex();
    return;
  }
  testCurrentFlashCard = testFlashCardList.At(testCurrentFlashCardID);
  testCurrentFlashCard->statusInTest = classFlashCard::kNotAnswered;
  testCurrentFlashCard->statusInTestLevelUp = 0;
  ++testCurrentFlashCardID;
  if (!written) {
    testCurrentFlashCard->statusInTestInput = testCurrentFlashCard->description_1;
    return;
  }
  inputText.clear();
  testCurrentFlashCard->statusInTestInput.clear();
  // Drops what is still queued from the previous answer and a held Enter's key state,
  // so one press of Enter answers one card.
  plat::FlushKeys();
}

void classUITest::Answer(bool right) {
  classFlashCard& card = *testCurrentFlashCard;
  if (right) {
    ++testTruePoints;
    card.rightPoints = WrappingAdd(card.rightPoints, 1);
    card.statusInTest = classFlashCard::kAnsweredRight;
  } else {
    ++testFalsePoints;
    card.falsePoints = WrappingAdd(card.falsePoints, 1);
    card.statusInTest = classFlashCard::kAnsweredWrong;
  }
  // The rule sees the counters with this answer already in.
  card.statusInTestLevelUp = card.CheckFlashCardLevelStatus();
  testCountLevelUps += card.statusInTestLevelUp;
  testCurrentFlashCard = nullptr;
}

void classUITest::UpdateQuestion() {
  if (!testCurrentFlashCard) TakeNextCard(false);
  if (!testCurrentFlashCard) return;

  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBigCard, px + 245, py + 250);
  DrawCardText(testCurrentFlashCard->description_2, 320, 275);
  // The card turns over without a hover frame and leaves the click set.
  if (mouseClicked &&
      classUI::RectOverlap(plat::MouseX(), plat::MouseY(), px + 250, py + 255, 301, 201)) {
    state = kQuickAnswer;
  }
}

void classUITest::UpdateAnswer() {
  if (!testCurrentFlashCard) return;

  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBigCard, px + 245, py + 250);
  DrawCardText(testCurrentFlashCard->description_1, 320, 275);

  ui::DrawSlot(pic::kRightButton, px + ui::kBarWritten, py + ui::kBarY);
  ui::DrawSlot(pic::kWrongButton, px + ui::kBarQuick, py + ui::kBarY);
  if (ui::ButtonHot(px + ui::kBarWritten, py + ui::kBarY)) {
    if (ui::TakeClick()) {
      state = kQuickQuestion;
      Answer(true);
    }
  } else if (ui::ButtonHot(px + ui::kBarQuick, py + ui::kBarY)) {
    if (ui::TakeClick()) {
      state = kQuickQuestion;
      Answer(false);
    }
  }
}

void classUITest::UpdateWritten() {
  if (!testCurrentFlashCard) TakeNextCard(true);
  if (!testCurrentFlashCard) return;

  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBigCard, px + 245, py + 180);
  ui::DrawSlot(pic::kInputPanel, px, py + 380);
  ui::DrawSlot(pic::kDoneButton, px + ui::kBarMiddle, py + ui::kBarY);
  DrawCardText(testCurrentFlashCard->description_2, 320, 205);

  // Control characters never enter the answer; Enter's own character is watched for.
  char16_t taken = 0;
  inputText = ui::LineInput(inputText, kAnswerLength, ui::Accept::Printable, &taken);
  ui::UseColour(ui::kBlack);
  classUI::UIDrawText(u"Lösung eingeben: " + inputText + u"|", 125, 465);
  ui::UseColour(ui::kWhite);

  const int doneX = px + ui::kBarMiddle + ui::kButtonInset;
  const int doneY = py + ui::kBarY + ui::kButtonInset;
  const bool doneHot = classUI::RectOverlap(plat::MouseX(), plat::MouseY(), doneX, doneY, 90, 75) != 0;
  if (doneHot) ui::DrawSlot(pic::kHover, px + ui::kBarMiddle, py + ui::kBarY);

  // Enter answers when its character leaves the queue, so everything typed before it is
  // in the answer; the press must be there too, since a held key's repeats type the
  // character again without one. The click is left set. Enter on an empty line answers
  // (and counts wrong unless the solution is blank); the done button there does nothing.
  const bool enter = taken == plat::kKeyEnter && plat::KeyHit(plat::kKeyEnter) > 0;
  const bool clicked = doneHot && mouseClicked != 0;
  if (!enter && !(clicked && !inputText.empty())) return;
  testCurrentFlashCard->statusInTestInput = inputText;
  Answer(plat::Trim32(testCurrentFlashCard->description_1) == plat::Trim32(inputText));
}

// At most one tick per frame, each measured from the reading of the previous tick.
void classUITest::UpdateClock() {
  const uint32_t now = plat::MilliSecs();
  // The difference stays right when the 32-bit reading wraps around.
  if (now - static_cast<uint32_t>(menuTestMilliSecs) > 1000u) {
    menuTestMilliSecs = static_cast<int32_t>(now);
    ++testTime;
  }
  ui::SelectFont(font::kPx30);
  classUI::UIDrawText(u"Zeit: " + TimeText(testTime), 600, 20);
  ui::SelectFont(font::kPx16);
}

void classUITest::UpdateSummary() {
  const int px = positionX, py = positionY;
  ui::UseColour(ui::kWhite);
  ui::DrawSlot(pic::kListPanel, px, py);

  WheelStep(menuScrollState, kRowHeight, testCountFlashCards);

  // The main menu shows from the next frame on; this one still draws the summary.
  ui::DrawSlot(pic::kBackButton, px + ui::kBarLeft, py + ui::kBarY);
  if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY) && ui::TakeClick()) ui::SwitchTo(screen::kMainMenu);

  for (int x : {250, 425, 490, 540, 595}) ui::DrawSlot(pic::kColumnLine, x, 92);

  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kGrey);
  classUI::UIDrawText(u"Lösungswort", 20, 95);
  classUI::UIDrawText(u"Fragewort", 270, 95);
  classUI::UIDrawText(u"Gewusst", 435, 95);
  ui::DrawSlot(pic::kTick, 510, 95);
  ui::DrawSlot(pic::kCross, 560, 95);
  classUI::UIDrawText(u"Level(Punkte)", 620, 95);

  SummaryRows();
  SummaryTotals();
}

void classUITest::SummaryRows() {
  ui::SelectFont(font::kPx22);
  ui::UseColour(ui::kPale);
  int32_t row = 0;
  for (const auto& card : testFlashCardList) {
    ++row;
    const int32_t y = row * kRowHeight - menuScrollState + 100;
    if (!card || !(105 < y && y < 580)) continue;
    classUI::UIDrawText(card->statusInTestInput + u"(" + card->description_1 + u")", 20, y);
    classUI::UIDrawText(card->description_2, 270, y);
    ui::DrawSlot(card->statusInTest == classFlashCard::kAnsweredRight ? pic::kTick : pic::kCross, 450, y);
    classUI::UIDrawText(plat::IntToText(card->rightPoints), 510, y);
    classUI::UIDrawText(plat::IntToText(card->falsePoints), 560, y);
    classUI::UIDrawText(
        plat::IntToText(card->level) + u"(" + plat::IntToText(card->points) + u")", 620, y);
    if (card->statusInTestLevelUp == 1) ui::DrawSlot(pic::kLevelUp, 680, y);
  }
}

void classUITest::SummaryTotals() {
  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kWhite);
  classUI::UIDrawText(u"Richtig: " + plat::IntToText(testTruePoints), 190, 55);
  classUI::UIDrawText(u"Falsch: " + plat::IntToText(testFalsePoints), 300, 55);
  ui::SelectFont(font::kPx50);
  classUI::UIDrawText(plat::IntToText(Percent(testTruePoints, testFalsePoints)) + u"%", 380, 10);
  ui::SelectFont(font::kPx16);
  classUI::UIDrawText(u"Dauer: " + TimeText(testTime), 550, 55);
  classUI::UIDrawText(u"Kartenaufstiege: " + plat::IntToText(testCountLevelUps), 650, 55);
}
