#pragma once
// The process's multithreaded apartment, kept from the first UI Automation request to the end of
// the process.
//
// The program's own threads never join COM; UI Automation marshals the window's providers in the
// multithreaded apartment, which then lives only while its own threads and clients' references
// keep it. Workaround(Wine): Wine 8 tears an apartment whose last reference goes down on an RPC
// thread that holds a lock every marshalling needs, and waits there for calls that never end
// (its own among them); from then on no answer can be made in the process. An apartment the
// process holds is never torn down under a client. On Windows this is how a process keeps the
// apartment for threads that come and go.
#include "win32/os_functions.hpp"

namespace win32 {

// Takes one hold on the multithreaded apartment that is never given back: CoIncrementMTAUsage
// where the system offers it, else a thread that joins the apartment (CoInitializeEx) and stays
// in it until the process ends. Waits for that thread at most join_wait. True once held.
bool hold_multithreaded_apartment(const UiaFunctions& uia);

// The time the caller waits, at most, for the fallback's thread to be in the apartment; past it
// the thread still joins, a moment later.
inline constexpr DWORD join_wait_ms = 1000;

// hold_multithreaded_apartment with the system's functions, once per process, whoever asks and
// however often (UiaFunctions::hold_apartment of the system's table).
bool hold_process_apartment();

}  // namespace win32
