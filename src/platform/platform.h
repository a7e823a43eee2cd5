// platform.h: the one interface the program uses for the window, drawing, input,
// time, files, the network, threads and desktop services.
//
// Sections:
//   1. Text at the edges        5. Time
//   2. Window and frame         6. Files and streams
//   3. Pictures and fonts       7. Threads, network, desktop services
//   4. Input                    8. Ending the program
//
// Two backends implement it: sdl/ (the desktop) and headless/ (the tests; see
// headless/headless.h for its controls). Everything else lives in shared sources.
// The program's texts are std::u16string; paths are texts too and are turned into
// bytes only here (UTF-8, with the lone surrogates U+DC80..U+DCFF standing for bytes
// that were not valid UTF-8, so a name read from a directory goes back unchanged).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tlist.h"

namespace plat {

// ---------------------------------------------------------------------------------
// 1. Text at the edges
// ---------------------------------------------------------------------------------

std::u16string FromUtf8(std::string_view utf8);      // invalid bytes become U+DC80 + byte
std::string ToUtf8(std::u16string_view text);         // U+DC80..U+DCFF become their byte
std::u16string Widen8(std::string_view bytes);        // each byte becomes one character
std::string Narrow8(std::u16string_view text);        // each character's low 8 bits
std::u16string IntToText(int32_t value);              // plain decimal, "-" when negative
std::u16string Trim32(std::u16string_view text);      // drops characters <= 32 at both ends

// One developer diagnostic line on standard output, UTF-8, flushed at once.
void Print(std::u16string_view line);

// ---------------------------------------------------------------------------------
// 2. Window and frame
// ---------------------------------------------------------------------------------

// Makes the directory holding the program file the working directory. The program
// file is the one /proc/self/exe names; without /proc it is found from argv0 as the
// shell found it: a path with a '/' from the working directory, a bare name along PATH.
// When no folder can be found, prints one line to standard error and returns false;
// the caller ends with a non-zero status.
bool ChangeToProgramDir(const char* argv0);
// Full path of the program file, symbolic links resolved: the one ChangeToProgramDir
// found once it has run.
std::u16string ProgramPath();

// Opens the window (windowed, with a back buffer). On failure prints one line to
// standard error and returns false; the caller ends with a non-zero status.
bool OpenWindow(int width, int height, std::u16string_view title, int refreshHz);
std::u16string WindowTitle();  // caption of every message box

void Cls();   // clears the back buffer to black
void Flip();  // shows the back buffer

enum class Blend { Mask, Alpha };
void SetBlend(Blend mode);            // Mask: a pixel is drawn fully when its alpha >= 128
void SetColor(int r, int g, int b);   // tints pictures and colours text; starts white
void SetAlpha(float alpha);           // multiplies the opacity of what is drawn; starts 1.0

// ---------------------------------------------------------------------------------
// 3. Pictures and fonts
// ---------------------------------------------------------------------------------

struct TImage;
struct TImageFont;
using ImagePtr = std::shared_ptr<TImage>;
using FontPtr = std::shared_ptr<TImageFont>;

// Pictures loaded after this call are drawn from their top-left pixel (false) or
// centred on the position (true, the start value).
void AutoMidHandle(bool centre);
// Colour that becomes transparent in pictures without transparency of their own.
void SetMaskColor(int r, int g, int b);

// Loads a PNG through a read stream (a file path or "incbin::" + name); masked and
// filtered. Null when the stream cannot be opened or the data is no PNG.
ImagePtr LoadImage(std::u16string_view path);
int ImageWidth(const TImage& image);
int ImageHeight(const TImage& image);
void DrawImage(const TImage& image, float x, float y);

// Builds an image font from TrueType data at a pixel size (height of the em square);
// a size the font refuses is lowered one pixel at a time. Null on failure.
FontPtr LoadImageFont(std::u16string_view path, int pixelSize, bool smooth);
int FontPixelSize(const TImageFont& font);
void SetDefaultFont(FontPtr font);      // the font used while no font is current
void SetImageFont(const FontPtr& font); // null selects the default font
void DrawText(std::u16string_view text, float x, float y);  // top-left corner at (x, y)

// The window icon, from PNG data.
void SetWindowIcon(const uint8_t* png, std::size_t size);

// ---------------------------------------------------------------------------------
// 4. Input
// ---------------------------------------------------------------------------------

enum Key : int { kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27 };

bool KeyDown(int key);       // handles pending window events first
int KeyHit(int key);         // presses since the previous query of this key
uint16_t GetKey();           // oldest typed character, 0 when none
void FlushKeys();            // clears key states, key hits and typed characters
void FlushMouse();           // clears button hits and sets the wheel position to 0
int MouseX();
int MouseY();
int MouseZ();                // running sum of wheel notches, rising away from the user
int MouseHit(int button);    // presses of button 1 (left) since the previous query

// ---------------------------------------------------------------------------------
// 5. Time
// ---------------------------------------------------------------------------------

uint32_t MilliSecs();        // a millisecond clock that only grows

struct TTimer;
using TimerPtr = std::shared_ptr<TTimer>;
TimerPtr CreateTimer(int ticksPerSecond);
// Blocks until at least one tick since the previous wait, handling window events
// meanwhile; ticks already waiting count as one. Returns the ticks that passed.
int WaitTimer(TTimer& timer);

std::u16string CurrentDate();  // local "%d %b %Y", English month abbreviations
std::u16string CurrentTime();  // local "%H:%M:%S"

// ---------------------------------------------------------------------------------
// 6. Files and streams
// ---------------------------------------------------------------------------------

int FileType(std::u16string_view path);      // 0 nothing or unreadable, 1 file, 2 directory
int32_t FileTime(std::u16string_view path);  // seconds since 1970 UTC, 0 on failure
bool CreateDir(std::u16string_view path);
int CreateNewFile(std::u16string_view path);  // 1 made, -1 name taken, 0 not made

// Registers a built-in file under a name, readable as "incbin::" + name. The bytes
// must live as long as the program; a name registered twice keeps its first bytes.
void RegisterBuiltin(std::u16string_view name, const uint8_t* data, std::size_t size);

// What tells whether a file on disk is still the one a program read or wrote: the
// file itself (device and inode), its size and its modification time. A missing file
// has exists false and nothing else set.
struct TFileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

// A byte stream with 8-bit text lines.
class TStream {
 public:
  virtual ~TStream() = default;
  // Bytes up to LF, a 0 byte or the end; CR dropped anywhere; each byte one character.
  virtual std::u16string ReadLine() = 0;
  // The low 8 bits of each character, then CR LF. False when the write failed.
  virtual bool WriteLine(std::u16string_view text) = 0;
  // Raw bytes, for readers that do not take lines (pictures, fonts). Returns the
  // count read; 0 at the end or on a read error.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  virtual bool Eof() = 0;
  // True when a read or write has failed on this stream.
  virtual bool Failed() const = 0;
  // Closes the stream; a second call does nothing. For a write stream it returns
  // false when anything written did not reach its file.
  virtual bool Close() = 0;
  // From now on a read stream gives no more than maxBytes bytes in all: reaching past
  // them is a read failure, and nothing beyond them is read. Others ignore it.
  virtual void LimitBytes(uint64_t maxBytes) { static_cast<void>(maxBytes); }
  // A file read: the stamp of the file as it was opened. A replacement: the stamp of
  // the new file once Close() has put it in place. Otherwise, or before: a missing one.
  virtual TFileStamp Stamp() const { return {}; }
};
using StreamPtr = std::shared_ptr<TStream>;

// Opens for reading: a file path, "incbin::" + a built-in name, or "http::" + host +
// path (an HTTP/1.0 GET on port 80, positioned at the body). Null when it cannot.
StreamPtr ReadFile(std::u16string_view path);
// Opens a file for writing, created or cut to length 0. Null when it cannot
// ("incbin::" names are never writable).
StreamPtr WriteFile(std::u16string_view path);
// Opens a replacement for the file at path. The lines go to a new hidden temporary
// file beside it (mode 0600 until it has path's permission bits, and its owner and
// group where allowed, which it gets before anything is written); Close() flushes it
// to disk and renames it over path. Nothing ever writes over path itself. Null, before
// anything is written, when path cannot be written, when no temporary file can be made
// beside it, when another save of it is running, or when expected is given and path
// holds another file than the one it stamps (a missing one may be made anew). Close() returns false, removes the temporary
// file and leaves path as it stands when any step fails, the check against expected
// made once more just before the rename included. A file that a save cut short left
// under path's temporary name is removed by the next save.
StreamPtr ReplaceFile(std::u16string_view path, const TFileStamp* expected = nullptr);

struct TDir;
using DirPtr = std::shared_ptr<TDir>;
DirPtr ReadDir(std::u16string_view path);  // null when it cannot be opened
// The next bare entry name, "." and ".." included; empty once none is left or when
// dir is null.
std::u16string NextFile(TDir* dir);
void CloseDir(TDir* dir);

// ---------------------------------------------------------------------------------
// 7. Threads, network, desktop services
// ---------------------------------------------------------------------------------

// Runs fn on a new detached thread.
void StartThread(std::function<void()> fn);

// Modal message boxes, titled with the window title, on top; they return when closed.
void Notify(std::u16string_view text, bool serious);
int Confirm(std::u16string_view text);   // 1 for OK, 0 for Cancel
// Hands a URL to the system's web browser.
void OpenURL(std::u16string_view url);

// ---------------------------------------------------------------------------------
// 8. Ending the program
// ---------------------------------------------------------------------------------

// The first call of the program, before anything opens a file or a connection:
// standard input, output or error that came closed are opened on /dev/null; a write to
// a broken pipe or past the file size limit fails instead of ending the process; and
// SIGTERM, SIGINT and SIGHUP request the end. Children get the usual signals back.
void SetUpProcess();
// True once the end was requested: the frame loop ends after the frame in progress,
// as on Escape, and message boxes return at once without showing (a question: Cancel).
bool EndRequested();

// Flushes standard output, closes the window and ends the process with code.
[[noreturn]] void End(int code);

}  // namespace plat
