#pragma once
// WM_GETOBJECT's answer made on a thread of its own, waited for at most a bound.
//
// Workaround(Wine): Wine 8 makes UiaReturnRawElementProvider's marshalling on a thread of its own
// and waits for it without bound; that thread can wait for ever on a COM lock that an RPC thread
// holds while it waits for calls that never end (the last stub of an interface going, whatever
// the program holds). On the window's thread that wait would stop the frames for good. Here it
// stops only this feature: the window's thread waits for the answer at most the bound, and while
// an earlier answer is still being made every request is refused at once, so no more than one
// thread is ever stuck. Wine's UiaReturnRawElementProvider does not depend on the calling thread;
// on Windows the call stays on the window's thread, where the system documents it.
#include <windows.h>

#include <memory>
#include <optional>

#include "win32/os_functions.hpp"

namespace win32 {

class OffThreadAnswer {
  public:
    // The LRESULT for the client, or nothing when the answer did not come within `wait_ms`, or an
    // earlier one is still being made (the request is then refused).
    std::optional<LRESULT> answer(UiaReturnRawElementProviderFn answer_fn, HWND hwnd, WPARAM wparam,
                                  LPARAM lparam, IRawElementProviderSimple* provider,
                                  DWORD wait_ms);
    // True while an answer that was given up on is still being made.
    bool stuck() const;

    struct Request;  // one answer being made (uia_answer.cpp)

  private:
    std::shared_ptr<Request> late_;  // the answer given up on, until it is made
};

}  // namespace win32
