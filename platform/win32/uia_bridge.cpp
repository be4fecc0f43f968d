// The bridge's life on the window thread: activation, trees, focus, actions and the window's end.
#include <map>
#include <utility>

#include "win32/queued_dpi_change.hpp"
#include "win32/uia_api.hpp"
#include "win32/uia_bridge.hpp"
#include "win32/uia_provider.hpp"
#include "win32/uia_state.hpp"

namespace win32 {

namespace {

// While another thread or process waits in SendMessage for the message being handled, the window
// thread is in an input-synchronous call, in which COM refuses calls out of the process. Replying
// first lets the sender go and makes such calls possible.
void release_waiting_sender(LRESULT result) {
    if ((InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_REPLIED)) == ISMEX_SEND)
        ReplyMessage(result);
}

}  // namespace

UiaBridge::~UiaBridge() {
    detach();
}

void UiaBridge::attach(HWND hwnd, runner::EventHandler& handler, const UiaFunctions* uia) {
    detach();
    hwnd_ = hwnd;
    handler_ = &handler;
    uia_ = uia;
    window_focused_ = GetFocus() == hwnd;  // on the window's own thread, where this is meaningful
    action_message_ = RegisterWindowMessageW(L"VelomireAccessAction");
    tree_request_message_ = RegisterWindowMessageW(L"VelomireAccessTreeRequest");
}

bool UiaBridge::on_get_object(WPARAM wparam, LPARAM lparam, LRESULT& result) {
    // Only the object identifiers UI Automation asks with; the rest (caret, scroll bars, ...)
    // stay with the system's own handling.
    const LONG object_id = static_cast<LONG>(lparam);
    if (object_id != uia::root_object_id && object_id != OBJID_CLIENT && object_id < 0)
        return false;
    if (!hwnd_) return false;
    if (!uia_) uia_ = &uia_functions();
    if (!uia_->usable()) return false;

    if (!state_) {
        // Before any provider is marshalled: the apartment UI Automation hands them out in must
        // outlive every client (see mta_hold.hpp).
        if (uia_->hold_apartment) uia_->hold_apartment();
        state_ = std::make_shared<BridgeState>(hwnd_, *uia_, action_message_, window_focused_);
    }
    bool first = false;
    ComPtr<NodeProvider> root;
    {
        std::lock_guard lock(state_->mutex);
        first = state_->lifecycle.client_asked();
        root = state_->provider_locked(state_->tree.root);
    }
    if (uia_->answer_off_thread) {
        // Refused (no answer in time): the client gets nothing this time, the frames go on.
        result = answers_.answer(*uia_, hwnd_, wparam, lparam, root->simple()).value_or(0);
    } else {
        // COM may wait for other processes in here, taking messages from the queue meanwhile.
        const ForeignLoopScope foreign_loop;
        result = uia_->return_raw_element_provider(hwnd_, wparam, lparam, root->simple());
    }
    // The runner hears of it as an event of its loop, once this message is answered: the client
    // gets the placeholder without waiting for a frame, and the frame (with the events it may
    // raise) is not drawn inside a message another process is waiting for.
    if (first) PostMessageW(hwnd_, tree_request_message_, 0, 0);
    return true;
}

void UiaBridge::update(const toolkit::AccessTree* tree) {
    if (!state_) return;
    bool activated = false, focus_moved = false, layout_changed = false, focused = false;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->hwnd) return;
        const auto news = state_->lifecycle.tree_arrived(tree, state_->tree);
        if (news == runner::AccessBridgeState::TreeNews::none) return;
        activated = news == runner::AccessBridgeState::TreeNews::first;
        focus_moved = state_->tree.focus != tree->focus;
        layout_changed = state_->tree.root != tree->root || state_->tree.nodes != tree->nodes;
        state_->tree = *tree;
        focused = state_->window_focused;
    }
    // The real root names its host, which the answers made ahead for the placeholder lack.
    if (activated) answers_.renew();
    // Events go out with the lock released: the system may call back into the providers.
    if (activated) {
        if (focused) raise(tree->focus, uia::focus_changed_event);
        return;
    }
    if (focus_moved && focused) raise(tree->focus, uia::focus_changed_event);
    if (layout_changed) raise(tree->root, uia::layout_invalidated_event);
}

bool UiaBridge::on_message(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case WM_SETFOCUS:
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE:
            set_window_focus(true);
            return false;
        case WM_KILLFOCUS:
        case WM_ENTERMENULOOP:
        case WM_ENTERSIZEMOVE:
            set_window_focus(false);
            return false;
        case WM_DESTROY:
            detach();
            return false;
        default:
            break;
    }
    if (msg == tree_request_message_ && tree_request_message_ != 0) {
        if (state_ && handler_) handler_->access_tree_requested();
        return true;
    }
    if (msg != action_message_ || action_message_ == 0) return false;
    // Posted by a provider on one of UI Automation's threads; now on the window's thread.
    if (state_ && handler_)
        handler_->access_action_requested(toolkit::AccessActionRequest{
            static_cast<std::uint64_t>(wparam), static_cast<std::uint32_t>(lparam)});
    return true;
}

void UiaBridge::detach() {
    const HWND hwnd = std::exchange(hwnd_, nullptr);
    handler_ = nullptr;
    if (!hwnd || !state_) return;  // no client ever asked: nothing was handed out
    std::map<toolkit::NodeId, ComPtr<NodeProvider>> providers;
    {
        std::lock_guard lock(state_->mutex);
        state_->hwnd = nullptr;  // from here on every provider answers "not available"
        state_->tree = {};
        providers.swap(state_->providers);
    }
    // Both calls may reach client processes, which they cannot do from within a message another
    // thread is waiting for.
    release_waiting_sender(0);
    // The functions themselves, not the table: under Wine the calls may come after the bridge.
    auto last_calls = [release = uia_->return_raw_element_provider,
                       disconnect = uia_->disconnect_provider, hwnd,
                       providers = std::move(providers)]() mutable {
        release(hwnd, 0, 0, nullptr);
        if (disconnect)
            for (auto& entry : providers)
                disconnect(entry.second->simple());
        // Dropping these references also ends the providers' cycle with the state.
        providers.clear();
    };
    if (uia_->answer_off_thread) {
        // Made by the answer thread after it has taken back its answers, like every call there
        // that can wait on Wine's COM.
        answers_.shut_down(std::move(last_calls));
    } else {
        const ForeignLoopScope foreign_loop;  // as in on_get_object
        last_calls();
    }
    state_.reset();
}

void UiaBridge::set_window_focus(bool focused) {
    window_focused_ = focused;
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->window_focused = focused;
}

void UiaBridge::raise(toolkit::NodeId node, int event_id) {
    ComPtr<NodeProvider> provider;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->hwnd || !state_->tree.find(node)) return;
        provider = state_->provider_locked(node);
    }
    if (uia_->answer_off_thread) {
        // Wine raises it to the clients listening, through its COM, as its answers do.
        answers_.post([raise = uia_->raise_automation_event, provider, event_id] {
            raise(provider->simple(), event_id);
        });
        return;
    }
    const ForeignLoopScope foreign_loop;  // as in on_get_object
    uia_->raise_automation_event(provider->simple(), event_id);
}

}  // namespace win32
