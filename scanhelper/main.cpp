#include "scanhelper/zuscanhelper.h"
#include "services/zuownprograms.h"

int main(int argc, char** argv) {
  // Before SANE and Qt start anything: no folder of the search path is the working folder.
  ZuOwnPrograms::keepAbsoluteSearchPath();
  // Nor are settings, plugins, fonts, caches or temporary files looked for there.
  ZuOwnPrograms::keepAbsoluteFolderVariables();
  const int code = scanHelperMain(argc, argv);
  // The exit status is one byte.
  if (code == SCAN_HELPER_EXIT_LIST_NOT_WRITABLE)
    return -4;
  return code > 127 ? 127 : code;
}
