/*
 * Shows the main menu's four top-bar buttons: all are drawn first, then the first hot one, when
 * clicked, switches to the screen named by its target string.
 */
#include "screens/ui_main.h"

namespace {

struct MenuButton {
  int slot;
  int x, y;
  const char16_t* target;
};

// In drawing and testing order.
constexpr MenuButton kButtons[] = {
    {2, 249, 1, u"classUIWriteFlashCard"},
    {3, 350, 1, u"classUIViewFlashCard"},
    {4, 451, 1, u"classUITest"},
    {9, 2, 1, u"classUIChooseIndex"},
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
    // The loop stops at the first hot button even without a click, so a later button overlapping
    // it never gets the click.
    break;
  }
  return 0;
}
