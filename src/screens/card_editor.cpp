// The card editor: a question word and a solution word typed into two fields, saved as
// a new card of the open box.
#include "screens/card_editor.h"

#include "screens/screen_state.h"
#include "shell/slots.h"
#include "store/flashcard.h"
#include "store/index.h"

namespace {

constexpr int kFieldLength = 15;
constexpr char16_t kDescription[] = u"Keine Beschreibung vorhanden.";

}  // namespace

int classUIWriteFlashCard::Create() { return ui::CreateScreen<classUIWriteFlashCard>(); }

int classUIWriteFlashCard::Reset() {
  State = kNoField;
  inputField1.clear();
  inputField2.clear();
  return 0;
}

int classUIWriteFlashCard::UpdateRender() {
  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kEditorPage, px, py);
  ui::DrawSlot(pic::kBackButton, px + ui::kBarLeft, py + ui::kBarY);
  ui::DrawSlot(pic::kCreateButton, px + ui::kBarMiddle, py + ui::kBarY);

  // The key hit is used up even when the blank solution refuses the save.
  if (plat::KeyHit(plat::kKeyEnter) > 0 && !SolutionBlank()) Save();

  const int mx = plat::MouseX(), my = plat::MouseY();
  if (ui::ButtonHot(px + ui::kBarMiddle, py + ui::kBarY)) {
    if (mouseClicked && !SolutionBlank()) Save();
  } else if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY)) {
    if (ui::TakeClick()) ui::SwitchTo(screen::kMainMenu);
  } else if (classUI::RectOverlap(mx, my, px + 50, py + 237, 301, 201)) {
    if (mouseClicked) SelectField(kQuestionField);
  } else if (classUI::RectOverlap(mx, my, px + 450, py + 237, 301, 201)) {
    if (mouseClicked) SelectField(kSolutionField);
  }

  if (plat::KeyHit(plat::kKeyTab) > 0) SelectField(State == kQuestionField ? kSolutionField : kQuestionField);

  UpdateField(kQuestionField, inputField1, px + 45, py + 232, px + 150, py + 293);
  UpdateField(kSolutionField, inputField2, px + 445, py + 232, px + 550, py + 293);
  return 0;
}

bool classUIWriteFlashCard::SolutionBlank() const { return plat::Trim32(inputField2).empty(); }

void classUIWriteFlashCard::SelectField(int32_t field) {
  State = field;
  // Whatever was typed before the field was chosen does not reach it.
  plat::FlushKeys();
}

void classUIWriteFlashCard::UpdateField(int32_t field, std::u16string& text, int cardX, int cardY,
                                        int textX, int textY) {
  if (State == field) {
    ui::DrawSlot(pic::kBigCard, cardX, cardY);
    // A character beyond 255 is refused, since the box file keeps only the low byte of
    // each; so is a control character (an Escape tap, a refused Enter), which the field
    // would not show and a typed answer could never match.
    text = ui::LineInput(text, kFieldLength, ui::Accept::CardText);
    ui::UseColour(ui::kFieldText);
    classUI::UIDrawText(text + u"|", textX, textY);
  } else {
    ui::UseColour(ui::kFieldText);
    classUI::UIDrawText(text, textX, textY);
  }
  ui::UseColour(ui::kWhite);
}

void classUIWriteFlashCard::Save() {
  mouseClicked = 0;
  // The editor is reached only with a box open; without one there is nowhere to save.
  if (!currentIndex) return;
  classFlashCard::Create();
  const std::shared_ptr<classFlashCard> card = flashCardList.Last();
  const std::u16string date = plat::CurrentDate();
  const std::u16string time = plat::CurrentTime();
  // The right field holds the solution word, the left one the question word; both go in
  // untrimmed.
  card->BasicData(date, time, inputField2, inputField1, kDescription);
  currentIndex->AddFlashCard(card);
  currentIndex->SaveIndex();
  classUI::UiResetMenu(screen::kCardEditor);
}
