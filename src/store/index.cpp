#include "store/index.h"

TList<classIndex> indexList;
int32_t indexListCount = 0;

namespace {

std::u16string BoxPath(const std::u16string& name) { return u"bank/" + name; }

}  // namespace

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
  // The new content goes to a temporary file that replaces the box file only when every
  // write has reached the disk, so a failed save leaves the earlier box as it was.
  plat::StreamPtr stream = plat::ReplaceFile(BoxPath(Name));
  if (!stream) {
    plat::Print(u"Index.SaveIndex() failed! index = " + Name);
    return 0;
  }
  for (const auto& card : indexFlashCardList) {
    if (!card) continue;
    card->SaveToStream(stream.get());
    if (stream->Failed()) break;
  }
  if (!stream->Close()) plat::Print(u"Index.SaveIndex() failed! index = " + Name);
  return 0;
}

int classIndex::LoadIndex() {
  plat::StreamPtr stream = plat::ReadFile(BoxPath(Name));
  if (!stream) {
    plat::Print(u"Index.LoadIndex() failed! index = " + Name);
    return 0;
  }
  // A read error ends the loop; the cards read up to it stay in the box.
  while (!stream->Eof() && !stream->Failed()) {
    classFlashCard::Create();
    std::shared_ptr<classFlashCard> card = flashCardList.Last();
    AddFlashCard(card);
    card->LoadFromStream(stream.get());
  }
  stream->Close();
  return 0;
}
