// The screen list, the click latch, the hit test, the drawing and button helpers, and the
// reset of the shell's globals.
#include "shell/ui.h"

#include "shell/app.h"
#include "shell/resources.h"
#include "shell/slots.h"
#include "shell/update_check.h"

TList<classUI> uiList;
int32_t uiCount = 0;

std::u16string currentUI(screen::kBoxChooser);
uint8_t mouseClicked = 0;

// Every global of the shell, whichever of its files defines it: these two, the line
// input's counters, the picture and font tables and the update check's state.
void ResetShellGlobals() {
  uiList.Clear();
  uiCount = 0;
  currentUI = screen::kBoxChooser;
  mouseClicked = 0;
  inputRepeatDelay = 0;
  inputRepeatBoost = 0;
  uiImages.clear();
  uiFonts.clear();
  updateState = 0;
  latestVersion.clear();
  openVersionStream = plat::ReadFile;
  updateCheckEnded = false;
  ForgetAppRuns();
}

int classUI::RectOverlap(int x, int y, int rx, int ry, int w, int h) {
  // The far edges wrap in 32 bits, as the comparisons are made on 32-bit integers.
  const int32_t right = static_cast<int32_t>(static_cast<uint32_t>(rx) + static_cast<uint32_t>(w));
  const int32_t bottom = static_cast<int32_t>(static_cast<uint32_t>(ry) + static_cast<uint32_t>(h));
  return (rx < x && x < right && ry < y && y < bottom) ? 1 : 0;
}

int classUI::UIDrawImage(const plat::ImagePtr& image, int x, int y) {
  if (!image) {
    plat::Notify(u"UIDrawImage() failed! (no Image)", false);
    plat::End(0);
  }
  plat::DrawImage(*image, static_cast<float>(x), static_cast<float>(y));
  return 0;
}

int classUI::UIDrawText(std::u16string_view text, int x, int y) {
  plat::DrawText(text, static_cast<float>(x), static_cast<float>(y));
  return 0;
}

namespace ui {

void DrawSlot(int slot, int x, int y) { classUI::UIDrawImage(uiImages[slot], x, y); }

bool ButtonHot(int x, int y) {
  const int hotX = x + kButtonInset, hotY = y + kButtonInset;
  if (!classUI::RectOverlap(plat::MouseX(), plat::MouseY(), hotX, hotY, 90, 75)) return false;
  DrawSlot(pic::kHover, x, y);
  return true;
}

bool TakeClick() {
  if (mouseClicked == 0) return false;
  mouseClicked = 0;
  return true;
}

void SwitchTo(std::u16string_view name) {
  currentUI = std::u16string(name);
  classUI::UiResetMenu(name);
}

void UseColour(Colour colour) { plat::SetColor(colour.r, colour.g, colour.b); }

void SelectFont(int slot) { plat::SetImageFont(uiFonts[slot]); }

}  // namespace ui
