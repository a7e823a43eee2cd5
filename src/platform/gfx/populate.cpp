// Page-populating allocation: large buffers on huge-page boundaries, their pages made
// present in one call rather than faulted in one by one.
#include "platform/gfx/populate.h"

#include <sys/mman.h>

#include <new>

namespace gfx {

namespace {

// Pixel buffers of a megabyte or more are aligned to 2 MB and sized in whole multiples of it.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLarge = std::size_t{1} << 20;
// Smaller buffers are populated only from 16 KB up.
constexpr std::size_t kPopulated = std::size_t{16} << 10;

// Rounds up to the next 2 MB multiple: an 800 x 600 frame of 1,920,000 bytes becomes 2,097,152.
std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void Populate(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr uintptr_t kPage = 4096;
  // Only whole 4 KB pages inside the range are touched: with p at 0x1010 and 0x3000 bytes, begin
  // is 0x2000 and end is 0x4000.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

void* AllocatePixels(std::size_t bytes) {
  if (bytes < kLarge) {
    void* p = ::operator new(bytes);
    if (bytes >= kPopulated) Populate(p, bytes);
    return p;
  }
  // The whole rounded span is allocated, advised and freed.
  void* p = ::operator new(Rounded(bytes), std::align_val_t{kHugePage});
#ifdef MADV_HUGEPAGE
  madvise(p, Rounded(bytes), MADV_HUGEPAGE);
#endif
  Populate(p, bytes);
  return p;
}

// bytes must be the size given to AllocatePixels, so that the delete matches the new that made p.
void FreePixels(void* p, std::size_t bytes) {
  if (bytes < kLarge) {
    ::operator delete(p);
  } else {
    ::operator delete(p, std::align_val_t{kHugePage});
  }
}

}  // namespace gfx
