// classFlashCard: a card, its record of eleven lines and the level promotion rule.
#include "store/flashcard.h"

#include "store/textint.h"

// Keeps the global list of cards and its count, writes and reads each card as eleven lines, and
// decides level promotion. Create appends an empty card, which the caller fills through BasicData
// or LoadFromStream. SaveToStream and LoadFromStream must keep the same field order: four date and
// time texts, four counters, three descriptions. Texts are written through WriteText, so every
// record stays exactly eleven lines long.
TList<classFlashCard> flashCardList;
int32_t flashCardListCount = 0;

namespace {

// A character whose low 8 bits are LF or 0 would end the line early on reading and shift
// every later record, so it is stored as a blank.
bool BreaksLine(char16_t c) {
  const unsigned low = c & 0xFFu;
  return low == 10u || low == 0u;
}

void WriteText(plat::TStream& stream, const std::u16string& text) {
  // The text is scanned first so that an ordinary text is written as it is, without a copy.
  bool breaks = false;
  for (char16_t c : text) breaks |= BreaksLine(c);
  if (!breaks) {
    stream.WriteLine(text);
    return;
  }
  std::u16string safe = text;
  for (char16_t& c : safe) {
    if (BreaksLine(c)) c = u' ';
  }
  stream.WriteLine(safe);
}

// Bound that a = right - wrong + level must pass for each level; none from 5 up.
constexpr int32_t kLevelBounds[] = {2, 6, 9, 16, 24};

}  // namespace

int classFlashCard::Create() {
  flashCardList.Append(std::make_shared<classFlashCard>());
  // The count only rises here; nothing in this file lowers it.
  ++flashCardListCount;
  return 0;
}

int classFlashCard::BasicData(std::u16string_view createDate_, std::u16string_view createTime_,
                              std::u16string_view description_1_,
                              std::u16string_view description_2_,
                              std::u16string_view specialDescription_) {
  createDate = createDate_;
  createTime = createTime_;
  description_1 = description_1_;
  description_2 = description_2_;
  specialDescription = specialDescription_;
  plat::Print(u"BasicData = " + createDate + u"-" + createTime + u"| d_1=" + description_1 +
              u" d_2=" + description_2);
  return 0;
}

int classFlashCard::SaveToStream(plat::TStream* stream) {
  if (!stream) return 0;
  WriteText(*stream, createDate);
  WriteText(*stream, createTime);
  WriteText(*stream, changedDate);
  WriteText(*stream, changedTime);
  // The counters go out as text and come back through TextToInt, in this same order.
  stream->WriteLine(plat::IntToText(rightPoints));
  stream->WriteLine(plat::IntToText(falsePoints));
  stream->WriteLine(plat::IntToText(level));
  stream->WriteLine(plat::IntToText(points));
  WriteText(*stream, description_1);
  WriteText(*stream, description_2);
  WriteText(*stream, specialDescription);
  return 0;
}

int classFlashCard::LoadFromStream(plat::TStream* stream) {
  if (!stream) return 0;
  // Each field takes the next line in the order SaveToStream wrote it; the statusInTest fields are
  // left as they were.
  createDate = stream->ReadLine();
  createTime = stream->ReadLine();
  changedDate = stream->ReadLine();
  changedTime = stream->ReadLine();
  rightPoints = TextToInt(stream->ReadLine());
  falsePoints = TextToInt(stream->ReadLine());
  level = TextToInt(stream->ReadLine());
  points = TextToInt(stream->ReadLine());
  description_1 = stream->ReadLine();
  description_2 = stream->ReadLine();
  specialDescription = stream->ReadLine();
  return 0;
}

int classFlashCard::CheckFlashCardLevelStatus() {
  // This is cleared even when the level does not rise.
  statusInTestLevelUp = 0;
  // The score wraps in 32 bits instead of overflowing. At level 1 the bound is 6: right 6, wrong 1
  // gives 6 and no rise, while right 7 gives 7 and the level becomes 2.
  const int32_t score = static_cast<int32_t>(static_cast<uint32_t>(rightPoints) -
                                             static_cast<uint32_t>(falsePoints) +
                                             static_cast<uint32_t>(level));
  // A negative level or a level of 5 and above has no bound, so it never rises.
  if (level < 0 || level >= 5) return 0;
  if (score > kLevelBounds[level]) {
    ++level;
    return 1;
  }
  return 0;
}

std::u16string classFlashCard::GetDescription_1() { return description_1; }
std::u16string classFlashCard::GetDescription_2() { return description_2; }
std::u16string classFlashCard::GetSpecialDescription() { return specialDescription; }
std::u16string classFlashCard::GetCreateDate() { return createDate; }
std::u16string classFlashCard::GetCreateTime() { return createTime; }
std::u16string classFlashCard::GetChangedDate() { return changedDate; }
std::u16string classFlashCard::GetChangedTime() { return changedTime; }

int classFlashCard::SetDescription_1(std::u16string_view text) {
  description_1 = text;
  return 0;
}
int classFlashCard::SetDescription_2(std::u16string_view text) {
  description_2 = text;
  return 0;
}
int classFlashCard::SetSpecialDescription(std::u16string_view text) {
  specialDescription = text;
  return 0;
}
int classFlashCard::SetChangedDate(std::u16string_view text) {
  changedDate = text;
  return 0;
}
int classFlashCard::SetChangedTime(std::u16string_view text) {
  changedTime = text;
  return 0;
}
