#pragma once
// One UI Automation element: a node of the window's accessibility tree. It holds the node's
// identifier and the window's shared state, never a pointer into a tree, so it stays safe to call
// after the tree changed or the window went; it then answers UIA_E_ELEMENTNOTAVAILABLE.
// Server-side only, without COM threading: UI Automation calls it on threads of its own.
#include <atomic>
#include <memory>

#include "win32/uia_api.hpp"
#include "win32/uia_state.hpp"

namespace win32 {

// COM interfaces have no virtual destructor by design: an object is only ever destroyed by its own
// Release, never through an interface pointer, so GCC's warning about it does not apply here.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class NodeProvider final : public IRawElementProviderSimple,
                           public IRawElementProviderFragment,
                           public IRawElementProviderFragmentRoot {
  public:
    // Starts with one reference, the caller's. The root provider answers as the fragment root.
    static ComPtr<NodeProvider> create(std::shared_ptr<BridgeState> state, toolkit::NodeId id,
                                       bool root);

    IRawElementProviderSimple* simple() { return this; }
    IRawElementProviderFragment* fragment() { return this; }
    toolkit::NodeId id() const { return id_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override;

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                       IRawElementProviderFragment** out) override;
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override;
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override;
    HRESULT STDMETHODCALLTYPE SetFocus() override;
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override;

    // IRawElementProviderFragmentRoot (the root only)
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) override;
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override;

  private:
    NodeProvider(std::shared_ptr<BridgeState> state, toolkit::NodeId id, bool root)
        : state_(std::move(state)), id_(id), root_(root) {}
    virtual ~NodeProvider() = default;

    const std::shared_ptr<BridgeState> state_;
    const toolkit::NodeId id_;
    const bool root_;
    std::atomic<ULONG> references_{1};
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace win32
