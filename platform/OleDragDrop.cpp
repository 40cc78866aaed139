/*
 * Implements OLE drag and drop in both directions. As a target, a CIDropTarget that a per-window
 * hook creates and registers records on DragEnter the first supported format the source offers,
 * then turns keys and allowed effects into an effect through QueryDrop on every callback, and on
 * Drop hands the window the dropped text. As a source, a CIDataObject keeps copies of the media
 * given to SetData, answers GetData with fresh copies, and lists its formats through a
 * CEnumFormatEtc snapshot. Every COM object starts at zero references and deletes itself when
 * Release brings the count back to zero.
 */
#include "platform/OleDragDrop.h"

#include "framework/UIMessage.h"
#include "platform/CWidgetWnd.h"

#include <algorithm>
#include <cstring>
#include <new>

// CIDataObject::QueryInterface checks this id before the generic path, so only that class hands
// back a pointer for it.
const IID IID_CIDataObject = {0xDEECD2B2, 0x24D2, 0x410F, {0x80, 0x0B, 0xC9, 0x2F, 0x44, 0x46, 0x11, 0x93}};

namespace {

// QueryInterface for an object answering IUnknown and one interface.
template <class Object>
HRESULT AnswerInterface(Object* object, REFIID own, REFIID iid, void** out)
{
    // A null out pointer is refused before anything is written.
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == own))
        return E_NOINTERFACE;
    *out = object;
    // The caller receives its own reference, as COM requires of every successful QueryInterface.
    object->AddRef();
    return S_OK;
}

// Shared by every class here: the object deletes itself when the last reference goes, so the count
// returned must not be followed by any use of the object.
template <class Object>
ULONG ReleaseObject(Object* object, ULONG& references)
{
    ULONG left = --references;
    if (left == 0)
        delete object;
    return left;
}

// Length of text cut to at most limit bytes without splitting a UTF-8 sequence.
size_t Utf8Cut(const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    size_t cut = limit;
    // The cut only moves back while the byte at the cut is a continuation byte (10xxxxxx). For
    // example, "aé" is 61 C3 A9, so length 3 with limit 2 sees A9 at index 2 and returns 1,
    // dropping the whole é. Because limit is below length here, text[cut] is always in range.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// CWidgetWnd::EnableDragDrop: the window owns one reference to its target; the registration
// holds another. A failed registration keeps the target for a later attempt and adds no format.
void SwitchDropTarget(CWidgetWnd* window, bool enable)
{
    CIDropTarget* target = window->DropTarget();
    if (!enable) {
        if (!target)
            return;
        // Revoking drops the registration's reference; the Release below drops the window's, which
        // brings the count to zero and deletes the target.
        RevokeDragDrop(window->GetHWND());
        window->SetDropTarget(nullptr);
        target->Release();
        return;
    }
    if (!target) {
        // A failed allocation leaves the window with no target and nothing registered.
        target = new (std::nothrow) CIDropTarget(window->GetHWND());
        if (!target)
            return;
        // This is the window's reference, so the target survives while it is unregistered.
        target->AddRef();
        window->SetDropTarget(target);
    }
    target->SetTargetWnd(window->GetHWND());
    // On failure the target stays attached to the window, and a later enable tries the
    // registration again with the same object.
    if (RegisterDragDrop(window->GetHWND(), target) != S_OK)
        return;
    FORMATETC bitmaps{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    target->AddSuportedFormat(bitmaps);
}

// The comma expression installs the hook during static initialisation, so enabling drag and drop
// on any window goes through SwitchDropTarget.
const bool kDropTargetHookInstalled = (InstallDragDropHook(&SwitchDropTarget), true);

}  // namespace

// CIDropTarget

CIDropTarget::CIDropTarget(HWND target) : m_targetWnd(target)
{
    void* helper = nullptr;
    // Without the shell's helper m_imageHelper stays null, and every drag callback skips the
    // drag-image calls.
    if (CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper, &helper) == S_OK)
        m_imageHelper = static_cast<IDropTargetHelper*>(helper);
}

