// Every heap allocation of the bench process goes through malloc (operator new included): the
// benchmarks read the count before and after what they measure.
#pragma once

namespace bench {
long MallocCalls();
}
