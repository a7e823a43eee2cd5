// The box chooser: its re-read frame, the tile grid, scrolling, opening a box, the
// new-box prompt and its outcomes, quitting.
#include <sys/stat.h>

#include <utility>

#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/screen_state.h"
#include "store/box_list.h"
#include "store/index.h"

namespace {

namespace hl = plat::headless;

using Chooser = classUIChooseIndex;

// Every object below the program folder with its type, links not followed.
std::vector<std::pair<std::string, fs::file_type>> Tree() {
  // Each entry pairs a path with the type of the object itself, so a before-and-after comparison
  // notices any file, directory, link or node that a create attempt leaves behind.
  std::vector<std::pair<std::string, fs::file_type>> out;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    // symlink_status describes the link and not its target, so a link that points nowhere shows up
    // as a symlink instead of being skipped or followed.
    out.emplace_back(entry.path().string(), entry.symlink_status().type());
  }
  // Sorting matters because recursive_directory_iterator gives no fixed order; without it, two
  // snapshots of an unchanged tree could compare unequal.
  std::sort(out.begin(), out.end());
  return out;
}

// Fixture for the chooser screen; its helpers rebuild "bank", re-run the re-read frame and check
// where labels stand relative to their tiles.
class ChooserTest : public ScreenTest {
 protected:
  void AddBoxes(int n) {
    // The files are empty, so these boxes count as entries in the list but hold no cards.
    for (int i = 0; i < n; ++i) WriteFile("bank/box" + std::to_string(i) + ".qel2013", "");
  }
  // Re-enters the chooser and runs its re-read frame.
  void Reenter() {
    // Switching screens puts the chooser back in its re-read state, and the single Frame after it
    // re-reads "bank" and leaves the list state, as the first test shows.
    ui::SwitchTo(screen::kBoxChooser);
    Frame();
  }
  // The label text of the n-th entry (1-based) must stand at the tile placed at tile.
  void ExpectLabel(int n, Point tile) {
    // The assertion comes first because At returns nullptr for a position past the end, and taking
    // ->Name of that would crash instead of failing the test.
    ASSERT_LE(n, indexViewerList.Count()) << "entry " << n;
    ExpectLabelOf(indexViewerList.At(n - 1)->Name, tile);
  }
  // The label of the box file name must stand at the tile placed at tile.
  void ExpectLabelOf(const std::u16string& name, Point tile) {
    const auto* label = Text(name);
    ASSERT_NE(label, nullptr) << plat::ToUtf8(name);
    // Labels stand 15 right of and 100 below their tile's placement; for example, the single tile
    // at 400,120 carries its label at 415,220.
    EXPECT_EQ(label->x, tile.x + 15) << plat::ToUtf8(name);
    EXPECT_EQ(label->y, tile.y + 100) << plat::ToUtf8(name);
  }
  // Opens the new-box prompt, puts name in as typed, and clicks the create button.
  void CreateNamed(const std::u16string& name) {
    ClickButton(ui::kBarMiddle);
    ASSERT_EQ(uiChooseIndex->state, Chooser::kPrompt);
    // The name is set directly, not typed, so no frame runs between opening the prompt and
    // clicking create.
    inputText = name;
    // Clearing here leaves MessageBoxes holding only what the create click produces, which is what
    // callers check for exactly one box.
    hl::ClearMessageBoxes();
    ClickButton(ui::kBarMiddle);
  }
};

TEST_F(ChooserTest, ReReadFrameShowsBackgroundAloneThenTheList) {
  AddBoxes(2);
  StartUp();
  // The first frame after start-up is the re-read frame: it draws the background only and no text,
  // counts the two boxes and switches to the list state.
  Frame();
  EXPECT_EQ(Pictures(), (std::vector<Placed>{{pic::kBackground, 0, 0}}));
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(uiChooseIndex->state, Chooser::kList);
  EXPECT_EQ(uiChooseIndex->countIndexView, 2);

  Rest();
  const std::vector<Placed> pictures = Pictures();
  ASSERT_GE(pictures.size(), 4u);
  // Only the first four pictures are compared; the tiles and their labels follow them in the
  // frame.
  EXPECT_EQ(std::vector<Placed>(pictures.begin(), pictures.begin() + 4),
            (std::vector<Placed>{{pic::kBackground, 0, 0},
                                 {pic::kListPanel, 0, 0},
                                 InBar(pic::kQuitButton, ui::kBarLeft),
                                 InBar(pic::kNewBoxButton, ui::kBarMiddle)}));
  const auto* heading = Text(u"Karteikästen");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(std::make_tuple(heading->x, heading->y, heading->fontSize),
            std::make_tuple(350, 95, 16));
  EXPECT_EQ(std::make_tuple(heading->r, heading->g, heading->b), std::make_tuple(50, 50, 50));
  // Tiles are drawn in white, their labels in grey.
  for (const auto& r : hl::FrameLog()) {
    if (r.kind == hl::DrawRecord::Image) {
      // The sum reaches 765 only when every channel is 255, so each image must have been drawn in
      // white.
      EXPECT_EQ(r.r + r.g + r.b, 3 * 255) << plat::ToUtf8(r.image);
    }
  }
}

