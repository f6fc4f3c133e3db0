// Starts itself again for the heap as the editor does, then tells what it runs with: a line
// "start" each time it starts, its arguments one a line in brackets, GLIBC_TUNABLES, and whether
// the environment still shows the restart.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "collections/huge_page_heap.h"

int main(int argc, char** argv) {
  // Written at once: a buffered line would be lost in the restart.
  if (write(STDOUT_FILENO, "start\n", 6) != 6) return 1;
  StartWithHugePageHeap(argv);
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::printf("tunables %s\n", tunables != nullptr ? tunables : "(none)");
  std::printf("restart %s\n", std::getenv("TARVIK_HEAP_RESTARTED") != nullptr ? "shown" : "hidden");
  return 0;
}
