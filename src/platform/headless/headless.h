// Controls of the headless backend, for tests: the window is an offscreen 800 x 600
// frame, input is scripted frame by frame, the clock is moved by hand, message boxes
// are answered by the test, and every draw call of the current frame is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::headless {

// Back to the state of a fresh process: no window, empty input, clock at 0, empty
// logs, default answers (OK to questions), no end requested, no frame hook; no
// built-in files forgotten.
void Reset();

// --- Input, as the desktop backend would deliver it from system events.
void MoveMouse(int x, int y);
void PressMouse(int button = 1);        // one press of a button (1 = left)
void TurnWheel(int notches);            // positive: away from the user
void PressKey(int key, uint16_t typed = 0);   // key goes down; typed enters the queue
void RepeatKey(int key, uint16_t typed = 0);  // an auto-repeat: only typed enters the queue
void ReleaseKey(int key);
void TypeText(std::u16string_view text);      // characters from text input, no key states
void ActivateWindow(bool active);             // a switch from or to another program

// --- Frames the test does not step itself (AppMain's loop): fn runs after each frame
// shown, given FramesShown(), and may script the input of the next frame.
void OnFrameShown(std::function<void(int framesShown)> fn);

// --- The end of the program as SIGTERM, SIGINT or SIGHUP ask for it (EndRequested).
void RequestEnd();

// --- Time. MilliSecs() reads this clock; WaitTimer moves it to the next tick.
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
// The date and time texts CurrentDate() and CurrentTime() give; empty restores the
// real local clock.
void SetDateTime(std::u16string date, std::u16string time);

// --- Message boxes.
struct MessageBox {
  std::u16string title;
  std::u16string text;
  bool serious;    // a notification marked as serious (warning icon)
  bool question;   // an OK/Cancel question
};
const std::vector<MessageBox>& MessageBoxes();   // every box shown since Reset
void ClearMessageBoxes();
void SetQuestionAnswer(int answer);              // what Confirm returns: 1 OK, 0 Cancel
std::vector<std::u16string> OpenedUrls();

// --- What was drawn in the current frame (since the last Cls).
struct DrawRecord {
  enum Kind { Image, Text } kind;
  std::u16string image;    // path the picture was loaded from ("incbin::media/img05.png")
  std::u16string text;     // the text drawn
  int fontSize;            // pixel size of the font the text was drawn in (0: default font)
  int x, y;                // top-left corner, in window pixels
  uint8_t r, g, b;         // drawing colour at the time
  float alpha;
  Blend blend;
};
const std::vector<DrawRecord>& FrameLog();     // records since the last Cls()
int FramesShown();                             // Flip() calls since Reset

// --- Pixels of the frame being drawn, as 0xAARRGGBB.
uint32_t Pixel(int x, int y);
bool SaveFramePng(const std::string& path);
bool WindowOpen();

}  // namespace plat::headless
