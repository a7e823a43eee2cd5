// The card list: the counting frame, the table, scrolling with the wheel, the delete
// icons and the box file rewritten after each deletion.
#include "fixture.h"
#include "screens/card_list.h"
#include "screens/screen_state.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Vokabeln.qel2013";

// One card as stored, its counters in the order the box file keeps them.
std::string Card(const std::string& solution, const std::string& question, int right = 0,
                 int wrong = 0, int level = 0, int points = 0) {
  return Stored({solution, question, level, right, wrong, points});
}

// Cards W1 .. Wn.
std::string Numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += Card("W" + std::to_string(i), "q" + std::to_string(i));
  return s;
}

std::u16string W(int i) { return plat::FromUtf8("W" + std::to_string(i)); }

// The pictures of the table without a row: back button, panel, column lines, header icons.
std::vector<Placed> BareTable() {
  return {{pic::kBackground, 0, 0},
          InBar(pic::kBackButton, ui::kBarLeft),
          {pic::kListPanel, 0, 0},
          {pic::kColumnLine, 250, 92},
          {pic::kColumnLine, 490, 92},
          {pic::kColumnLine, 540, 92},
          {pic::kColumnLine, 590, 92},
          {pic::kTick, 510, 95},
          {pic::kCross, 560, 95}};
}

class CardListTest : public ScreenTest {
 protected:
  // Opens the box file holding bytes and shows the main menu.
  void OpenBox(const std::string& bytes) {
    ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, bytes));
    Frame();
  }
  // The main menu's card-list button: the frame of the switch, which only counts.
  void EnterList() {
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardList));
    ASSERT_EQ(uiViewFlashCard->State, classUIViewFlashCard::kTable);
  }
  // Opens the box and shows the first table frame, the mouse over nothing.
  void ShowList(const std::string& bytes) {
    OpenBox(bytes);
    EnterList();
    Rest();
  }
  // Enters the list of an open box the way the main menu does, without its frames.
  void Reenter() {
    ui::SwitchTo(screen::kCardList);
    Frame();
    Frame();
  }

  // The solution words of the rows drawn in the last frame, with their y.
  static std::vector<Row> Rows() { return RowsAt(kSolutionColumn); }
  // The rows of cards W first to W last, the first at y.
  static std::vector<Row> RowsOf(int first, int last, int y) {
    std::vector<Row> out;
    for (int i = first; i <= last; ++i, y += 17) out.emplace_back(W(i), y);
    return out;
  }
  static int Tips() {
    int n = 0;
    for (const auto& r : hl::FrameLog()) n += r.text == u"klicken zum löschen";
    return n;
  }
  static bool Listed(const TList<classFlashCard>& list, const classFlashCard* card) {
    for (const auto& c : list) {
      if (c.get() == card) return true;
    }
    return false;
  }
};

// Three cards with counters, a long umlaut word and two empty words.
std::string ThreeCards() {
  return Card("Haus", "house", 3, 1, 2, 0) +
         Card("ein sehr langes L\xf6sungswort", "tree", 0, -4, 0, 7) + Card("", "", 12, 0, 5, 0);
}

TEST_F(CardListTest, SwitchFrameOnlyCountsTheCards) {
  OpenBox(ThreeCards());
  EnterList();
  EXPECT_EQ(uiViewFlashCard->countFlashCards, 3);
  ASSERT_FALSE(Pictures().empty());
  EXPECT_EQ(Pictures().back(), InBar(pic::kBackButton, ui::kBarLeft));
  for (int slot : {pic::kListPanel, pic::kTick, pic::kCross, pic::kColumnLine}) {
    EXPECT_TRUE(PicturesOf(slot).empty()) << slot;
  }
  EXPECT_EQ(Text(u"Lösungswort"), nullptr);
}

