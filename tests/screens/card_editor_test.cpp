// The card editor: its layout and hot areas, field selection by click and Tab, typing,
// the blank test, and the save that appends a card and rewrites the box file.
#include "fixture.h"
#include "screens/box_overview.h"
#include "screens/card_editor.h"
#include "screens/screen_state.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Vokabeln.qel2013";
const std::string kFirstCard = Stored(CardRecord{"Haus", "house"});

// A card as the editor stores it, by default on 05 Mar 2013 at 14:30:00.
std::string NewCard(const std::string& solution, const std::string& question,
                    const std::string& date = "05 Mar 2013", const std::string& time = "14:30:00") {
  return Stored({.solution = solution, .question = question, .created = date, .createdTime = time});
}

using Editor = classUIWriteFlashCard;
constexpr int32_t kQuestion = Editor::kQuestionField, kSolution = Editor::kSolutionField;

class EditorTest : public ScreenTest {
 protected:
  // Opens the box holding one card and enters the editor from the main menu; the
  // mouse then rests over nothing.
  void Enter() {
    hl::SetDateTime(u"05 Mar 2013", u"14:30:00");
    ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, kFirstCard));
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
    Rest();
  }
  // Puts the box file back to its one card, opens it afresh and enters the editor again.
  void Reopen() {
    WriteFile(kBoxPath, kFirstCard);
    LoadBox(u"Vokabeln.qel2013");
    ui::SwitchTo(screen::kCardEditor);
    Rest();
  }
  // Makes a field active and types text into it, one character per frame.
  void TypeInto(int32_t field, std::u16string_view text) {
    ClickField(field);
    RestMouse();
    Type(text);
  }
  static int CardCount() { return currentIndex->indexFlashCardList.Count(); }
};

TEST_F(EditorTest, DrawsBackgroundButtonsAndBothFieldsThenHoverOnlyOnButtons) {
  Enter();
  const std::vector<Placed> base = {{pic::kBackground, 0, 0},
                                    {pic::kEditorPage, 0, 0},
                                    InBar(pic::kBackButton, ui::kBarLeft),
                                    InBar(pic::kCreateButton, ui::kBarMiddle)};
  EXPECT_EQ(Pictures(), base);
  const auto& log = hl::FrameLog();
  ASSERT_EQ(Texts(), (std::vector<std::u16string>{u"", u""}));
  std::vector<std::tuple<int, int, int, int, int, int>> fields;
  for (const auto& r : log) {
    if (r.kind == hl::DrawRecord::Text) fields.emplace_back(r.x, r.y, r.r, r.g, r.b, r.fontSize);
  }
  EXPECT_EQ(fields, (std::vector<std::tuple<int, int, int, int, int, int>>{
                        {150, 293, 114, 135, 133, 16}, {550, 293, 114, 135, 133, 16}}));

  // The create button's hot rectangle: 90 x 75, strictly right of and below (left, top).
  const int left = ui::kBarMiddle + ui::kButtonInset, top = ui::kBarY + ui::kButtonInset;
  const std::vector<Placed> create = {HoverOn(ui::kBarMiddle)};
  struct Case {
    Point mouse;
    std::vector<Placed> hover;
  };
  const Case cases[] = {
      {{left, 40}, {}},
      {{left + 1, 40}, create},
      {{left + 89, top + 74}, create},
      {{left + 89, top + 75}, {}},
      {ButtonPoint(ui::kBarLeft), {HoverOn(ui::kBarLeft)}},
      {FieldPoint(kQuestion), {}},
      {FieldPoint(kSolution), {}},
  };
  for (const Case& c : cases) {
    hl::MoveMouse(c.mouse.x, c.mouse.y);
    Frame();
    EXPECT_EQ(Pictures(), Concat(base, c.hover)) << c.mouse.x << "," << c.mouse.y;
  }
}

TEST_F(EditorTest, ActiveFieldShowsWhiteCardAndCursorAndTakesOneCharacterPerFrame) {
  Enter();
  ClickField(kQuestion);
  EXPECT_EQ(uiWriteFlashCard->State, kQuestion);
  EXPECT_TRUE(Drew(pic::kBigCard, 45, 232));
  ASSERT_NE(Text(u"|"), nullptr);
  EXPECT_EQ(std::tie(Text(u"|")->x, Text(u"|")->y), std::make_tuple(150, 293));

  hl::TypeText(u"Schmetterlingsnetz");  // 18 characters
  Frame();
  EXPECT_NE(Text(u"S|"), nullptr);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(uiWriteFlashCard->inputField1, u"Schmetterlingsn");
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"");

  ClickField(kSolution);
  EXPECT_TRUE(Drew(pic::kBigCard, 445, 232));
  EXPECT_FALSE(Drew(pic::kBigCard, 45, 232));
  ASSERT_NE(Text(u"|"), nullptr);
  EXPECT_EQ(Text(u"|")->x, 550);
  // The inactive field shows its text without the mark.
  ASSERT_NE(Text(u"Schmetterlingsn"), nullptr);
  EXPECT_EQ(Text(u"Schmetterlingsn")->x, 150);
}

