// The UI Automation bridge on a real window, with its COM methods called directly. The system's
// UI Automation functions are replaced by recording ones, except the host provider, which is the
// system's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "runner/testing/quiet_event_handler.hpp"
#include "win32/mta_hold.hpp"
#include "win32/uia_answer.hpp"
#include "win32/uia_api.hpp"
#include "win32/uia_bridge.hpp"
#include "win32/uia_com.hpp"
#include "win32/uia_wine_interfaces.hpp"

namespace win32 {
namespace {

using Simple = IRawElementProviderSimple;
using Fragment = IRawElementProviderFragment;

constexpr toolkit::NodeId spinner_id = 0x1234'5678'9ABC'DEF0ull;

// What the bridge asked of UI Automation.
struct UiaRecord {
    std::vector<ComPtr<Simple>> answered;  // providers handed out through WM_GETOBJECT
    std::vector<std::pair<ComPtr<Simple>, int>> events;
    std::vector<ComPtr<Simple>> disconnected;
    int windows_released = 0;        // UiaReturnRawElementProvider with no provider
    std::vector<std::size_t> holds;  // the apartment held, with so many providers handed out
};
UiaRecord* record = nullptr;

constexpr LRESULT answer_value = 0x5EED;

LRESULT WINAPI fake_return(HWND, WPARAM, LPARAM, Simple* provider) {
    if (!provider) {
        ++record->windows_released;
        return 0;
    }
    record->answered.push_back(ComPtr<Simple>::share(provider));
    return answer_value;
}
HRESULT WINAPI fake_raise(Simple* provider, int event_id) {
    record->events.emplace_back(ComPtr<Simple>::share(provider), event_id);
    return S_OK;
}
HRESULT WINAPI fake_disconnect(Simple* provider) {
    record->disconnected.push_back(ComPtr<Simple>::share(provider));
    return S_OK;
}
bool fake_hold() {
    record->holds.push_back(record->answered.size());
    return true;
}
HRESULT WINAPI real_host(HWND hwnd, Simple** out) {
    return uia_functions().host_provider_from_hwnd(hwnd, out);
}

// Stands in for the runner: a first-tree request draws a frame at once, whose tree it delivers.
struct FakeRunner : runner::testing::QuietEventHandler {
    UiaBridge* bridge = nullptr;
    std::optional<toolkit::AccessTree> frame_tree;  // what a frame builds, once building is on
    int tree_requests = 0;
    std::vector<toolkit::AccessActionRequest> actions;

    void access_tree_requested() override {
        ++tree_requests;
        if (frame_tree) bridge->update(&*frame_tree);
    }
    void access_action_requested(const toolkit::AccessActionRequest& r) override {
        actions.push_back(r);
    }
};

// The view's tree: the root scaled by pixels-per-point, the spinner's slot in points.
toolkit::AccessTree view_tree(double pixels_per_point,
                              toolkit::AccessRect slot = {8, 8, 792, 592}) {
    toolkit::AccessTree t;
    toolkit::AccessNode root;
    root.id = root.parent = toolkit::root_node_id;
    root.role = toolkit::Role::window;
    root.transform = toolkit::Affine{pixels_per_point, 0, 0, pixels_per_point, 0, 0};
    toolkit::AccessNode spinner;
    spinner.id = spinner_id;
    spinner.parent = toolkit::root_node_id;
    spinner.role = toolkit::Role::progress_indicator;
    spinner.bounds = slot;
    t.nodes = {root, spinner};
    t.root = t.focus = toolkit::root_node_id;
    return t;
}

LRESULT CALLBACK test_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* bridge = reinterpret_cast<UiaBridge*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (bridge) {
        if (bridge->on_message(msg, wparam, lparam)) return 0;
        LRESULT result = 0;
        if (msg == WM_GETOBJECT && bridge->on_get_object(wparam, lparam, result)) return result;
    }
    return DefWindowProcW(hwnd, msg, wparam, lparam);
}

HWND make_test_window() {
    static const ATOM registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &test_window_proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VelomireUiaTest";
        return RegisterClassExW(&wc);
    }();
    if (!registered) return nullptr;
    return CreateWindowExW(0, L"VelomireUiaTest", L"Velomire", WS_OVERLAPPEDWINDOW, 100, 80, 900,
                           700, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// The window's first WM_GETOBJECT as a client's UiaNodeFromHandle sends it.
LRESULT ask(HWND hwnd, LONG object_id = uia::root_object_id) {
    return SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(object_id));
}

class UiaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        record = &calls;
        functions.return_raw_element_provider = &fake_return;
        functions.host_provider_from_hwnd = &real_host;
        functions.raise_automation_event = &fake_raise;
        functions.disconnect_provider = &fake_disconnect;
        functions.hold_apartment = &fake_hold;
        hwnd = make_test_window();
        ASSERT_NE(hwnd, nullptr);
        runner.bridge = &bridge;
        bridge.attach(hwnd, runner, &functions);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bridge));
    }
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        record = nullptr;
    }
    // A fresh window, bridge and record, for a test that tries several starts.
    void restart() {
        TearDown();
        bridge.detach();
        calls = {};
        runner.tree_requests = 0;
        SetUp();
    }

    // The root handed out for a request; the frame the runner draws then delivers `tree`.
    ComPtr<Simple> activate(std::optional<toolkit::AccessTree> tree = view_tree(1.0)) {
        runner.frame_tree = std::move(tree);
        ask(hwnd);
        pump();  // the first-tree request reaches the runner as an event of its loop
        return calls.answered.empty() ? ComPtr<Simple>() : calls.answered.back();
    }
    static ComPtr<Fragment> fragment(const ComPtr<Simple>& p) {
        Fragment* f = nullptr;
        if (p) p->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&f));
        return ComPtr<Fragment>::adopt(f);
    }
    static ComPtr<Simple> simple(const ComPtr<Fragment>& f) {
        Simple* s = nullptr;
        if (f) f->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&s));
        return ComPtr<Simple>::adopt(s);
    }
    static ComPtr<Fragment> navigate(const ComPtr<Simple>& from, NavigateDirection d) {
        Fragment* out = nullptr;
        EXPECT_EQ(fragment(from)->Navigate(d, &out), S_OK);
        return ComPtr<Fragment>::adopt(out);
    }
    ComPtr<Simple> spinner(const ComPtr<Simple>& root) {
        return simple(navigate(root, NavigateDirection_FirstChild));
    }

    UiaRecord calls;
    UiaFunctions functions;
    FakeRunner runner;
    UiaBridge bridge;
    HWND hwnd = nullptr;
};

