// A temporary program folder with its own "bank", the headless backend, and the words
// the screen tests are written in: where the mouse rests, which button, tile, field, row
// or card it clicks, how a quiz is begun and answered, and what a frame drew where.
//
// Sections:
//   1. What a frame drew: pictures, texts, rows
//   2. Box files
//   3. Places on the screens
//   4. The fixture: driving frames, opening boxes, entering screens, quizzes
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/card_editor.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"
#include "shell/app.h"
#include "shell/resources.h"
#include "shell/slots.h"
#include "shell/ui.h"
#include "shell/update_check.h"
#include "store/box_list.h"
#include "store/index.h"
#include "tests/common/program_state.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------
// 1. What a frame drew
// ---------------------------------------------------------------------------------

// Picture slot of an image record (a pic:: value), 0 for a text or an unknown path.
inline int SlotOf(const plat::headless::DrawRecord& r) {
  if (r.kind != plat::headless::DrawRecord::Image) return 0;
  for (int n = pic::kBackground; n <= pic::kColumnLine; ++n) {
    if (r.image == PicturePath(n)) return n;
  }
  return 0;
}

struct Placed {
  int slot, x, y;
  bool operator==(const Placed&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "img" << p.slot << "@(" << p.x << "," << p.y << ")";
}

// The picture of slot drawn at the top-bar place barX (a ui::kBar... value), and the
// hover frame drawn over the button there.
inline Placed InBar(int slot, int barX) { return {slot, barX, ui::kBarY}; }
inline Placed HoverOn(int barX) { return InBar(pic::kHover, barX); }

inline std::vector<Placed> Concat(std::vector<Placed> a, const std::vector<Placed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A text of the frame log with where and how it was drawn.
struct DrawnText {
  std::u16string text;
  int x, y, size, r, g, b;
  bool operator==(const DrawnText&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DrawnText& t) {
  return os << '"' << plat::ToUtf8(t.text) << "\"@(" << t.x << "," << t.y << ") " << t.size
            << "px rgb(" << t.r << "," << t.g << "," << t.b << ")";
}

struct Rgb {
  int r, g, b;
};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// A row of a table: its text in one column and its y.
using Row = std::pair<std::u16string, int>;
// The columns of the card list's and the summary's tables.
inline constexpr int kSolutionColumn = 20;
inline constexpr int kQuestionColumn = 270;

// ---------------------------------------------------------------------------------
// 2. Box files
// ---------------------------------------------------------------------------------

// One card of a box file; by default never asked, made on 01 Jan 2013 at 12:00:00.
struct CardRecord {
  std::string solution;  // description_1, as bytes of the box file
  std::string question;  // description_2
  int level = 0;
  int right = 0;
  int wrong = 0;
  int points = 0;
  std::string created = "01 Jan 2013";
  std::string createdTime = "12:00:00";
  std::string asked = "";  // date of the last query, empty when never asked
  std::string askedTime = "";
  std::string description = "Keine Beschreibung vorhanden.";
};

// The eleven stored lines of a card, each ended by CR LF.
inline std::string Stored(const CardRecord& c) {
  std::string s;
  for (const std::string* line : {&c.created, &c.createdTime, &c.asked, &c.askedTime}) {
    s += *line + "\r\n";
  }
  for (int v : {c.right, c.wrong, c.level, c.points}) s += std::to_string(v) + "\r\n";
  return s + c.solution + "\r\n" + c.question + "\r\n" + c.description + "\r\n";
}

inline std::string Stored(const std::vector<CardRecord>& cards) {
  std::string s;
  for (const CardRecord& c : cards) s += Stored(c);
  return s;
}

// The names in "bank" in the order the platform lists them, whatever they are.
inline std::vector<std::u16string> BankListing() {
  std::vector<std::u16string> names;
  const plat::DirPtr dir = plat::ReadDir(u"bank");
  for (std::u16string name; !(name = plat::NextFile(dir.get())).empty();) names.push_back(name);
  plat::CloseDir(dir.get());
  return names;
}
// The box files of "bank" (plain files ending in ".qel2013") in the order the platform
// lists them, never sorted.
inline std::vector<std::u16string> BoxFilesInBank() {
  std::vector<std::u16string> names;
  for (const std::u16string& name : BankListing()) {
    const bool file = fs::is_regular_file(fs::path("bank") / plat::ToUtf8(name));
    if (file && name.ends_with(u".qel2013")) names.push_back(name);
  }
  return names;
}
// The names of the box list's entries, in its order.
inline std::vector<std::u16string> BoxesListed() {
  std::vector<std::u16string> names;
  for (const auto& entry : indexViewerList) names.push_back(entry->Name);
  return names;
}

// ---------------------------------------------------------------------------------
// 3. Places on the screens
// ---------------------------------------------------------------------------------

struct Point {
  int x, y;
};

// Where the mouse rests when it must be over nothing: no button, tile, field, row or card.
inline constexpr Point kNowhere{790, 590};

// The middle of the 100 x 84 top-bar button at barX, well inside its hot rectangle.
inline constexpr Point ButtonPoint(int barX) { return {barX + 50, ui::kBarY + 42}; }

// A point inside the card editor's field (classUIWriteFlashCard::kQuestionField, the left
// one, or kSolutionField).
inline constexpr Point FieldPoint(int32_t field) {
  return {field == classUIWriteFlashCard::kQuestionField ? 200 : 600, 300};
}

// The quiz's answer buttons stand where its kinds were chosen.
inline constexpr int kBarRight = ui::kBarWritten;  // "Richtig"
inline constexpr int kBarWrong = ui::kBarQuick;    // "Falsch"

// The places of the chooser's six visible tiles, in the order it fills them: three rows,
// the right column first.
inline constexpr Point kTilePlaces[] = {{400, 120}, {50, 120}, {400, 280},
                                        {50, 280},  {400, 440}, {50, 440}};
// The tile pictures at the first n places.
inline std::vector<Placed> Tiles(int n) {
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) out.push_back({pic::kTile, kTilePlaces[i].x, kTilePlaces[i].y});
  return out;
}

// ---------------------------------------------------------------------------------
// 4. The fixture
// ---------------------------------------------------------------------------------

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    char pattern[] = "/tmp/qel-screens-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    // The program state is fresh (clean_start.cpp). Start-up starts the update check;
    // in screen tests it finds no server.
    openVersionStream = qeltest::QuietVersionStream;
  }
  void TearDown() override {
    fs::current_path(home_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // --- Frames and the mouse.

  void Frame() { RunFrame(); }
  // The mouse over nothing; the frames that follow see no button hot.
  static void RestMouse() { plat::headless::MoveMouse(kNowhere.x, kNowhere.y); }
  // The mouse over nothing, then frames frames.
  void Rest(int frames = 1) {
    RestMouse();
    for (int i = 0; i < frames; ++i) Frame();
  }
  // A left click at (x, y), seen by the frame it runs.
  void ClickAt(int x, int y) {
    plat::headless::MoveMouse(x, y);
    plat::headless::PressMouse(1);
    Frame();
  }
  // The mouse over the top-bar button at barX (a ui::kBar... value), without a click.
  static void PointAtButton(int barX) {
    const Point p = ButtonPoint(barX);
    plat::headless::MoveMouse(p.x, p.y);
  }
  // A click on the top-bar button at barX.
  void ClickButton(int barX) {
    const Point p = ButtonPoint(barX);
    ClickAt(p.x, p.y);
  }

  // --- The keyboard.

  // key goes down and stays down; its character (the key code: Enter 13, Tab 9, Escape
  // 27) is queued.
  static void Press(int key) { plat::headless::PressKey(key, static_cast<uint16_t>(key)); }
  // key down for one frame, then up.
  void Tap(int key) {
    Press(key);
    Frame();
    plat::headless::ReleaseKey(key);
  }
  // Types text as text input, then runs a frame for each of its 16-bit characters, so a
  // line input takes all of them.
  void Type(std::u16string_view text) {
    plat::headless::TypeText(text);
    for (std::size_t i = 0; i < text.size(); ++i) Frame();
  }

  // --- Starting, opening a box, entering a screen.

  // Start-up as the program runs it, then the chooser's re-read frame.
  void StartAndShowList() {
    StartUp();
    Frame();
  }
  // A click inside the chooser's tile drawn at place, and inside the n-th visible one
  // (from 1, in kTilePlaces order).
  void ClickTileAt(Point place) { ClickAt(place.x + 100, place.y + 80); }
  void ClickTile(int n) { ClickTileAt(kTilePlaces[n - 1]); }
  // A click on the chooser's n-th visible tile, which opens its box; the main menu is
  // then current and draws from the next frame.
  void OpenTile(int n) {
    ClickTile(n);
    ASSERT_EQ(currentUI, screen::kMainMenu);
  }
  // Writes a box file, starts up and opens the box from the chooser.
  void OpenFromChooser(const fs::path& file, const std::string& bytes) {
    WriteFile(file, bytes);
    StartAndShowList();
    OpenTile(1);
  }
  // Opens the box file bank/name afresh as the chooser's click does, without its frames.
  static void LoadBox(const std::u16string& name) {
    classIndex::Create();
    currentIndex = indexList.Last();
    currentIndex->BasicData(name);
    currentIndex->LoadIndex();
  }
  // A click on the main menu's button for screen (its back button for the chooser);
  // screen must then be current.
  void EnterFromMainMenu(std::u16string_view screen) {
    const int barX = screen == screen::kCardEditor ? ui::kBarEditor
                     : screen == screen::kCardList ? ui::kBarMiddle
                     : screen == screen::kQuiz     ? ui::kBarQuiz
                                                   : ui::kBarLeft;
    ClickButton(barX);
    ASSERT_EQ(currentUI, screen);
  }

  // --- The card editor and the card list.

  // A click inside the editor's field (FieldPoint), which makes it the active one.
  void ClickField(int32_t field) {
    const Point p = FieldPoint(field);
    ClickAt(p.x, p.y);
  }
  // A click on the delete icon of the card list's row (from 1 at the top) where no other
  // row's icon is hot.
  void ClickDeleteIcon(int row) { ClickAt(670, 125 + 17 * (row - 1)); }

  // --- The quiz.

  // From the choice of the kind: chooses kind (classUITest::kQuick or kWrittenKind),
  // confirms, and runs the frame that builds the list, the mouse at rest.
  void BeginQuiz(int32_t kind) {
    ClickButton(kind == classUITest::kQuick ? ui::kBarQuick : ui::kBarWritten);
    ClickButton(ui::kBarMiddle);
    ASSERT_EQ(uiTest->state, classUITest::kBuildList);
    Rest();
  }
  // A click on the quiz's card, which turns it over.
  void TurnCard() { ClickAt(400, 350); }
  // Turns the current card over and clicks right or wrong.
  void AnswerQuick(bool right) {
    ASSERT_EQ(uiTest->state, classUITest::kQuickQuestion);
    TurnCard();
    ASSERT_EQ(uiTest->state, classUITest::kQuickAnswer);
    ClickButton(right ? kBarRight : kBarWrong);
  }
  // Takes the next card if needed, types text one character per frame, then holds Enter
  // down for one frame.
  void AnswerWritten(std::u16string_view typed) {
    ASSERT_EQ(uiTest->state, classUITest::kWritten);
    if (!uiTest->testCurrentFlashCard) Frame();
    Type(typed);
    Tap(plat::kKeyEnter);
  }

  // --- Files.

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A box file of n cards in the stored layout.
  static std::string Cards(int n) {
    return Stored(std::vector<CardRecord>(n, CardRecord{"Haus", "house"}));
  }
  // --- What the frame drawn last holds.

  // Its pictures, in drawing order, and those of one slot.
  static std::vector<Placed> Pictures() {
    std::vector<Placed> out;
    for (const auto& r : plat::headless::FrameLog()) {
      if (r.kind == plat::headless::DrawRecord::Image) out.push_back({SlotOf(r), r.x, r.y});
    }
    return out;
  }
  static std::vector<Placed> PicturesOf(int slot) {
    std::vector<Placed> out;
    for (const Placed& p : Pictures()) {
      if (p.slot == slot) out.push_back(p);
    }
    return out;
  }
  static bool Drew(int slot, int x, int y) {
    for (const Placed& p : Pictures()) {
      if (p == Placed{slot, x, y}) return true;
    }
    return false;
  }
  // The text record of text, or null.
  static const plat::headless::DrawRecord* Text(std::u16string_view text) {
    for (const auto& r : plat::headless::FrameLog()) {
      if (r.kind == plat::headless::DrawRecord::Text && r.text == text) return &r;
    }
    return nullptr;
  }
  // Its texts with where and how they were drawn, and the bare texts.
  static std::vector<DrawnText> DrawnTexts() {
    std::vector<DrawnText> out;
    for (const auto& r : plat::headless::FrameLog()) {
      if (r.kind == plat::headless::DrawRecord::Text) {
        out.push_back({r.text, r.x, r.y, r.fontSize, r.r, r.g, r.b});
      }
    }
    return out;
  }
  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const DrawnText& t : DrawnTexts()) out.push_back(t.text);
    return out;
  }
  // The first text drawn at (x, y), if any, and its bare text (u"(no text)" when none).
  static std::optional<DrawnText> DrawnAt(int x, int y) {
    for (const DrawnText& t : DrawnTexts()) {
      if (t.x == x && t.y == y) return t;
    }
    return std::nullopt;
  }
  static std::u16string TextAt(int x, int y) {
    const std::optional<DrawnText> t = DrawnAt(x, y);
    return t ? t->text : u"(no text)";
  }
  // text must stand at (x, y) in size pixels and colour; the failure shows what stood there.
  static void ExpectTextAt(int x, int y, std::u16string_view text, int size, Rgb colour) {
    EXPECT_EQ(DrawnAt(x, y),
              (DrawnText{std::u16string(text), x, y, size, colour.r, colour.g, colour.b}));
  }
  // The rows of a table: the 22-pixel texts drawn in column x, top to bottom.
  static std::vector<Row> RowsAt(int x) {
    std::vector<Row> out;
    for (const DrawnText& t : DrawnTexts()) {
      if (t.x == x && t.size == 22) out.emplace_back(t.text, t.y);
    }
    return out;
  }

  fs::path dir_;

 private:
  fs::path home_;
};

// For EXPECT_EXIT: when the process ends, the message boxes it showed go to stderr
// as "plain: text" or "serious: text", where the death test's pattern can see them.
inline void DumpMessageBoxesAtExit() {
  std::atexit([] {
    for (const auto& box : plat::headless::MessageBoxes()) {
      std::fprintf(stderr, "%s: %s\n", box.serious ? "serious" : "plain",
                   plat::ToUtf8(box.text).c_str());
    }
  });
}
