// A shell line run and waited for, both spellings, and a child waited for.
#include <cstdlib>

#include <stdlib.h>
#include <sys/wait.h>

int runLine(int p_child) {
  int status = std::system("true");  // refused
  status += system("true");          // refused
  waitpid(p_child, &status, 0);      // refused
  return status;
}
