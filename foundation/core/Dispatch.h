#pragma once

#include <functional>

// The three ways the program changes threads. Every model completion comes back to the main
// thread through doOnUi. Each may be called from any thread; the block is required.
namespace dispatch {

using Block = std::function<void()>;

// Runs the block on the main thread in a later turn of the main loop, never inside this call (not
// even when called on the main thread). Blocks submitted from one thread run in submission order.
void doOnUi(Block block);

// Runs the block on the shared background pool of default priority. Blocks have no order between
// them and two may run at the same time.
void doInBackground(Block block);

// Runs the block on the main thread no earlier than `seconds` from now; the delay counts in whole
// nanoseconds, truncated toward zero. No delay (zero or negative) runs it as soon as the main
// queue reaches it, still never inside this call.
void afterDelay(double seconds, Block block);

} // namespace dispatch