// One property read, as a comparable text: "I4 50032", "BOOL 1", "BSTR Velomire", "EMPTY".
std::string read(const ComPtr<Simple>& p, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT hr = p->GetPropertyValue(id, &v);
    std::string text;
    if (FAILED(hr)) {
        text = "FAILED";
    } else if (v.vt == VT_I4) {
        text = "I4 " + std::to_string(v.lVal);
    } else if (v.vt == VT_BOOL) {
        text = std::string("BOOL ") + (v.boolVal ? "1" : "0");
    } else if (v.vt == VT_BSTR) {
        text = "BSTR ";
        for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i)
            text += static_cast<char>(v.bstrVal[i]);
    } else if (v.vt == VT_EMPTY) {
        text = "EMPTY";
    } else {
        text = "vt " + std::to_string(v.vt);
    }
    VariantClear(&v);
    return text;
}

struct PropertyCase {
    PROPERTYID id;
    const char* root;     // for the root and the placeholder (with the window focused)
    const char* spinner;  // "HWND" stands for the window's handle
};

const PropertyCase property_table[] = {
    {UIA_ControlTypePropertyId, "I4 50032", "I4 50012"},
    {UIA_NamePropertyId, "BSTR Velomire", "BSTR "},
    {UIA_NativeWindowHandlePropertyId, "HWND", "EMPTY"},
    {UIA_HasKeyboardFocusPropertyId, "BOOL 1", "BOOL 0"},
    {UIA_IsKeyboardFocusablePropertyId, "BOOL 1", "BOOL 0"},
    {UIA_IsEnabledPropertyId, "BOOL 1", "BOOL 1"},
    {UIA_IsControlElementPropertyId, "BOOL 1", "BOOL 1"},
    {UIA_IsContentElementPropertyId, "BOOL 1", "BOOL 1"},
    {UIA_LiveSettingPropertyId, "I4 0", "I4 0"},
    // Left to the system's defaults.
    {UIA_LocalizedControlTypePropertyId, "EMPTY", "EMPTY"},
    {UIA_AutomationIdPropertyId, "EMPTY", "EMPTY"},
    {UIA_ClassNamePropertyId, "EMPTY", "EMPTY"},
    {UIA_HelpTextPropertyId, "EMPTY", "EMPTY"},
    {UIA_FrameworkIdPropertyId, "EMPTY", "EMPTY"},
    {UIA_ProviderDescriptionPropertyId, "EMPTY", "EMPTY"},
    {UIA_FullDescriptionPropertyId, "EMPTY", "EMPTY"},
    {UIA_IsRangeValuePatternAvailablePropertyId, "EMPTY", "EMPTY"},
};

std::string expected(const char* text, HWND hwnd) {
    if (std::string(text) != "HWND") return text;
    return "I4 " + std::to_string(static_cast<LONG>(reinterpret_cast<LONG_PTR>(hwnd)));
}

void expect_no_patterns(const ComPtr<Simple>& p) {
    // Value, range value, invoke, toggle, selection.
    for (PATTERNID pattern : {10002, 10003, 10000, 10015, 10001}) {
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(p->GetPatternProvider(pattern, &out), S_OK);
        EXPECT_EQ(out, nullptr) << pattern;
    }
}

