// The screen objects, screen switching, the frame dispatch and the drawing helpers.
#include "shell/ui.h"

#include "screens/ui_choose_index.h"
#include "screens/ui_draw_index.h"
#include "screens/ui_main.h"
#include "screens/ui_test.h"
#include "screens/ui_view_flashcard.h"
#include "screens/ui_write_flashcard.h"
#include "shell/resources.h"

TList<classUI> uiList;
int32_t uiCount = 0;

std::shared_ptr<classUIMain> uiMain;
std::shared_ptr<classUIWriteFlashCard> uiWriteFlashCard;
std::shared_ptr<classUIDrawIndex> uiDrawIndex;
std::shared_ptr<classUIViewFlashCard> uiViewFlashCard;
std::shared_ptr<classUITest> uiTest;
std::shared_ptr<classUIChooseIndex> uiChooseIndex;

std::u16string currentUI = u"classUIChooseIndex";
uint8_t mouseClicked = 0;

namespace {

// Creates one screen of class T and takes it back as the last element of uiList.
template <class T>
std::shared_ptr<T> CreateAndTake() {
  T::Create();
  return std::dynamic_pointer_cast<T>(uiList.Last());
}

// Calls UpdateRender on every screen in uiList that is a T, in list order.
template <class T>
void RenderAll() {
  uiList.Walk([](const std::shared_ptr<classUI>& screen) {
    if (auto* s = dynamic_cast<T*>(screen.get())) s->UpdateRender();
    return true;
  });
}

}  // namespace

int classUI::UiInit() {
  uiMain = CreateAndTake<classUIMain>();
  uiWriteFlashCard = CreateAndTake<classUIWriteFlashCard>();
  uiDrawIndex = CreateAndTake<classUIDrawIndex>();
  uiViewFlashCard = CreateAndTake<classUIViewFlashCard>();
  uiTest = CreateAndTake<classUITest>();
  uiChooseIndex = CreateAndTake<classUIChooseIndex>();
  UiResetMenu(u"classUIChooseIndex");
  return 0;
}

int classUI::UiResetMenu(std::u16string_view name) {
  if (name == u"classUIMain") {
    uiMain->Reset();
    uiDrawIndex->Reset();
  }
  if (name == u"classUIWriteFlashCard") uiWriteFlashCard->Reset();
  if (name == u"classUITest") uiTest->Reset();
  if (name == u"classUIViewFlashCard") uiViewFlashCard->Reset();
  if (name == u"classUIChooseIndex") uiChooseIndex->Reset();
  return 0;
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

int classUI::UpdateRenderAll() {
  mouseClicked = static_cast<uint8_t>(plat::MouseHit(1));
  plat::SetBlend(plat::Blend::Alpha);
  UIDrawImage(uiImages[1], 0, 0);

  // Each test reads currentUI anew, so a switch to a screen tested later in this
  // order runs that screen in the same frame.
  if (currentUI == u"classUIMain") {
    RenderAll<classUIMain>();
    RenderAll<classUIDrawIndex>();
  }
  if (currentUI == u"classUIWriteFlashCard") RenderAll<classUIWriteFlashCard>();
  if (currentUI == u"classUITest") RenderAll<classUITest>();
  if (currentUI == u"classUIViewFlashCard") RenderAll<classUIViewFlashCard>();
  if (currentUI == u"classUIChooseIndex") RenderAll<classUIChooseIndex>();

  plat::SetBlend(plat::Blend::Mask);
  return 0;
}

namespace ui {

void DrawSlot(int slot, int x, int y) { classUI::UIDrawImage(uiImages[slot], x, y); }

bool ButtonHot(int x, int y) {
  if (!classUI::RectOverlap(plat::MouseX(), plat::MouseY(), x + 5, y + 5, 90, 75)) return false;
  DrawSlot(5, x, y);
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

void SelectFont(int slot) { plat::SetImageFont(uiFonts[slot]); }

}  // namespace ui