TEST_F(CardListTest, TableShowsTheHeaderAndARowPerCardPassingOverAHole) {
  OpenBox(ThreeCards());
  EnterList();
  // A hole in the list is passed over and takes no row.
  TList<classFlashCard>& cards = currentIndex->indexFlashCardList;
  ASSERT_EQ(cards.Count(), 3);
  const auto first = cards.First();
  cards.Remove(first.get());
  const auto rest = std::vector<std::shared_ptr<classFlashCard>>(cards.begin(), cards.end());
  cards.Clear();
  cards.Append(first);
  cards.Append(nullptr);
  for (const auto& c : rest) cards.Append(c);

  Rest();
  // Each row's delete icon.
  EXPECT_EQ(Pictures(), Concat(BareTable(), {{pic::kCross, 660, 117},
                                             {pic::kCross, 660, 134},
                                             {pic::kCross, 660, 151}}));
  // Header pictures take the header grey, the delete icons the row colour.
  for (const auto& r : hl::FrameLog()) {
    if (r.kind != hl::DrawRecord::Image) continue;
    std::tuple<int, int, int> tint{255, 255, 255};
    if (r.y == 95) tint = {50, 50, 50};
    if (r.x == 660) tint = {240, 240, 255};
    EXPECT_EQ(std::make_tuple(int{r.r}, int{r.g}, int{r.b}), tint)
        << plat::ToUtf8(r.image) << " at " << r.x << "," << r.y;
  }
  auto row = [](std::u16string text, int x, int y) {
    return DrawnText{text, x, y, 22, 240, 240, 255};
  };
  auto head = [](std::u16string text, int x) { return DrawnText{text, x, 95, 16, 50, 50, 50}; };
  EXPECT_EQ(DrawnTexts(), (std::vector<DrawnText>{head(u"Lösungswort", 20),
                                                  head(u"Fragewort", 270),
                                                  head(u"Level(Punkte)", 610),
                                                  row(u"Haus", 20, 117),
                                                  row(u"house", 270, 117),
                                                  row(u"3", 510, 117),
                                                  row(u"1", 570, 117),
                                                  row(u"2(0)", 615, 117),
                                                  row(u"ein sehr langes Lösungswort", 20, 134),
                                                  row(u"tree", 270, 134),
                                                  row(u"0", 510, 134),
                                                  row(u"-4", 570, 134),
                                                  row(u"0(7)", 615, 134),
                                                  row(u"", 20, 151),
                                                  row(u"", 270, 151),
                                                  row(u"12", 510, 151),
                                                  row(u"0", 570, 151),
                                                  row(u"5(0)", 615, 151)}));

  // The frame leaves the 16-pixel font and white behind.
  classUI::UIDrawText(u"danach", 0, 0);
  const auto& after = hl::FrameLog().back();
  EXPECT_EQ(std::make_tuple(after.fontSize, after.r, after.g, after.b),
            std::make_tuple(16, 255, 255, 255));
}

TEST_F(CardListTest, WheelScrollsOneRowPerFrameWithinTheCountedCards) {
  OpenBox(Numbered(28));
  EnterList();
  const std::string box = ReadBytes(kBoxPath);
  struct Case {
    int cards;
    std::vector<int> notches;  // turned before each table frame; negative: towards the user
    int offset;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {27, {0}, 0, RowsOf(1, 27, 117)},
      {28, {0}, 0, RowsOf(1, 27, 117)},
      {28, {0, -1}, 17, RowsOf(2, 28, 117)},
      {28, {-1, -1, -1, 1}, 34, RowsOf(3, 28, 117)},
      {1, {-1, -1}, 0, RowsOf(1, 1, 117)},
      {3, {-1, -1, -1, -1, -1}, 34, RowsOf(3, 3, 117)},
      {3, {-9}, 17, RowsOf(2, 3, 117)},
      {3, {-1, -1, 5, 1, 1}, 0, RowsOf(1, 3, 117)},
      {3, {3}, 0, RowsOf(1, 3, 117)},
      {0, {-1, 1}, 0, {}},
  };
  TList<classFlashCard>& list = currentIndex->indexFlashCardList;
  const auto all = std::vector<std::shared_ptr<classFlashCard>>(list.begin(), list.end());
  for (const Case& c : cases) {
    list.Clear();
    for (int i = 0; i < c.cards; ++i) list.Append(all[i]);
    Reenter();
    for (int turn : c.notches) {
      if (turn) hl::TurnWheel(turn);
      Frame();
      EXPECT_EQ(lastMouseZ, plat::MouseZ());
    }
    EXPECT_EQ(uiViewFlashCard->menuScrollState, c.offset) << c.cards << " cards";
    EXPECT_EQ(Rows(), c.rows) << c.cards << " cards";
    EXPECT_EQ(PicturesOf(pic::kCross).size(), c.rows.size() + 1) << c.cards << " cards";
  }
  EXPECT_EQ(ReadBytes(kBoxPath), box);
}

