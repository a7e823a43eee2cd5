// TList keeps the position last reached by At and WalkFrom; whatever is appended,
// removed or cleared in between, every position must still give the element a plain
// vector of the same history holds.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/tlist.h"

namespace {

struct Item {
  int id;
};
using Ptr = std::shared_ptr<Item>;

void ExpectSame(const TList<Item>& list, const std::vector<Ptr>& model, const char* after) {
  ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << after;
  int nulls = 0;
  for (const Ptr& p : model) nulls += p ? 0 : 1;
  EXPECT_EQ(list.NullCount(), nulls) << after;
  // Forward, backward and by jumps, so the cursor is reached from every side.
  for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.At(i), model[i]) << after << ", position " << i;
  for (int i = list.Count(); i-- > 0;) ASSERT_EQ(list.At(i), model[i]) << after << ", position " << i;
  for (int i = 0; i < list.Count(); i += 7) ASSERT_EQ(list.At(i), model[i]) << after << ", position " << i;
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(list.Count()), nullptr);
}

TEST(TListTest, PositionsStayRightThroughAppendRemoveClearAndCopy) {
  std::mt19937 random(2013);
  TList<Item> list;
  std::vector<Ptr> model;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    const int op = static_cast<int>(random() % 100);
    if (op < 45 || model.empty()) {
      Ptr p = (random() % 10 == 0) ? nullptr : std::make_shared<Item>(Item{next++});
      list.Append(p);
      model.push_back(p);
    } else if (op < 80) {
      // Remove by identity an element before, at or after the cursor.
      const int at = static_cast<int>(random() % model.size());
      const Ptr victim = model[at];
      list.At(static_cast<int>(random() % model.size()));
      ASSERT_TRUE(list.Remove(victim.get()));
      for (auto it = model.begin(); it != model.end(); ++it) {
        if (it->get() == victim.get()) {
          model.erase(it);
          break;
        }
      }
    } else if (op < 97) {
      const int at = static_cast<int>(random() % model.size());
      ASSERT_EQ(list.At(at), model[at]);
    } else if (op < 99) {
      TList<Item> copy = list;
      copy.Append(std::make_shared<Item>(Item{-1}));
      list = copy;
      model.push_back(copy.Last());
    } else {
      list.Clear();
      model.clear();
    }
    if (step % 100 == 0) ExpectSame(list, model, "a step");
  }
  ExpectSame(list, model, "the last step");
  EXPECT_FALSE(list.Remove(reinterpret_cast<const Item*>(&model)));
}

TEST(TListTest, WalkFromSurvivesRemovingTheElementItStandsOn) {
  TList<Item> list;
  std::vector<Ptr> model;
  for (int i = 0; i < 10; ++i) {
    model.push_back(std::make_shared<Item>(Item{i}));
    list.Append(model.back());
  }
  struct Case {
    int from;
    int removeId;  // removed when the walk reaches it
    std::vector<int> seen;
  };
  const Case cases[] = {
      {4, 5, {4, 5, 6, 7, 8, 9}},
      {9, 9, {9}},
      {0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {12, 3, {}},
      {-3, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    TList<Item> walked = list;
    std::vector<Ptr> rest = model;
    std::vector<int> seen;
    walked.At(c.from < 0 ? 0 : (c.from > 9 ? 9 : c.from));
    walked.WalkFrom(c.from, [&](const Ptr& p) {
      seen.push_back(p->id);
      if (p->id == c.removeId) {
        walked.Remove(p.get());
        rest.erase(rest.begin() + c.removeId);
      }
      return true;
    });
    EXPECT_EQ(seen, c.seen) << "from " << c.from;
    if (!c.seen.empty()) ExpectSame(walked, rest, "a walk with a removal");
  }
  // A walk may stop early.
  int steps = 0;
  list.WalkFrom(2, [&](const Ptr&) { return ++steps < 3; });
  EXPECT_EQ(steps, 3);
}

}  // namespace
