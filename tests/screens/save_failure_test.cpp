// A save that fails in the card editor, the card list or at the end of a test: the user
// is told once per failed save, memory keeps the change, and the next save that works
// writes all of it.
#include "fixture.h"
#include "screens/card_editor.h"
#include "screens/quiz.h"
#include "screens/screen_state.h"
#include "store/index.h"
#include "tests/common/file_size_limit.h"

namespace {

namespace hl = plat::headless;

constexpr char kBoxPath[] = "bank/Vokabeln.qel2013";
const std::u16string kNotSaved = u"Die Kartei Vokabeln konnte nicht gespeichert werden.";

class SaveFailure : public ScreenTest {
 protected:
  void Open(const std::vector<CardRecord>& cards) {
    hl::SetDateTime(u"05 Mar 2013", u"14:30:00");
    ASSERT_NO_FATAL_FAILURE(OpenFromChooser(kBoxPath, Stored(cards)));
    Rest();
  }
  // Runs step while no file can grow (a full disk, for root as well).
  static void WithFullDisk(const std::function<void()>& step) {
    FileSizeLimit full(0);
    ASSERT_TRUE(full.Ok());
    step();
  }
  // The notifications shown since the last call; each must be the serious one.
  static int NotSavedShown() {
    int n = 0;
    for (const auto& box : hl::MessageBoxes()) {
      EXPECT_EQ(box.text, kNotSaved);
      EXPECT_TRUE(box.serious);
      EXPECT_FALSE(box.question);
      ++n;
    }
    hl::ClearMessageBoxes();
    return n;
  }
  // Types a solution word into the editor's right field and saves it with Enter.
  void SaveInEditor(std::u16string_view solution) {
    ClickField(classUIWriteFlashCard::kSolutionField);
    RestMouse();
    Type(solution);
    Tap(plat::kKeyEnter);
  }
};

CardRecord Added(const std::string& solution) {
  return {.solution = solution, .question = "", .created = "05 Mar 2013",
          .createdTime = "14:30:00"};
}

TEST_F(SaveFailure, TheEditorShowsItOnceAndTheNextSaveWritesTheKeptCard) {
  const std::vector<CardRecord> before{{"Haus", "house"}};
  Open(before);
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardEditor));
  Rest();
  hl::ClearMessageBoxes();
  WithFullDisk([&] { SaveInEditor(u"dog"); });
  EXPECT_EQ(NotSavedShown(), 1);
  EXPECT_EQ(ReadBytes(kBoxPath), Stored(before));
  EXPECT_EQ(currentIndex->indexFlashCardList.Count(), 2);
  EXPECT_EQ(uiWriteFlashCard->inputField2, u"");
  Frame();
  EXPECT_EQ(NotSavedShown(), 0);

  SaveInEditor(u"cat");
  EXPECT_EQ(NotSavedShown(), 0);
  EXPECT_EQ(ReadBytes(kBoxPath), Stored({before[0], Added("dog"), Added("cat")}));
  EXPECT_EQ(std::distance(fs::directory_iterator("bank"), fs::directory_iterator()), 1);
}

TEST_F(SaveFailure, TheCardListShowsItOnceAndTheNextSaveLeavesTheDeletedCardOut) {
  const std::vector<CardRecord> cards{{"W1", "q1"}, {"W2", "q2"}, {"W3", "q3"}};
  Open(cards);
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kCardList));
  Rest();
  hl::ClearMessageBoxes();
  WithFullDisk([&] { ClickDeleteIcon(1); });
  EXPECT_EQ(NotSavedShown(), 1);
  EXPECT_EQ(ReadBytes(kBoxPath), Stored(cards));
  ASSERT_EQ(currentIndex->indexFlashCardList.Count(), 2);
  Rest();
  EXPECT_EQ(NotSavedShown(), 0);

  ClickDeleteIcon(1);  // W2, now in the first row
  EXPECT_EQ(NotSavedShown(), 0);
  EXPECT_EQ(ReadBytes(kBoxPath), Stored({cards[2]}));
}

TEST_F(SaveFailure, TheEndOfATestShowsItOnceAndTheNextSaveWritesTheAnswers) {
  Open({{"Haus", "house", 0, 2, 0}, {"Baum", "tree"}});
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kQuiz));
  Rest();
  ASSERT_NO_FATAL_FAILURE(BeginQuiz(classUITest::kQuick));
  for (bool right : {true, false}) ASSERT_NO_FATAL_FAILURE(AnswerQuick(right));
  hl::ClearMessageBoxes();
  const std::string before = ReadBytes(kBoxPath);
  WithFullDisk([&] { Rest(); });  // takes no next card: the test's one save
  EXPECT_EQ(uiTest->state, classUITest::kSummary);
  EXPECT_EQ(NotSavedShown(), 1);
  EXPECT_EQ(ReadBytes(kBoxPath), before);
  Rest();
  EXPECT_EQ(NotSavedShown(), 0);
  EXPECT_TRUE(Drew(pic::kListPanel, 0, 0));  // the summary

  ui::SwitchTo(screen::kCardEditor);
  Rest();
  SaveInEditor(u"neu");
  EXPECT_EQ(NotSavedShown(), 0);
  EXPECT_EQ(ReadBytes(kBoxPath),
            Stored({{"Haus", "house", 1, 3, 0}, {"Baum", "tree", 0, 0, 1}, Added("neu")}));
}

// Counters read at the top of 32 bits wrap around when answered again, as defined
// arithmetic: the sanitizer build sees no overflow, and the box file keeps the value.
TEST_F(SaveFailure, CountersAtTheTopWrapAroundAndAreSaved) {
  Open({{"Haus", "house", 0, 2147483647, 2147483647}, {"Baum", "tree", 0, 2147483647, 0}});
  ASSERT_NO_FATAL_FAILURE(EnterFromMainMenu(screen::kQuiz));
  Rest();
  ASSERT_NO_FATAL_FAILURE(BeginQuiz(classUITest::kQuick));
  for (bool right : {true, false}) ASSERT_NO_FATAL_FAILURE(AnswerQuick(right));
  Rest();
  ASSERT_EQ(uiTest->state, classUITest::kSummary);
  EXPECT_EQ(NotSavedShown(), 0);
  const std::string file = ReadBytes(kBoxPath);
  EXPECT_EQ(file, Stored({{"Haus", "house", 0, -2147483647 - 1, 2147483647},
                          {"Baum", "tree", 1, 2147483647, 1}}));
}

}  // namespace
