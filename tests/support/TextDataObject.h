// Another program's data object: one text in one clipboard format, handed out as global memory.
// It lives on the stack; it counts its references (every one taken must be given back) and the
// reads of its text.
#pragma once

#include "win32/WinGlobalMemory.h"
#include "win32/WinOle.h"

#include <cstring>
#include <string>

// Release never deletes the object, and references starts at 1 for the creator, so a test can
// check that the count is back to 1 to see that every reference was given back.
struct TextDataObject : IDataObject {
    TextDataObject(CLIPFORMAT format, std::string bytes) : format(format), bytes(std::move(bytes)) {}

    // Clears out first, so a refused interface leaves it null; each accepted query adds a
    // reference.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!(iid == IID_IUnknown) && !(iid == IID_IDataObject))
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    // Each successful call allocates a new movable global block holding the bytes as they are,
    // with no terminator added. Because pUnkForRelease is null, the receiver frees the block;
    // reads counts successful calls only.
    HRESULT GetData(FORMATETC* f, STGMEDIUM* medium) override
    {
        if (QueryGetData(f) != S_OK)
            return DV_E_FORMATETC;
        ++reads;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(medium->hGlobal), bytes.data(), bytes.size());
        GlobalUnlock(medium->hGlobal);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* f) override
    {
        // Accepts only the stored format, and only when the requested media include global memory.
        return f->cfFormat == format && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    CLIPFORMAT format;
    std::string bytes;
    int reads = 0;
    // Starts at 1 for the creator's own reference.
    ULONG references = 1;
};