TEST_F(UiaBridgeTest, FirstRequestAsksForTreesOnceAndAnswersWithThePlaceholderRoot) {
    // A tree that arrives before any client asked is not taken.
    const toolkit::AccessTree early = view_tree(1.0);
    bridge.update(&early);
    EXPECT_TRUE(calls.events.empty());

    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    runner.frame_tree.reset();  // the frame brings no tree yet
    ask(hwnd);
    EXPECT_EQ(runner.tree_requests, 0) << "no frame drawn inside the client's request";
    pump();
    ASSERT_FALSE(calls.answered.empty());
    ComPtr<Simple> root = calls.answered.back();
    EXPECT_EQ(runner.tree_requests, 1);
    EXPECT_EQ(ask(hwnd), answer_value);
    EXPECT_EQ(ask(hwnd, OBJID_CLIENT), answer_value);
    pump();
    EXPECT_EQ(runner.tree_requests, 1) << "later requests send nothing more";
    ASSERT_EQ(calls.answered.size(), 3u);
    EXPECT_EQ(calls.answered[1].get(), root.get()) << "the same placeholder every time";
    EXPECT_EQ(calls.answered[2].get(), root.get());

    // The placeholder reads as the root, with no children and no host.
    for (const PropertyCase& c : property_table)
        EXPECT_EQ(read(root, c.id), expected(c.root, hwnd)) << "property " << c.id;
    EXPECT_FALSE(navigate(root, NavigateDirection_FirstChild));
    EXPECT_FALSE(navigate(root, NavigateDirection_LastChild));
    Simple* host = reinterpret_cast<Simple*>(1);
    EXPECT_EQ(root->get_HostRawElementProvider(&host), S_OK);
    EXPECT_EQ(host, nullptr);
    expect_no_patterns(root);
    EXPECT_TRUE(calls.events.empty());

    // The first real tree replaces it: the same root now holds the spinner and names its host.
    const toolkit::AccessTree tree = view_tree(1.0);
    bridge.update(&tree);
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    EXPECT_EQ(read(child, UIA_ControlTypePropertyId), "I4 50012");
    ASSERT_EQ(root->get_HostRawElementProvider(&host), S_OK);
    ASSERT_NE(host, nullptr);
    host->Release();
    ASSERT_EQ(calls.events.size(), 1u) << "focus moves to the root, as the window has focus";
    EXPECT_EQ(calls.events[0].first.get(), root.get());
    EXPECT_EQ(calls.events[0].second, uia::focus_changed_event);
}

