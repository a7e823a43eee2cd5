// TList: the one collection type of the program, a doubly linked list of shared objects.
// TObject: the root of every class whose objects sit in such lists.
#pragma once

#include <cstdlib>
#include <iterator>
#include <list>
#include <memory>

struct TObject {
  virtual ~TObject() = default;
};

template <class T>
class TList {
 public:
  using Ptr = std::shared_ptr<T>;

  TList() = default;
  // A copy has its own elements' order but not the other list's cursor.
  TList(const TList& other) : items_(other.items_), nulls_(other.nulls_) {}
  TList& operator=(const TList& other) {
    if (this != &other) {
      items_ = other.items_;
      nulls_ = other.nulls_;
      DropCursor();
    }
    return *this;
  }

  void Append(Ptr p) {
    if (!p) ++nulls_;
    items_.push_back(std::move(p));
  }
  Ptr First() const { return items_.empty() ? nullptr : items_.front(); }
  Ptr Last() const { return items_.empty() ? nullptr : items_.back(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  int NullCount() const { return nulls_; }  // elements that hold no object
  void Clear() {
    items_.clear();
    nulls_ = 0;
    DropCursor();
  }

  // Element at a 0-based position in list order, or null past the end. The list keeps
  // the last position asked for, so asking for the same or a neighbouring one (a
  // screen that looks at the same place frame after frame) takes a few steps only.
  Ptr At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return *Seek(index);
  }

  // Removes the first element that is this very object; true when one was found.
  bool Remove(const T* object) {
    int index = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it, ++index) {
      if (it->get() != object) continue;
      if (hasCursor_) {
        // Later elements move one place forward; the cursor keeps standing on a live one.
        if (cursor_ == it) {
          cursor_ = std::next(it);
          if (cursor_ == items_.end()) hasCursor_ = false;
        } else if (index < cursorIndex_) {
          --cursorIndex_;
        }
      }
      if (!object) --nulls_;
      items_.erase(it);
      return true;
    }
    return false;
  }

  // Calls fn(ptr) for each element in order; fn returns false to stop the walk.
  // The walk holds the current element and steps on before calling fn, so fn may
  // remove the element it stands on (a deletion during a table walk).
  template <class F>
  void Walk(F&& fn) {
    WalkOn(items_.begin(), fn);
  }

  // The same walk, beginning at a 0-based position (nothing when it is past the end).
  template <class F>
  void WalkFrom(int index, F&& fn) {
    if (index < 0) index = 0;
    if (index >= Count()) return;
    WalkOn(Seek(index), fn);
  }

  // Read-only iteration for range-for; do not change the list while iterating.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  using Iter = typename std::list<Ptr>::iterator;

  template <class F>
  void WalkOn(Iter it, F& fn) {
    while (it != items_.end()) {
      Ptr current = *it;
      ++it;
      if (!fn(current)) return;
    }
  }

  // The iterator at 0 <= index < Count(), reached from the nearest of the front, the
  // back and the cursor, which then stands there.
  Iter Seek(int index) const {
    auto& items = const_cast<std::list<Ptr>&>(items_);
    const int count = Count();
    Iter it = items.begin();
    int at = 0;
    if (count - 1 - index < index) {
      it = std::prev(items.end());
      at = count - 1;
    }
    if (hasCursor_ && std::abs(index - cursorIndex_) < std::abs(index - at)) {
      it = cursor_;
      at = cursorIndex_;
    }
    std::advance(it, index - at);
    cursor_ = it;
    cursorIndex_ = index;
    hasCursor_ = true;
    return it;
  }

  void DropCursor() { hasCursor_ = false; }

  std::list<Ptr> items_;
  int nulls_ = 0;
  // The last position reached by Seek; kept valid by Append (nothing moves), Remove
  // (shifted or moved on) and Clear (dropped). Lists are used on the main thread only.
  mutable Iter cursor_{};
  mutable int cursorIndex_ = 0;
  mutable bool hasCursor_ = false;
};