TEST_F(CardListTest, FirstTableFrameComparesWithTheWheelLastSeenElsewhere) {
  OpenBox(Numbered(2));
  struct Case {
    int cards;
    int lastSeen;  // lastMouseZ left by another screen, relative to the wheel
    int offset;
  };
  const Case cases[] = {{2, 1, 17}, {1, 1, 0}, {2, -1, 0}, {2, 0, 0}};
  TList<classFlashCard>& list = currentIndex->indexFlashCardList;
  ASSERT_EQ(list.Count(), 2);
  const auto second = list.Last();
  for (const Case& c : cases) {
    if (c.cards == 1) list.Remove(second.get());
    if (c.cards == 2 && list.Count() == 1) list.Append(second);
    ui::SwitchTo(screen::kCardList);
    Frame();
    lastMouseZ = plat::MouseZ() + c.lastSeen;
    Frame();
    EXPECT_EQ(uiViewFlashCard->menuScrollState, c.offset) << c.cards << " cards, " << c.lastSeen;
  }
  // A turn in the counting frame is seen by the first table frame.
  ui::SwitchTo(screen::kCardList);
  hl::TurnWheel(-2);
  Frame();
  EXPECT_EQ(uiViewFlashCard->menuScrollState, 0);
  Frame();
  EXPECT_EQ(uiViewFlashCard->menuScrollState, 17);
}

TEST_F(CardListTest, DeleteIconsAreHotNineteenRowsTallSoTwoRowsCanBeHot) {
  ShowList(Numbered(3));
  struct Case {
    int x, y;
    int tips;
  };
  // Row 1 stands at y 117, row 2 at 134.
  const Case cases[] = {{660, 125, 0}, {661, 118, 1}, {679, 125, 1}, {680, 125, 0},
                        {670, 117, 0}, {670, 134, 1}, {670, 135, 2}, {670, 136, 2},
                        {670, 137, 1}, {670, 170, 1}, {670, 171, 0}};
  for (const Case& c : cases) {
    hl::MoveMouse(c.x, c.y);
    Frame();
    EXPECT_EQ(Tips(), c.tips) << c.x << "," << c.y;
    const auto& log = hl::FrameLog();
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].text != u"klicken zum löschen") continue;
      EXPECT_EQ(std::make_tuple(log[i].x, log[i].y, log[i].fontSize, log[i].r, log[i].b),
                std::make_tuple(c.x, c.y - 10, 14, 240, 255));
      if (i + 1 < log.size() && log[i + 1].kind == hl::DrawRecord::Text) {
        EXPECT_EQ(log[i + 1].fontSize, 22);
      }
    }
  }
  EXPECT_EQ(ReadBytes(kBoxPath), Numbered(3));

  // With both rows hot (y 136 lies in both bands), the click takes the upper card only.
  ClickAt(670, 136);
  EXPECT_EQ(Tips(), 2);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_EQ(Rows(), RowsOf(1, 3, 117));
  EXPECT_EQ(ReadBytes(kBoxPath), Card("W2", "q2") + Card("W3", "q3"));
  Frame();
  EXPECT_EQ(Rows(), RowsOf(2, 3, 117));
}

TEST_F(CardListTest, DeletionRemovesThatVeryCardAndRewritesTheFileAtOnce) {
  const std::string same = Card("gleich", "same", 1, 2, 1, 3);
  ShowList(same + same + Card("anders", "other"));
  TList<classFlashCard>& cards = currentIndex->indexFlashCardList;
  ASSERT_EQ(cards.Count(), 3);
  const auto kept = cards.At(0);
  const auto doomed = cards.At(1);
  const int listCount = flashCardListCount;
  hl::ClearMessageBoxes();

  testing::internal::CaptureStdout();
  ClickDeleteIcon(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ReadBytes(kBoxPath), same + Card("anders", "other"));
  EXPECT_TRUE(Listed(cards, kept.get()));
  EXPECT_TRUE(Listed(flashCardList, kept.get()));
  EXPECT_FALSE(Listed(cards, doomed.get()));
  EXPECT_FALSE(Listed(flashCardList, doomed.get()));
  EXPECT_EQ(cards.Count(), 2);
  EXPECT_EQ(flashCardList.Count(), 2);
  // Counters stay as they were; the rows of this frame stay in place.
  EXPECT_EQ(uiViewFlashCard->countFlashCards, 3);
  EXPECT_EQ(currentIndex->flashCardsCount, 3);
  EXPECT_EQ(flashCardListCount, listCount);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_EQ(currentUI, screen::kCardList);
  EXPECT_TRUE(hl::MessageBoxes().empty());
  EXPECT_EQ(Rows(), (std::vector<Row>{{u"gleich", 117}, {u"gleich", 134}, {u"anders", 151}}));
  Frame();
  EXPECT_EQ(Rows(), (std::vector<Row>{{u"gleich", 117}, {u"anders", 134}}));
}

