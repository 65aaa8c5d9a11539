#pragma once

// Every malloc, calloc and realloc of the process so far (counted in PhysicsBench.cpp, which
// replaces them); benchmarks read it before and after their loop.
long MallocCallsSoFar();
