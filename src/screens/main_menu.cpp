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
    {pic::kEditorButton, 249, 1, screen::kCardEditor},
    {pic::kListButton, 350, 1, screen::kCardList},
    {pic::kQuizButton, 451, 1, screen::kQuiz},
    {pic::kBackButton, 2, 1, screen::kBoxChooser},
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