CIDropTarget::~CIDropTarget()
{
    if (m_imageHelper)
        m_imageHelper->Release();
}

HRESULT CIDropTarget::QueryInterface(REFIID iid, void** out)
{
    return AnswerInterface(static_cast<IDropTarget*>(this), IID_IDropTarget, iid, out);
}

ULONG CIDropTarget::AddRef() { return ++m_references; }

ULONG CIDropTarget::Release() { return ReleaseObject(this, m_references); }

void CIDropTarget::AddSuportedFormat(FORMATETC& format)
{
    // m_matched points into m_formats, and push_back may reallocate the vector, so the pointer is
    // dropped before the vector grows.
    m_matched = nullptr;  // the vector may move
    m_formats.push_back(format);
}

HRESULT CIDropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (!data || !effect)
        return E_INVALIDARG;
    POINT p{point.x, point.y};
    if (m_imageHelper)
        m_imageHelper->DragEnter(m_targetWnd, data, &p, *effect);
    m_allowDrop = false;
    m_matched = nullptr;
    // The formats are tried in the order they were added, and the first one the source can supply
    // wins; with none, drops are refused until the next DragEnter.
    for (FORMATETC& format : m_formats)
        if (data->QueryGetData(&format) == S_OK) {
            m_matched = &format;
            m_allowDrop = true;
            break;
        }
    QueryDrop(keys, effect);
    // SendMessageA is synchronous, so the window has handled the message before OLE gets the
    // effect back.
    SendMessageA(m_targetWnd, TNC::UIMSG_DRAGENTER, 0, 0);
    return S_OK;
}

HRESULT CIDropTarget::DragOver(DWORD keys, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    POINT p{point.x, point.y};
    if (m_imageHelper)
        m_imageHelper->DragOver(&p, *effect);
    QueryDrop(keys, effect);
    SendMessageA(m_targetWnd, TNC::UIMSG_DRAGOVER, 0, 0);
    return S_OK;
}

HRESULT CIDropTarget::DragLeave()
{
    if (m_imageHelper)
        m_imageHelper->DragLeave();
    m_allowDrop = false;
    m_matched = nullptr;
    SendMessageA(m_targetWnd, TNC::UIMSG_DRAGLEAVE, 0, 0);
    return S_OK;
}

HRESULT CIDropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect)
{
    if (!data || !effect)
        return E_INVALIDARG;
    POINT p{point.x, point.y};
    if (m_imageHelper)
        m_imageHelper->Drop(data, &p, *effect);
    // The matched format's data is fetched and its medium released at once; only the text read
    // below reaches the window.
    if (QueryDrop(keys, effect) && m_allowDrop && m_matched) {
        FORMATETC format = *m_matched;
        STGMEDIUM medium{};
        if (data->GetData(&format, &medium) == S_OK)
            ReleaseStgMedium(&medium);
    }
    // The source is told DROPEFFECT_NONE whatever effect QueryDrop picked, and the drag state is
    // reset for the next drag.
    m_allowDrop = false;
    *effect = DROPEFFECT_NONE;
    m_matched = nullptr;
    ReadDropText(data);
    SendMessageA(m_targetWnd, TNC::UIMSG_DROP, 0,
                 m_dropText.empty() ? 0 : reinterpret_cast<LPARAM>(m_dropText.c_str()));
    // The pointer sent in lParam stays valid only until SendMessageA returns, because the text is
    // cleared here.
    m_dropText.clear();
    return S_OK;
}

