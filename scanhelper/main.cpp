#include "scanhelper/zuscanhelper.h"

int main(int argc, char** argv) {
  const int code = scanHelperMain(argc, argv);
  // The exit status is one byte.
  if (code == SCAN_HELPER_EXIT_LIST_NOT_WRITABLE)
    return -4;
  return code > 127 ? 127 : code;
}
