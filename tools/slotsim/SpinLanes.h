// SpinLanes: the draw of a spin and the evaluation of its twenty lines for eight seeds side by
// side, in the 256-bit lanes of AVX2.
//
// The scalar rules spend most of a spin on branches that guess wrong (a 1-in-x repeat, the
// search for a pair, a redraw of a wild): here every lane takes every path and keeps the one its
// own values choose, so nothing is guessed. Each lane reads its draws through the seed's table
// of values (SlotDrawSequence.h) at its own index, so lanes that make different numbers of
// draws stay exact. The result is the summary the scalar rules give (LineSummary.h); the tests
// compare the two over millions of seeds.
//
// Built only for x86-64, in a file of its own compiled for AVX2; the simulator asks
// vectorLanesAvailable() before it calls in, and runs the scalar rules on other processors.
#pragma once

#include <cstdint>

#include "LineSummary.h"

namespace slotsim {

constexpr int LANES = 8;

// Whether this build has the vector path and the processor runs it.
bool vectorLanesAvailable();

// The summaries of the spins of seeds[0..7] with the selected item (0..10).
void summariseLanes(const uint32_t* seeds, int item, LineSummary* out);

}  // namespace slotsim
