// The heap in transparent huge pages. A large design then costs far fewer page faults to read,
// freed memory is reused without faulting pages in afresh, and the snapshot that writes the
// autosave copy (a child process) is made at once instead of copying a page table as large as
// the design. The C library takes that choice only from the environment of a process that is
// starting, so the program starts itself once more with it; the benches do the same, so that they
// measure the heap the user gets.
#ifndef TARVIK_COLLECTIONS_HUGE_PAGE_HEAP_H
#define TARVIK_COLLECTIONS_HUGE_PAGE_HEAP_H

#include <string>

// The value GLIBC_TUNABLES is to have for the heap in huge pages, given its value now (null when
// it is not set); empty when it says already whether the heap is in huge pages, which it keeps.
std::string HugePageHeapTunables(const char* tunables);

// Starts this program again, with `argv` exactly and GLIBC_TUNABLES as above, unless that says
// already how the heap is to be or this process is the program started again. Comes back only
// when the program goes on as it is: where the C library is not the GNU one, in a process the
// system runs with elevated rights (the C library ignores the choice there), when the restart
// fails (no /proc, say) with the environment as it was, and in the restarted program, whose
// environment then no longer shows that it was restarted. GLIBC_TUNABLES=glibc.malloc.hugetlb=0
// starts the program without a restart and with the ordinary heap.
void StartWithHugePageHeap(char** argv);

#endif  // TARVIK_COLLECTIONS_HUGE_PAGE_HEAP_H
