// The six screen objects, their making in order, the switch between them and the frame
// dispatch: the class functions of classUI that know every screen; the screens' reset.
#include "screens/box_chooser.h"
#include "screens/box_overview.h"
#include "screens/card_editor.h"
#include "screens/card_list.h"
#include "screens/main_menu.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"
#include "shell/resources.h"
#include "shell/slots.h"
#include "shell/ui.h"

std::shared_ptr<classUIMain> uiMain;
std::shared_ptr<classUIWriteFlashCard> uiWriteFlashCard;
std::shared_ptr<classUIDrawIndex> uiDrawIndex;
std::shared_ptr<classUIViewFlashCard> uiViewFlashCard;
std::shared_ptr<classUITest> uiTest;
std::shared_ptr<classUIChooseIndex> uiChooseIndex;

// Every global of the screens: the six screen objects here and the shared state of
// screen_state.cpp.
void ResetScreenGlobals() {
  uiMain = nullptr;
  uiWriteFlashCard = nullptr;
  uiDrawIndex = nullptr;
  uiViewFlashCard = nullptr;
  uiTest = nullptr;
  uiChooseIndex = nullptr;
  currentIndex = nullptr;
  inputText.clear();
  lastMouseZ = 0;
}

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
  UiResetMenu(screen::kBoxChooser);
  return 0;
}

int classUI::UiResetMenu(std::u16string_view name) {
  if (name == screen::kMainMenu) {
    uiMain->Reset();
    uiDrawIndex->Reset();
  }
  if (name == screen::kCardEditor) uiWriteFlashCard->Reset();
  if (name == screen::kQuiz) uiTest->Reset();
  if (name == screen::kCardList) uiViewFlashCard->Reset();
  if (name == screen::kBoxChooser) uiChooseIndex->Reset();
  return 0;
}

int classUI::UpdateRenderAll() {
  mouseClicked = static_cast<uint8_t>(plat::MouseHit(1));
  plat::SetBlend(plat::Blend::Alpha);
  UIDrawImage(uiImages[pic::kBackground], 0, 0);

  // Each test reads currentUI anew, so a switch to a screen tested later in this
  // order runs that screen in the same frame.
  if (currentUI == screen::kMainMenu) {
    RenderAll<classUIMain>();
    RenderAll<classUIDrawIndex>();
  }
  if (currentUI == screen::kCardEditor) RenderAll<classUIWriteFlashCard>();
  if (currentUI == screen::kQuiz) RenderAll<classUITest>();
  if (currentUI == screen::kCardList) RenderAll<classUIViewFlashCard>();
  if (currentUI == screen::kBoxChooser) RenderAll<classUIChooseIndex>();

  plat::SetBlend(plat::Blend::Mask);
  return 0;
}
