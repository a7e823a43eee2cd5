// The main menu: the buttons to the card editor, the card list, the quiz and back to
// the box chooser, above the box overview.
#include "screens/main_menu.h"

#include "shell/slots.h"

namespace {

struct MenuButton {
  int slot;
  int x, y;
  std::u16string_view target;
};

// In drawing and testing order.
constexpr MenuButton kButtons[] = {
    {pic::kEditorButton, ui::kBarEditor, ui::kBarY, screen::kCardEditor},
    {pic::kListButton, ui::kBarMiddle, ui::kBarY, screen::kCardList},
    {pic::kQuizButton, ui::kBarQuiz, ui::kBarY, screen::kQuiz},
    {pic::kBackButton, ui::kBarLeft, ui::kBarY, screen::kBoxChooser},
};

}  // namespace

int classUIMain::Create() { return ui::CreateScreen<classUIMain>(); }

int classUIMain::Reset() { return 0; }

int classUIMain::UpdateRender() {
  plat::SetAlpha(1.0f);
  for (const MenuButton& b : kButtons) ui::DrawSlot(b.slot, positionX + b.x, positionY + b.y);
  for (const MenuButton& b : kButtons) {
    if (!ui::ButtonHot(positionX + b.x, positionY + b.y)) continue;
    if (ui::TakeClick()) ui::SwitchTo(b.target);
    break;
  }
  return 0;
}
