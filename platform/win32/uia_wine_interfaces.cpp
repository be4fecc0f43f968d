#include "win32/uia_wine_interfaces.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <algorithm>
#include <iterator>

namespace win32 {

namespace {

// The interfaces of Wine's uiautomationcore (its uia_classes.idl), the same identifiers in Wine 8
// and 10; the first two are in every version, the event ones from Wine 9 on.
constexpr GUID wine_node = {
    0xbccb6799, 0xd831, 0x4057, {0xbd, 0x50, 0x64, 0x25, 0x82, 0x3f, 0xf1, 0xa3}};
constexpr GUID wine_provider = {
    0x57865755, 0x6c05, 0x4522, {0x98, 0xdf, 0x4c, 0xa6, 0x58, 0xb7, 0x68, 0xef}};
constexpr GUID wine_event = {
    0x5e60162c, 0xab0e, 0x4e22, {0xa6, 0x1d, 0x3a, 0x3a, 0xcd, 0x44, 0x2a, 0xba}};
constexpr GUID wine_event_adviser = {
    0x9a754e12, 0xe570, 0x49ab, {0xb2, 0x23, 0x6f, 0x68, 0x71, 0x00, 0x7d, 0x28}};
constexpr GUID wine_interfaces[] = {wine_node, wine_provider, wine_event, wine_event_adviser};

// Stands in for any of those interfaces. No client is handed it, but its stubs answer calls all
// the same, so every slot those interfaces have in any Wine version (eight methods at most after
// IUnknown's, with room to spare) refuses without touching its arguments; the out-parameters stay
// as the stub cleared them. Never destroyed: the stubs hold it until the process ends. (COM
// interfaces have no virtual destructor by design, so GCC's warning about it does not apply.)
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class RefusingObject final : public IUnknown {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && std::find(std::begin(wine_interfaces), std::end(wine_interfaces),
                                             iid) == std::end(wine_interfaces))
            return E_NOINTERFACE;
        *out = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    virtual HRESULT STDMETHODCALLTYPE method_1() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_2() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_3() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_4() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_5() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_6() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_7() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_8() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_9() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_10() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_11() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_12() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_13() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_14() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_15() { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE method_16() { return E_NOTIMPL; }

  private:
    // Declared last, so that its slots come after the methods'.
    virtual ~RefusingObject() = default;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace

bool keep_wine_interfaces_registered() {
    static RefusingObject* const object = new RefusingObject;
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
    bool node_and_provider = true;
    for (const GUID& iid : wine_interfaces) {
        // Table-strong: the stub stays until the data is released, which it never is (releasing
        // the stream leaves it). An event interface that this Wine lacks fails here, and is not
        // needed.
        const HRESULT hr =
            CoMarshalInterface(stream, iid, object, MSHCTX_LOCAL, nullptr, MSHLFLAGS_TABLESTRONG);
        if (FAILED(hr) && (iid == wine_node || iid == wine_provider)) node_and_provider = false;
    }
    stream->Release();
    return node_and_provider;
}

bool keep_process_wine_interfaces_registered() {
    static const bool held = keep_wine_interfaces_registered();
    return held;
}

}  // namespace win32
