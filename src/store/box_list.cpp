// The box list: one entry per box file in "bank", as the box chooser shows them.
#include "store/box_list.h"

#include "platform/platform.h"
#include "store/index.h"

TList<classLowUIIndexViewer> indexViewerList;

int classLowUIIndexViewer::Create(const std::u16string& name, const std::u16string& changeDate) {
  auto entry = std::make_shared<classLowUIIndexViewer>();
  indexViewerList.Append(entry);
  entry->Name = name;
  entry->LastChangeDate = changeDate;
  return 0;
}

int classLowUIIndexViewer::Refresh() {
  plat::DirPtr dir = plat::ReadDir(kBoxFolder);
  for (;;) {
    // The name is used exactly as listed, so a name that is not valid UTF-8 still
    // leads back to its file. Only the empty name ends the listing: a name of blanks
    // is no box, and the boxes listed after it still count.
    const std::u16string name = plat::NextFile(dir.get());
    if (name.empty()) break;
    const std::u16string path = BoxPath(name);
    if (plat::FileType(path) != 1) continue;
    if (!name.ends_with(kBoxExtension)) continue;
    Create(name, plat::IntToText(plat::FileTime(path)));
  }
  plat::CloseDir(dir.get());
  return 0;
}

int classLowUIIndexViewer::Reset() {
  indexViewerList.Clear();
  return 0;
}
