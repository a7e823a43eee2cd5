// The built-in files (30 pictures and the font) and the tables they are loaded into.
#pragma once

#include <vector>

#include "platform/platform.h"

// Picture table: 40 slots once loaded; slot n holds "media/imgNN.png" for n = 1 to 7
// and 9 to 30, the others stay empty.
extern std::vector<plat::ImagePtr> uiImages;
// Font table: 10 slots once loaded; slots 1 to 7 hold the built-in font at the sizes
// of kFontSizes.
extern std::vector<plat::FontPtr> uiFonts;

inline constexpr int kImageSlots = 40;
inline constexpr int kFontSlots = 10;
inline constexpr int kFontSizes[] = {10, 14, 16, 22, 25, 30, 50};  // slots 1 to 7
inline constexpr char16_t kFontPath[] = u"incbin::media/font/arial.ttf";

// Registers the 31 built-in names: picture 8 first, then 1 to 7, 9 to 30, the font.
void RegisterBuiltinFiles();
// Fills uiImages (under the mask colour and handle mode already set) and uiFonts.
void LoadPictures();
void LoadFonts();
// "incbin::media/imgNN.png" for picture n.
std::u16string PicturePath(int n);