TEST_F(CardListTest, ScrollBoundKeepsTheEntryCountUntilTheListIsEnteredAgain) {
  ShowList(Numbered(3));
  ClickDeleteIcon(1);
  ClickDeleteIcon(1);
  EXPECT_EQ(ReadBytes(kBoxPath), Card("W3", "q3"));
  for (int i = 0; i < 4; ++i) {
    hl::TurnWheel(-1);
    Frame();
  }
  EXPECT_EQ(uiViewFlashCard->menuScrollState, 34);
  EXPECT_TRUE(Rows().empty());

  ClickButton(ui::kBarLeft);  // back
  EXPECT_EQ(currentUI, screen::kMainMenu);
  Frame();
  EnterList();
  EXPECT_EQ(uiViewFlashCard->countFlashCards, 1);
  Rest();
  EXPECT_EQ(uiViewFlashCard->menuScrollState, 0);
  EXPECT_EQ(Rows(), RowsOf(3, 3, 117));

  // The last card goes: the file is empty and the table bare.
  ClickDeleteIcon(1);
  EXPECT_TRUE(fs::exists(kBoxPath));
  EXPECT_EQ(fs::file_size(kBoxPath), 0u);
  Frame();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(PicturesOf(pic::kCross).size(), 1u);
}

TEST_F(CardListTest, EmptyBoxShowsTheBareTableAndBackReturnsToTheMainMenu) {
  ShowList("");
  const std::vector<Placed> bare = BareTable();
  EXPECT_EQ(Pictures(), bare);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Lösungswort", u"Fragewort", u"Level(Punkte)"}));
  for (int turn : {-1, 1, -3}) {
    hl::TurnWheel(turn);
    Frame();
    EXPECT_EQ(uiViewFlashCard->menuScrollState, 0);
  }

  // The back button's hot rectangle: 90 x 75, strictly right of and below (left, top).
  const int left = ui::kBarLeft + ui::kButtonInset, top = ui::kBarY + ui::kButtonInset;
  struct Case {
    Point mouse;
    bool hot;
  };
  for (const Case& c : {Case{{left + 1, top + 1}, true}, {{left + 89, top + 74}, true},
                        {{left, top}, false}, {{left + 90, top + 75}, false}}) {
    hl::MoveMouse(c.mouse.x, c.mouse.y);
    Frame();
    std::vector<Placed> expected = bare;
    if (c.hot) expected.insert(expected.begin() + 2, HoverOn(ui::kBarLeft));
    EXPECT_EQ(Pictures(), expected) << c.mouse.x << "," << c.mouse.y;
  }

  // The switch leaves the rest of the frame to the table; the main menu comes next.
  ClickButton(ui::kBarLeft);
  EXPECT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_TRUE(Drew(pic::kListPanel, 0, 0));
  EXPECT_EQ(PicturesOf(pic::kColumnLine).size(), 4u);
  Frame();
  EXPECT_TRUE(PicturesOf(pic::kColumnLine).empty());
  EXPECT_TRUE(Drew(pic::kListButton, ui::kBarMiddle, ui::kBarY));
}

TEST_F(CardListTest, FailedSaveKeepsTheCardRemovedPrintsAndShowsTheFailure) {
  ShowList(Numbered(2));
  // A directory in the file's place cannot be written, not even by root.
  fs::remove(kBoxPath);
  fs::create_directory(kBoxPath);
  hl::ClearMessageBoxes();
  testing::internal::CaptureStdout();
  ClickDeleteIcon(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Index.SaveIndex() failed! index = Vokabeln.qel2013\n");
  ASSERT_EQ(hl::MessageBoxes().size(), 1u);
  EXPECT_TRUE(hl::MessageBoxes()[0].serious);
  EXPECT_TRUE(fs::is_directory(kBoxPath));
  Frame();
  EXPECT_EQ(Rows(), RowsOf(2, 2, 117));
}

TEST_F(CardListTest, WithoutAnOpenBoxTheTableStaysEmpty) {
  StartAndShowList();
  ASSERT_EQ(currentIndex, nullptr);
  Reenter();
  EXPECT_EQ(uiViewFlashCard->countFlashCards, 0);
  EXPECT_TRUE(Drew(pic::kListPanel, 0, 0));
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
