// Page-populating allocation for pixel buffers and other large buffers written in full
// right after they are made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// A buffer of a megabyte or more (a whole 800 x 600 frame or picture) is put on 2 MB
// boundaries and offered to the kernel for huge pages: on virtual machines each fresh
// 4 KB page costs tens of microseconds, and the start-up touches several such buffers
// before its first frames.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* p, std::size_t bytes);
// Makes the whole pages inside [p, p + bytes) present in one call where the system
// can, instead of one fault per page on the first write; a refusal changes nothing.
void Populate(void* p, std::size_t bytes);

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreePixels(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const { return true; }
};
using Pixels = std::vector<uint32_t, PixelAllocator<uint32_t>>;

}  // namespace gfx
