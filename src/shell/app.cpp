#include "shell/app.h"

#include "media/builtin_media.h"
#include "platform/platform.h"
#include "shell/resources.h"
#include "shell/slots.h"
#include "shell/ui.h"
#include "shell/update_check.h"
#include "store/box_list.h"
#include "store/flashcard.h"
#include "store/index.h"

namespace {

bool appEntryRan = false;
bool appMainRan = false;
plat::TimerPtr frameTimer;

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kRefreshHz = 60;
constexpr int kFramesPerSecond = 40;
constexpr int kLoadingFontSize = 12;

// Our window icon is built into the program as PNG data; the largest size is used.
int SetWindowIcon() {
  if (kWindowIconCount > 0) plat::SetWindowIcon(kWindowIcons[0].data, kWindowIcons[0].size);
  return 0;
}

void ShowLoadingFrame() {
  plat::Cls();
  ui::UseColour(ui::kLoading);
  classUI::UIDrawText(u"Loading...", 360, 300);
  ui::UseColour(ui::kWhite);
  plat::Flip();
}

}  // namespace

std::u16string AppTitle() {
  return u"Qel 2013 - " + plat::FromUtf8(QEL_SITE_LABEL) + u" [" + std::u16string(kVersion) + u"]";
}

int AppEntry() {
  if (appEntryRan) return 0;
  appEntryRan = true;
  AppMain();
  return 0;
}

int AppMain() {
  if (appMainRan) return 0;
  appMainRan = true;
  StartUp();
  // An end request (a signal) ends the loop as Escape does, so that the frame in
  // progress, and a save in it, runs to its end.
  while (!plat::KeyDown(plat::kKeyEscape) && !plat::EndRequested()) {
    RunFrame();
    plat::WaitTimer(*frameTimer);
  }
  return 0;
}

void ForgetAppRuns() {
  appEntryRan = false;
  appMainRan = false;
}

void StartUp() {
  RegisterBuiltinFiles();

  uiList.Clear();
  indexViewerList.Clear();
  flashCardList.Clear();
  indexList.Clear();

  if (!plat::OpenWindow(kWindowWidth, kWindowHeight, AppTitle(), kRefreshHz)) plat::End(1);
  plat::AutoMidHandle(false);
  SetWindowIcon();
  plat::StartThread(CheckForUpdate);

  // "Loading..." is drawn before the built-in fonts are loaded, in the default font.
  plat::SetDefaultFont(plat::LoadImageFont(kFontPath, kLoadingFontSize, true));
  ShowLoadingFrame();

  frameTimer = plat::CreateTimer(kFramesPerSecond);
  if (plat::FileType(kBoxFolder) == 0) plat::CreateDir(kBoxFolder);

  plat::SetMaskColor(255, 0, 255);
  LoadPictures();
  LoadFonts();
  ui::SelectFont(font::kPx16);

  classUI::UiInit();
}

void RunFrame() {
  plat::Cls();
  classUI::UpdateRenderAll();
  plat::Flip();
}
