#include "win32/uia_provider.hpp"

#include <string>

#include "toolkit/access_geometry.hpp"

namespace win32 {

namespace {

// The action a client's SetFocus asks for, as the toolkit numbers its actions.
constexpr std::uint32_t focus_action = 0;

HRESULT set_i4(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
    return S_OK;
}

HRESULT set_bool(VARIANT* v, bool value) {
    v->vt = VT_BOOL;
    v->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT set_bstr(VARIANT* v, const std::wstring& text) {
    BSTR s = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!s) return E_OUTOFMEMORY;
    v->vt = VT_BSTR;
    v->bstrVal = s;
    return S_OK;
}

int control_type(toolkit::Role role) {
    switch (role) {
        case toolkit::Role::window:
            return uia::window_control_type;
        case toolkit::Role::progress_indicator:
            return uia::progress_bar_control_type;
    }
    return uia::window_control_type;
}

// The window's current title. InternalGetWindowText reads the text the system keeps for the
// window instead of sending WM_GETTEXT: providers run on UI Automation's threads, and a message
// sent from there to a window thread that is itself waiting on UI Automation would never return.
std::wstring window_title(HWND hwnd) {
    std::wstring text(256, L'\0');
    for (;;) {
        const int copied = InternalGetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
        // A full buffer may mean a cut title: try again with room to spare.
        if (copied < static_cast<int>(text.size()) - 1 || text.size() >= 65536) {
            text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The screen position of the client area's top-left corner, read at each query so that moving
// the window shows at once.
POINT client_origin(HWND hwnd) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

template <class Interface>
HRESULT hand_out(ComPtr<NodeProvider> provider, Interface** out) {
    *out = provider ? static_cast<Interface*>(provider.detach()) : nullptr;
    return S_OK;
}

}  // namespace

ComPtr<NodeProvider> NodeProvider::create(std::shared_ptr<BridgeState> state, toolkit::NodeId id,
                                          bool root) {
    return ComPtr<NodeProvider>::adopt(new NodeProvider(std::move(state), id, root));
}

HRESULT NodeProvider::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple)
        *out = static_cast<IRawElementProviderSimple*>(this);
    else if (iid == IID_IRawElementProviderFragment)
        *out = static_cast<IRawElementProviderFragment*>(this);
    else if (iid == IID_IRawElementProviderFragmentRoot && root_)
        *out = static_cast<IRawElementProviderFragmentRoot*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG NodeProvider::AddRef() {
    return ++references_;
}

ULONG NodeProvider::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT NodeProvider::get_ProviderOptions(ProviderOptions* out) {
    if (!out) return E_POINTER;
    // Workaround(Wine): no COM threading, as with it navigation deadlocks; the providers are safe
    // to call on any thread anyway.
    *out = ProviderOptions_ServerSideProvider;
    return S_OK;
}

HRESULT NodeProvider::GetPatternProvider(PATTERNID, IUnknown** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        // No control patterns: the spinner has no value, range, invoke, toggle or selection.
        return state_->live_node_locked(id_, root_) ? S_OK : uia::element_not_available;
    });
}

HRESULT NodeProvider::GetPropertyValue(PROPERTYID property, VARIANT* out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        VariantInit(out);  // VT_EMPTY: "not supplied", the system's default applies
        std::lock_guard lock(state_->mutex);
        const toolkit::AccessNode* node = state_->live_node_locked(id_, root_);
        if (!node) return uia::element_not_available;
        const bool focus_node = node->id == state_->tree.focus;
        switch (property) {
            case UIA_ControlTypePropertyId:
                return set_i4(out, control_type(node->role));
            case UIA_NamePropertyId:
                // The window's name is never kept in the tree: each query reads the title.
                return set_bstr(out, root_ ? window_title(state_->hwnd) : std::wstring());
            case UIA_NativeWindowHandlePropertyId:
                // Window handles fit in 32 bits, as this property's type requires.
                if (root_) set_i4(out, static_cast<LONG>(reinterpret_cast<LONG_PTR>(state_->hwnd)));
                return S_OK;
            case UIA_HasKeyboardFocusPropertyId:
                return set_bool(out, focus_node && state_->window_focused);
            case UIA_IsKeyboardFocusablePropertyId:
                return set_bool(out, focus_node);
            case UIA_IsEnabledPropertyId:
                return set_bool(out, !node->disabled);
            case UIA_IsControlElementPropertyId:
            case UIA_IsContentElementPropertyId:
                return set_bool(out, true);
            case UIA_LiveSettingPropertyId:
                return set_i4(out, uia::live_setting_off);
            default:
                return S_OK;
        }
    });
}

HRESULT NodeProvider::get_HostRawElementProvider(IRawElementProviderSimple** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        HWND host = nullptr;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->live_node_locked(id_, root_)) return uia::element_not_available;
            // Only the real root names the window as its host, whose properties (such as the
            // window's rectangle) the system merges in; the placeholder names none.
            if (root_ && state_->lifecycle.mode() == runner::AccessBridgeState::Mode::active)
                host = state_->hwnd;
        }
        // Outside the lock: the system may call back into providers.
        return host ? state_->uia.host_provider_from_hwnd(host, out) : S_OK;
    });
}

