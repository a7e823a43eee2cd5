// Line input: one step of editing a text field per frame.
#include "shell/ui.h"

int32_t inputRepeatDelay = 0;
uint16_t inputRepeatBoost = 0;

namespace {

bool Accepted(char16_t c, ui::Accept accept) {
  switch (accept) {
    case ui::Accept::CardText: return c >= 32 && c != 127 && c <= 0xFF;
    case ui::Accept::Printable: return c >= 32;
    case ui::Accept::Any: break;
  }
  return true;
}

}  // namespace

std::u16string classUI::GetInput(std::u16string text, int maxLen) {
  return ui::LineInput(std::move(text), maxLen, ui::Accept::Any);
}

namespace ui {

std::u16string LineInput(std::u16string text, int maxLen, Accept accept, char16_t* taken) {
  // Only whether the delay is above 0 matters, so it rests at 0.
  if (inputRepeatDelay > 0) --inputRepeatDelay;
  if (inputRepeatBoost > 0) --inputRepeatBoost;

  // One character leaves the queue per call, whatever becomes of it.
  const char16_t typed = static_cast<char16_t>(plat::GetKey());
  if (taken) *taken = typed;

  if (inputRepeatDelay <= 0 && plat::KeyDown(plat::kKeyBackspace) && !text.empty()) {
    text.pop_back();
    inputRepeatDelay = 2;
    inputRepeatBoost = static_cast<uint16_t>(inputRepeatBoost + 5);
    // From rest the second deletion waits longer than the ones after it.
    if (inputRepeatBoost <= 5) inputRepeatDelay = 4;
  }

  // While a delay runs, the typed character is dropped: this swallows the Backspace
  // characters the held key itself queues.
  if (inputRepeatDelay <= 0) {
    if (typed == 8) {
      if (!text.empty()) text.pop_back();
    } else if (typed != 0 && Accepted(typed, accept)) {
      text += typed;
    }
  }

  if (maxLen >= 0 && text.size() > static_cast<std::size_t>(maxLen)) {
    text.resize(maxLen);
    // A character of two 16-bit units stays whole or goes: a high surrogate left at the
    // cut has lost its low one, and a file name would get U+FFFD in its place.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  }
  return text;
}

}  // namespace ui
