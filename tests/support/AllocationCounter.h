#pragma once

// Counts heap allocations made through operator new while one of these is alive, so that a test
// can say a steady piece of work allocates nothing. The test binary that uses it has every
// operator new go through the counter (it forwards to malloc).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;

private:
    long start;
};