TEST_F(ChooserTest, SevenEntriesFillThreeRowsRightColumnFirst) {
  AddBoxes(7);
  StartAndShowList();
  Frame();
  // Seven boxes fill six places, three rows of two; the seventh entry has no label until the list
  // scrolls.
  EXPECT_EQ(PicturesOf(pic::kTile), Tiles(6));
  ExpectLabel(1, kTilePlaces[0]);
  ExpectLabel(2, kTilePlaces[1]);
  ExpectLabel(6, kTilePlaces[5]);
  ASSERT_EQ(indexViewerList.Count(), 7);
  EXPECT_EQ(Text(indexViewerList.At(6)->Name), nullptr);

  // A far turn towards the user moves one step.
  hl::TurnWheel(-5);
  Frame();
  // One step is 160, the height of a tile row, no matter how many notches the wheel turned at
  // once.
  EXPECT_EQ(uiChooseIndex->menuScrollState, 320);
  EXPECT_EQ(PicturesOf(pic::kTile), Tiles(5));
  ExpectLabel(3, kTilePlaces[0]);
  ExpectLabel(7, kTilePlaces[4]);
  // Scrolling shifts the entries by a whole row, so entries 3 to 7 take places 0 to 4 and entry 1
  // is no longer drawn.
  EXPECT_EQ(Text(indexViewerList.At(0)->Name), nullptr);
}

TEST_F(ChooserTest, ScrollingStopsAtItsBounds) {
  struct Step {
    int notches;
    int offset;
    std::vector<Placed> tiles;
  };
  struct Case {
    int boxes;
    std::vector<Step> steps;
  };
  const std::vector<Placed> none;
  // The lower two rows of the grid, as its top row scrolled out of sight.
  const std::vector<Placed> lowerRows = {{pic::kTile, 400, 280},
                                         {pic::kTile, 50, 280},
                                         {pic::kTile, 400, 440},
                                         {pic::kTile, 50, 440}};
  // In each case the offset changes by 160 per step and then stops at a bound. For four boxes it
  // stops at 480 on one side and 0 on the other, and a single box stays at 0 either way.
  const Case cases[] = {
      {0, {{-1, 160, none}, {1, 0, none}, {1, 0, none}}},
      {1, {{1, 0, {{pic::kTile, 400, 280}}}, {-1, 0, {{pic::kTile, 400, 280}}}}},
      {4,
       {{-1, 320, Tiles(2)},
        {-1, 480, none},
        {-1, 480, none},
        {1, 320, Tiles(2)},
        {1, 160, Tiles(4)},
        {1, 0, lowerRows},
        {1, 0, lowerRows}}},
  };
  StartAndShowList();
  // The mouse is parked so that hover frames do not change the tile pictures that are compared.
  RestMouse();
  for (const Case& c : cases) {
    fs::remove_all("bank");
    fs::create_directory("bank");
    AddBoxes(c.boxes);
    // The bank is rebuilt before re-entering, so that the re-read frame counts the new number of
    // boxes.
    Reenter();
    int step = 0;
    for (const Step& s : c.steps) {
      ++step;
      hl::TurnWheel(s.notches);
      Frame();
      EXPECT_EQ(uiChooseIndex->menuScrollState, s.offset) << c.boxes << " boxes, step " << step;
      EXPECT_EQ(PicturesOf(pic::kTile), s.tiles) << c.boxes << " boxes, step " << step;
    }
  }
}

