#include "platform/platform.h"
#include "shell/app.h"

int main() {
  // Every relative path ("bank" first of all) resolves beside the program file.
  plat::ChangeToProgramDir();
  plat::End(AppEntry());
}
