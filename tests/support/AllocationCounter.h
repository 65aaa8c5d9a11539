#pragma once

// Counts heap allocations made through operator new while one of these is alive, so that a test
// can say a steady piece of work allocates nothing. The test binary that uses it has every
// operator new go through the counter (it forwards to malloc). Under the sanitizers operator new is
// left to them, so that they still see every mismatched or leaked pair; there nothing is counted
// and `Counts()` says so.
class AllocationCounter {
public:
    static bool Counts();

    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;

private:
    long start;
};
