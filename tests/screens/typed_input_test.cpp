// What each text field takes of the typed characters: the card editor only what a box
// file keeps as it is and shows, the new-box prompt and the written test no control
// character; and when Enter answers a written test card.
#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/card_editor.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"
#include "store/box_list.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Vokabeln.qel2013";

using Editor = classUIWriteFlashCard;

class TypedInputTest : public ScreenTest {
 protected:
  // Opens a box of cards (solution, question) and starts a written test on it.
  void BeginWrittenTest(const std::vector<CardRecord>& cards) {
    ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, Stored(cards)));
    ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kQuiz));
    ASSERT_NO_FATAL_FAILURE(BeginQuiz(classUITest::kWrittenKind));
    Rest();  // takes the first card
    ASSERT_EQ(uiTest->state, classUITest::kWritten);
    ASSERT_NE(uiTest->testCurrentFlashCard, nullptr);
  }
  static const classFlashCard& TestCard(int n) { return *uiTest->testFlashCardList.At(n); }
};

// Characters beyond 255 would be stored as their low byte and read back as something
// else, and control characters would sit unseen in the word: the editor never takes
// them, so the field shows what the file will hold.
TEST_F(TypedInputTest, TheEditorTakesOnlyCharactersABoxFileKeepsVisibly) {
  struct Case {
    std::u16string typed;
    std::u16string shown;
    std::string stored;  // the bytes of the box file's line
  };
  const Case cases[] = {
      {u"x€ł😀y", u"xy", "xy"},
      {u"čaj", u"aj", "aj"},
      {u"Größe", u"Größe", "Gr\xf6\xdf" "e"},
      {u"\u00ff\u0100\u00a0!", u"\u00ff\u00a0!", "\xff\xa0!"},
      // Escape, Enter, Tab, line feed, 1 and 31 (the ends of the control range), 127.
      {u"H\x1b" u"a\r\tu\x01s\x1f\x7f\n", u"Haus", "Haus"},
      {u"~\x7f\x80\x9f", u"~\x80\x9f", "~\x80\x9f"},
  };
  hl::SetDateTime(u"05 Mar 2013", u"14:30:00");
  ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, ""));
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
  std::string file;
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.typed));
    Rest();
    ClickField(Editor::kQuestionField);
    Rest();
    Type(c.typed);
    ClickField(Editor::kSolutionField);
    Rest();
    Type(c.typed);
    EXPECT_NE(Text(c.shown + u"|"), nullptr) << "the active solution field";
    EXPECT_NE(Text(c.shown), nullptr) << "the question field";
    ASSERT_EQ(uiWriteFlashCard->inputField2, c.shown);
    Tap(plat::kKeyEnter);
    ASSERT_EQ(uiWriteFlashCard->inputField2, u"") << "saved";
    file += Stored({.solution = c.stored, .question = c.stored, .created = "05 Mar 2013",
                    .createdTime = "14:30:00"});
    EXPECT_EQ(ReadBytes(kBoxPath), file);
  }

  // Read back, every card holds what its fields showed.
  LoadBox(u"Vokabeln.qel2013");
  ASSERT_EQ(currentIndex->indexFlashCardList.Count(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& card = *currentIndex->indexFlashCardList.At(static_cast<int>(i));
    EXPECT_EQ(card.description_1, cases[i].shown) << i;
    EXPECT_EQ(card.description_2, cases[i].shown) << i;
  }
}

// Characters typed while no line input ran wait in the queue; the prompt takes them
// one per frame, but none below 32 enters the name.
TEST_F(TypedInputTest, QueuedControlCharactersNeverEnterABoxName) {
  StartAndShowList();
  Rest();
  for (const int key : {plat::kKeyEnter, plat::kKeyTab, plat::kKeyEscape}) Tap(key);
  hl::TypeText(u"\x01\x1f");
  ClickButton(ui::kBarMiddle);  // the new-box button
  ASSERT_EQ(uiChooseIndex->state, classUIChooseIndex::kPrompt);
  Rest();
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(inputText, u"");
  EXPECT_NE(Text(u"|"), nullptr);

  Type(u"Te\tst\r");
  ASSERT_EQ(inputText, u"Test");
  ClickButton(ui::kBarMiddle);  // create
  EXPECT_TRUE(fs::is_regular_file("bank/Test.qel2013"));
  ASSERT_EQ(hl::MessageBoxes().size(), 1u);
  EXPECT_EQ(hl::MessageBoxes()[0].text, u"Die Kartei Test wurde erfolgreich erstellt.");
  Rest();
  std::vector<std::u16string> names = BoxesListed();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Test.qel2013"}));
}

