// A temporary program folder with its own "bank", the headless backend, and helpers
// to drive frames and read back what a frame drew.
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
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/screen_state.h"
#include "shell/app.h"
#include "shell/resources.h"
#include "shell/ui.h"
#include "shell/update_check.h"
#include "store/index.h"
#include "tests/common/program_state.h"

namespace fs = std::filesystem;

// Picture number of an image record, 0 for a text or an unknown path.
inline int SlotOf(const plat::headless::DrawRecord& r) {
  if (r.kind != plat::headless::DrawRecord::Image) return 0;
  for (int n = 1; n <= 30; ++n) {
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

  // Start-up as the program runs it, then the chooser's re-read frame.
  void StartAndShowList() {
    StartUp();
    RunFrame();
  }

  // A click on the chooser's first tile, which opens its box; the main menu is then
  // current and draws from the next frame.
  void OpenFirstTile() {
    ClickAt(500, 200);
    ASSERT_EQ(currentUI, u"classUIMain");
  }
  // Writes a box file, starts up and opens the box from the chooser.
  void OpenFromChooser(const fs::path& file, const std::string& bytes) {
    WriteFile(file, bytes);
    StartAndShowList();
    OpenFirstTile();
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
  void EnterFromMainMenu(const std::u16string& screen) {
    const int x = screen == u"classUIWriteFlashCard" ? 300
                  : screen == u"classUIViewFlashCard" ? 400
                  : screen == u"classUITest"          ? 500
                                                      : 50;
    ClickAt(x, 40);
    ASSERT_EQ(currentUI, screen);
  }

  void Frame() { RunFrame(); }
  void ClickAt(int x, int y) {
    plat::headless::MoveMouse(x, y);
    plat::headless::PressMouse(1);
    RunFrame();
  }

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

  // The pictures of the frame drawn last, in drawing order.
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
  // The text record of the frame drawn last, or null.
  static const plat::headless::DrawRecord* Text(std::u16string_view text) {
    for (const auto& r : plat::headless::FrameLog()) {
      if (r.kind == plat::headless::DrawRecord::Text && r.text == text) return &r;
    }
    return nullptr;
  }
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
    for (const auto& r : plat::headless::FrameLog()) {
      if (r.kind == plat::headless::DrawRecord::Text) out.push_back(r.text);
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