// Each event sets the active field and flushes the keyboard, so a character typed
// before it never reaches the field.
TEST_F(EditorTest, ClicksAndTabSelectAFieldAndDiscardWhatWasTyped) {
  Enter();
  enum Event { kClickQuestion, kClickSolution, kTab };
  constexpr int32_t kNone = Editor::kNoField;
  struct Case {
    int32_t from;
    Event event;
    int32_t to;
  };
  const Case cases[] = {
      {kNone, kClickQuestion, kQuestion},     {kNone, kClickSolution, kSolution},
      {kNone, kTab, kQuestion},               {kQuestion, kTab, kSolution},
      {kSolution, kTab, kQuestion},           {kQuestion, kClickSolution, kSolution},
      {kSolution, kClickQuestion, kQuestion}, {kQuestion, kClickQuestion, kQuestion},
      {kSolution, kClickSolution, kSolution},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " event " + std::to_string(c.event));
    ui::SwitchTo(screen::kCardEditor);
    uiWriteFlashCard->State = c.from;
    hl::TypeText(u"xy");
    if (c.event == kTab) {
      Press(plat::kKeyTab);
      Frame();
    } else {
      ClickField(c.event == kClickQuestion ? kQuestion : kSolution);
    }
    EXPECT_EQ(uiWriteFlashCard->State, c.to);
    hl::ReleaseKey(plat::kKeyTab);
    Rest();
    EXPECT_EQ(uiWriteFlashCard->inputField1, u"");
    EXPECT_EQ(uiWriteFlashCard->inputField2, u"");
  }
}

// Typed into the left and the right field, saved by Enter or the create button: the
// card appended to the box file, byte for byte, and the editor empty again.
TEST_F(EditorTest, SaveAppendsTheCardAndRewritesTheBoxFile) {
  struct Case {
    std::u16string question, solution;
    bool byEnter;
    std::string stored;  // the new card's lines
    std::string printed;
  };
  const Case cases[] = {
      {u"Hund", u"dog", true, NewCard("dog", "Hund"),
       "BasicData = 05 Mar 2013-14:30:00| d_1=dog d_2=Hund\n"},
      {u"Katze", u"  cat ", false, NewCard("  cat ", "Katze"),
       "BasicData = 05 Mar 2013-14:30:00| d_1=  cat  d_2=Katze\n"},
      // An empty question is allowed; umlauts are kept in their low byte.
      {u"", u"Lösung", true, NewCard("L\xF6sung", ""),
       "BasicData = 05 Mar 2013-14:30:00| d_1=Lösung d_2=\n"},
  };
  Enter();
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.solution));
    Reopen();
    TypeInto(kQuestion, c.question);
    TypeInto(kSolution, c.solution);
    ASSERT_EQ(uiWriteFlashCard->inputField2, c.solution);
    testing::internal::CaptureStdout();
    if (c.byEnter) {
      Press(plat::kKeyEnter);
      Frame();
    } else {
      ClickButton(ui::kBarMiddle);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              c.printed + "AddFlashCard to Index = Vokabeln.qel2013\n");
    EXPECT_EQ(ReadBytes(kBoxPath), kFirstCard + c.stored);
    ASSERT_EQ(CardCount(), 2);
    EXPECT_EQ(currentIndex->indexFlashCardList.Last()->description_2, c.question);
    EXPECT_EQ(currentIndex->indexFlashCardList.Last(), flashCardList.Last());
    EXPECT_EQ(currentUI, screen::kCardEditor);
    EXPECT_EQ(mouseClicked, 0);
    EXPECT_EQ(uiWriteFlashCard->State, Editor::kNoField);
    EXPECT_EQ(uiWriteFlashCard->inputField1, u"");
    EXPECT_EQ(uiWriteFlashCard->inputField2, u"");
    // The rest of that frame already shows the empty fields.
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"", u""}));
  }
}

TEST_F(EditorTest, NextCardGoesAfterTheOnesSavedBefore) {
  Enter();
  TypeInto(kSolution, u"dog");
  Tap(plat::kKeyEnter);
  hl::SetDateTime(u"06 Mar 2013", u"09:05:01");
  TypeInto(kQuestion, u"Baum");
  TypeInto(kSolution, u"tree");
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(ReadBytes(kBoxPath),
            kFirstCard + NewCard("dog", "") + NewCard("tree", "Baum", "06 Mar 2013", "09:05:01"));
}

TEST_F(EditorTest, BlankSolutionRefusesTheSave) {
  Enter();
  TypeInto(kQuestion, u"Hund");
  TypeInto(kSolution, u"  ");
  const std::string before = ReadBytes(kBoxPath);

  // Enter uses up its key hit; its character 13 goes nowhere.
  Tap(plat::kKeyEnter);
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"  ");
  Frame();
  EXPECT_EQ(CardCount(), 1);

  // The create button does nothing and leaves the click unconsumed.
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(mouseClicked, 1);
  EXPECT_EQ(CardCount(), 1);
  EXPECT_EQ(ReadBytes(kBoxPath), before);
  EXPECT_EQ(uiWriteFlashCard->inputField1, u"Hund");
  EXPECT_EQ(uiWriteFlashCard->State, kSolution);

  // Held Enter is one hit; its repeats, one character per frame, type nothing either.
  Press(plat::kKeyEnter);
  hl::RepeatKey(plat::kKeyEnter, 13);
  hl::RepeatKey(plat::kKeyEnter, 13);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"  ");
  EXPECT_EQ(CardCount(), 1);
}