TEST_F(ChooserTest, LabelsKeepTheExtensionAndAreCutTo18Characters) {
  WriteFile("bank/Englisch.qel2013", "");
  WriteFile("bank/Französisch.qel2013", "");
  StartAndShowList();
  Frame();
  EXPECT_NE(Text(u"Englisch.qel2013"), nullptr);
  // "Französisch.qel2013" has 19 characters, so it is cut to its first 18, while the 16 characters
  // of "Englisch.qel2013" stay whole.
  const auto* cut = Text(u"Französisch.qel201");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::make_tuple(cut->fontSize, cut->r, cut->g, cut->b),
            std::make_tuple(16, 50, 50, 50));
}

TEST_F(ChooserTest, HoverFramesFollowTheStrictHotAreas) {
  AddBoxes(1);
  StartAndShowList();
  struct Case {
    Point mouse;
    std::vector<Placed> hover;
  };
  const Placed tileHover{pic::kTileHover, 400, 120};
  // The cases pin down the edges of the tile at 400,120: x 405 lies outside and 406 inside, and y
  // 256 lies inside and 257 outside.
  const Case cases[] = {
      {{406, 126}, {tileHover}},
      {{586, 256}, {tileHover}},
      {{405, 126}, {}},
      {{406, 257}, {}},
      {ButtonPoint(ui::kBarMiddle), {HoverOn(ui::kBarMiddle)}},
      {ButtonPoint(ui::kBarLeft), {HoverOn(ui::kBarLeft)}},
  };
  for (const Case& c : cases) {
    hl::MoveMouse(c.mouse.x, c.mouse.y);
    Frame();
    std::vector<Placed> hover = PicturesOf(pic::kTileHover);
    // Gathering both hover kinds together means each case also checks that the other hover is
    // absent.
    for (const Placed& p : PicturesOf(pic::kHover)) hover.push_back(p);
    EXPECT_EQ(hover, c.hover) << c.mouse.x << "," << c.mouse.y;
  }
}