void CIDropTarget::ReadDropText(IDataObject* data)
{
    m_dropText.clear();
    // The toolkit's own object proves itself through an interface only it answers; another
    // program's object is read through the interface alone, never cast.
    void* own = nullptr;
    // The own object arrives as an IDataObject*, so it is cast back through that type before the
    // down-cast.
    if (data->QueryInterface(IID_CIDataObject, &own) == S_OK && own) {
        CIDataObject* object = static_cast<CIDataObject*>(static_cast<IDataObject*>(own));
        // The string is copied into m_dropText before Release, which may delete the object.
        m_dropText = object->GetDropString();
        object->Release();
        return;
    }
    // UTF-16 text is preferred to ANSI text. The first format the source actually delivers ends
    // the loop, even when its handle cannot be locked.
    for (CLIPFORMAT format : {CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT)}) {
        FORMATETC asked{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->QueryGetData(&asked) != S_OK || data->GetData(&asked, &medium) != S_OK)
            continue;
        // A medium that is not an HGLOBAL gives no text but is still released below.
        const void* block = medium.tymed == TYMED_HGLOBAL ? GlobalLock(medium.hGlobal) : nullptr;
        const size_t size = block ? GlobalSize(medium.hGlobal) : 0;
        if (block && format == CF_TEXT) {
            const char* text = static_cast<const char*>(block);
            // GlobalSize can exceed the text, and the block need not hold a terminator, so the
            // search stays within the block.
            size_t length = std::find(text, text + size, '\0') - text;
            m_dropText.assign(text, Utf8Cut(text, length, kDropTextLimit));
        } else if (block) {
            const char16_t* text = static_cast<const char16_t*>(block);
            // One UTF-16 unit becomes at most 3 UTF-8 bytes, so 21845 units give at most 65535
            // bytes, within kDropTextLimit.
            size_t units = std::min(std::find(text, text + size / 2, u'\0') - text, std::ptrdiff_t(kDropTextLimit / 3));
            // 0xD800 to 0xDBFF is a high surrogate, whose low half was cut off by the limit.
            if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] < 0xDC00)
                --units;  // a pair cut in half
            // The first call only measures the UTF-8 length; the second converts into the sized
            // string. Zero units leave the text empty.
            int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), nullptr, 0, nullptr, nullptr);
            m_dropText.resize(bytes > 0 ? bytes : 0);
            if (bytes > 0)
                WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), &m_dropText[0], bytes, nullptr, nullptr);
        }
        if (block)
            GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        return;
    }
}

bool CIDropTarget::QueryDrop(DWORD keys, DWORD* effect)
{
    // The source's allowed effects are kept before *effect is overwritten.
    const DWORD ok = *effect;
    if (!m_allowDrop) {
        *effect = DROPEFFECT_NONE;
        return false;
    }
    const bool control = (keys & MK_CONTROL) != 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    // Ctrl+Shift asks for a link, Ctrl for a copy and Shift for a move. For example, Ctrl+Shift
    // against a source allowing copy and move gives DROPEFFECT_NONE and false.
    const DWORD wanted = control && shift ? DROPEFFECT_LINK : control ? DROPEFFECT_COPY : shift ? DROPEFFECT_MOVE : 0;
    if (wanted) {
        *effect = (ok & wanted) ? wanted : DROPEFFECT_NONE;
        return (ok & wanted) != 0;
    }
    // With no modifier held, copy is preferred over move, and move over link.
    for (DWORD candidate : {DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_MOVE), DWORD(DROPEFFECT_LINK)})
        if (ok & candidate) {
            *effect = candidate;
            return true;
        }
    *effect = DROPEFFECT_NONE;
    return false;
}

// CIDropSource

HRESULT CIDropSource::QueryInterface(REFIID iid, void** out)
{
    return AnswerInterface(static_cast<IDropSource*>(this), IID_IDropSource, iid, out);
}

ULONG CIDropSource::AddRef() { return ++m_references; }

ULONG CIDropSource::Release() { return ReleaseObject(this, m_references); }

HRESULT CIDropSource::QueryContinueDrag(BOOL escape, DWORD keys)
{
    if (escape)
        return DRAGDROP_S_CANCEL;
    // While either mouse button is held the drag goes on; releasing both drops and records it for
    // Dropped.
    if (keys & (MK_LBUTTON | MK_RBUTTON))
        return S_OK;
    m_dropped = true;
    return DRAGDROP_S_DROP;
}

