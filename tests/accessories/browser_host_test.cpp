/*
 * Checks ATLMAKEDISPATCH and the browser pane's download control on live objects, windows and the
 * built program file. The variant tests hand a stack object to the call and read its reference
 * count before and after the variant is cleared, so a missing or extra AddRef shows as a wrong
 * number. One of them repeats this through the export of the loaded program, whose import table a
 * helper fills first. The pane tests share a visible top window and ask a pane's site or control
 * for its answers.
 */
#include "accessories/browser_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/browser_pane.h"

namespace {

// An object that counts its references.
class Counted : public IUnknown {
public:
    // Refuses each interface and sets the out pointer to null. A conversion that asked for
    // IDispatch would therefore end up with null, so the pointer checks in the tests show that the
    // address is stored as given.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // The test's own reference counts as 1, so 2 means that the variant holds the object and 1
    // that it let go.
    ULONG refs = 1;
};

TEST(MakeDispatch, FreesWhatTheVariantHeldAndHoldsTheInterfaceWithOneMoreReference) {
    Counted object;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"a text the call must free");
    ATLMAKEDISPATCH(&object, &v);
    EXPECT_EQ(v.vt, VT_DISPATCH);
    EXPECT_EQ(static_cast<void*>(v.pdispVal), static_cast<void*>(&object));
    EXPECT_EQ(object.refs, 2u);
    // Clearing the variant gives the reference back.
    VariantClear(&v);
    EXPECT_EQ(object.refs, 1u);
}

TEST(MakeDispatch, ANullPointerGivesANullDispatchVariantAndANullVariantIsLeftAlone) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 7;
    ATLMAKEDISPATCH(nullptr, &v);
    EXPECT_EQ(v.vt, VT_DISPATCH);
    EXPECT_EQ(v.pdispVal, nullptr);
    Counted object;
    ATLMAKEDISPATCH(&object, nullptr);
    EXPECT_EQ(object.refs, 1u);
}

// The program file exports exactly one name, ATLMAKEDISPATCH, undecorated.
TEST(MakeDispatch, TheProgramFileExportsItByItsPlainNameAlone) {
    const std::string program = std::string(OML_DIST_DIR) + "/OML.exe";
    // Mapped without loading its imports or running its entry point: enough to read the tables,
    // but not to call the export.
    HMODULE image = LoadLibraryExA(program.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr) << program;
    EXPECT_NE(GetProcAddress(image, "ATLMAKEDISPATCH"), nullptr);
    auto* base = reinterpret_cast<const BYTE*>(image);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // Addresses in the headers are offsets from the load base. Zero would mean no export table,
    // and the reads below would then take the file header for one, so the test stops here.
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    ASSERT_EQ(exports->NumberOfNames, 1u);
    EXPECT_EQ(exports->NumberOfFunctions, 1u);
    auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    EXPECT_STREQ(reinterpret_cast<const char*>(base + names[0]), "ATLMAKEDISPATCH");
    FreeLibrary(image);
}

// The program file loaded as a library. Wine maps a program loaded this way without filling its
// import table, so the test fills it, as the loader does for the running program, and the export
// can then run as it does there.
HMODULE LoadProgramWithImports() {
    const std::string folder = OML_DIST_DIR;
    HMODULE image = LoadLibraryA((folder + "/OML.exe").c_str());
    if (!image) return nullptr;
    auto* base = reinterpret_cast<BYTE*>(image);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The table ends at a descriptor whose Name is zero. The test of VirtualAddress comes first,
    // so an image without imports skips the loop before a descriptor is read.
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); dir.VirtualAddress && d->Name;
         ++d) {
        const char* name = reinterpret_cast<const char*>(base + d->Name);
        HMODULE library = LoadLibraryA((folder + "/" + name).c_str());
        if (!library) library = LoadLibraryA(name);
        if (!library) return nullptr;
        // Names are read from OriginalFirstThunk, which keeps them; where that is zero, FirstThunk
        // holds them until it is overwritten. Both pointers then walk the same table, which works
        // because an entry is read before its slot is written.
        auto* wanted = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk
                                                                                           : d->FirstThunk));
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; wanted->u1.AddressOfData; ++wanted, ++slot) {
            // An entry with the top bit set imports by number: 0x80000010 in a 32-bit image asks
            // for ordinal 16.
            const char* proc = IMAGE_SNAP_BY_ORDINAL(wanted->u1.Ordinal)
                                   ? MAKEINTRESOURCEA(IMAGE_ORDINAL(wanted->u1.Ordinal))
                                   : reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + wanted->u1.AddressOfData)->Name;
            DWORD old = 0;
            // The slots may lie in read-only memory, so the page is opened for the write and gets
            // its old protection back. The second call needs a valid place for the previous value
            // too, hence the same variable.
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(GetProcAddress(library, proc));
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
        }
    }
    return image;
}