TEST_F(ChooserTest, TileClickOpensTheBoxAndTheMainMenuFollowsNextFrame) {
  WriteFile("bank/A.qel2013", Cards(2));
  WriteFile("bank/B.qel2013", Cards(1));
  StartAndShowList();
  Frame();
  ASSERT_EQ(indexViewerList.Count(), 2);
  const std::u16string first = indexViewerList.At(0)->Name;
  // Listing order is not fixed, so the expected card count is taken from whichever box came first.
  const int cards = first == u"A.qel2013" ? 2 : 1;

  // Loading prints one "AddFlashCard to Index" line per card, and the lines counted below must
  // match the box's card count.
  testing::internal::CaptureStdout();
  ClickTile(1);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(currentUI, screen::kMainMenu);
  // The click is consumed, so it does not carry over into the main menu's first frame.
  EXPECT_EQ(mouseClicked, 0);
  ASSERT_NE(currentIndex, nullptr);
  // Opening a box appends a new object to indexList, and that object becomes the current box.
  EXPECT_EQ(currentIndex, indexList.Last());
  EXPECT_EQ(currentIndex->Name, first);
  EXPECT_EQ(currentIndex->indexFlashCardList.Count(), cards);
  const std::string line = "AddFlashCard to Index = " + plat::ToUtf8(first) + "\n";
  int lines = 0;
  for (std::size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
    ++lines;
  EXPECT_EQ(lines, cards) << out;
  // The walk stopped at the clicked tile, and the main menu waits for the next frame.
  EXPECT_EQ(PicturesOf(pic::kTile), Tiles(1));
  EXPECT_TRUE(PicturesOf(pic::kEditorButton).empty());

  Frame();
  EXPECT_TRUE(Drew(pic::kEditorButton, ui::kBarEditor, ui::kBarY));
  EXPECT_TRUE(PicturesOf(pic::kTile).empty());

  // Opening it again makes a second box object.
  const auto before = currentIndex;
  ClickButton(ui::kBarLeft);  // main menu: back
  Frame();
  ClickTile(1);
  // Opening again loads a second object with the same cards instead of reusing the first, so the
  // list grows to two.
  EXPECT_EQ(indexList.Count(), 2);
  ASSERT_NE(currentIndex, nullptr);
  EXPECT_NE(currentIndex, before);
  EXPECT_EQ(currentIndex->indexFlashCardList.Count(), cards);
}

TEST_F(ChooserTest, QuitButtonEndsTheProgramAtOnce) {
  StartAndShowList();
  // EXPECT_EXIT runs the click in a child process and requires it to exit with code 0.
  EXPECT_EXIT(ClickButton(ui::kBarLeft), ::testing::ExitedWithCode(0), "");
}

TEST_F(ChooserTest, NewBoxTypedThenCreatedShowsItsTile) {
  StartAndShowList();
  ClickButton(ui::kBarMiddle);
  EXPECT_EQ(uiChooseIndex->state, Chooser::kPrompt);
  EXPECT_EQ(mouseClicked, 0);
  // The click changes state while the list frame is still running, yet that frame still draws its
  // heading.
  EXPECT_NE(Text(u"Karteikästen"), nullptr);  // the list frame ran to its end

  Type(u"Englisch");
  EXPECT_EQ(inputText, u"Englisch");
  Frame();
  const std::vector<Placed> pictures = Pictures();
  ASSERT_GE(pictures.size(), 5u);
  EXPECT_EQ(std::vector<Placed>(pictures.begin(), pictures.begin() + 5),
            (std::vector<Placed>{{pic::kBackground, 0, 0},
                                 InBar(pic::kBackButton, ui::kBarLeft),
                                 InBar(pic::kCreateButton, ui::kBarMiddle),
                                 {pic::kInputPanel, 0, 200},
                                 HoverOn(ui::kBarMiddle)}));
  const auto* prompt = Text(u"Gebe einen Namen für die neue Kartei ein: ");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(std::make_tuple(prompt->x, prompt->y, prompt->fontSize, prompt->r),
            std::make_tuple(100, 250, 22, 50));
  // The typed name is drawn with a "|" appended as the cursor.
  const auto* typed = Text(u"Englisch|");
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(std::make_tuple(typed->x, typed->y, typed->fontSize), std::make_tuple(115, 280, 22));

  ClickButton(ui::kBarMiddle);
  ASSERT_EQ(hl::MessageBoxes().size(), 1u);
  const auto& box = hl::MessageBoxes()[0];
  EXPECT_EQ(box.text, u"Die Kartei Englisch wurde erfolgreich erstellt.");
  EXPECT_FALSE(box.serious);
  EXPECT_FALSE(box.question);
  EXPECT_EQ(box.title, plat::WindowTitle());
  EXPECT_TRUE(fs::is_regular_file("bank/Englisch.qel2013"));
  EXPECT_EQ(fs::file_size("bank/Englisch.qel2013"), 0u);
  EXPECT_EQ(currentUI, screen::kBoxChooser);
  // A successful create returns to the re-read state and empties inputText, so the next prompt
  // starts blank.
  EXPECT_EQ(uiChooseIndex->state, Chooser::kReread);
  EXPECT_EQ(inputText, u"");

  Frame();
  // The first frame re-reads "bank" and the second draws the list, with the new box at the first
  // tile's label place, 415,220.
  Frame();
  const auto* label = Text(u"Englisch.qel2013");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::make_tuple(label->x, label->y), std::make_tuple(415, 220));
}

