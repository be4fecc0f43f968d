#pragma once
// Workaround(Wine): Wine's own UI Automation interfaces kept registered with its RPC runtime for
// the process's life.
//
// Wine's UI Automation hands clients its own COM objects (a node per element and a provider per
// node), marshalled in the process's multithreaded apartment. Wine 8's COM registers an interface
// with the RPC runtime while any stub of it exists and, when the last stub of an interface goes,
// unregisters it, waiting for the calls on it to end while it holds the lock every marshalling
// needs. When that last stub goes at the end of a call on it (a client let go of the element it
// was reading), the wait is for the very call that waits: it never ends, and from then on no
// answer can be made in the process. A stub of each such interface that the process holds itself
// keeps every one of them registered, so Wine never unregisters them and never waits.
#include "win32/os_functions.hpp"

namespace win32 {

// Marshals, table-strong and never released, a stand-in object under each of Wine's UI Automation
// interfaces this Wine offers (its methods refuse every call: no client is ever given it). Needs
// the multithreaded apartment (mta_hold.hpp). True when at least Wine's node and provider
// interfaces are held.
bool keep_wine_interfaces_registered();

// keep_wine_interfaces_registered once per process, whoever asks and however often
// (UiaFunctions::keep_interfaces_registered under Wine).
bool keep_process_wine_interfaces_registered();

}  // namespace win32