HRESULT NodeProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        const toolkit::AccessNode* node = state_->live_node_locked(id_, root_);
        if (!node) return uia::element_not_available;
        const toolkit::AccessTree& tree = state_->tree;
        const bool is_root = node->id == tree.root;
        std::optional<toolkit::NodeId> target;
        switch (direction) {
            case NavigateDirection_Parent:
                // The root's parent is the window, which the host provider supplies.
                if (!is_root) target = node->parent;
                break;
            case NavigateDirection_FirstChild:
            case NavigateDirection_LastChild:
                tree.for_each_child(node->id, [&](const toolkit::AccessNode& child) {
                    if (!target || direction == NavigateDirection_LastChild) target = child.id;
                });
                break;
            case NavigateDirection_NextSibling:
            case NavigateDirection_PreviousSibling: {
                if (is_root) break;
                std::optional<toolkit::NodeId> previous;
                bool passed = false;
                tree.for_each_child(node->parent, [&](const toolkit::AccessNode& sibling) {
                    if (passed) {
                        if (direction == NavigateDirection_NextSibling && !target)
                            target = sibling.id;
                    } else if (sibling.id == node->id) {
                        passed = true;
                        if (direction == NavigateDirection_PreviousSibling) target = previous;
                    } else {
                        previous = sibling.id;
                    }
                });
                break;
            }
        }
        if (!target) return S_OK;
        return hand_out(state_->provider_locked(*target), out);
    });
}

HRESULT NodeProvider::GetRuntimeId(SAFEARRAY** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        if (!state_->live_node_locked(id_, root_)) return uia::element_not_available;
        // The root is hosted in the window, whose identifier the system uses.
        if (root_) return S_OK;
        // Unique within this window: the node's 64-bit identifier in two halves.
        const LONG parts[3] = {uia::append_runtime_id, static_cast<LONG>(id_ & 0xFFFF'FFFFu),
                               static_cast<LONG>(id_ >> 32)};
        SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 3);
        if (!ids) return E_OUTOFMEMORY;
        for (LONG i = 0; i < 3; ++i) {
            LONG value = parts[i];
            if (const HRESULT hr = SafeArrayPutElement(ids, &i, &value); FAILED(hr)) {
                SafeArrayDestroy(ids);
                return hr;
            }
        }
        *out = ids;
        return S_OK;
    });
}

HRESULT NodeProvider::get_BoundingRectangle(UiaRect* out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = UiaRect{0, 0, 0, 0};
        std::lock_guard lock(state_->mutex);
        const toolkit::AccessNode* node = state_->live_node_locked(id_, root_);
        if (!node) return uia::element_not_available;
        // The root's rectangle comes from its host, the window.
        if (root_) return S_OK;
        const std::optional<toolkit::AccessRect> r =
            toolkit::client_pixel_rect(state_->tree, node->id);
        if (!r) return S_OK;
        const POINT origin = client_origin(state_->hwnd);
        *out = UiaRect{r->x0 + origin.x, r->y0 + origin.y, r->x1 - r->x0, r->y1 - r->y0};
        return S_OK;
    });
}

HRESULT NodeProvider::GetEmbeddedFragmentRoots(SAFEARRAY** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_OK;
}

HRESULT NodeProvider::SetFocus() {
    return com_method([&]() -> HRESULT {
        std::lock_guard lock(state_->mutex);
        const toolkit::AccessNode* node = state_->live_node_locked(id_, root_);
        if (!node) return uia::element_not_available;
        // The request reaches the toolkit as input of the next frame, on the window's thread.
        PostMessageW(state_->hwnd, state_->action_message, static_cast<WPARAM>(node->id),
                     focus_action);
        return S_OK;
    });
}

HRESULT NodeProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        if (!state_->live_node_locked(id_, root_)) return uia::element_not_available;
        return hand_out(state_->provider_locked(state_->tree.root), out);
    });
}

HRESULT NodeProvider::ElementProviderFromPoint(double x, double y,
                                               IRawElementProviderFragment** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        if (!state_->live_node_locked(id_, root_)) return uia::element_not_available;
        const toolkit::AccessTree& tree = state_->tree;
        const POINT origin = client_origin(state_->hwnd);
        const double cx = x - origin.x, cy = y - origin.y;
        // The last node in tree order that holds the point is the topmost; else the root itself.
        toolkit::NodeId hit = tree.root;
        for (const toolkit::AccessNode& n : tree.nodes) {
            if (n.id == tree.root) continue;
            const std::optional<toolkit::AccessRect> r = toolkit::client_pixel_rect(tree, n.id);
            if (r && cx >= r->x0 && cx < r->x1 && cy >= r->y0 && cy < r->y1) hit = n.id;
        }
        return hand_out(state_->provider_locked(hit), out);
    });
}

HRESULT NodeProvider::GetFocus(IRawElementProviderFragment** out) {
    return com_method([&]() -> HRESULT {
        if (!out) return E_POINTER;
        *out = nullptr;
        std::lock_guard lock(state_->mutex);
        if (!state_->live_node_locked(id_, root_)) return uia::element_not_available;
        const toolkit::AccessTree& tree = state_->tree;
        // Null when the focus is on the root itself.
        if (tree.focus == tree.root || !tree.find(tree.focus)) return S_OK;
        return hand_out(state_->provider_locked(tree.focus), out);
    });
}

}  // namespace win32
