// The box overview: centring, the strip and its height cycle, the large card and its
// texts, the position marker, and the slides the mouse wheel starts.
#include "fixture.h"
#include "screens/box_overview.h"
#include "screens/screen_state.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Vokabeln.qel2013";

// Card i as stored, with fields that tell the cards apart.
std::string Card(int i) {
  const std::string n = std::to_string(i);
  return Stored({.solution = "Wort" + n,
                 .question = "frage" + n,
                 .level = i % 5,
                 .right = i,
                 .wrong = i % 3,
                 .created = "0" + std::to_string(i % 10) + " Feb 2013",
                 .createdTime = "08:00:00"});
}

std::string Numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += Card(i);
  return s;
}

class DrawIndexTest : public ScreenTest {
 protected:
  // Opens a box file holding bytes and shows the main menu's first frame, in which the
  // overview centres; the mouse stays away from the buttons. The first box is opened
  // through the chooser, later ones the way the chooser opens a box.
  void OpenBox(const std::string& bytes) {
    if (!started_) {
      started_ = true;
      ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, bytes));
    } else {
      WriteFile(kBoxPath, bytes);
      LoadBox(u"Vokabeln.qel2013");
      ui::SwitchTo(screen::kMainMenu);
    }
    Rest();
  }
  void OpenCards(int n) { OpenBox(Numbered(n)); }

  // The overview's own pictures (small card, large card, marker) in drawing order.
  static std::vector<Placed> Overview() {
    std::vector<Placed> out;
    for (const Placed& p : Pictures()) {
      if (p.slot >= pic::kSmallCard && p.slot <= pic::kMarker) out.push_back(p);
    }
    return out;
  }
  static std::vector<Placed> Strip(int32_t first, int32_t last, int32_t scroll) {
    static constexpr int kY[] = {445, 455, 450};
    std::vector<Placed> out;
    for (int32_t k = first; k <= last; ++k) {
      out.push_back({pic::kSmallCard, k * 40 - scroll + 350, kY[out.size() % 3]});
    }
    return out;
  }
  // One idle frame after turning the wheel, then the three sliding frames.
  void Step(int notches) {
    hl::TurnWheel(notches);
    for (int i = 0; i < 4; ++i) Frame();
  }
  static std::u16string CardLine(int id, int n) {
    return u"Karte " + plat::IntToText(id) + u" von " + plat::IntToText(n);
  }

 private:
  bool started_ = false;
};

TEST_F(DrawIndexTest, EmptyBoxDrawsNothingAndLeavesStateAndWheelAlone) {
  OpenBox("");
  lastMouseZ = 0;
  hl::TurnWheel(2);
  Frame();
  EXPECT_TRUE(Overview().empty());
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kCentre);
  EXPECT_EQ(lastMouseZ, 0);
}

