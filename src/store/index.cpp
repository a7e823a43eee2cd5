// classIndex: a card box, its file and its save, and the store's globals with their reset.
#include "store/index.h"

#include "store/box_list.h"

TList<classIndex> indexList;
int32_t indexListCount = 0;

// Every global of the store, whichever of its files defines it.
void ResetStoreGlobals() {
  flashCardList.Clear();
  flashCardListCount = 0;
  indexList.Clear();
  indexListCount = 0;
  indexViewerList.Clear();
}

namespace {

// The developer's line and the user's notification, once per failed save. The user
// knows the box by the name it was created with, without the extension.
void ReportSaveFailure(const std::u16string& name) {
  plat::Print(u"Index.SaveIndex() failed! index = " + name);
  std::u16string_view shown = name;
  if (shown.ends_with(kBoxExtension)) shown.remove_suffix(kBoxExtension.size());
  plat::Notify(u"Die Kartei " + std::u16string(shown) + u" konnte nicht gespeichert werden.",
               true);
}

}  // namespace

std::u16string BoxPath(std::u16string_view name) {
  return std::u16string(kBoxFolder) + u"/" + std::u16string(name);
}

int classIndex::Create() {
  indexList.Append(std::make_shared<classIndex>());
  ++indexListCount;
  return 0;
}

int classIndex::BasicData(std::u16string_view name) {
  Name = name;
  return 0;
}

int classIndex::AddFlashCard(const std::shared_ptr<classFlashCard>& card) {
  if (!card) return 0;
  indexFlashCardList.Append(card);
  ++flashCardsCount;
  plat::Print(u"AddFlashCard to Index = " + Name);
  return 0;
}

int classIndex::SaveIndex() {
  if (loadIncomplete) {
    ReportSaveFailure(Name);
    return 0;
  }
  // The new content goes to a temporary file that replaces the box file only when every
  // write has reached the disk, so a failed save leaves the earlier box as it was.
  plat::StreamPtr stream = plat::ReplaceFile(BoxPath(Name), diskKnown ? &diskStamp : nullptr);
  if (!stream) {
    ReportSaveFailure(Name);
    return 0;
  }
  for (const auto& card : indexFlashCardList) {
    if (!card) continue;
    card->SaveToStream(stream.get());
    if (stream->Failed()) break;
  }
  if (!stream->Close()) {
    ReportSaveFailure(Name);
    return 0;
  }
  diskStamp = stream->Stamp();
  diskKnown = true;
  return 0;
}

int classIndex::LoadIndex() { return LoadWithin(kMaxBoxCards, kMaxBoxBytes); }

int classIndex::LoadWithin(int32_t maxCards, uint64_t maxBytes) {
  const std::u16string path = BoxPath(Name);
  plat::StreamPtr stream = plat::ReadFile(path);
  if (!stream) {
    plat::Print(u"Index.LoadIndex() failed! index = " + Name);
    // Only a missing file may be made anew by a save; one that is there but cannot be
    // read would be replaced by a box without its cards.
    if (plat::FileType(path) != 0) {
      loadIncomplete = true;
    } else {
      diskStamp = {};
      diskKnown = true;  // missing: a save may make it, unless another program has
    }
    return 0;
  }
  diskStamp = stream->Stamp();
  diskKnown = true;
  // A read error or the bound ends the loop; the cards read up to it stay in the box,
  // which from then on is never saved over the file.
  stream->LimitBytes(maxBytes);
  int32_t cards = 0;
  while (!stream->Eof() && !stream->Failed()) {
    if (cards++ == maxCards) {
      loadIncomplete = true;
      break;
    }
    classFlashCard::Create();
    std::shared_ptr<classFlashCard> card = flashCardList.Last();
    AddFlashCard(card);
    card->LoadFromStream(stream.get());
  }
  if (stream->Failed()) loadIncomplete = true;
  if (loadIncomplete) plat::Print(u"Index.LoadIndex() failed! index = " + Name);
  stream->Close();
  return 0;
}
