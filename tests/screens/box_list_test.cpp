// The box list: which files of "bank" it takes and in what order; names of blanks or
// control characters in "bank" hide no box, and a file name's bytes that are not UTF-8
// show as Latin-1 letters while the tile opens the file as listed.
#include <algorithm>

#include "fixture.h"
#include "screens/box_chooser.h"
#include "screens/screen_state.h"
#include "store/box_list.h"
#include "store/index.h"

namespace {

using BoxListTest = ScreenTest;

TEST_F(BoxListTest, TakesPlainFilesEndingExactlyInTheExtension) {
  // No "bank" at all: nothing, and no failure.
  EXPECT_EQ(classLowUIIndexViewer::Refresh(), 0);
  EXPECT_TRUE(indexViewerList.Empty());

  fs::create_directory("bank");
  fs::create_directory("bank/x.qel2013");
  for (const char* name : {"X.QEL2013", "x.Qel2013", "notes.qel2013.bak", "qel2013", ".qel2013",
                           "Englisch.qel2013", "a.qel2013x"}) {
    WriteFile(fs::path("bank") / name, "");
  }
  const fs::file_time_type when = fs::file_time_type::clock::from_sys(
      std::chrono::sys_seconds(std::chrono::seconds(1357000000)));
  fs::last_write_time("bank/Englisch.qel2013", when);

  classLowUIIndexViewer::Refresh();
  std::vector<std::u16string> names = BoxesListed();
  EXPECT_EQ(names, BoxFilesInBank()) << "the entries keep the directory's order";
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u".qel2013", u"Englisch.qel2013"}));
  for (const auto& entry : indexViewerList) {
    if (entry->Name == u"Englisch.qel2013") {
      EXPECT_EQ(entry->LastChangeDate, u"1357000000");
    }
  }

  // Without a Reset every box shows twice; Reset empties the list.
  classLowUIIndexViewer::Refresh();
  EXPECT_EQ(indexViewerList.Count(), 4);
  classLowUIIndexViewer::Reset();
  EXPECT_TRUE(indexViewerList.Empty());
}

TEST_F(BoxListTest, NamesOfBlanksAndControlCharactersHideNoBoxListedAfterThem) {
  const std::string blanks[] = {" ", "  ", "\t", " \t ", "\x01", "\x1f ", "\r"};
  std::vector<std::u16string> boxes;
  // Blank names between the boxes, so that some box is listed after one of them.
  for (std::size_t i = 0; i < std::size(blanks); ++i) {
    WriteFile(fs::path("bank") / blanks[i], "");
    if (i + 1 == std::size(blanks)) break;
    const std::string box = "box" + std::to_string(i) + ".qel2013";
    WriteFile(fs::path("bank") / box, "");
    boxes.push_back(plat::FromUtf8(box));
  }
  const std::vector<std::u16string> listing = BankListing();
  const auto firstBlank = std::find_if(listing.begin(), listing.end(),
                                       [](const std::u16string& n) { return plat::Trim32(n).empty(); });
  ASSERT_TRUE(std::any_of(firstBlank, listing.end(),
                          [](const std::u16string& n) { return n.ends_with(u".qel2013"); }))
      << "the listing shows no box after a blank name";

  StartAndShowList();
  std::vector<std::u16string> entries = BoxesListed();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, boxes);
  EXPECT_EQ(uiChooseIndex->countIndexView, static_cast<int>(boxes.size()));

  // All six tiles show, at the six places of the top three rows.
  Frame();
  EXPECT_EQ(PicturesOf(pic::kTile), Tiles(6));
}

TEST_F(BoxListTest, BytesNotUtf8ShowAsLatin1AndTheTileOpensTheFileListed) {
  struct Case {
    std::string file;     // the bytes of the file name
    std::u16string label;
    int cards;
  };
  const Case cases[] = {
      {"Caf\xe9.qel2013", u"Café.qel2013", 1},
      {"Caf.qel2013", u"Caf.qel2013", 2},
      {"Caf\xc3\xa9-neu.qel2013", u"Café-neu.qel2013", 3},  // valid UTF-8 stays as it is
      {"Gr\xf6\xdf" "enordnung.qel2013", u"Größenordnung.qel2", 4},  // cut to 18 characters
      {"\xff\x80.qel2013", u"\u00ff\u0080.qel2013", 5},
  };
  for (const Case& c : cases) WriteFile(fs::path("bank") / c.file, Cards(c.cards));
  StartAndShowList();
  Frame();
  // Every entry keeps the bytes of its file's name, whatever its label shows.
  std::vector<std::string> listed, files;
  for (const std::u16string& name : BoxesListed()) listed.push_back(plat::ToUtf8(name));
  for (const Case& c : cases) files.push_back(c.file);
  std::sort(listed.begin(), listed.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(listed, files);

  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.label));
    RestMouse();
    ui::SwitchTo(screen::kBoxChooser);
    Frame();
    Frame();
    const auto* label = Text(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::make_tuple(int(label->r), int(label->g), int(label->b)),
              std::make_tuple(50, 50, 50));

    // The label stands 15 and 100 pixels into its tile; the tile opens the file listed.
    testing::internal::CaptureStdout();
    ClickTileAt({label->x - 15, label->y - 100});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    ASSERT_EQ(currentUI, screen::kMainMenu);
    ASSERT_NE(currentIndex, nullptr);
    EXPECT_EQ(plat::ToUtf8(currentIndex->Name), c.file);
    EXPECT_EQ(currentIndex->indexFlashCardList.Count(), c.cards);
  }
}

}  // namespace