TEST_F(ChooserTest, CreateOutcomes) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::u16string name;
    std::u16string message;
    bool serious;
    int stateAfter;
    std::string kept = {};  // a box file there before, which must stay byte for byte
  };
  const std::u16string failed = u" nicht erstellt werden. Bitte versuche es erneut.";
  const std::u16string exists = u"Es existiert bereits eine Kartei mit diesem Namen.";
  // These are ints so they can be stored in Case and compared with the chooser's state.
  const int prompt = Chooser::kPrompt, reread = Chooser::kReread;
  // An empty name still creates ".qel2013", which is why its message has two spaces. Any object
  // already under the name counts as existing: a serious message, and the state stays at the
  // prompt. Unusable names give a non-serious failure message.
  const Case cases[] = {
      {"empty name", [] {}, u"", u"Die Kartei  wurde erfolgreich erstellt.", false, reread},
      {"existing box", [] { WriteFile("bank/Da.qel2013", Cards(2)); }, u"Da", exists, true,
       prompt, Cards(2)},
      // Whatever stands under the name, nothing is opened and no link is followed.
      {"directory in its place", [] { fs::create_directory("bank/Dir.qel2013"); }, u"Dir",
       exists, true, prompt},
      {"link that points nowhere",
       [] {
         fs::create_directory("elsewhere");
         // The link target is relative to "bank", so it names a file inside "elsewhere" that does
         // not exist; the check at the end shows that nothing was written through the link.
         fs::create_symlink("../elsewhere/Link.qel2013", "bank/Link.qel2013");
       },
       u"Link", exists, true, prompt},
      {"FIFO", [] { ASSERT_EQ(mkfifo("bank/Fifo.qel2013", 0666), 0); }, u"Fifo", exists, true,
       prompt},
      {"device",
       [] {
         struct stat null;
         ASSERT_EQ(stat("/dev/null", &null), 0);
         // Reusing the device number of /dev/null makes the node a character device.
         ASSERT_EQ(mknod("bank/Dev.qel2013", S_IFCHR | 0666, null.st_rdev), 0);
       },
       u"Dev", exists, true, prompt},
      {"no bank", [] { fs::remove_all("bank"); }, u"Weg", u"Die Kartei Weg" + failed, false,
       prompt},
      {"slash", [] { fs::create_directory("bank/sub"); }, u"sub/x", u"Die Kartei sub/x" + failed,
       false, prompt},
      {"way out", [] {}, u"../x", u"Die Kartei ../x" + failed, false, prompt},
      {"zero character", [] {}, std::u16string(u"a\0b", 3),
       std::u16string(u"Die Kartei a\0b", 14) + failed, false, prompt},
  };
  StartAndShowList();
  for (const Case& c : cases) {
    fs::remove_all("bank");
    fs::create_directory("bank");
    // The setup lambdas use ASSERT, which only returns from the lambda, so their fatal failure has
    // to be caught here.
    ASSERT_NO_FATAL_FAILURE(c.setup()) << c.what;
    Reenter();
    const auto before = Tree();
    CreateNamed(c.name);
    // The tree is checked only for refused names, since a successful create adds its file.
    if (c.stateAfter == Chooser::kPrompt) {
      EXPECT_EQ(Tree(), before) << c.what << ": something was made";
    }
    ASSERT_EQ(hl::MessageBoxes().size(), 1u) << c.what;
    EXPECT_EQ(hl::MessageBoxes()[0].text, c.message) << c.what;
    EXPECT_EQ(hl::MessageBoxes()[0].serious, c.serious) << c.what;
    EXPECT_EQ(uiChooseIndex->state, c.stateAfter) << c.what;
    EXPECT_EQ(inputText, u"") << c.what;
    if (!c.kept.empty()) {
      EXPECT_EQ(ReadBytes("bank/" + plat::ToUtf8(c.name) + ".qel2013"), c.kept) << c.what;
    }
  }
  // What the refused names would have made does not exist.
  EXPECT_FALSE(fs::exists("bank/sub/x.qel2013"));
  // "../x" would have landed in the program folder, and a name cut at its zero character would
  // have made "bank/a".
  EXPECT_FALSE(fs::exists("x.qel2013"));
  EXPECT_FALSE(fs::exists("bank/a"));
  EXPECT_TRUE(fs::is_empty("elsewhere"));
}

TEST_F(ChooserTest, PromptBackButtonReturnsToTheListFromTheTop) {
  AddBoxes(3);
  StartAndShowList();
  hl::TurnWheel(-1);
  Frame();
  ASSERT_EQ(uiChooseIndex->menuScrollState, 320);
  ClickButton(ui::kBarMiddle);
  hl::TypeText(u"ab");
  Frame();
  ClickButton(ui::kBarLeft);
  EXPECT_EQ(currentUI, screen::kBoxChooser);
  EXPECT_EQ(uiChooseIndex->state, Chooser::kReread);
  // Going back from the prompt leaves the offset at 160, not at the 320 reached before.
  EXPECT_EQ(uiChooseIndex->menuScrollState, 160);
  // The prompt's last frame drew an emptied name, so the cursor stands alone.
  EXPECT_NE(Text(u"|"), nullptr);  // the prompt finished its frame with an empty name
  Frame();
  EXPECT_EQ(uiChooseIndex->state, Chooser::kList);
  EXPECT_EQ(uiChooseIndex->countIndexView, 3);
}

