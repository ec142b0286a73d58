#pragma once
// Counts calls of the global operator new, so tests can check that a piece of code does not
// allocate. It replaces operator new and delete for the whole program, which AddressSanitizer
// also does: that is why these tests live in their own binary, left out of sanitized builds.

#include <cstddef>

namespace test_support {

// Allocations made by operator new since the program started.
std::size_t allocationCount();

// Allocations made between construction and count().
class AllocationWatch {
  public:
    AllocationWatch() : start_(allocationCount()) {}
    std::size_t count() const { return allocationCount() - start_; }

  private:
    std::size_t start_;
};

}  // namespace test_support