// The export called by its name in the program file behaves as the function linked here: it
// clears what the variant held (a text, or an object that gets its reference back), then holds
// the interface with one more reference, or null with none.
TEST(MakeDispatch, TheProgramFilesExportClearsTheVariantAndHoldsTheInterface) {
    using MakeDispatch = void(__stdcall*)(IUnknown*, VARIANT*);
    HMODULE program = LoadProgramWithImports();
    ASSERT_NE(program, nullptr);
    auto exported = reinterpret_cast<MakeDispatch>(GetProcAddress(program, "ATLMAKEDISPATCH"));
    ASSERT_NE(exported, nullptr);
    // The program's own copy, not the one linked into this test.
    EXPECT_NE(exported, &ATLMAKEDISPATCH);
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(reinterpret_cast<void*>(exported), &region, sizeof region);
    // For a mapped image, the allocation base is the module's load address, so equality shows that
    // the function lies in the program file.
    EXPECT_EQ(region.AllocationBase, static_cast<void*>(program));

    for (MakeDispatch make : {exported, &ATLMAKEDISPATCH}) {
        SCOPED_TRACE(make == exported ? "exported" : "linked");
        for (bool nullInterface : {false, true}) {
            for (VARTYPE held : {VT_BSTR, VT_UNKNOWN, VT_EMPTY}) {
                SCOPED_TRACE(std::to_string(held) + (nullInterface ? " null interface" : ""));
                Counted object, earlier;
                VARIANT v;
                VariantInit(&v);
                v.vt = held;
                if (held == VT_BSTR) v.bstrVal = SysAllocString(L"a text the call must free");
                if (held == VT_UNKNOWN) {
                    // One reference for the variant and one for the test make 2; the call must
                    // bring it to 1. With the other held types this object stays at 1, so the same
                    // check fits.
                    earlier.AddRef();
                    v.punkVal = &earlier;
                }
                make(nullInterface ? nullptr : &object, &v);
                EXPECT_EQ(earlier.refs, 1u);
                EXPECT_EQ(v.vt, VT_DISPATCH);
                EXPECT_EQ(static_cast<void*>(v.pdispVal), nullInterface ? nullptr : static_cast<void*>(&object));
                EXPECT_EQ(object.refs, nullInterface ? 1u : 2u);
                VariantClear(&v);
                EXPECT_EQ(object.refs, 1u);
            }
        }
        Counted object;
        make(&object, nullptr);
        EXPECT_EQ(object.refs, 1u);
    }
    FreeLibrary(program);
}

class BrowserPane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::InitBrowserHost());
        top = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(top, nullptr);
    }
    void TearDown() override {
        if (top) DestroyWindow(top);
    }
    HWND Pane(const char* progId) {
        return CreateWindowExA(0, "AtlAxWin", progId, WS_CHILD | WS_VISIBLE, 10, 10, 400, 300, top,
                               reinterpret_cast<HMENU>(5), nullptr, nullptr);
    }
    HWND top = nullptr;
};

TEST_F(BrowserPane, TheProgramsSiteAnswersTheDownloadControlAndTheControlStillNavigates) {
    HWND pane = Pane("Shell.Explorer");
    ASSERT_NE(pane, nullptr);
    long flags = 0;
    // ATL's own site has no such answer.
    const HRESULT before = testing_support::AskAmbientDownloadControl(pane, flags);
    EXPECT_TRUE(FAILED(before) || flags != ReceivedMailDownloadControl);

    ASSERT_TRUE(SetHostedDownloadControl(pane, ReceivedMailDownloadControl));
    ASSERT_EQ(testing_support::AskAmbientDownloadControl(pane, flags), S_OK);
    EXPECT_EQ(flags, ReceivedMailDownloadControl);
    // The equality above compares with a constant; this loop pins what the constant contains, so
    // dropping one of these flags from it fails here.
    for (long bit : {DLCTL_NO_SCRIPTS, DLCTL_NO_JAVA, DLCTL_NO_RUNACTIVEXCTLS, DLCTL_NO_DLACTIVEXCTLS,
                     DLCTL_NO_FRAMEDOWNLOAD, DLCTL_NO_BEHAVIORS, DLCTL_NO_CLIENTPULL, DLCTL_DLIMAGES})
        EXPECT_TRUE(flags & bit) << std::hex << bit;

    // The wrapped site still hosts the control: it takes a navigation by name.
    IUnknown* control = HostedControl(pane);
    ASSERT_NE(control, nullptr);
    VARIANT wrapped;
    VariantInit(&wrapped);
    ATLMAKEDISPATCH(control, &wrapped);
    // The variant now holds its own reference, so the one from HostedControl can go at once.
    control->Release();
    IDispatch* browser = nullptr;
    // The variant keeps the pointer as it was given, so a real IDispatch has to be asked for
    // before its methods are called.
    ASSERT_EQ(wrapped.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&browser)), S_OK);
    VariantClear(&wrapped);
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"NAVIGATE");
    ASSERT_EQ(browser->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    VARIANT address;
    VariantInit(&address);
    address.vt = VT_BSTR;
    address.bstrVal = SysAllocString(L"about:blank");
    DISPPARAMS params{&address, nullptr, 1, 0};
    EXPECT_EQ(browser->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              S_OK);
    VariantClear(&address);
    browser->Release();
}

TEST_F(BrowserPane, APaneWithoutAControlGetsNoSite) {
    HWND pane = Pane("No.Such.Control");
    ASSERT_NE(pane, nullptr);
    // An unknown name still gives a window, so an empty pane and a null window are two separate
    // cases.
    EXPECT_EQ(HostedControl(pane), nullptr);
    EXPECT_FALSE(SetHostedDownloadControl(pane, ReceivedMailDownloadControl));
    EXPECT_EQ(HostedControl(nullptr), nullptr);
}

}  // namespace