// What a box shows in the frame after the main menu was entered.
TEST_F(DrawIndexTest, CentresOnCardHalfOfTheBox) {
  struct Case {
    int n;
    int id;
    std::vector<Placed> overview;  // small cards, the large card if any, the marker
  };
  const std::vector<Placed> ten = {{pic::kSmallCard, 190, 445}, {pic::kSmallCard, 230, 455},
                                   {pic::kSmallCard, 270, 450}, {pic::kSmallCard, 310, 445},
                                   {pic::kSmallCard, 350, 455}, {pic::kSmallCard, 390, 450},
                                   {pic::kSmallCard, 430, 445}, {pic::kSmallCard, 470, 455}};
  const Case cases[] = {
      {1, 0, {{pic::kMarker, -790, 581}}},
      {2, 1, {{pic::kMiddleCard, 325, 425}, {pic::kMarker, -10, 581}}},
      {3, 1, {{pic::kSmallCard, 350, 445}, {pic::kMiddleCard, 325, 425}, {pic::kMarker, -10, 581}}},
      {10, 5, Concat(ten, {{pic::kMiddleCard, 325, 425}, {pic::kMarker, 302, 581}})},
      {30, 15, Concat(Strip(5, 25, 600), {{pic::kMiddleCard, 325, 425}, {pic::kMarker, 354, 581}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n " + std::to_string(c.n));
    OpenCards(c.n);
    EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kIdle);
    EXPECT_EQ(uiDrawIndex->currentFlashCardID, c.id);
    EXPECT_EQ(uiDrawIndex->scrollState, c.id * 40);
    EXPECT_EQ(Overview(), c.overview);
    if (c.id >= 1) {
      ASSERT_NE(Text(CardLine(c.id, c.n)), nullptr);
    } else {
      EXPECT_TRUE(Texts().empty());
    }
    for (const auto& r : hl::FrameLog()) EXPECT_EQ(r.alpha, 1.0f);
  }
}

TEST_F(DrawIndexTest, DetailsShowTheCurrentCardInBlackThenRestoreFontAndWhite) {
  OpenBox(Card(1) + Card(2) +
          "03 Mar 2013\r\n09:10:11\r\n07 Apr 2013\r\n10:00:00\r\n12\r\n-3\r\n4\r\n77\r\n"
          "Baum\r\ntree\r\nx\r\n" +
          Card(4) + Card(5) + Card(6));
  ASSERT_EQ(uiDrawIndex->currentFlashCardID, 3);
  struct Line {
    std::u16string text;
    int size, x, y;
  };
  const Line lines[] = {
      {u"Baum", 22, 390, 460},
      {u"Level 4 (77 Points)", 16, 360, 500},
      {u"Richtig 12   Falsch -3", 16, 360, 520},
      {u"Letzte Abfrage 07 Apr 2013", 16, 360, 540},
      {u"Erstellt am 03 Mar 2013", 16, 360, 560},
      {u"Karte 3 von 6", 14, 400, 430},
  };
  ASSERT_EQ(Texts().size(), std::size(lines));
  for (const Line& l : lines) {
    const auto* r = Text(l.text);
    ASSERT_NE(r, nullptr) << plat::ToUtf8(l.text);
    EXPECT_EQ(std::tie(r->fontSize, r->x, r->y), std::tie(l.size, l.x, l.y))
        << plat::ToUtf8(l.text);
    EXPECT_EQ(std::tie(r->r, r->g, r->b), std::make_tuple(0, 0, 0)) << plat::ToUtf8(l.text);
  }
  for (const auto& r : hl::FrameLog()) {
    if (r.kind == hl::DrawRecord::Image) {
      EXPECT_EQ(std::tie(r.r, r.g, r.b), std::make_tuple(255, 255, 255)) << SlotOf(r);
    }
  }
  // The frame leaves the 16-pixel font and white behind.
  classUI::UIDrawText(u"probe", 0, 0);
  const auto* probe = Text(u"probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->fontSize, 16);
  EXPECT_EQ(std::tie(probe->r, probe->g, probe->b), std::make_tuple(255, 255, 255));
}

TEST_F(DrawIndexTest, ACardWithoutQueryShowsAnEmptyDateAndZeroPoints) {
  OpenBox("01 Jan 2013\r\n12:00:00\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\nHaus\r\nhouse\r\nx\r\n" +
          Card(2));
  EXPECT_NE(Text(u"Letzte Abfrage "), nullptr);
  EXPECT_NE(Text(u"Level 0 (0 Points)"), nullptr);
}

// The box of ten at card 5, one notch either way: the large card and the strip in the
// idle frame and the three sliding frames, and the marker at the end.
TEST_F(DrawIndexTest, OneNotchSlidesOneCardInThreeFrames) {
  struct Case {
    int notches;
    int bx[4];      // x of the card's anchor in the four frames
    int endId;
    int endMarker;
  };
  const Case cases[] = {
      {-1, {350, 368, 382, 350}, 4, 224},
      {1, {350, 332, 318, 350}, 6, 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("notches " + std::to_string(c.notches));
    OpenCards(10);
    hl::TurnWheel(c.notches);
    for (int f = 0; f < 4; ++f) {
      Frame();
      const int id = f < 3 ? 5 : c.endId;
      const int scroll = id * 40 + 350 - c.bx[f];
      std::vector<Placed> expected = Strip(std::max(id - 10, 1), 8, scroll);
      expected.push_back({pic::kMiddleCard, c.bx[f] - 25, 425});
      expected.push_back({pic::kMarker, f < 3 ? 302 : c.endMarker, 581});
      EXPECT_EQ(Overview(), expected) << "frame " << f;
      ASSERT_NE(Text(CardLine(id, 10)), nullptr) << "frame " << f;
      EXPECT_EQ(Text(CardLine(id, 10))->x, c.bx[f] + 50) << "frame " << f;
      ASSERT_NE(Text(u"Wort" + plat::IntToText(id)), nullptr) << "frame " << f;
      EXPECT_EQ(Text(u"Wort" + plat::IntToText(id))->x, c.bx[f] + 40) << "frame " << f;
    }
    EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kIdle);
    EXPECT_EQ(uiDrawIndex->scrollState, c.endId * 40);
    EXPECT_EQ(uiDrawIndex->progress, -3);
  }
}

TEST_F(DrawIndexTest, WheelMovesAtMostOneCardPerIdleLook) {
  OpenCards(10);
  struct Turn {
    int frame;    // frame of the sequence before which the wheel turns
    int notches;
  };
  struct Case {
    const char* what;
    std::vector<Turn> turns;
    int frames;
    int id;
  };
  const Case cases[] = {
      {"several notches at once", {{0, 3}}, 8, 6},
      {"a turn during the slide moves one more", {{0, 1}, {2, 4}}, 8, 7},
      {"turns during the slide that cancel out", {{0, 1}, {1, 2}, {2, -2}}, 8, 6},
      {"net change during the slide is followed", {{0, 1}, {1, -3}}, 8, 5},
      {"a turn during the centring frame", {{-1, -1}}, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::SwitchTo(screen::kMainMenu);
    for (const Turn& t : c.turns) {
      if (t.frame == -1) hl::TurnWheel(t.notches);
    }
    Frame();  // centres on card 5
    for (int f = 0; f < c.frames; ++f) {
      for (const Turn& t : c.turns) {
        if (t.frame == f) hl::TurnWheel(t.notches);
      }
      Frame();
    }
    EXPECT_EQ(uiDrawIndex->currentFlashCardID, c.id);
    EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kIdle);
    EXPECT_EQ(lastMouseZ, plat::MouseZ());
  }
}

TEST_F(DrawIndexTest, CardNumberIsNotHeldInsideTheBox) {
  // Ten cards from card 1 one notch towards the user: card 0, no details.
  OpenCards(10);
  for (int i = 0; i < 4; ++i) Step(-1);
  ASSERT_EQ(uiDrawIndex->currentFlashCardID, 1);
  Step(-1);
  EXPECT_EQ(uiDrawIndex->currentFlashCardID, 0);
  std::vector<Placed> expected = Strip(1, 8, 0);
  expected.push_back({pic::kMarker, -88, 581});
  EXPECT_EQ(Overview(), expected);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.front().x, 390);
  EXPECT_TRUE(Texts().empty());
  Step(1);
  EXPECT_NE(Text(CardLine(1, 10)), nullptr);

  // Beyond the end of a box of two: the marker alone.
  OpenCards(2);
  Step(1);
  EXPECT_EQ(Overview(),
            (std::vector<Placed>{{pic::kMiddleCard, 325, 425}, {pic::kMarker, 380, 581}}));
  EXPECT_NE(Text(CardLine(2, 2)), nullptr);
  Step(1);
  EXPECT_EQ(Overview(), (std::vector<Placed>{{pic::kMarker, 770, 581}}));
  EXPECT_TRUE(Texts().empty());

  // A box of one starts before its card.
  OpenCards(1);
  Step(1);
  EXPECT_EQ(Overview(),
            (std::vector<Placed>{{pic::kMiddleCard, 325, 425}, {pic::kMarker, -10, 581}}));
  EXPECT_NE(Text(CardLine(1, 1)), nullptr);
  Step(-1);
  Step(-1);
  EXPECT_EQ(uiDrawIndex->currentFlashCardID, -1);
  EXPECT_EQ(Overview(), (std::vector<Placed>{{pic::kMarker, -1570, 581}}));
}

TEST_F(DrawIndexTest, StripHeightCycleStartsAtTheFirstCardDrawn) {
  OpenCards(30);
  auto yOf = [](int x) {
    for (const Placed& p : Overview()) {
      if (p.slot == pic::kSmallCard && p.x == x) return p.y;
    }
    return 0;
  };
  // At card 15, cards 5, 6 and 7 stand at x -50, -10 and 30.
  EXPECT_EQ(std::vector<int>({yOf(-50), yOf(-10), yOf(30)}), std::vector<int>({445, 455, 450}));
  Step(1);
  EXPECT_EQ(uiDrawIndex->currentFlashCardID, 16);
  // At card 16 the strip starts with card 6, now at x -50.
  EXPECT_EQ(std::vector<int>({yOf(-50), yOf(-10)}), std::vector<int>({445, 455}));
  EXPECT_EQ(Overview(),
            Concat(Strip(6, 26, 640), {{pic::kMiddleCard, 325, 425}, {pic::kMarker, 380, 581}}));
}

TEST_F(DrawIndexTest, MarkerIsTheTruncatedExactQuotient) {
  struct Case {
    int n, id, x;
  };
  const Case cases[] = {
      {100, 2, -2}, {39, 6, 90}, {78, 2, 0}, {3, 2, 250}, {3, 3, 510}, {7, 0, -121},
      {7, 9, 881},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n " + std::to_string(c.n) + " card " + std::to_string(c.id));
    OpenCards(c.n);
    uiDrawIndex->currentFlashCardID = c.id;
    uiDrawIndex->scrollState = c.id * 40;
    Frame();
    const std::vector<Placed> markers = PicturesOf(pic::kMarker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], (Placed{pic::kMarker, c.x, 581}));
  }
}

TEST_F(DrawIndexTest, EveryEntryToTheMainMenuCentresAgain) {
  OpenCards(10);
  Step(1);
  Step(1);
  ASSERT_EQ(uiDrawIndex->currentFlashCardID, 7);
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
  ClickButton(ui::kBarLeft);  // and back
  ASSERT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kCentre);
  Frame();
  EXPECT_EQ(uiDrawIndex->currentFlashCardID, 5);
  EXPECT_TRUE(Drew(pic::kMiddleCard, 325, 425));
}

}  // namespace
