// A UI Automation client for the end-to-end tests: it finds the "Velomire" window from another
// process and reads it through the flat Uia* API.
// Workaround(Wine): it has no COM client interfaces, so the flat API is the only way in.
//   uia_client first          the window element at once, as a screen reader first meets it
//   uia_client tree SECONDS   the window's one child, once it is there (waits up to SECONDS)
//   uia_client hammer COUNT   COUNT rounds of queries: navigate to the child, read properties
//   uia_client session GO_FILE WARM COUNT
//                             all of these in one process, pausing before the last COUNT rounds
//                             until GO_FILE exists
//   uia_client handles        the window's process's handle count, as Windows reports it
//   uia_client ask COUNT      COUNT requests for the window's element that are never read, as a
//                             client that connects and goes before reading does
//   uia_client crowd COUNT    COUNT clients at once, each on a thread of its own: the window's
//                             element, its child and the child's control type
// Prints one line per finding ("key=value ..."), and while hammering a "progress" line every
// progress_rounds rounds, so that a caller can tell slow from stuck; the exit status is 0 when
// every call succeeded.
#include <windows.h>
// After windows.h, which they need.
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Workaround(MinGW): the flat client API, which MinGW-w64 10 does not declare.
extern "C" {
DECLARE_HANDLE(HUIANODE);
struct UiaCondition {
    int ConditionType;  // 0: true, matches every element
};
struct UiaCacheRequest {
    UiaCondition* pViewCondition;
    int Scope;  // 1: the element itself
    PROPERTYID* pProperties;
    int cProperties;
    PATTERNID* pPatterns;
    int cPatterns;
    int automationElementMode;  // 1: full
};
HRESULT WINAPI UiaNodeFromHandle(HWND hwnd, HUIANODE* node);
BOOL WINAPI UiaNodeRelease(HUIANODE node);
HRESULT WINAPI UiaGetPropertyValue(HUIANODE node, PROPERTYID id, VARIANT* value);
HRESULT WINAPI UiaNavigate(HUIANODE node, NavigateDirection direction, UiaCondition* condition,
                           UiaCacheRequest* request, SAFEARRAY** found, BSTR* tree_structure);
HRESULT WINAPI UiaHUiaNodeFromVariant(VARIANT* value, HUIANODE* node);
}

