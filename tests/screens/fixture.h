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
#include <string>
#include <tuple>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/resources.h"
#include "shell/ui.h"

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

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    char pattern[] = "/tmp/qel-screens-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    plat::headless::Reset();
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
  // A box file of n cards in the stored layout.
  static std::string Cards(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      s += "01 Jan 2013\r\n12:00:00\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\nHaus\r\nhouse\r\nKeine "
           "Beschreibung vorhanden.\r\n";
    }
    return s;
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
