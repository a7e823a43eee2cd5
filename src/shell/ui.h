// classUI: the base of every screen, the screen globals, the frame dispatch, and the
// drawing, hit-test, button and line-input helpers that all screens share.
//
// Sections:
//   1. classUI and its class functions
//   2. Screens and dispatch state
//   3. Line-input counters
//   4. The button convention
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------
// 1. classUI
// ---------------------------------------------------------------------------------

// Screens derive from classUI and add their fields, Create, Reset and UpdateRender.
// classUI itself declares neither Reset nor UpdateRender: the dispatch finds each
// screen by its class. UiInit, UiResetMenu and UpdateRenderAll know every screen and
// are defined with the screens (screens/screens.cpp).
class classUI : public TObject {
 public:
  classUI() = default;

  // Creates the six screens in their fixed order and resets the box chooser.
  static int UiInit();
  // Resets the screen (or, for "classUIMain", the two screens) that name designates.
  static int UiResetMenu(std::u16string_view name);
  // 1 when (x, y) lies strictly inside the rectangle (rx, ry, w, h), else 0.
  static int RectOverlap(int x, int y, int rx, int ry, int w, int h);
  // Draws image with its top-left corner at (x, y); a null image ends the program.
  static int UIDrawImage(const plat::ImagePtr& image, int x, int y);
  static int UIDrawText(std::u16string_view text, int x, int y);
  // One frame: click latch, background, the current screen.
  static int UpdateRenderAll();
  // One step of editing a line of text from the keyboard; never longer than maxLen.
  static std::u16string GetInput(std::u16string text, int maxLen);
};

// ---------------------------------------------------------------------------------
// 2. Screens and dispatch state
// ---------------------------------------------------------------------------------

class classUIMain;
class classUIWriteFlashCard;
class classUIDrawIndex;
class classUIViewFlashCard;
class classUITest;
class classUIChooseIndex;

extern TList<classUI> uiList;  // every screen, in creation order
extern int32_t uiCount;        // raised by every screen's Create

extern std::shared_ptr<classUIMain> uiMain;
extern std::shared_ptr<classUIWriteFlashCard> uiWriteFlashCard;
extern std::shared_ptr<classUIDrawIndex> uiDrawIndex;
extern std::shared_ptr<classUIViewFlashCard> uiViewFlashCard;
extern std::shared_ptr<classUITest> uiTest;
extern std::shared_ptr<classUIChooseIndex> uiChooseIndex;

// The names currentUI takes: each screen's class name.
namespace screen {
inline constexpr std::u16string_view kBoxChooser = u"classUIChooseIndex";
inline constexpr std::u16string_view kMainMenu = u"classUIMain";  // with the box overview
inline constexpr std::u16string_view kCardEditor = u"classUIWriteFlashCard";
inline constexpr std::u16string_view kCardList = u"classUIViewFlashCard";
inline constexpr std::u16string_view kQuiz = u"classUITest";
}  // namespace screen

// Name of the current screen; it names the box chooser before any code runs.
extern std::u16string currentUI;
// Left-button presses since the previous frame, kept in 8 bits; a screen that
// consumes a click sets it to 0 so nothing later in the frame sees it.
extern uint8_t mouseClicked;

// Puts every global of the shell back as a fresh process has it (tests start from it).
void ResetShellGlobals();

// ---------------------------------------------------------------------------------
// 3. Line-input counters (changed only by classUI::GetInput)
// ---------------------------------------------------------------------------------

extern int32_t inputRepeatDelay;   // calls left until Backspace may delete again
extern uint16_t inputRepeatBoost;  // chooses between the long and the short delay

// ---------------------------------------------------------------------------------
// 4. The button convention
// ---------------------------------------------------------------------------------

namespace ui {

// Places of the buttons in the top bar, relative to a screen's origin: every one at
// y kBarY, at one of these x.
inline constexpr int kBarY = 1;
inline constexpr int kBarLeft = 2;        // back, quit
inline constexpr int kBarEditor = 249;    // main menu: card editor
inline constexpr int kBarMiddle = 350;    // create, new box, card list, confirm
inline constexpr int kBarQuiz = 451;      // main menu: quiz
inline constexpr int kBarWritten = 298;   // quiz: the written kind
inline constexpr int kBarQuick = 402;     // quiz: the quick kind
inline constexpr int kButtonInset = 5;    // a button's hot rectangle lies this far inside it

// The drawing colours: they colour texts and tint pictures alike, so every screen
// draws its pictures in kWhite and leaves kWhite selected.
struct Colour {
  int r, g, b;
};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGrey{50, 50, 50};          // headings and labels on light panels
inline constexpr Colour kPale{240, 240, 255};       // rows on the list panel
inline constexpr Colour kFieldText{114, 135, 133};  // the card editor's words
inline constexpr Colour kLoading{128, 128, 188};    // "Loading..." at start-up
void UseColour(Colour colour);

// Draws the picture of uiImages slot at (x, y).
void DrawSlot(int slot, int x, int y);
// The hot test of a 100 x 84 button at (x, y): the picture inset by 5 pixels on
// every side, against the mouse of this moment. When hot, the hover frame is drawn
// over the button and true is returned; the caller then acts on a pending click.
bool ButtonHot(int x, int y);
// Consumes a pending click: true when one was pending, and mouseClicked is then 0.
bool TakeClick();
// Makes name the current screen and resets it.
void SwitchTo(std::u16string_view name);
// Makes uiFonts slot the current font.
void SelectFont(int slot);

// Which typed characters a text field takes; Backspace always deletes.
enum class Accept {
  Any,        // every character but 0, control characters included
  CardText,   // 32 to 126 and 128 to 255: what a card keeps visibly in its 8-bit line
  Printable,  // 32 and above: no control character
};
// One step of classUI::GetInput for a field that refuses some characters: a refused
// character leaves the queue like any other and goes nowhere, as a key that types
// nothing. taken, when given, receives the character that left the queue (0 when
// none), whatever became of it.
std::u16string LineInput(std::u16string text, int maxLen, Accept accept, char16_t* taken = nullptr);

// Every screen's Create: a new screen of class T at the origin (0, 0), appended to
// uiList and counted in uiCount; the caller takes it back as the list's last element.
template <class T>
int CreateScreen() {
  auto screen = std::make_shared<T>();
  screen->positionX = 0;
  screen->positionY = 0;
  uiList.Append(std::move(screen));
  ++uiCount;
  return 0;
}

}  // namespace ui