TEST_F(UiaBridgeTest, ActivationRaisesTheFocusEventOnlyWhenTheWindowHasFocus) {
    for (const bool focused : {true, false}) {
        restart();
        SendMessageW(hwnd, focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        ComPtr<Simple> root = activate();  // the frame drawn at once brings the tree
        ASSERT_TRUE(root);
        EXPECT_TRUE(spinner(root)) << "the first frame's tree is in place";
        if (focused) {
            ASSERT_EQ(calls.events.size(), 1u);
            EXPECT_EQ(calls.events[0].first.get(), root.get());
            EXPECT_EQ(calls.events[0].second, uia::focus_changed_event);
        } else {
            EXPECT_TRUE(calls.events.empty());
        }
    }
}

TEST_F(UiaBridgeTest, AnEqualTreeRaisesNothingAndAChangedOneRaisesOneEvent) {
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    ComPtr<Simple> root = activate();
    calls.events.clear();
    const toolkit::AccessTree same = view_tree(1.0);
    for (int frame = 0; frame < 500; ++frame)
        bridge.update(&same);
    EXPECT_TRUE(calls.events.empty()) << "a spinner redrawn every frame raises no events";

    const toolkit::AccessTree zoomed = view_tree(1.1);
    bridge.update(&zoomed);
    bridge.update(&zoomed);
    ASSERT_EQ(calls.events.size(), 1u);
    EXPECT_EQ(calls.events[0].second, uia::layout_invalidated_event);
    EXPECT_EQ(calls.events[0].first.get(), root.get());
}

TEST_F(UiaBridgeTest, EveryPropertyOfBothElements) {
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    for (const PropertyCase& c : property_table) {
        EXPECT_EQ(read(root, c.id), expected(c.root, hwnd)) << "root, property " << c.id;
        EXPECT_EQ(read(child, c.id), expected(c.spinner, hwnd)) << "spinner, property " << c.id;
    }
    expect_no_patterns(root);
    expect_no_patterns(child);
    for (const auto& p : {root, child}) {
        ProviderOptions options{};
        EXPECT_EQ(p->get_ProviderOptions(&options), S_OK);
        EXPECT_EQ(options, ProviderOptions_ServerSideProvider) << "no COM threading";
    }
    Simple* host = nullptr;
    EXPECT_EQ(child->get_HostRawElementProvider(&host), S_OK);
    EXPECT_EQ(host, nullptr) << "only the root names a host";

    // The name is the window's title at the moment of asking.
    SetWindowTextW(hwnd, L"");
    EXPECT_EQ(read(root, UIA_NamePropertyId), "BSTR ");
    const std::wstring long_title(700, L'x');
    SetWindowTextW(hwnd, long_title.c_str());
    EXPECT_EQ(read(root, UIA_NamePropertyId), "BSTR " + std::string(700, 'x'));
    SetWindowTextW(hwnd, L"Velomire");
    EXPECT_EQ(read(root, UIA_NamePropertyId), "BSTR Velomire");

    // Focus follows the window's messages, never GetFocus on the asking thread.
    struct FocusCase {
        UINT message;
        bool focused;
    };
    for (const FocusCase& f : {FocusCase{WM_KILLFOCUS, false}, FocusCase{WM_EXITMENULOOP, true},
                               FocusCase{WM_ENTERMENULOOP, false}, FocusCase{WM_EXITSIZEMOVE, true},
                               FocusCase{WM_ENTERSIZEMOVE, false}, FocusCase{WM_SETFOCUS, true}}) {
        SendMessageW(hwnd, f.message, 0, 0);
        EXPECT_EQ(read(root, UIA_HasKeyboardFocusPropertyId), f.focused ? "BOOL 1" : "BOOL 0")
            << "after message " << f.message;
        EXPECT_EQ(read(child, UIA_HasKeyboardFocusPropertyId), "BOOL 0");
    }
}

TEST_F(UiaBridgeTest, SpinnerRectangleIsTheSlotInScreenPixels) {
    struct Case {
        double pixels_per_point;
        double offset, width, height;
    };
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    for (const Case& c : {Case{1.0, 8, 784, 584}, Case{1.5, 12, 1176, 876}}) {
        const toolkit::AccessTree tree = view_tree(c.pixels_per_point);
        bridge.update(&tree);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        UiaRect r{};
        ASSERT_EQ(fragment(child)->get_BoundingRectangle(&r), S_OK);
        EXPECT_DOUBLE_EQ(r.left, origin.x + c.offset) << c.pixels_per_point;
        EXPECT_DOUBLE_EQ(r.top, origin.y + c.offset);
        EXPECT_DOUBLE_EQ(r.width, c.width);
        EXPECT_DOUBLE_EQ(r.height, c.height);
    }
    // Moving the window shows at the very next query, without a new tree.
    UiaRect before{}, after{};
    fragment(child)->get_BoundingRectangle(&before);
    RECT w{};
    GetWindowRect(hwnd, &w);
    SetWindowPos(hwnd, nullptr, w.left + 37, w.top + 21, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    fragment(child)->get_BoundingRectangle(&after);
    EXPECT_DOUBLE_EQ(after.left - before.left, 37);
    EXPECT_DOUBLE_EQ(after.top - before.top, 21);
    EXPECT_DOUBLE_EQ(after.width, before.width);

    UiaRect own{1, 1, 1, 1};
    ASSERT_EQ(fragment(root)->get_BoundingRectangle(&own), S_OK);
    EXPECT_EQ(own.width, 0) << "the root's rectangle is its host's";
    EXPECT_EQ(own.height, 0);

    // A point inside the slot is the spinner; one outside is the root.
    ComPtr<IRawElementProviderFragmentRoot> fragment_root;
    {
        IRawElementProviderFragmentRoot* fr = nullptr;
        ASSERT_EQ(root->QueryInterface(IID_IRawElementProviderFragmentRoot,
                                       reinterpret_cast<void**>(&fr)),
                  S_OK);
        fragment_root = ComPtr<IRawElementProviderFragmentRoot>::adopt(fr);
    }
    Fragment* hit = nullptr;
    ASSERT_EQ(fragment_root->ElementProviderFromPoint(after.left + 5, after.top + 5, &hit), S_OK);
    EXPECT_EQ(simple(ComPtr<Fragment>::adopt(hit)).get(), child.get());
    ASSERT_EQ(fragment_root->ElementProviderFromPoint(after.left - 2, after.top - 2, &hit), S_OK);
    EXPECT_EQ(simple(ComPtr<Fragment>::adopt(hit)).get(), root.get());
}

TEST_F(UiaBridgeTest, NavigationBetweenRootAndChild) {
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    EXPECT_EQ(simple(navigate(root, NavigateDirection_LastChild)).get(), child.get());
    EXPECT_EQ(simple(navigate(child, NavigateDirection_Parent)).get(), root.get());
    EXPECT_FALSE(navigate(root, NavigateDirection_Parent)) << "the host supplies the window";
    for (NavigateDirection d : {NavigateDirection_NextSibling, NavigateDirection_PreviousSibling,
                                NavigateDirection_FirstChild, NavigateDirection_LastChild})
        EXPECT_FALSE(navigate(child, d)) << d;
    EXPECT_EQ(spinner(root).get(), child.get()) << "one provider per node, not one per query";

    IRawElementProviderFragmentRoot* fr = nullptr;
    ASSERT_EQ(fragment(child)->get_FragmentRoot(&fr), S_OK);
    auto fragment_root = ComPtr<IRawElementProviderFragmentRoot>::adopt(fr);
    Fragment* focus = reinterpret_cast<Fragment*>(1);
    ASSERT_EQ(fragment_root->GetFocus(&focus), S_OK);
    EXPECT_EQ(focus, nullptr) << "the focus is on the root itself";
    EXPECT_EQ(
        child->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(&fr)),
        E_NOINTERFACE);

    SAFEARRAY* ids = reinterpret_cast<SAFEARRAY*>(1);
    EXPECT_EQ(fragment(root)->GetRuntimeId(&ids), S_OK);
    EXPECT_EQ(ids, nullptr) << "the hosted root takes the window's identifier";
    ASSERT_EQ(fragment(child)->GetRuntimeId(&ids), S_OK);
    ASSERT_NE(ids, nullptr);
    LONG* parts = nullptr;
    SafeArrayAccessData(ids, reinterpret_cast<void**>(&parts));
    EXPECT_EQ(parts[0], uia::append_runtime_id);
    EXPECT_EQ(static_cast<ULONG>(parts[1]), 0x9ABC'DEF0u);
    EXPECT_EQ(static_cast<ULONG>(parts[2]), 0x1234'5678u);
    SafeArrayUnaccessData(ids);
    SafeArrayDestroy(ids);
}

TEST_F(UiaBridgeTest, SetFocusBecomesAnActionRequestOnTheWindowThread) {
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    auto from_other_thread =
        std::async(std::launch::async, [&] { return fragment(child)->SetFocus(); });
    EXPECT_EQ(from_other_thread.get(), S_OK);
    EXPECT_TRUE(runner.actions.empty()) << "not on UI Automation's thread";
    pump();
    ASSERT_EQ(runner.actions.size(), 1u);
    EXPECT_EQ(runner.actions[0].target, spinner_id);
    EXPECT_EQ(runner.actions[0].action, 0u);
}

TEST_F(UiaBridgeTest, ProvidersAnswerFromOtherThreadsWhileTheWindowThreadIsBusy) {
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    // The window thread waits here without pumping messages, as it does inside a UI Automation
    // call; a provider that sent the window a message would wait forever.
    auto name = std::async(std::launch::async, [&] { return read(root, UIA_NamePropertyId); });
    const bool answered = name.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) pump();  // let it finish, so the failure does not hang the test program
    EXPECT_TRUE(answered) << "the name needed the window thread";
    EXPECT_EQ(name.get(), "BSTR Velomire");
}

// UI Automation calls providers on threads of its own while the window thread delivers trees and
// then lets the window go: each answer is one whole tree's, or "not available" once it has gone.
TEST_F(UiaBridgeTest, CallsFromOtherThreadsDuringTreeChangesAndTheWindowsEndStayConsistent) {
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    const toolkit::AccessTree trees[] = {view_tree(1.0), view_tree(2.0, {4, 4, 100, 100})};
    std::atomic<bool> stop{false};
    std::atomic<int> answers{0}, wrong{0};
    const auto ask_all = [&] {
        while (!stop) {
            const std::string root_type = read(root, UIA_ControlTypePropertyId);
            const std::string child_type = read(child, UIA_ControlTypePropertyId);
            wrong += root_type != "I4 50032" && root_type != "FAILED";
            wrong += child_type != "I4 50012" && child_type != "FAILED";
            Fragment* parent = nullptr;
            const HRESULT hr = fragment(child)->Navigate(NavigateDirection_Parent, &parent);
            wrong += hr != S_OK && hr != uia::element_not_available;
            if (parent) parent->Release();
            UiaRect box{};
            const HRESULT box_hr = fragment(child)->get_BoundingRectangle(&box);
            wrong += box_hr != S_OK && box_hr != uia::element_not_available;
            ++answers;
        }
    };
    std::vector<std::future<void>> callers;
    for (int i = 0; i < 4; ++i)
        callers.push_back(std::async(std::launch::async, ask_all));
    for (int frame = 0; frame < 2000; ++frame)
        bridge.update(&trees[frame % 2]);
    bridge.detach();
    Sleep(20);  // calls on a window that has gone
    stop = true;
    for (auto& c : callers)
        c.get();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(answers, 0);
}

TEST_F(UiaBridgeTest, ProvidersAreReleasedWhenTheWindowGoesAndAnswerNotAvailable) {
    ComPtr<Simple> root = activate();
    ComPtr<Simple> child = spinner(root);
    ASSERT_TRUE(child);
    DestroyWindow(hwnd);
    EXPECT_EQ(calls.windows_released, 1);
    ASSERT_EQ(calls.disconnected.size(), 2u) << "each provider handed out";

    for (const auto& p : {root, child}) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(p->GetPropertyValue(UIA_NamePropertyId, &v), uia::element_not_available);
        EXPECT_EQ(v.vt, VT_EMPTY);
        IUnknown* pattern = nullptr;
        EXPECT_EQ(p->GetPatternProvider(10002, &pattern), uia::element_not_available);
        Simple* host = nullptr;
        EXPECT_EQ(p->get_HostRawElementProvider(&host), uia::element_not_available);
        ComPtr<Fragment> f = fragment(p);
        ASSERT_TRUE(f);
        Fragment* next = nullptr;
        EXPECT_EQ(f->Navigate(NavigateDirection_FirstChild, &next), uia::element_not_available);
        EXPECT_EQ(f->Navigate(NavigateDirection_Parent, &next), uia::element_not_available);
        EXPECT_EQ(next, nullptr);
        UiaRect r{};
        EXPECT_EQ(f->get_BoundingRectangle(&r), uia::element_not_available);
        SAFEARRAY* ids = nullptr;
        EXPECT_EQ(f->GetRuntimeId(&ids), uia::element_not_available);
        EXPECT_EQ(f->SetFocus(), uia::element_not_available);
        IRawElementProviderFragmentRoot* fr = nullptr;
        EXPECT_EQ(f->get_FragmentRoot(&fr), uia::element_not_available);
    }
    // Trees after the end, and the bridge itself going, change nothing.
    const toolkit::AccessTree tree = view_tree(1.0);
    bridge.update(&tree);
    bridge.detach();
    EXPECT_EQ(calls.windows_released, 1);
    EXPECT_EQ(read(root, UIA_ControlTypePropertyId), "FAILED");
}

// Without the hold, under Wine the apartment UI Automation marshals the providers in is torn down
// once the last client lets go, and the next client's request can leave the window's thread
// waiting for good (mta_hold.hpp): it is taken before the first provider is handed out and kept
// past the window's end, as giving it back could be that teardown.
TEST_F(UiaBridgeTest, HoldsTheApartmentBeforeTheFirstProviderAndNeverGivesItBack) {
    EXPECT_TRUE(calls.holds.empty()) << "nothing held before a client asks";
    ComPtr<Simple> root = activate();
    ASSERT_TRUE(root);
    ask(hwnd);
    ask(hwnd);
    ASSERT_EQ(calls.holds.size(), 1u);
    EXPECT_EQ(calls.holds[0], 0u) << "held before the first provider was handed out";
    DestroyWindow(hwnd);
    bridge.detach();
    EXPECT_EQ(calls.holds.size(), 1u);
}

// Under Wine the answers are made ahead on a thread of the bridge's own (uia_answer.hpp). A
// stand-in for Wine: its answers to the root request are global atoms, as Wine's are, which a
// client that reads one deletes; while the gate is shut, a call waits there, as one stuck on
// Wine's COM lock does.
struct WineFake {
    std::mutex mutex;
    std::condition_variable gate_opened;
    bool gate_open = true;
    DWORD window_thread = GetCurrentThreadId();
    int calls = 0;   // answers made (or being made)
    int inside = 0;  // calls under way at once
    int most_inside = 0;
    bool on_window_thread = false;
    bool kept_registered = false;  // keep_interfaces_registered ran
    bool answered_before_keep = false;
    int windows_released = 0;
    int events = 0;
    std::vector<int> taken_back;  // answer_number of each taken back through ObjectFromLresult
    int last_answer = 0;          // answers to the root request, numbered from 1

    void shut() {
        std::lock_guard lock(mutex);
        gate_open = false;
    }
    void open() {
        std::lock_guard lock(mutex);
        gate_open = true;
        gate_opened.notify_all();
    }
    template <class T>
    T read(T WineFake::*field) {
        std::lock_guard lock(mutex);
        return this->*field;
    }
};
// Never freed: a thread stuck in it may outlive its test. The answers of all tests are numbered
// on, so that no two atoms of them share a name.
WineFake* wine = nullptr;
int answers_so_far = 0;

LRESULT WINAPI wine_return(HWND, WPARAM, LPARAM lparam, Simple* provider) {
    std::unique_lock lock(wine->mutex);
    if (!provider) {
        ++wine->windows_released;
        return 0;
    }
    ++wine->calls;
    wine->on_window_thread |= GetCurrentThreadId() == wine->window_thread;
    wine->answered_before_keep |= !wine->kept_registered;
    wine->most_inside = std::max(wine->most_inside, ++wine->inside);
    wine->gate_opened.wait(lock, [] { return wine->gate_open; });
    --wine->inside;
    if (lparam != uia::root_object_id) return answer_value;  // Wine answers those with nothing
    const std::wstring name = L"VelomireTestAnswer" + std::to_wstring(++wine->last_answer);
    return GlobalAddAtomW(name.c_str());
}
// Which answer a value is: 1 for the first one made, 0 when it is none of them. (Atoms are reused
// once deleted, so the values alone do not tell.)
int answer_number(LRESULT value) {
    wchar_t name[64];
    const UINT n = GlobalGetAtomNameW(static_cast<ATOM>(value), name, 64);
    const std::wstring text(name, n);
    const std::wstring prefix = L"VelomireTestAnswer";
    return text.starts_with(prefix) ? std::stoi(text.substr(prefix.size())) : 0;
}
HRESULT WINAPI wine_take_back(LRESULT value, REFIID, WPARAM, void** object) {
    std::lock_guard lock(wine->mutex);
    wine->taken_back.push_back(answer_number(value));
    GlobalDeleteAtom(static_cast<ATOM>(value));
    *object = nullptr;
    return E_FAIL;
}
HRESULT WINAPI wine_raise(Simple*, int) {
    std::lock_guard lock(wine->mutex);
    ++wine->events;
    wine->on_window_thread |= GetCurrentThreadId() == wine->window_thread;
    return S_OK;
}
bool wine_keep() {
    std::lock_guard lock(wine->mutex);
    wine->kept_registered = true;
    return true;
}

// A client reading its answer, as ObjectFromLresult does in the client's process.
void read_answer(LRESULT value) {
    GlobalDeleteAtom(static_cast<ATOM>(value));
}

// Polls `done` for up to five seconds.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        Sleep(10);
    }
    return done();
}

