/* Stands for a library someone left in a folder the user starts the program from: when the
   dynamic loader loads it, it leaves a marker file (the path in ZU_PLANTED_MARKER). */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void leave_marker(void) {
  const char* path = getenv("ZU_PLANTED_MARKER");
  if (path) {
    int fd = open(path, O_WRONLY | O_CREAT, 0600);
    if (fd >= 0)
      close(fd);
  }
}
