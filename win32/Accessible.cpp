/*
 * Lets a control choose the name and description a screen reader gets. AnswerGetObject answers
 * WM_GETOBJECT for the client area by wrapping the system's standard accessible object in
 * NamedAccessible. The wrapper answers name and description for the control itself through the
 * AccessibleText callback. Every other call, and every call about a child, goes to the system
 * object. The wrapper owns one reference to that object and releases it when its own count reaches
 * zero. Once the control's window is gone, its own texts answer RPC_E_DISCONNECTED.
 */
#include "Accessible.h"

#include "Window.h"

#include <ole2.h>
#include <oleacc.h>

namespace win32 {

namespace {

// A null Out gives E_INVALIDARG. Empty text gives S_FALSE with *Out null, which says there is no
// text. Otherwise *Out is a new BSTR that the caller frees, or E_OUTOFMEMORY if the allocation
// fails.
HRESULT TextAnswer(const std::wstring& Text, BSTR* Out)
{
    if (!Out)
        return E_INVALIDARG;
    *Out = nullptr;
    if (Text.empty())
        return S_FALSE;
    *Out = SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
    return *Out ? S_OK : E_OUTOFMEMORY;
}

bool IsSelf(const VARIANT& Child)
{
    // Only the control itself, given as a VT_I4 CHILDID_SELF, gets the callback's text; child ids
    // go to the system object.
    return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

// A COM object is destroyed by its own Release, never through a pointer to its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Everything but the name and the description goes to the system's object. A reader may hold
// the object after the window is gone: it then answers that it is no longer there.
class NamedAccessible final : public IAccessible
{
public:
    // Takes over the caller's reference to Inner without adding one; the destructor releases it.
    NamedAccessible(IAccessible* Inner, HWND Control, AccessibleText Text)
        : inner_(Inner)
        , control_(Control)
        , text_(Text)
    { }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override
    {
        if (!Object)
            return E_POINTER;
        // These three interfaces answer with this object, so name and description queries reach
        // the overrides. AddRef follows the COM rule that a returned interface carries a
        // reference.
        if (Id == __uuidof(IUnknown) || Id == __uuidof(IDispatch) || Id == __uuidof(IAccessible)) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // IEnumVARIANT, IOleWindow and the like are the system object's.
        return inner_->QueryInterface(Id, Object);
    }
    // The count changes with interlocked operations, so AddRef and Release from different threads
    // cannot lose an update.
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        // The count left after this release; zero means the object has just deleted itself.
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override
    {
        return IsSelf(Child) ? OwnText(false, Name) : inner_->get_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override
    {
        // The flag true asks the callback for the description instead of the name.
        return IsSelf(Child) ? OwnText(true, Description)
                             : inner_->get_accDescription(Child, Description);
    }

    // The IDispatch methods are all answered by the system object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override
    {
        return inner_->GetTypeInfoCount(Count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override
    {
        return inner_->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale, DISPID* Ids) override
    {
        return inner_->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags,
        DISPPARAMS* Parameters, VARIANT* Result, EXCEPINFO* Exception, UINT* Wrong) override
    {
        return inner_->Invoke(Member, Id, Locale, Flags, Parameters, Result, Exception, Wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override
    {
        return inner_->get_accParent(Parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override
    {
        return inner_->get_accChildCount(Count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override
    {
        return inner_->get_accChild(Child, Object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override
    {
        return inner_->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override
    {
        return inner_->get_accRole(Child, Role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override
    {
        return inner_->get_accState(Child, State);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override
    {
        return inner_->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, long* Topic) override
    {
        return inner_->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override
    {
        return inner_->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focus) override
    {
        return inner_->get_accFocus(Focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selection) override
    {
        return inner_->get_accSelection(Selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override
    {
        return inner_->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override
    {
        return inner_->accSelect(Flags, Child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        long* Left, long* Top, long* Width, long* Height, VARIANT Child) override
    {
        return inner_->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) override
    {
        return inner_->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long Left, long Top, VARIANT* Child) override
    {
        return inner_->accHitTest(Left, Top, Child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override
    {
        return inner_->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override
    {
        // A name put here goes to the system object and never changes what get_accName answers for
        // the control itself; that always comes from text_.
        return inner_->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override
    {
        return inner_->put_accValue(Child, Value);
    }

private:
    // Private, so only Release can delete the object; it drops the reference to the system object
    // taken over in the constructor.
    ~NamedAccessible() { inner_->Release(); }

    HRESULT OwnText(bool Description, BSTR* Out) const
    {
        // The callback is never handed a destroyed handle; a reader still holding the object after
        // the window is gone gets RPC_E_DISCONNECTED.
        if (!IsWindow(control_))
            return RPC_E_DISCONNECTED;
        return TextAnswer(text_(control_, Description), Out);
    }

    // Starts at one, the reference of the code that creates the object.
    LONG references_ = 1;
    IAccessible* inner_;
    HWND control_;
    AccessibleText text_;
};

#pragma GCC diagnostic pop

} // namespace

// The interfaces are named by __uuidof: MinGW's oleacc library gives IID_IAccessible as the
// address of an import thunk, not of the identifier.
LRESULT AnswerGetObject(HWND Control, WPARAM W, LPARAM L, AccessibleText Text)
{
    // Any other object id returns 0, which leaves that request to the system's default handling.
    if (static_cast<LONG>(L) != OBJID_CLIENT)
        return 0;
    StartCom();
    IAccessible* inner = nullptr;
    // If the system object cannot be made, 0 leaves the control with its standard accessibility.
    if (FAILED(CreateStdAccessibleObject(
            Control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&inner))))
        return 0;
    auto* object = new NamedAccessible(inner, Control, Text);
    // LresultFromObject takes its own reference for the reader. Releasing the creator's reference
    // afterwards leaves the object alive exactly as long as the reader holds it.
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), W, object);
    object->Release();
    return answer;
}

} // namespace win32