HRESULT CIDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// CIDataObject

CIDataObject::CIDataObject(CIDropSource* source) : m_dropSource(source) {}

CIDataObject::~CIDataObject()
{
    for (STGMEDIUM& medium : m_media)
        ReleaseStgMedium(&medium);
}

HRESULT CIDataObject::QueryInterface(REFIID iid, void** out)
{
    // Checked first, because AnswerInterface knows only IUnknown and one other interface.
    if (out && iid == IID_CIDataObject) {
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    return AnswerInterface(static_cast<IDataObject*>(this), IID_IDataObject, iid, out);
}

ULONG CIDataObject::AddRef() { return ++m_references; }

ULONG CIDataObject::Release() { return ReleaseObject(this, m_references); }

HRESULT CIDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium)
        return E_INVALIDARG;
    STGMEDIUM kept{};
    // With release the caller's medium is kept as it is; otherwise a copy is made that this object
    // owns.
    if (release)
        kept = *medium;
    else
        CopyMedium(&kept, medium, format);
    // Both vectors reserve room before either grows, so the push_backs cannot throw after only one
    // has grown and m_media stays parallel to m_formats. On failure a medium taken over with
    // release is left as it was passed in.
    try {
        m_formats.reserve(m_formats.size() + 1);
        m_media.reserve(m_media.size() + 1);
    } catch (const std::bad_alloc&) {
        if (!release)
            ReleaseStgMedium(&kept);
        return E_OUTOFMEMORY;
    }
    m_formats.push_back(*format);
    m_media.push_back(kept);
    return S_OK;
}

HRESULT CIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    // A format that is not held leaves the medium with a null handle.
    medium->hGlobal = nullptr;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const FORMATETC& held = m_formats[i];
        // The held and requested media types need only share a bit, while aspect and clipboard
        // format must match exactly.
        if ((held.tymed & format->tymed) && held.dwAspect == format->dwAspect && held.cfFormat == format->cfFormat) {
            // The caller gets its own copy and must release it, while the object keeps the
            // original.
            CopyMedium(medium, &m_media[i], &held);
            return S_OK;
        }
    }
    return DV_E_FORMATETC;
}

HRESULT CIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT CIDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    HRESULT answer = DV_E_TYMED;
    // The error reflects the last entry that did not match. For example, a held HGLOBAL text entry
    // asked for as ISTREAM text gives DV_E_TYMED, and an empty list gives DV_E_TYMED too.
    for (const FORMATETC& held : m_formats) {
        if (!(held.tymed & format->tymed)) {
            answer = DV_E_TYMED;
            continue;
        }
        if (held.cfFormat == format->cfFormat)
            return S_OK;
        answer = DV_E_CLIPFORMAT;
    }
    return answer;
}

HRESULT CIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    return out ? DATA_S_SAMEFORMATETC : E_INVALIDARG;
}

HRESULT CIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator copies the current format list, so later SetData calls do not change it.
    CEnumFormatEtc* formats = new (std::nothrow) CEnumFormatEtc(m_formats);
    if (!formats)
        return E_OUTOFMEMORY;
    // The new object starts at zero, so this reference is the caller's.
    formats->AddRef();
    *out = formats;
    return S_OK;
}

HRESULT CIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT CIDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT CIDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

void CIDataObject::CopyMedium(STGMEDIUM* dest, const STGMEDIUM* source, const FORMATETC* format)
{
    switch (source->tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
    case TYMED_FILE:
        // Handle-based media are duplicated with OleDuplicateData, so each copy has its own handle
        // to free.
        dest->hGlobal = OleDuplicateData(source->hGlobal, format->cfFormat, 0);
        break;
    case TYMED_ISTREAM:
        // Streams and storages are shared rather than copied, with one more reference each.
        dest->pstm = source->pstm;
        if (dest->pstm)
            dest->pstm->AddRef();
        break;
    case TYMED_ISTORAGE:
        dest->pstg = source->pstg;
        if (dest->pstg)
            dest->pstg->AddRef();
        break;
    default:
        break;
    }
    dest->tymed = source->tymed;
    dest->pUnkForRelease = source->pUnkForRelease;
    // Each copy holds its own reference on pUnkForRelease, so ReleaseStgMedium on every copy
    // balances.
    if (dest->pUnkForRelease)
        dest->pUnkForRelease->AddRef();
}

