/*
 * Counts heap allocations made on a thread while an AllocationCounter lives. Two thread-local
 * flags hold the state: the constructor zeroes the count and turns counting on, the destructor
 * turns it off, and count reads it. Each malloc, calloc and realloc that reaches countAllocation
 * adds one while counting is on; frees never count. Which allocations reach it depends on the
 * build: a sanitizer's malloc hook, replacements of the C library's functions, or on Windows,
 * patched import slots of the modules given to countAllocationsOf.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace
{
// Thread-local, so allocations on other threads never count. A second counter on the same thread
// resets the shared count, and destroying either one stops counting for both.
thread_local bool counting = false;
thread_local int allocations = 0;

void countAllocation()
{
    if (counting)
        ++allocations;
}
} // namespace

namespace testing_support
{
AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

int AllocationCounter::count() const
{
    return allocations;
}
} // namespace testing_support

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer owns malloc and operator new, and tells hooks of every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace
{
void mallocHook(const volatile void*, std::size_t)
{
    countAllocation();
}
void freeHook(const volatile void*) {}
// Installed during static initialisation of this file's globals; the returned value is kept only
// to force the call.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook);
} // namespace
#elif !defined(_WIN32)
// Replaces the C library's allocation functions, which operator new calls too.
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);

    // These definitions take the place of the C library's at link time and forward to its internal
    // __libc_ entry points, so the allocation itself is unchanged; free is left alone.
    void* malloc(std::size_t size)
    {
        countAllocation();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        countAllocation();
        return __libc_realloc(p, size);
    }
}
#endif

#if defined(_WIN32)
namespace
{
using Malloc = void*(__cdecl*)(std::size_t);
using Calloc = void*(__cdecl*)(std::size_t, std::size_t);
using Realloc = void*(__cdecl*)(void*, std::size_t);
Malloc originalMalloc = nullptr;
Calloc originalCalloc = nullptr;
Realloc originalRealloc = nullptr;

void* __cdecl countingMalloc(std::size_t size)
{
    countAllocation();
    return originalMalloc(size);
}
void* __cdecl countingCalloc(std::size_t count, std::size_t size)
{
    countAllocation();
    return originalCalloc(count, size);
}
void* __cdecl countingRealloc(void* p, std::size_t size)
{
    countAllocation();
    return originalRealloc(p, size);
}

// Keeps only the first original: a second call for a slot already pointing at the counting
// function would otherwise save that function as the original, and it would call itself without
// end. The slot's page is made writable for the write, then given its old protection back.
template <typename Function> void replace(ULONG_PTR& slot, Function& original, Function replacement)
{
    if (original == nullptr)
        original = reinterpret_cast<Function>(slot);
    DWORD protection = 0;
    VirtualProtect(&slot, sizeof(slot), PAGE_READWRITE, &protection);
    slot = reinterpret_cast<ULONG_PTR>(replacement);
    VirtualProtect(&slot, sizeof(slot), protection, &protection);
}
} // namespace

// Walks the module's PE headers from the DOS header to the import directory, then each imported
// library up to the descriptor with no name. OriginalFirstThunk lists the imported names and
// FirstThunk the resolved addresses in the same order, so both are stepped together.
void testing_support::countAllocationsOf(void* module)
{
    auto* const base = static_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library)
    {
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            // Imports by ordinal carry no name to compare, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* name = reinterpret_cast<const char*>(
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            if (std::strcmp(name, "malloc") == 0)
                replace(slots->u1.Function, originalMalloc, &countingMalloc);
            else if (std::strcmp(name, "calloc") == 0)
                replace(slots->u1.Function, originalCalloc, &countingCalloc);
            else if (std::strcmp(name, "realloc") == 0)
                replace(slots->u1.Function, originalRealloc, &countingRealloc);
        }
    }
}
#endif
