#pragma once

#include <atomic>

// Every malloc, calloc and realloc of the bench process so far (PhysicsBench.cpp counts them).
extern std::atomic<long> mallocCalls;