namespace {

using Clock = std::chrono::steady_clock;

struct Node {
    HUIANODE h = nullptr;
    Node() = default;
    explicit Node(HUIANODE n) : h(n) {}
    ~Node() {
        if (h) UiaNodeRelease(h);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Node(Node&& o) noexcept : h(o.h) { o.h = nullptr; }
    Node& operator=(Node&& o) noexcept {
        if (this != &o) {
            if (h) UiaNodeRelease(h);
            h = o.h;
            o.h = nullptr;
        }
        return *this;
    }
};

HWND find_window() {
    for (int i = 0; i < 200; ++i) {
        if (HWND h = FindWindowW(nullptr, L"Velomire")) return h;
        Sleep(50);
    }
    return nullptr;
}

std::string utf8(const wchar_t* s, int n) {
    std::string out;
    const int size = WideCharToMultiByte(CP_UTF8, 0, s, n, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, s, n, out.data(), size, nullptr, nullptr);
    return out;
}

// A property as text: the string for names, the number for control types; "?" when not read.
std::string property(HUIANODE node, PROPERTYID id, HRESULT& hr) {
    VARIANT v;
    VariantInit(&v);
    hr = UiaGetPropertyValue(node, id, &v);
    std::string text = "?";
    if (SUCCEEDED(hr) && v.vt == VT_BSTR)
        text = utf8(v.bstrVal, static_cast<int>(SysStringLen(v.bstrVal)));
    else if (SUCCEEDED(hr) && v.vt == VT_I4)
        text = std::to_string(v.lVal);
    else if (SUCCEEDED(hr))
        text = "vt" + std::to_string(v.vt);
    VariantClear(&v);
    return text;
}

// The first node in `direction` from `node`, or none; hr says whether the call itself worked.
Node navigate(HUIANODE node, NavigateDirection direction, HRESULT& hr) {
    UiaCondition any{0};
    PROPERTYID props[] = {UIA_ControlTypePropertyId};
    UiaCacheRequest request{&any, 1, props, 1, nullptr, 0, 1};
    SAFEARRAY* found = nullptr;
    BSTR structure = nullptr;
    hr = UiaNavigate(node, direction, &any, &request, &found, &structure);
    Node result;
    if (SUCCEEDED(hr) && found) {
        LONG index[2] = {0, 0};
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(SafeArrayGetElement(found, index, &v))) {
            HUIANODE h = nullptr;
            if (SUCCEEDED(UiaHUiaNodeFromVariant(&v, &h))) result.h = h;
            // The array keeps its own reference to the node; ours is released with `result`.
        }
        VariantClear(&v);
        SafeArrayDestroy(found);
    }
    SysFreeString(structure);
    return result;
}

int first(HWND hwnd) {
    HUIANODE h = nullptr;
    const auto t0 = Clock::now();
    const HRESULT hr = UiaNodeFromHandle(hwnd, &h);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
    if (FAILED(hr) || !h) {
        std::printf("error=UiaNodeFromHandle hr=0x%08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    Node window(h);
    HRESULT h1 = S_OK, h2 = S_OK;
    const std::string name = property(h, UIA_NamePropertyId, h1);
    const std::string type = property(h, UIA_ControlTypePropertyId, h2);
    std::printf("window name=%s control_type=%s ms=%lld\n", name.c_str(), type.c_str(),
                static_cast<long long>(ms.count()));
    return SUCCEEDED(h1) && SUCCEEDED(h2) ? 0 : 1;
}

int tree(HWND hwnd, double seconds) {
    HUIANODE h = nullptr;
    if (FAILED(UiaNodeFromHandle(hwnd, &h)) || !h) {
        std::printf("error=UiaNodeFromHandle\n");
        return 1;
    }
    Node window(h);
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    HRESULT hr = S_OK;
    Node child;
    while (!(child = navigate(h, NavigateDirection_FirstChild, hr)).h && SUCCEEDED(hr) &&
           Clock::now() < deadline)
        Sleep(20);
    if (!child.h) {
        std::printf("error=no child hr=0x%08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    HRESULT h1 = S_OK, h2 = S_OK, h3 = S_OK, h4 = S_OK;
    const std::string type = property(child.h, UIA_ControlTypePropertyId, h1);
    const std::string name = property(child.h, UIA_NamePropertyId, h2);
    const bool has_children = navigate(child.h, NavigateDirection_FirstChild, h3).h != nullptr;
    const bool has_sibling = navigate(child.h, NavigateDirection_NextSibling, h4).h != nullptr;
    std::printf("child control_type=%s name=[%s] children=%d next_sibling=%d\n", type.c_str(),
                name.c_str(), has_children ? 1 : 0, has_sibling ? 1 : 0);
    return SUCCEEDED(h1) && SUCCEEDED(h2) && SUCCEEDED(h3) && SUCCEEDED(h4) ? 0 : 1;
}

constexpr int progress_rounds = 25;

int hammer(HWND hwnd, int rounds) {
    int failures = 0, queries = 0;
    HRESULT first_failure = S_OK;
    const auto count = [&](HRESULT hr, bool found = true) {
        ++queries;
        if (SUCCEEDED(hr) && found) return true;
        if (failures++ == 0) first_failure = FAILED(hr) ? hr : E_FAIL;
        if (failures < 10)
            std::fprintf(stderr, "query %d failed: 0x%08lx\n", queries,
                         static_cast<unsigned long>(hr));
        return false;
    };
    const auto t0 = Clock::now();
    Node window, child;
    for (int i = 0; i < rounds; ++i) {
        HRESULT hr = S_OK;
        // The window's element once, a fresh walk to the child now and then, and property
        // reads on the elements held in between.
        // Workaround(Wine): asking the window again and again while releasing earlier elements
        // can hang Wine 8's own client side, whatever the program does: each run asks once.
        if (i == 0) {
            child = Node();
            window = Node();
            HUIANODE h = nullptr;
            hr = UiaNodeFromHandle(hwnd, &h);
            window.h = h;
            if (!count(hr, h != nullptr)) continue;
        }
        if (i % 20 == 0 || !child.h) {
            child = navigate(window.h, NavigateDirection_FirstChild, hr);
            if (!count(hr, child.h != nullptr)) continue;
        }
        property(window.h, UIA_NamePropertyId, hr);
        count(hr);
        property(window.h, UIA_ControlTypePropertyId, hr);
        count(hr);
        property(child.h, UIA_ControlTypePropertyId, hr);
        count(hr);
        property(child.h, UIA_NamePropertyId, hr);
        count(hr);
        if ((i + 1) % progress_rounds == 0) {
            const auto so_far =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
            std::printf("progress queries=%d ms=%lld\n", queries,
                        static_cast<long long>(so_far.count()));
            std::fflush(stdout);
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
    std::printf("hammer queries=%d failures=%d first_failure=0x%08lx ms=%lld\n", queries, failures,
                static_cast<unsigned long>(first_failure), static_cast<long long>(ms.count()));
    return failures == 0 ? 0 : 1;
}

constexpr LPARAM root_object_id = -25;  // UiaRootObjectId

// Requests the window's element COUNT times and reads none of the answers; prints how many
// were answered (nonzero) and how many refused.
int ask(HWND hwnd, int count) {
    int answered = 0, refused = 0;
    for (int i = 0; i < count; ++i) {
        DWORD_PTR result = 0;
        const LRESULT sent = SendMessageTimeoutW(hwnd, WM_GETOBJECT, 0, root_object_id,
                                                 SMTO_ABORTIFHUNG, 5000, &result);
        ++(sent && result ? answered : refused);
    }
    std::printf("ask answered=%d refused=%d\n", answered, refused);
    return 0;
}

// COUNT clients at once. Prints how many read the child's control type as the progress bar's,
// and how many were refused or failed on the way; the status is 0 when at least one was
// answered (a crowd may be refused in part, never all of it while the program answers).
struct CrowdClient {
    HWND hwnd = nullptr;
    HANDLE go = nullptr;
    bool answered = false;
};

DWORD WINAPI crowd_client(void* param) {
    auto* c = static_cast<CrowdClient*>(param);
    WaitForSingleObject(c->go, INFINITE);
    HUIANODE h = nullptr;
    if (FAILED(UiaNodeFromHandle(c->hwnd, &h)) || !h) return 0;
    Node window(h);
    HRESULT hr = S_OK;
    Node child = navigate(h, NavigateDirection_FirstChild, hr);
    if (child.h) c->answered = property(child.h, UIA_ControlTypePropertyId, hr) == "50012";
    return 0;
}

int crowd(HWND hwnd, int count) {
    std::vector<CrowdClient> clients(static_cast<std::size_t>(count));
    std::vector<HANDLE> threads;
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (CrowdClient& c : clients) {
        c.hwnd = hwnd;
        c.go = go;
        if (const HANDLE t = CreateThread(nullptr, 0, &crowd_client, &c, 0, nullptr))
            threads.push_back(t);
    }
    SetEvent(go);
    for (const HANDLE t : threads) {
        WaitForSingleObject(t, INFINITE);
        CloseHandle(t);
    }
    CloseHandle(go);
    int answered = 0;
    for (const CrowdClient& c : clients)
        answered += c.answered ? 1 : 0;
    std::printf("crowd answered=%d refused=%d\n", answered, count - answered);
    return answered > 0 ? 0 : 1;
}

// Waits until `path` exists (up to a minute): the test's signal that it has sampled the memory.
bool wait_for_file(const char* path) {
    const std::wstring wide = std::wstring(path, path + std::strlen(path));
    for (int i = 0; i < 1200; ++i) {
        if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

// Everything in one client process, as one screen reader session: the first query, the tree a
// moment later, warm-up queries, then a pause until GO_FILE exists, then the measured queries.
int session(HWND hwnd, const char* go_file, int warm_rounds, int rounds) {
    if (first(hwnd) != 0) return 1;
    std::fflush(stdout);
    if (tree(hwnd, 5) != 0) return 1;
    std::fflush(stdout);
    if (hammer(hwnd, warm_rounds) != 0) return 1;
    std::printf("waiting\n");
    std::fflush(stdout);
    if (!wait_for_file(go_file)) {
        std::printf("error=no signal to go on\n");
        return 1;
    }
    return hammer(hwnd, rounds);
}

// The system's handle table, as NtQuerySystemInformation(SystemHandleInformation) gives it.
struct HandleEntry {
    ULONG owner_pid;
    BYTE object_type;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};
using NtQuerySystemInformationFn = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

// Not a UI Automation query: the soak's view of the program's handles, from another process.
// Workaround(Wine): its GetProcessHandleCount always says 0, so the handles are counted in the
// system's table.
int handles(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    const auto query = reinterpret_cast<NtQuerySystemInformationFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 1;
    constexpr int system_handle_information = 16;
    std::string buffer(1 << 20, '\0');
    ULONG needed = 0;
    LONG status = 0;
    while ((status = query(system_handle_information, buffer.data(),
                           static_cast<ULONG>(buffer.size()), &needed)) ==
               static_cast<LONG>(0xC0000004) &&
           buffer.size() < (std::size_t{1} << 28))
        buffer.resize(buffer.size() * 2);
    if (status != 0) return 1;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    unsigned long count = 0;
    for (ULONG i = 0; i < table->count; ++i)
        count += table->entries[i].owner_pid == pid ? 1 : 0;
    std::printf("handles=%lu\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: uia_client first | tree SECONDS | hammer COUNT | session GO_FILE WARM COUNT "
            "| handles | ask COUNT | crowd COUNT\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HWND hwnd = find_window();
    if (!hwnd) {
        std::printf("error=no window titled Velomire\n");
        return 1;
    }
    int status = 2;
    if (std::strcmp(argv[1], "first") == 0)
        status = first(hwnd);
    else if (std::strcmp(argv[1], "tree") == 0 && argc > 2)
        status = tree(hwnd, std::atof(argv[2]));
    else if (std::strcmp(argv[1], "hammer") == 0 && argc > 2)
        status = hammer(hwnd, std::atoi(argv[2]));
    else if (std::strcmp(argv[1], "ask") == 0 && argc > 2)
        status = ask(hwnd, std::atoi(argv[2]));
    else if (std::strcmp(argv[1], "crowd") == 0 && argc > 2)
        status = crowd(hwnd, std::atoi(argv[2]));
    else if (std::strcmp(argv[1], "handles") == 0)
        status = handles(hwnd);
    else if (std::strcmp(argv[1], "session") == 0 && argc > 4)
        status = session(hwnd, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    std::fflush(stdout);
    CoUninitialize();
    return status;
}