// The road by which a saved card's Enter reached a box name: the editor's Enter stays
// queued through the main menu and the chooser into the prompt.
TEST_F(TypedInputTest, ACardSavedWithEnterLeavesNothingInTheNextBoxName) {
  ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, ""));
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
  ClickField(Editor::kSolutionField);
  Rest();
  Type(u"Haus");
  Tap(plat::kKeyEnter);
  ASSERT_EQ(currentIndex->indexFlashCardList.Count(), 1);
  ClickButton(ui::kBarLeft);  // back to the main menu
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kBoxChooser));
  Rest();
  ClickButton(ui::kBarMiddle);
  Rest();
  Type(u"Test");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(inputText, u"Test");
}

TEST_F(TypedInputTest, ABurstWithEnterAnswersWithAllThatWasTypedBeforeIt) {
  BeginWrittenTest({{"house", "Haus"}, {"tree", "Baum"}});
  // "house" and Enter arrive together and Enter is let go before the line has them.
  hl::TypeText(u"ho\tuse");
  Press(plat::kKeyEnter);
  Frame();
  hl::ReleaseKey(plat::kKeyEnter);
  // One character per frame: h, o, Tab (dropped), u, s, e, and Enter's in the seventh.
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(uiTest->testTruePoints + uiTest->testFalsePoints, 0) << "frame " << i;
    Frame();
  }
  EXPECT_EQ(TestCard(0).statusInTestInput, u"house");
  EXPECT_EQ(TestCard(0).statusInTest, 1);
  EXPECT_EQ(uiTest->testTruePoints, 1);

  // The next card starts empty and waits for its own Enter.
  Frame();
  EXPECT_EQ(inputText, u"");
  EXPECT_EQ(uiTest->testCurrentFlashCardID, 2);
}

// The flush when the next card is taken drops the key state and the first repeat; later
// repeats only type, and their character never enters the line, however long Enter is held.
TEST_F(TypedInputTest, AHeldEnterAnswersOneCardAndTypesNothingIntoTheNext) {
  BeginWrittenTest({{"house", "Haus"}, {"tree", "Baum"}, {"dog", "Hund"}});
  Type(u"house");
  Press(plat::kKeyEnter);
  Frame();
  ASSERT_EQ(uiTest->testTruePoints, 1);
  // A few repeats, then about 1.5 s of them, enough to fill a line of 20 before.
  for (int repeats = 1; repeats <= 30; ++repeats) {
    hl::RepeatKey(plat::kKeyEnter, 13);
    Frame();
    if (repeats != 4 && repeats != 30) continue;
    SCOPED_TRACE(std::to_string(repeats) + " repeats");
    EXPECT_EQ(uiTest->testCurrentFlashCardID, 2);
    EXPECT_EQ(uiTest->testTruePoints + uiTest->testFalsePoints, 1);
    EXPECT_EQ(inputText, u"") << "the repeated Enters never reach the line";
    EXPECT_NE(Text(u"Lösung eingeben: |"), nullptr);
  }
  hl::ReleaseKey(plat::kKeyEnter);

  AnswerWritten(u"tree");
  ASSERT_GT(uiTest->testFlashCardList.Count(), 1);
  EXPECT_EQ(TestCard(1).statusInTestInput, u"tree");
  EXPECT_EQ(TestCard(1).statusInTest, 1);
  EXPECT_EQ(uiTest->testTruePoints, 2);
}

}  // namespace
