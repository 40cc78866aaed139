// OLE drag and drop between the process's own windows, and the COM base types it needs.
// There is no COM run-time: CoCreateInstance finds no class, so the shell's drag images are
// absent. DoDragDrop follows the mouse input already queued (as the move and size loop does)
// and ends at the release, at escape, or when the queue runs dry (cancelled).
#pragma once

#include "win32/WinGdiTypes.h"

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4

#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102L)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100L)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101L)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102L)
#define DV_E_FORMATETC ((HRESULT)0x80040064L)
#define DV_E_TYMED ((HRESULT)0x80040069L)
#define DV_E_CLIPFORMAT ((HRESULT)0x8004006AL)
#define DV_E_DVASPECT ((HRESULT)0x8004006BL)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130L)
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)

#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define TYMED_ISTORAGE 8
#define TYMED_GDI 16
#define TYMED_MFPICT 32
#define TYMED_ENHMF 64
#define DVASPECT_CONTENT 1
#define DATADIR_GET 1
#define DATADIR_SET 2
#define CLSCTX_INPROC_SERVER 0x1

typedef WORD CLIPFORMAT;

struct POINTL {
    LONG x;
    LONG y;
};

struct DVTARGETDEVICE;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
typedef FORMATETC* LPFORMATETC;
static_assert(sizeof(FORMATETC) == 32, "Windows layout of FORMATETC");

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;  // objects go through Release
};

// Only their IUnknown part is used here.
struct IStream : IUnknown {};
struct IStorage : IUnknown {};
struct IAdviseSink;
struct IEnumSTATDATA;

struct STGMEDIUM {
    DWORD tymed;
    union {
        HBITMAP hBitmap;
        void* hMetaFilePict;
        void* hEnhMetaFile;
        HGLOBAL hGlobal;
        LPWSTR lpszFileName;
        IStream* pstm;
        IStorage* pstg;
    };
    IUnknown* pUnkForRelease;
};
typedef STGMEDIUM* LPSTGMEDIUM;
static_assert(sizeof(STGMEDIUM) == 24, "Windows layout of STGMEDIUM");

struct IEnumFORMATETC : IUnknown {
    virtual HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** out) = 0;
};

struct IDataObject : IUnknown {
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
    virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
    virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
    virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT DUnadvise(DWORD connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** out) = 0;
};

struct IDropSource : IUnknown {
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

struct IDropTarget : IUnknown {
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
};

struct SHDRAGIMAGE {
    SIZE sizeDragImage;
    POINT ptOffset;
    HBITMAP hbmpDragImage;
    COLORREF crColorKey;
};

// The shell's drag-image objects: declared for callers; CoCreateInstance never makes them.
struct IDropTargetHelper : IUnknown {
    virtual HRESULT DragEnter(HWND target, IDataObject* data, POINT* point, DWORD effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT DragOver(POINT* point, DWORD effect) = 0;
    virtual HRESULT Drop(IDataObject* data, POINT* point, DWORD effect) = 0;
    virtual HRESULT Show(BOOL show) = 0;
};

struct IDragSourceHelper : IUnknown {
    virtual HRESULT InitializeFromBitmap(SHDRAGIMAGE* image, IDataObject* data) = 0;
    virtual HRESULT InitializeFromWindow(HWND window, POINT* point, IDataObject* data) = 0;
};

extern const IID IID_IUnknown;
extern const IID IID_IDataObject;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;
extern const IID IID_IEnumFORMATETC;
extern const IID IID_IDropTargetHelper;
extern const IID IID_IDragSourceHelper;
extern const CLSID CLSID_DragDropHelper;

HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
// No class is registered: REGDB_E_CLASSNOTREG, with *out null.
HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, LPVOID* out);

// The window's drop target is kept with a reference until revoked.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(HWND window);
// Over a registered window (or a window inside one) the target hears DragEnter, DragOver for
// each mouse move and DragLeave when the mouse leaves it, or Drop at the release with the
// allowed effects. The result is DRAGDROP_S_DROP or DRAGDROP_S_CANCEL; *effect is what the
// target answered to Drop (DROPEFFECT_NONE for a cancel or a drop outside any target).
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect);

// A file list in a global block (CF_HDROP): the header, then the paths from pFiles on, each
// ended by a zero and the list by another (UTF-16 when fWide, else UTF-8).
#define CF_HDROP 15
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

// Frees the medium's data by its type, or releases pUnkForRelease when set instead.
void ReleaseStgMedium(STGMEDIUM* medium);
// Copies a global memory block, or a bitmap (CF_BITMAP) as a new 32-bit bitmap.
HANDLE OleDuplicateData(HANDLE source, CLIPFORMAT format, UINT flags);

namespace Win32Internal {
// A drag of another program over the process's windows (the display back end's): the
// registered target under the screen point hears DragEnter, DragOver and DragLeave as it
// changes; the answer is its effect (DROPEFFECT_NONE over no target).
DWORD ExternalDragOver(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects);
void ExternalDragLeave();
// The drop at the point: Drop on the target there; its effect.
DWORD ExternalDrop(IDataObject* data, POINT screen, DWORD keys, DWORD okEffects);
}  // namespace Win32Internal
