/*
 * Appends a classUIDrawIndex to uiList and counts it in uiCount; Reset zeroes its counters, and
 * frames draw nothing.
 */
#include "screens/ui_draw_index.h"

int classUIDrawIndex::Create() {
  uiList.Append(std::make_shared<classUIDrawIndex>());
  ++uiCount;
  return 0;
}

int classUIDrawIndex::Reset() {
  state = -1;
  progress = 0;
  scrollState = 0;
  currentFlashCardID = 0;
  return 0;
}

int classUIDrawIndex::UpdateRender() { return 0; }
