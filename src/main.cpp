// The program file's entry: the process set up, the program folder found, the program run.
#include "platform/platform.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  // Before anything opens a file or a connection.
  plat::SetUpProcess();
  // Every relative path ("bank" first of all) resolves beside the program file.
  if (!plat::ChangeToProgramDir(argc > 0 ? argv[0] : nullptr)) plat::End(1);
  plat::End(AppEntry());
}