void CIDataObject::SetDropString(const char* text)
{
    // Clearing the whole buffer leaves the text terminated after any shorter copy.
    std::memset(m_dropString, 0, sizeof(m_dropString));
    if (!text)
        return;
    const size_t length = Utf8Cut(text, std::strlen(text), sizeof(m_dropString) - 1);
    std::memcpy(m_dropString, text, length);
}

// CEnumFormatEtc

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC>& formats) : m_formats(formats) {}

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC*>& formats)
{
    for (const FORMATETC* format : formats)
        if (format)
            m_formats.push_back(*format);
}

HRESULT CEnumFormatEtc::QueryInterface(REFIID iid, void** out)
{
    return AnswerInterface(static_cast<IEnumFORMATETC*>(this), IID_IEnumFORMATETC, iid, out);
}

ULONG CEnumFormatEtc::AddRef() { return ++m_references; }

ULONG CEnumFormatEtc::Release() { return ReleaseObject(this, m_references); }

HRESULT CEnumFormatEtc::Next(ULONG count, FORMATETC* out, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    if (count == 0 || !out)
        return S_FALSE;
    // COM requires a fetched pointer when more than one item is asked for. For example, with 3
    // formats, position 2 and count 2, one item is copied, fetched is 1 and the result is S_FALSE.
    if (m_position >= m_formats.size() || (count != 1 && !fetched))
        return S_FALSE;
    ULONG copied = 0;
    while (copied < count && m_position < m_formats.size())
        out[copied++] = m_formats[m_position++];
    if (fetched)
        *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT CEnumFormatEtc::Skip(ULONG count)
{
    // With 3 formats at position 0, Skip(2) moves to 2 and gives S_OK, while Skip(3) gives S_FALSE
    // and leaves the position as it was.
    if (m_position + count >= m_formats.size())
        return S_FALSE;
    m_position += count;
    return S_OK;
}

HRESULT CEnumFormatEtc::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** out)
{
    if (!out)
        return E_POINTER;
    CEnumFormatEtc* copy = new (std::nothrow) CEnumFormatEtc(m_formats);
    if (!copy) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    // The clone carries on from the same position, but its list is a separate copy.
    copy->m_position = m_position;
    copy->AddRef();
    *out = copy;
    return S_OK;
}

// CDragSourceHelper

CDragSourceHelper::CDragSourceHelper()
{
    void* helper = nullptr;
    if (CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper, &helper) == S_OK)
        m_helper = static_cast<IDragSourceHelper*>(helper);
}

CDragSourceHelper::~CDragSourceHelper()
{
    if (m_helper)
        m_helper->Release();
}

HRESULT CDragSourceHelper::InitializeFromBitmap(HBITMAP bitmap, POINT& point, RECT& rect, IDataObject* data,
                                                COLORREF colorKey)
{
    if (!m_helper)
        return E_FAIL;
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    SHDRAGIMAGE image{};
    image.sizeDragImage = SIZE{info.bmWidth, info.bmHeight};
    // The offset is the point relative to the rectangle's top-left corner; point (50, 40) in a
    // rectangle whose left is 10 and top is 20 gives (40, 20).
    image.ptOffset = POINT{point.x - rect.left, point.y - rect.top};
    image.hbmpDragImage = bitmap;
    image.crColorKey = colorKey;
    return m_helper->InitializeFromBitmap(&image, data);
}

HRESULT CDragSourceHelper::InitializeFromWindow(HWND window, POINT& point, IDataObject* data)
{
    if (!m_helper)
        return E_FAIL;
    return m_helper->InitializeFromWindow(window, &point, data);
}