bool contains(const std::vector<int>& values, int v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

class UiaBridgeUnderWineTest : public UiaBridgeTest {
  protected:
    void SetUp() override {
        wine = new WineFake;
        wine->last_answer = answers_so_far;
        UiaBridgeTest::SetUp();
        functions.return_raw_element_provider = &wine_return;
        functions.object_from_lresult = &wine_take_back;
        functions.keep_interfaces_registered = &wine_keep;
        functions.raise_automation_event = &wine_raise;
        functions.answer_off_thread = true;
    }
    void TearDown() override {
        wine->open();
        UiaBridgeTest::TearDown();
        answers_so_far = wine->read(&WineFake::last_answer) + 1000;  // a stuck one may follow
    }
    LRESULT first_answer_value_ = 0;
    // A root request answered; then as many again made ahead.
    LRESULT first_answer() {
        const LRESULT first = first_answer_value_ = ask(hwnd);
        EXPECT_NE(first, 0);
        EXPECT_TRUE(eventually(
            [&] { return wine->read(&WineFake::calls) == 1 + static_cast<int>(kept_answers); }));
        return first;
    }
    // Asks until answered (the thread refills meanwhile), up to `tries` times 10 ms.
    LRESULT answered_ask(int tries = 500) {
        for (int i = 0; i < tries; ++i) {
            if (const LRESULT value = ask(hwnd)) return value;
            Sleep(10);
        }
        return 0;
    }
};

TEST_F(UiaBridgeUnderWineTest, AnswersAreMadeAheadOffTheWindowsThreadAndRenewedWithTheRealTree) {
    const LRESULT first = first_answer();
    EXPECT_TRUE(wine->read(&WineFake::kept_registered));
    EXPECT_FALSE(wine->read(&WineFake::answered_before_keep))
        << "Wine's interfaces are held before the first answer";

    // The first real tree: the answers made for the placeholder name no host, so they go back
    // and are made anew. The focus event goes out on the thread too.
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    runner.frame_tree = view_tree(1.0);
    pump();
    EXPECT_TRUE(eventually([] { return wine->read(&WineFake::events) == 1; }));
    ASSERT_TRUE(eventually([&] {
        return wine->read(&WineFake::taken_back).size() == kept_answers &&
               wine->read(&WineFake::calls) == 1 + 2 * static_cast<int>(kept_answers);
    }));
    EXPECT_FALSE(contains(wine->read(&WineFake::taken_back), answer_number(first)))
        << "the one handed out is the client's";
    // Those made anew, handed out without a call into Wine on the way.
    const int renewed = wine->read(&WineFake::last_answer) - static_cast<int>(kept_answers);
    for (std::size_t i = 0; i < kept_answers; ++i)
        EXPECT_GT(answer_number(ask(hwnd)), renewed);
    // Other objects are asked of Wine while the window's thread waits, one request at a time.
    EXPECT_EQ(ask(hwnd, OBJID_CLIENT), answer_value);
    EXPECT_FALSE(wine->read(&WineFake::on_window_thread));
    EXPECT_EQ(wine->read(&WineFake::most_inside), 1);
}

TEST_F(UiaBridgeUnderWineTest, AStuckAnswerIsRefusedWithinTheBoundAndAnsweredAgainOnceFree) {
    first_answer();
    wine->shut();  // Wine's lock taken for good, from the next call on
    for (std::size_t i = 0; i < kept_answers; ++i)
        EXPECT_NE(ask(hwnd), 0) << "the answers made ahead still go out";
    ASSERT_TRUE(eventually([] { return wine->read(&WineFake::inside) == 1; }));

    // A crowd of requests taken in one go, as a hundred clients at once: each is refused, and
    // together they keep the window's thread no longer than a frame's bound in any frame.
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    const Clock::time_point crowd = Clock::now();
    for (int i = 0; i < 100; ++i) {
        const Clock::time_point t = Clock::now();
        EXPECT_EQ(ask(hwnd), 0);
        longest = std::max(longest, Clock::now() - t);
    }
    const auto total = Clock::now() - crowd;
    EXPECT_LT(longest, std::chrono::milliseconds(100)) << "no request waits past the bound";
    EXPECT_LT(total, std::chrono::milliseconds(500));
    EXPECT_EQ(wine->read(&WineFake::most_inside), 1) << "one thread in Wine, however many asked";
    pump();
    EXPECT_EQ(runner.tree_requests, 1) << "the tree is still built for later clients";

    // Once Wine lets go, so does the feature.
    wine->open();
    EXPECT_NE(answered_ask(), 0);
}

TEST_F(UiaBridgeUnderWineTest, AnswersNeverHandedOutOrNeverReadGoBackAndCannotPileUp) {
    const int first = answer_number(first_answer());
    read_answer(first_answer_value_);
    // A client that asks and never reads: the answers it leaves are counted, and past the bound
    // further requests are refused, so that they cannot pile up.
    std::vector<LRESULT> unread;
    LRESULT value = 0;
    while (unread.size() < 2 * max_unread_answers && (value = answered_ask(100)) != 0)
        unread.push_back(value);
    EXPECT_EQ(unread.size(), max_unread_answers);
    // One read, and the next request is answered again.
    read_answer(unread.back());
    unread.pop_back();
    const LRESULT again = answered_ask();
    ASSERT_NE(again, 0);
    unread.push_back(again);
    std::vector<int> unread_numbers;
    for (const LRESULT v : unread)
        unread_numbers.push_back(answer_number(v));
    ASSERT_TRUE(eventually([&] {
        return wine->read(&WineFake::calls) ==
               2 + static_cast<int>(max_unread_answers + kept_answers);
    }));
    const int calls_made = wine->read(&WineFake::calls);

    // The window's end: every answer kept or still unread goes back, none that was read, and
    // then the last calls into UI Automation are made.
    DestroyWindow(hwnd);
    const std::vector<int> back = wine->read(&WineFake::taken_back);
    EXPECT_EQ(back.size(), kept_answers + unread.size());
    EXPECT_FALSE(contains(back, first));
    for (const int n : unread_numbers)
        EXPECT_TRUE(contains(back, n)) << n;
    EXPECT_EQ(wine->read(&WineFake::windows_released), 1);
    EXPECT_EQ(wine->read(&WineFake::calls), calls_made);
}

TEST_F(UiaBridgeUnderWineTest, TheWindowsEndWaitsForAStuckThreadOnlyBriefly) {
    first_answer();
    wine->shut();
    for (std::size_t i = 0; i <= kept_answers; ++i)
        ask(hwnd);
    ASSERT_TRUE(eventually([] { return wine->read(&WineFake::inside) == 1; }));
    const auto t = std::chrono::steady_clock::now();
    DestroyWindow(hwnd);
    EXPECT_LT(std::chrono::steady_clock::now() - t,
              std::chrono::milliseconds(close_wait_ms) + std::chrono::seconds(2));
    EXPECT_EQ(wine->read(&WineFake::windows_released), 0) << "its thread is still in Wine";
    // Let go, the thread makes the window's last calls itself.
    wine->open();
    EXPECT_TRUE(eventually([] { return wine->read(&WineFake::windows_released) == 1; }));
}

TEST_F(UiaBridgeTest, OnlyUiAutomationObjectIdsAreTaken) {
    struct Case {
        LPARAM lparam;
        bool taken;
    };
    const Case cases[] = {
        {uia::root_object_id, true},
        {OBJID_CLIENT, true},
        {0, true},
        {1, true},
        {0x7FFF'FFFF, true},
        // Read as a signed 32-bit number, whatever the upper half holds.
        {static_cast<LPARAM>(0xFFFF'FFE7ull), true},  // -25
        {static_cast<LPARAM>(0x1'0000'0005ull), true},
        {OBJID_WINDOW, true},  // 0
        {OBJID_SYSMENU, false},
        {OBJID_TITLEBAR, false},
        {OBJID_MENU, false},
        {OBJID_VSCROLL, false},
        {OBJID_HSCROLL, false},
        {OBJID_SIZEGRIP, false},
        {OBJID_CARET, false},
        {OBJID_CURSOR, false},
        {OBJID_ALERT, false},
        {OBJID_SOUND, false},
        {OBJID_QUERYCLASSNAMEIDX, false},
        {OBJID_NATIVEOM, false},
        {-26, false},
        {static_cast<LPARAM>(0x8000'0000ull), false},
    };
    for (const Case& c : cases) {
        LRESULT result = -1;
        const std::size_t before = calls.answered.size();
        EXPECT_EQ(bridge.on_get_object(0, c.lparam, result), c.taken) << c.lparam;
        EXPECT_EQ(calls.answered.size() - before, c.taken ? 1u : 0u) << c.lparam;
        if (c.taken) {
            EXPECT_EQ(result, answer_value);
        }
    }
    // Passed on, such a request reaches the system's own handling and asks for no tree.
    restart();
    EXPECT_EQ(ask(hwnd, OBJID_CARET), DefWindowProcW(hwnd, WM_GETOBJECT, 0, OBJID_CARET));
    pump();
    EXPECT_EQ(runner.tree_requests, 0);
    EXPECT_TRUE(calls.answered.empty());
}

TEST(UiaBridgeWithoutUiAutomation, LeavesEveryRequestToTheSystem) {
    UiaFunctions none;  // uiautomationcore.dll missing
    FakeRunner runner;
    UiaBridge bridge;
    HWND hwnd = make_test_window();
    ASSERT_NE(hwnd, nullptr);
    bridge.attach(hwnd, runner, &none);
    LRESULT result = 0;
    EXPECT_FALSE(bridge.on_get_object(0, uia::root_object_id, result));
    EXPECT_EQ(runner.tree_requests, 0);
    bridge.detach();
    DestroyWindow(hwnd);
}

TEST(UiaFunctionsOfTheSystem, AreAllThere) {
    const UiaFunctions& f = uia_functions();
    EXPECT_TRUE(f.usable());
    EXPECT_NE(f.disconnect_provider, nullptr);
    EXPECT_NE(f.increment_mta_usage, nullptr);
    EXPECT_NE(f.initialize_com, nullptr);
    EXPECT_NE(f.hold_apartment, nullptr);
    EXPECT_TRUE(f.answer_off_thread) << "these tests run under Wine";
    EXPECT_NE(f.object_from_lresult, nullptr);
    EXPECT_NE(f.keep_interfaces_registered, nullptr);
}

// Wine's own node and provider interfaces take the stand-in's stubs, in the apartment held.
TEST(WineInterfaces, AreKeptRegisteredInTheApartmentHeld) {
    ASSERT_TRUE(hold_process_apartment());
    EXPECT_TRUE(keep_process_wine_interfaces_registered());
}

}  // namespace
}  // namespace win32
