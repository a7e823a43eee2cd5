// TList: the one collection type of the program, a doubly linked list of shared objects.
// TObject: the root of every class whose objects sit in such lists.
#pragma once

#include <list>
#include <memory>

struct TObject {
  virtual ~TObject() = default;
};

template <class T>
class TList {
 public:
  using Ptr = std::shared_ptr<T>;

  void Append(Ptr p) { items_.push_back(std::move(p)); }
  Ptr First() const { return items_.empty() ? nullptr : items_.front(); }
  Ptr Last() const { return items_.empty() ? nullptr : items_.back(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  // Element at a 0-based position in list order, or null past the end.
  Ptr At(int index) const {
    if (index < 0) return nullptr;
    for (const Ptr& p : items_) {
      if (index-- == 0) return p;
    }
    return nullptr;
  }

  // Removes the first element that is this very object; true when one was found.
  bool Remove(const T* object) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->get() == object) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }

  // Calls fn(ptr) for each element in order; fn returns false to stop the walk.
  // The walk holds the current element and steps on before calling fn, so fn may
  // remove the element it stands on (a deletion during a table walk).
  template <class F>
  void Walk(F&& fn) {
    for (auto it = items_.begin(); it != items_.end();) {
      Ptr current = *it;
      ++it;
      if (!fn(current)) return;
    }
  }

  // Read-only iteration for range-for; do not change the list while iterating.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::list<Ptr> items_;
};
