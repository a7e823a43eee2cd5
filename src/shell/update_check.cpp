// The update check: its request, the comparison, the question, and the signal of its end.
#include "shell/update_check.h"

#include "shell/app.h"

int32_t updateState = 0;
std::u16string latestVersion;
std::atomic<bool> updateCheckEnded = false;

const std::u16string_view updateVersionHost = u"" QEL_VERSION_HOST;
const std::u16string_view updateDownloadHost = u"" QEL_DOWNLOAD_HOST;

std::function<plat::StreamPtr(std::u16string_view)> openVersionStream = plat::ReadFile;

namespace {

// Longest first line taken as a version; a longer one is no answer.
constexpr std::size_t kVersionLineLength = 64;
constexpr std::u16string_view kVersionPath = u"/downloads/launcherdata/version_info_qel2013.txt";
constexpr std::u16string_view kQuestion =
    u"Eine neue Version des Qel 2013 ist veröffentlicht worden. Möchten sie jetzt das "
    u"Programm aktualisieren?";

bool KeptAsIs(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'.' || c == u'-' || c == u'_';
}

// The version comes from the server: every other character becomes %XX of its byte,
// so no "/", "?", "#", "@" or blank in it can change what the address does.
std::u16string Escaped(std::u16string_view text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  for (const char16_t c : text) {
    if (KeptAsIs(c)) {
      out += c;
    } else {
      const unsigned byte = c & 0xFFu;
      out += u'%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xFu];
    }
  }
  return out;
}

std::u16string DownloadAddress(std::u16string_view version) {
  return u"http://" + std::u16string(updateDownloadHost) + u"/downloads/Qel2013[" +
         Escaped(version) + u"].exe";
}

// The check itself; everything it holds (the stream among it) is gone when it returns.
void Check() {
  const std::u16string address =
      u"http::" + std::u16string(updateVersionHost) + std::u16string(kVersionPath);
  const plat::StreamPtr stream = openVersionStream ? openVersionStream(address) : nullptr;
  if (!stream) {
    updateState = 2;
  } else {
    updateState = 1;
    // Only the first line of the body is ever read.
    const bool hasLine = !stream->Eof();
    const std::u16string line = hasLine ? stream->ReadLine() : std::u16string();
    if (stream->Failed() || line.size() > kVersionLineLength) {
      // Cut off by the client's time or line limit, or too long for a version: as if
      // the server had not answered.
      updateState = 2;
    } else if (hasLine) {
      latestVersion = plat::Trim32(line);
      updateState = latestVersion == kVersion ? 4 : 3;
    }
    stream->Close();
  }
  if (updateState == 3 && plat::Confirm(kQuestion) == 1) {
    plat::OpenURL(DownloadAddress(latestVersion));
  }
}

}  // namespace

void CheckForUpdate() {
  Check();
  // Only now, the stream closed and the question answered, may a waiter take back the
  // globals the check used.
  updateCheckEnded = true;
  updateCheckEnded.notify_all();
}

void WaitForUpdateCheck() { updateCheckEnded.wait(false); }
