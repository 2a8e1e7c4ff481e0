#include "newtonPull.h"

#include "kernels.h"
#include "mathPath.h"
#include "pairWorker.h"

void NewtonAccelerations(PhaseState& state, PairWorker* worker, MathPath chosen)
{
    const std::size_t n = state.Count();
    state.ax.resize(n);
    state.ay.resize(n);
    const NewtonRows rows{state.x.data(),  state.y.data(), state.m.data(), n,
                          state.ax.data(), state.ay.data()};
    // Rows are independent of each other: any split of them between the
    // threads gives the same bits.
    const NewtonRowsKernel rowsOf = KernelsOf(RunnablePath(chosen)).newtonRows;
    const PairWorker::Lease lease(worker, n >= PairWorker::kParallelFrom);
    if (!lease.Held())
    {
        rowsOf(rows, 0, n);
        return;
    }
    const std::size_t h = n / 2;
    lease.RunBoth([&] { rowsOf(rows, 0, h); }, [&] { rowsOf(rows, h, n); });
}
