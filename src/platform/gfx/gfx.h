// gfx.h: what the two backends share below platform.h: the CPU frame and its drawing
// state, the draw log, PNG decoding, the input state and the focus rule. The backends
// feed events in and show the frame; everything drawn goes through here.
//
// Sections:
//   1. The frame and the drawing state
//   2. Pictures (decoded PNG data)
//   3. Input state and the focus rule
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/populate.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace gfx {

// ---------------------------------------------------------------------------------
// 1. The frame and the drawing state
// ---------------------------------------------------------------------------------

// The back buffer: width x height pixels, 0xAARRGGBB, alpha always 255 once opened.
struct Frame {
  int width = 0;
  int height = 0;
  Pixels pixels;
};
// The frame with every pixel in place: what waits to be drawn on it (pending.h) is
// drawn first.
Frame& TheFrame();
void OpenFrame(int width, int height);  // black
void CloseFrame();                      // no pixels; drawing is clipped away

// Colour white, alpha 1, mask blending, centred handles, mask colour black, no fonts.
void ResetDrawState();

// The records of every draw since the last Cls (the headless backend shows them).
// On by default; the desktop backend turns it off.
void EnableDrawLog(bool on);
std::vector<plat::headless::DrawRecord>& DrawLog();

// ---------------------------------------------------------------------------------
// 2. Pictures
// ---------------------------------------------------------------------------------

// A decoded PNG: straight (not premultiplied) 0xAARRGGBB pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  bool ownAlpha = false;  // an alpha channel or a tRNS chunk
  Pixels pixels;
};

// Reads up to size bytes into buffer, returns the count (0 at the end).
using ByteReader = std::size_t (*)(void* context, uint8_t* buffer, std::size_t size);

// False when the bytes are no PNG or are cut short; out is then left empty.
// builtIn: the bytes are built into the program, and their checksum is not computed.
bool DecodePng(ByteReader read, void* context, Picture& out, bool builtIn = false);
bool DecodePngMemory(const uint8_t* data, std::size_t size, Picture& out);

// ---------------------------------------------------------------------------------
// 3. Input state and the focus rule
// ---------------------------------------------------------------------------------

// Events as the backends deliver them. Key codes outside 1..255 are ignored; typed 0
// means the key types nothing.
namespace input {

// Key and mouse state (input_state.cpp).
void KeyPressed(int key, uint16_t typed);
void KeyRepeated(int key, uint16_t typed);  // only typed enters the queue
void KeyReleased(int key);
void Typed(uint16_t character);             // one UTF-16 unit from text input
void MouseMoved(int x, int y);
void MousePressed(int button);
void WheelTurned(int notches);
void FlushButtons();                        // no button hits; the wheel stays
bool IsKeyDown(int key);
void Reset();                               // as at program start, focus rule too

inline constexpr std::size_t kQueueSize = 256;

// The focus rule (focus.cpp). Focus gained or lost: a switch from or to another program
// flushes the keyboard and the mouse buttons; the wheel position stays, so no screen
// scrolls by itself. Focus that goes to one of the program's own message boxes and
// comes back from it is no such switch.
void WindowActivation(bool gained);
// Around every message box the program shows, from any thread.
void MessageBoxOpened();
void MessageBoxClosed();
bool MessageBoxOpen();                      // one of them is open now
void ResetFocus();                          // no box open, none closed lately

}  // namespace input

}  // namespace gfx
