// The box chooser: the tiles of the boxes in "bank", opening one, the new-box prompt and
// the quit button.
#include "screens/box_chooser.h"

#include "screens/screen_state.h"
#include "shell/slots.h"
#include "store/box_list.h"

namespace {

constexpr int kScrollStep = 160;
constexpr int kLabelLength = 18;
constexpr int kNameLength = 30;

// A file name's byte that is not valid UTF-8 stands in the name as U+DC00 + byte; the
// label shows it as the Latin-1 character of that byte, as an older system wrote it.
std::u16string Label(std::u16string_view name) {
  std::u16string label(name.substr(0, kLabelLength));
  for (char16_t& c : label) {
    if (c >= 0xDC80 && c <= 0xDCFF) c = static_cast<char16_t>(c - 0xDC00);
  }
  return label;
}

}  // namespace

int classUIChooseIndex::Create() { return ui::CreateScreen<classUIChooseIndex>(); }

int classUIChooseIndex::Reset() {
  state = kReread;
  menuScrollState = kScrollStep;
  countFlashCards = 0;
  inputText.clear();
  countIndexView = 0;
  return 0;
}

int classUIChooseIndex::UpdateRender() {
  switch (state) {
    case kReread:
      // This frame draws nothing: it shows the background alone.
      classLowUIIndexViewer::Reset();
      classLowUIIndexViewer::Refresh();
      countIndexView = indexViewerList.Count();
      state = kList;
      break;
    case kList:
      UpdateList();
      break;
    case kPrompt:
      UpdatePrompt();
      break;
    default:
      break;
  }
  return 0;
}

void classUIChooseIndex::UpdateList() {
  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kListPanel, px, py);
  ui::DrawSlot(pic::kQuitButton, px + ui::kBarLeft, py + ui::kBarY);
  ui::DrawSlot(pic::kNewBoxButton, px + ui::kBarMiddle, py + ui::kBarY);

  if (ui::ButtonHot(px + ui::kBarMiddle, py + ui::kBarY)) {
    if (ui::TakeClick()) state = kPrompt;
  } else if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY)) {
    if (mouseClicked) plat::End(0);
  }

  WheelStep(menuScrollState, kScrollStep, countIndexView);

  ui::UseColour(ui::kGrey);
  classUI::UIDrawText(u"Karteikästen", 350, 95);
  ui::UseColour(ui::kWhite);
  ui::SelectFont(font::kPx16);

  UpdateTiles();
  ui::UseColour(ui::kWhite);
}

void classUIChooseIndex::UpdateTiles() {
  int n = 0;
  std::u16string clicked;
  bool open = false;
  indexViewerList.Walk([&](const std::shared_ptr<classLowUIIndexViewer>& entry) {
    ++n;
    // The first entry of every row stands in the right column.
    const int x = (n % 2 == 1) ? 400 : 50;
    const int y = kScrollStep * ((n + 1) / 2) - menuScrollState + 120;
    if (!(105 < y && y < 580)) return true;

    ui::DrawSlot(pic::kTile, x, y);
    ui::UseColour(ui::kGrey);
    classUI::UIDrawText(Label(entry->Name), x + 15, y + 100);
    ui::UseColour(ui::kWhite);

    if (!classUI::RectOverlap(plat::MouseX(), plat::MouseY(), x + 5, y + 5, 182, 132)) return true;
    ui::DrawSlot(pic::kTileHover, x, y);
    if (!ui::TakeClick()) return true;
    clicked = entry->Name;
    open = true;
    return false;
  });
  if (open) OpenBox(clicked);
}

void classUIChooseIndex::OpenBox(const std::u16string& name) {
  // A new box object every time; one opened before stays in indexList.
  classIndex::Create();
  currentIndex = indexList.Last();
  currentIndex->BasicData(name);
  currentIndex->LoadIndex();
  ui::SwitchTo(screen::kMainMenu);
}

void classUIChooseIndex::UpdatePrompt() {
  const int px = positionX, py = positionY;
  ui::DrawSlot(pic::kBackButton, px + ui::kBarLeft, py + ui::kBarY);
  ui::DrawSlot(pic::kCreateButton, px + ui::kBarMiddle, py + ui::kBarY);
  ui::DrawSlot(pic::kInputPanel, px, py + 200);

  if (ui::ButtonHot(px + ui::kBarMiddle, py + ui::kBarY)) {
    if (ui::TakeClick()) CreateBox();
  } else if (ui::ButtonHot(px + ui::kBarLeft, py + ui::kBarY)) {
    if (ui::TakeClick()) ui::SwitchTo(screen::kBoxChooser);
  }

  ui::SelectFont(font::kPx22);
  ui::UseColour(ui::kGrey);
  classUI::UIDrawText(u"Gebe einen Namen für die neue Kartei ein: ", 100, 250);
  classUI::UIDrawText(inputText + u"|", 115, 280);
  // Control characters still queued (a saved card's Enter, a Tab) stay out of the name.
  inputText = ui::LineInput(inputText, kNameLength, ui::Accept::Printable);
  ui::SelectFont(font::kPx16);
  ui::UseColour(ui::kWhite);
}

void classUIChooseIndex::CreateBox() {
  const std::u16string failed =
      u"Die Kartei " + inputText + u" nicht erstellt werden. Bitte versuche es erneut.";
  // A "/" would reach outside "bank" and a 0 character would cut the path short.
  if (inputText.find_first_of(std::u16string_view(u"/\0", 2)) != std::u16string::npos) {
    plat::Notify(failed, false);
  } else {
    const std::u16string path = BoxPath(inputText + std::u16string(kBoxExtension));
    // Made only where nothing of that name stands: a link (dangling or not) would lead
    // outside "bank", and a FIFO or a device would be opened instead of a box made.
    const int made = plat::FileType(path) == 1 ? -1 : plat::CreateNewFile(path);
    if (made < 0) {
      plat::Notify(u"Es existiert bereits eine Kartei mit diesem Namen.", true);
    } else if (made == 0) {
      plat::Notify(failed, false);
    } else {
      plat::Notify(u"Die Kartei " + inputText + u" wurde erfolgreich erstellt.", false);
      ui::SwitchTo(screen::kBoxChooser);
    }
  }
  inputText.clear();
}