// The tiles follow the directory's listing order, whatever order the names sort in.
TEST_F(ChooserTest, TilesStandInTheListingOrder) {
  const std::vector<std::string> names = {"Anton", "Berta", "Caesar", "Dora", "Emil", "Friedrich"};
  std::vector<std::u16string> sorted;
  for (const std::string& n : names) sorted.push_back(plat::FromUtf8(n + ".qel2013"));
  // Made in name order and, should the directory list them so, in reverse order.
  for (const std::string& n : names) WriteFile("bank/" + n + ".qel2013", "");
  // If the directory happens to list the files in name order, they are made again in reverse, so
  // that listing order and name order differ.
  if (BoxFilesInBank() == sorted) {
    fs::remove_all("bank");
    for (auto n = names.rbegin(); n != names.rend(); ++n) WriteFile("bank/" + *n + ".qel2013", "");
  }
  const std::vector<std::u16string> listing = BoxFilesInBank();
  ASSERT_EQ(listing.size(), names.size());
  // If both orders still match, the test cannot tell whether tiles follow the listing, and it
  // stops here.
  ASSERT_NE(listing, sorted) << "the directory lists in name order; the case cannot tell";

  StartAndShowList();
  Frame();
  EXPECT_EQ(BoxesListed(), listing);
  for (std::size_t n = 0; n < listing.size(); ++n) ExpectLabelOf(listing[n], kTilePlaces[n]);
  // A click on the first tile opens the first listed box.
  ClickTile(1);
  ASSERT_NE(currentIndex, nullptr);
  EXPECT_EQ(currentIndex->Name, listing[0]);
}

// The name keeps its first 30 16-bit units; what is typed beyond them is dropped. A
// character of two units (a surrogate pair, arriving one unit per frame) that the cut
// would split is left out whole.
TEST_F(ChooserTest, PromptNameIsCutAtThirtyUnitsWithoutSplittingACharacter) {
  const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz0123456789";
  struct Case {
    const char* what;
    std::u16string typed;
    std::u16string kept;
  };
  const Case cases[] = {
      {"36 letters", letters, letters.substr(0, 30)},
      {"pair at 29 and 30", letters.substr(0, 28) + u"\U0001F600yz",
       letters.substr(0, 28) + u"\U0001F600"},
      {"pair at 30 and 31", letters.substr(0, 29) + u"\U0001F600", letters.substr(0, 29)},
  };
  StartAndShowList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("bank");
    fs::create_directory("bank");
    Reenter();
    ClickButton(ui::kBarMiddle);
    ASSERT_EQ(uiChooseIndex->state, Chooser::kPrompt);
    RestMouse();
    Type(c.typed);
    Frame();
    // Two frames pass so that both units of a pair can arrive, one per frame.
    Frame();
    ASSERT_EQ(inputText, c.kept);
    EXPECT_NE(Text(c.kept + u"|"), nullptr);

    hl::ClearMessageBoxes();
    ClickButton(ui::kBarMiddle);
    ASSERT_EQ(hl::MessageBoxes().size(), 1u);
    EXPECT_EQ(hl::MessageBoxes()[0].text,
              u"Die Kartei " + c.kept + u" wurde erfolgreich erstellt.");
    // Exactly one box file exists, named after the kept text.
    EXPECT_EQ(BoxFilesInBank(), std::vector<std::u16string>{c.kept + u".qel2013"});
  }
}

// Enter, pressed, held or repeated, creates nothing: only the create button does.
TEST_F(ChooserTest, EnterInThePromptCreatesNothing) {
  StartAndShowList();
  ClickButton(ui::kBarMiddle);
  ASSERT_EQ(uiChooseIndex->state, Chooser::kPrompt);
  RestMouse();
  Type(u"Neu");
  Frame();
  ASSERT_EQ(inputText, u"Neu");

  hl::ClearMessageBoxes();
  Press(plat::kKeyEnter);
  Frame();
  for (int i = 0; i < 3; ++i) {
    // The key is repeated three times over three frames, as if it were held down.
    hl::RepeatKey(plat::kKeyEnter, 13);
    Frame();
  }
  hl::ReleaseKey(plat::kKeyEnter);
  Press(plat::kKeyEnter);
  hl::ReleaseKey(plat::kKeyEnter);
  // Enter pressed and released within a single frame must also be ignored.
  for (int i = 0; i < 3; ++i) Frame();

  EXPECT_TRUE(hl::MessageBoxes().empty());
  EXPECT_TRUE(fs::is_empty("bank")) << "Enter created a file";
  EXPECT_EQ(currentUI, screen::kBoxChooser);
  // The prompt is still open, so only the create button leaves it.
  EXPECT_EQ(uiChooseIndex->state, Chooser::kPrompt);
}

}  // namespace
