// classIndex: one card box, stored as the file "bank/" + Name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tlist.h"
#include "store/flashcard.h"

class classIndex : public TObject {
 public:
  TList<classFlashCard> indexFlashCardList;  // file order, then the cards added since
  std::u16string Name;                       // file name in "bank", extension included
  int32_t flashCardsCount = 0;               // raised by every AddFlashCard

  // Makes a new box and appends it to indexList; the caller takes it as
  // indexList.Last(). Returns 0.
  static int Create();
  int BasicData(std::u16string_view name);
  // Appends the card and prints "AddFlashCard to Index = " + Name. Does not save.
  // A null card is ignored. Returns 0.
  int AddFlashCard(const std::shared_ptr<classFlashCard>& card);
  // Rewrites the whole file. The old file is replaced only once the new content is
  // safely on disk; on any failure it stays as it was and
  // "Index.SaveIndex() failed! index = " + Name is printed. Returns 0.
  int SaveIndex();
  // Appends the file's cards; "Index.LoadIndex() failed! index = " + Name when it cannot
  // be opened. A read error ends loading with the cards read so far. Returns 0.
  int LoadIndex();
};

extern TList<classIndex> indexList;  // every box made, in the order of making
extern int32_t indexListCount;       // raised by every Create
