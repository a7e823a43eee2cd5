// classLowUIIndexViewer: one entry of the box list (a box file in "bank"), and through
// its class functions the manager of the list of all entries.
#pragma once

#include <string>

#include "platform/tlist.h"

class classLowUIIndexViewer : public TObject {
 public:
  std::u16string Name;            // the bare file name as listed, ".qel2013" included
  std::u16string LastChangeDate;  // modification time, seconds since 1970, as text

  classLowUIIndexViewer() = default;

  // Appends a new entry with these texts to indexViewerList.
  static int Create(const std::u16string& name, const std::u16string& changeDate);
  // Appends one entry per box file in "bank", in listing order.
  static int Refresh();
  // Empties indexViewerList.
  static int Reset();
};

extern TList<classLowUIIndexViewer> indexViewerList;
