// The slots of the picture table uiImages and of the font table uiFonts, named for what
// they hold; the value of each name is its slot number.
#pragma once

// Pictures: slot n holds the built-in picture n.
namespace pic {

inline constexpr int kBackground = 1;       // 800 x 600, opaque, drawn first in every frame
inline constexpr int kEditorButton = 2;     // main menu: a stack of cards with a pen
inline constexpr int kListButton = 3;       // main menu: a magnifying glass over a card
inline constexpr int kQuizButton = 4;       // main menu: a sheet with a question mark
inline constexpr int kHover = 5;            // drawn over the button under the mouse
inline constexpr int kEditorPage = 6;       // the card editor's two cream cards
inline constexpr int kCreateButton = 7;     // "Erstellen"
inline constexpr int kUnusedRing = 8;       // built in, never loaded
inline constexpr int kBackButton = 9;       // "Zurück"
inline constexpr int kBlankButton = 10;     // never drawn
inline constexpr int kBigCard = 11;         // the editor's active field, the quiz's card
inline constexpr int kSmallCard = 12;       // the box overview's strip of cards
inline constexpr int kMiddleCard = 13;      // the box overview's card with its details
inline constexpr int kMarker = 14;          // the box overview's position marker
inline constexpr int kWrittenButton = 15;   // "Schriftlicher Test"
inline constexpr int kQuickButton = 16;     // "Schneller Test"
inline constexpr int kRightButton = 17;     // "Richtig"
inline constexpr int kWrongButton = 18;     // "Falsch"
inline constexpr int kListPanel = 19;       // the panel of the chooser, card list and summary
inline constexpr int kScrollBar = 20;       // never drawn
inline constexpr int kTick = 21;            // a green check mark, 20 x 20
inline constexpr int kCross = 22;           // a red cross, 20 x 20
inline constexpr int kQuitButton = 23;      // "Beenden"
inline constexpr int kInputPanel = 24;      // a text field, 800 x 200
inline constexpr int kDoneButton = 25;      // "Fertig"
inline constexpr int kLevelUp = 26;         // a yellow arrow up, 20 x 20
inline constexpr int kNewBoxButton = 27;    // "Neue Kartei"
inline constexpr int kTile = 28;            // a box tile of the chooser
inline constexpr int kTileHover = 29;       // drawn over the tile under the mouse
inline constexpr int kColumnLine = 30;      // a column separator of the lists

}  // namespace pic

// Fonts: the built-in font at the pixel size of each slot.
namespace font {

inline constexpr int kPx10 = 1;
inline constexpr int kPx14 = 2;
inline constexpr int kPx16 = 3;  // current between frames: every screen leaves it so
inline constexpr int kPx22 = 4;
inline constexpr int kPx25 = 5;
inline constexpr int kPx30 = 6;
inline constexpr int kPx50 = 7;

}  // namespace font
