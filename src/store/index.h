// classIndex: one card box, stored as the file "bank/" + Name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/tlist.h"
#include "store/flashcard.h"

class classIndex : public TObject {
 public:
  TList<classFlashCard> indexFlashCardList;  // file order, then the cards added since
  std::u16string Name;                       // file name in "bank", extension included
  int32_t flashCardsCount = 0;               // raised by every AddFlashCard
  // Set when loading stopped short of the file's end, or an existing file could not be
  // opened: the box in memory is not the whole file, so no save may replace it.
  bool loadIncomplete = false;
  // The box file as this program last read or wrote it; diskKnown once it has done
  // either. A save never replaces a file that has changed since (another program's).
  plat::TFileStamp diskStamp;
  bool diskKnown = false;

  // Makes a new box and appends it to indexList; the caller takes it as
  // indexList.Last(). Returns 0.
  static int Create();
  int BasicData(std::u16string_view name);
  // Appends the card and prints "AddFlashCard to Index = " + Name. Does not save.
  // A null card is ignored. Returns 0.
  int AddFlashCard(const std::shared_ptr<classFlashCard>& card);
  // Rewrites the whole file. The old file is replaced only once the new content is
  // safely on disk; on any failure it stays as it was, "Index.SaveIndex() failed!
  // index = " + Name is printed and the user is told in a serious notification. A box
  // that did not load completely is never saved, nor is one whose file another program
  // has changed since this one last read or wrote it. Returns 0.
  int SaveIndex();
  // Appends the file's cards; "Index.LoadIndex() failed! index = " + Name when it cannot
  // be opened, or when a read error or the bound of kMaxBoxCards cards or kMaxBoxBytes
  // bytes ends loading, which keeps the cards read so far. Returns 0.
  int LoadIndex();
  // LoadIndex within other bounds than kMaxBoxCards and kMaxBoxBytes.
  int LoadWithin(int32_t maxCards, uint64_t maxBytes);
};

// Far beyond any real box: a file that goes on past them (one that never ends) is read
// no further, in bounded memory, and treated as a box that did not load whole.
inline constexpr int32_t kMaxBoxCards = 1000000;
inline constexpr uint64_t kMaxBoxBytes = 256ull * 1024 * 1024;

// The folder of the box files, beside the program, and the ending of their names.
inline constexpr std::u16string_view kBoxFolder = u"bank";
inline constexpr std::u16string_view kBoxExtension = u".qel2013";
// "bank/" + name: the path of the box file of that name (its extension included).
std::u16string BoxPath(std::u16string_view name);

extern TList<classIndex> indexList;  // every box made, in the order of making
extern int32_t indexListCount;       // raised by every Create

// Puts every global of the store back as a fresh process has it: empty lists, counts 0.
void ResetStoreGlobals();
