/*
 * Keeps the table of guarded mappings and the SIGBUS handler that repairs faults in them.
 * Registration installs the handler once. It then claims a free slot and publishes the slot's
 * page-rounded range with a release store of kLive. On a fault, the handler scans the live slots,
 * maps zero pages from the faulting page to the mapping's end and sets shrank, which
 * GuardedMappingShrank then reports. Faults it cannot repair go to the handler that was installed
 * before it, or end the process through the default action.
 */
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "logmodel/truncation_guard.h"

namespace pelmora {

namespace {

// A slot moves free -> filling -> live on registration and live -> free on removal. The handler
// only trusts live slots.
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };

// One registered range. begin and end are written only while the slot is kFilling, so once the
// handler's acquire load sees kLive, both values are visible to it.
struct GuardSlot {
  std::atomic<int> state{kFree};
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};  // page-rounded
  std::atomic<bool> shrank{false};
};

// The handler reads the slots in signal context, and only lock-free atomics may be used there.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<uintptr_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

std::array<GuardSlot, kGuardSlotCount> slots;
uintptr_t pageSize = 4096;
struct sigaction previousAction {};

// Hands a fault to the handler SIGBUS had before: the three-argument one if it set SA_SIGINFO,
// otherwise the plain one unless that was default, ignore or null.
void PassOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN &&
      previousAction.sa_handler != nullptr) {
    previousAction.sa_handler(signal);
    return;
  }
  // Not a fault we can mend: die of it as the program would have without the guard. The signal
  // is blocked inside the handler, so it is delivered (and fatal) as soon as the handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

bool MendFault(uintptr_t address) {
  for (GuardSlot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) != kLive) {
      continue;
    }
    const uintptr_t begin = slot.begin.load(std::memory_order_relaxed);
    const uintptr_t end = slot.end.load(std::memory_order_relaxed);
    if (address < begin || address >= end) {
      continue;
    }
    // Only the pages from the faulting one onward are replaced, and earlier pages still show the
    // file. With 4 KiB pages, a fault at begin + 0x5123 replaces begin + 0x5000 up to end.
    // MAP_FIXED swaps them in place, so the interrupted read resumes at the same address and finds
    // zeros.
    const uintptr_t page = address & ~(pageSize - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zeros == MAP_FAILED) {
      return false;
    }
    slot.shrank.store(true, std::memory_order_release);
    return true;
  }
  return false;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  // errno is restored because mmap can change it underneath the code the signal interrupted.
  const int savedErrno = errno;
  // Only BUS_ADRERR faults are repaired; other SIGBUS codes, such as an alignment fault, are
  // passed on.
  const bool mended = info != nullptr && info->si_code == BUS_ADRERR &&
                      MendFault(reinterpret_cast<uintptr_t>(info->si_addr));
  errno = savedErrno;
  if (!mended) {
    PassOn(signal, info, context);
  }
}

bool InstallHandlerOnce() {
  static const bool installed = [] {
    const long size = sysconf(_SC_PAGESIZE);
    if (size > 0) {
      pageSize = static_cast<uintptr_t>(size);
    }
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &previousAction) == 0;
  }();
  return installed;
}

}  // namespace

int RegisterGuardedMapping(const void* base, uint64_t size) {
  if (base == nullptr || size == 0 || !InstallHandlerOnce()) {
    return kNoGuardSlot;
  }
  const auto begin = reinterpret_cast<uintptr_t>(base);
  // end is rounded up to a page because the zero mapping covers whole pages. With 4 KiB pages, a
  // size of 5000 gives begin + 8192.
  const uintptr_t end = begin + ((static_cast<uintptr_t>(size) + pageSize - 1) & ~(pageSize - 1));
  for (int index = 0; index < kGuardSlotCount; ++index) {
    GuardSlot& slot = slots[index];
    int expected = kFree;
    // The compare-exchange makes sure two registering threads never claim the same slot.
    if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
      continue;
    }
    slot.begin.store(begin, std::memory_order_relaxed);
    slot.end.store(end, std::memory_order_relaxed);
    slot.shrank.store(false, std::memory_order_relaxed);
    slot.state.store(kLive, std::memory_order_release);
    return index;
  }
  return kNoGuardSlot;
}

void UnregisterGuardedMapping(int slot) {
  if (slot < 0 || slot >= kGuardSlotCount) {
    return;
  }
  GuardSlot& entry = slots[slot];
  // Passing through kFilling first makes the handler skip the slot before its range is cleared.
  entry.state.store(kFilling, std::memory_order_release);
  entry.begin.store(0, std::memory_order_relaxed);
  entry.end.store(0, std::memory_order_relaxed);
  entry.shrank.store(false, std::memory_order_relaxed);
  entry.state.store(kFree, std::memory_order_release);
}

bool GuardedMappingShrank(int slot) {
  if (slot < 0 || slot >= kGuardSlotCount) {
    return false;
  }
  const GuardSlot& entry = slots[slot];
  return entry.state.load(std::memory_order_acquire) == kLive &&
         entry.shrank.load(std::memory_order_acquire);
}

}  // namespace pelmora
