#pragma once
// SIGTERM and SIGINT as a request to stop: the game finishes its frame,
// commits the saved game, closes the store and exits 0, instead of dying
// with the last purchase still in memory. The handler only sets a flag and
// writes one byte to a pipe, so a loop blocked on input can poll wakeFd().
namespace roadside {

class StopSignals {
  public:
    // Installs the handlers (once per process; later calls do nothing).
    static void install();
    // True once SIGTERM or SIGINT arrived.
    static bool requested();
    // Readable once a stop is requested (-1 before install()).
    static int wakeFd();
};

} // namespace roadside
