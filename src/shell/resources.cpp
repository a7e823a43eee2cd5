// The built-in files registered by name, and the picture and font tables loaded from them.
#include "shell/resources.h"

#include <string>

#include "media/builtin_media.h"

std::vector<plat::ImagePtr> uiImages;
std::vector<plat::FontPtr> uiFonts;

namespace {

void Register(const BuiltinMedia& file) {
  plat::RegisterBuiltin(plat::FromUtf8(file.name), file.data, file.size);
}

}  // namespace

std::u16string PicturePath(int n) {
  std::u16string path = u"incbin::media/img";
  path += static_cast<char16_t>(u'0' + n / 10);
  path += static_cast<char16_t>(u'0' + n % 10);
  path += u".png";
  return path;
}

void RegisterBuiltinFiles() {
  // kBuiltinMedia holds the pictures in number order, then the font.
  Register(kBuiltinMedia[7]);
  for (std::size_t i = 0; i < kBuiltinMediaCount; ++i) {
    if (i != 7) Register(kBuiltinMedia[i]);
  }
}

void LoadPictures() {
  uiImages.assign(kImageSlots, nullptr);
  for (int n = 1; n <= 30; ++n) {
    if (n == 8) continue;
    uiImages[n] = plat::LoadImage(PicturePath(n));
  }
}

void LoadFonts() {
  uiFonts.assign(kFontSlots, nullptr);
  for (int k = 1; k <= 7; ++k) {
    uiFonts[k] = plat::LoadImageFont(kFontPath, kFontSizes[k - 1], true);
  }
}
