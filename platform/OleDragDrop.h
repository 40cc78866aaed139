// OLE drag and drop: a drop target that tells its window what happens through the toolkit's
// drag messages, and the data object, format enumerator and drop source a host hands to
// DoDragDrop when the toolkit is the source. Objects are used on their window's thread only,
// so reference counts are plain. A new object has no reference: the creator takes the first.
#pragma once

#include "win32/Win32.h"

#include <string>
#include <vector>

// Answered only by CIDataObject: a drop target asks it to know a data object for the
// toolkit's own and read its drop string.
extern const IID IID_CIDataObject;

class CIDropTarget : public IDropTarget {
public:
    explicit CIDropTarget(HWND target);
    virtual ~CIDropTarget();
    CIDropTarget(const CIDropTarget&) = delete;
    CIDropTarget& operator=(const CIDropTarget&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    void AddSuportedFormat(FORMATETC& format);
    void SetTargetWnd(HWND window) { m_targetWnd = window; }

    HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    // The window hears UIMSG_DROP with the dropped text in lParam (null when there is none):
    // a toolkit data object's drop string, else CF_UNICODETEXT or CF_TEXT read through GetData
    // (at most kDropTextLimit bytes of UTF-8). The text lives until the message returns.
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    // Picks the effect from the keys and what the source allows; false when nothing is dropped.
    bool QueryDrop(DWORD keys, DWORD* effect);

    static constexpr size_t kDropTextLimit = 64 * 1024;

private:
    void ReadDropText(IDataObject* data);

    ULONG m_references = 0;
    bool m_allowDrop = false;
    IDropTargetHelper* m_imageHelper = nullptr;
    std::vector<FORMATETC> m_formats;
    const FORMATETC* m_matched = nullptr;  // into m_formats
    HWND m_targetWnd = nullptr;
    std::string m_dropText;
};

class CIDropSource : public IDropSource {
public:
    CIDropSource() = default;
    virtual ~CIDropSource() = default;
    CIDropSource(const CIDropSource&) = delete;
    CIDropSource& operator=(const CIDropSource&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override;
    HRESULT GiveFeedback(DWORD effect) override;

    bool Dropped() const { return m_dropped; }

private:
    ULONG m_references = 0;
    bool m_dropped = false;
};

class CIDataObject : public IDataObject {
public:
    explicit CIDataObject(CIDropSource* source);  // borrowed
    virtual ~CIDataObject();
    CIDataObject(const CIDataObject&) = delete;
    CIDataObject& operator=(const CIDataObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    // With release the object takes the medium over; otherwise it keeps a copy.
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

    static void CopyMedium(STGMEDIUM* dest, const STGMEDIUM* source, const FORMATETC* format);
    // Keeps at most 255 bytes, never cutting a UTF-8 character; null clears the text.
    void SetDropString(const char* text);
    char* GetDropString() { return m_dropString; }

private:
    ULONG m_references = 0;
    [[maybe_unused]] CIDropSource* m_dropSource;  // borrowed; not read here
    std::vector<FORMATETC> m_formats;
    std::vector<STGMEDIUM> m_media;  // parallel to m_formats, owned
    char m_dropString[256]{};
};

class CEnumFormatEtc : public IEnumFORMATETC {
public:
    explicit CEnumFormatEtc(const std::vector<FORMATETC>& formats);
    explicit CEnumFormatEtc(const std::vector<FORMATETC*>& formats);
    virtual ~CEnumFormatEtc() = default;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC** out) override;

private:
    ULONG m_references = 0;
    std::vector<FORMATETC> m_formats;
    size_t m_position = 0;
};

// The shell's drag-image object; absent here, so both calls answer E_FAIL.
class CDragSourceHelper {
public:
    CDragSourceHelper();
    virtual ~CDragSourceHelper();
    CDragSourceHelper(const CDragSourceHelper&) = delete;
    CDragSourceHelper& operator=(const CDragSourceHelper&) = delete;

    HRESULT InitializeFromBitmap(HBITMAP bitmap, POINT& point, RECT& rect, IDataObject* data, COLORREF colorKey);
    HRESULT InitializeFromWindow(HWND window, POINT& point, IDataObject* data);

private:
    IDragSourceHelper* m_helper = nullptr;
};