// Enter, Tab and an Escape tap act through their keys alone: none of their characters
// enters a word, where it would not show and would stay in the box file (a CR in the
// question word of a refused Enter, an Escape in the middle of a word).
TEST_F(EditorTest, KeysThatActTypeNothingIntoTheCard) {
  Enter();
  TypeInto(kQuestion, u"Ha");
  Tap(plat::kKeyEscape);  // down for one frame
  Type(u"us");
  Tap(plat::kKeyEnter);  // the solution is still blank
  ASSERT_EQ(CardCount(), 1);
  ASSERT_EQ(uiWriteFlashCard->inputField1, u"Haus");

  Tap(plat::kKeyTab);
  ASSERT_EQ(uiWriteFlashCard->State, kSolution);
  Type(u"house");
  Tap(plat::kKeyEnter);
  EXPECT_EQ(ReadBytes(kBoxPath), kFirstCard + NewCard("house", "Haus"));
}

// A field of 15 characters drops the 13 of a refused Enter; once the solution holds
// text, the next Enter saves.
TEST_F(EditorTest, EnterOnAFullFieldAndOnABlankOneThatGotText) {
  Enter();
  TypeInto(kQuestion, u"abcdefghijklmno");
  Tap(plat::kKeyEnter);
  EXPECT_EQ(uiWriteFlashCard->inputField1, u"abcdefghijklmno");
  EXPECT_EQ(CardCount(), 1);
  TypeInto(kSolution, u"p");
  Press(plat::kKeyEnter);
  Frame();
  EXPECT_EQ(CardCount(), 2);
}

TEST_F(EditorTest, EnterAndTabInOneFrameSaveThenActivateTheLeftField) {
  Enter();
  TypeInto(kSolution, u"dog");
  Press(plat::kKeyEnter);
  Press(plat::kKeyTab);
  Frame();
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(uiWriteFlashCard->State, kQuestion);
  EXPECT_TRUE(Drew(pic::kBigCard, 45, 232));
  EXPECT_NE(Text(u"|"), nullptr);
}

// Key hits made on the main menu are still pending when the editor first asks.
TEST_F(EditorTest, PendingKeyHitsCountInTheFirstFrame) {
  Enter();
  ClickButton(ui::kBarLeft);
  ASSERT_EQ(currentUI, screen::kMainMenu);
  Press(plat::kKeyTab);
  Press(plat::kKeyEnter);
  Frame();
  hl::ReleaseKey(plat::kKeyTab);
  hl::ReleaseKey(plat::kKeyEnter);
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
  EXPECT_EQ(uiWriteFlashCard->State, kQuestion);
  EXPECT_EQ(CardCount(), 1);
}

TEST_F(EditorTest, BackLeavesTheTextsUntilTheNextEntryResetsThem) {
  Enter();
  TypeInto(kQuestion, u"Hund");
  TypeInto(kSolution, u"dog");
  ClickButton(ui::kBarLeft);
  EXPECT_EQ(currentUI, screen::kMainMenu);
  EXPECT_EQ(mouseClicked, 0);
  EXPECT_EQ(uiDrawIndex->state, classUIDrawIndex::kCentre);
  EXPECT_EQ(uiWriteFlashCard->inputField1, u"Hund");
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"dog");
  EXPECT_EQ(CardCount(), 1);
  ClickButton(ui::kBarEditor);
  EXPECT_EQ(uiWriteFlashCard->State, Editor::kNoField);
  EXPECT_EQ(uiWriteFlashCard->inputField1, u"");
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"");
}

// A save whose file cannot be written keeps the card in the open box, says so on
// standard output only, and a later save writes it with the others.
TEST_F(EditorTest, FailedWriteKeepsTheCardForTheNextSave) {
  Enter();
  fs::remove_all("bank");
  TypeInto(kSolution, u"dog");
  testing::internal::CaptureStdout();
  Tap(plat::kKeyEnter);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Index.SaveIndex() failed! index = Vokabeln.qel2013\n"), std::string::npos)
      << out;
  ASSERT_EQ(hl::MessageBoxes().size(), 1u);
  EXPECT_EQ(hl::MessageBoxes()[0].text, u"Die Kartei Vokabeln konnte nicht gespeichert werden.");
  EXPECT_EQ(CardCount(), 2);
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"");

  fs::create_directory("bank");
  TypeInto(kSolution, u"cat");
  Press(plat::kKeyEnter);
  Frame();
  EXPECT_EQ(ReadBytes(kBoxPath), kFirstCard + NewCard("dog", "") + NewCard("cat", ""));
}

}  // namespace
