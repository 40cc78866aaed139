// Cell content: a small, shared, drawable value that lists, tables, trees, legends, button faces
// and labels place inside a rectangle. CNodeData is the base of every kind; it carries the
// element-layout record that sizes it inside a node-data list and the "layout" attribute that
// fills it. Node data is held by shared_ptr and may sit in several cells at once; it never owns
// its host. UI thread only.
#pragma once

#include "foundation/StringBuffer.h"
#include "foundation/TnString.h"
#include "framework/EventInterfaces.h"
#include "framework/RuntimeInfo.h"
#include "function/XMLItem.h"
#include "uicontrol/NodeValue.h"
#include "win32/WinTypes.h"

#include <memory>

namespace TNC {

class CControlUI;
class GFont;
class ISurface;
struct PathTransInfo;

// How a node data is sized inside a node-data list: a value and a mode per axis, and the content
// size the last layout pass measured.
struct ElementLayout {
    int width = 0;
    int height = 0;
    SizeMode widthMode = SizeMode_Fill;
    SizeMode heightMode = SizeMode_Fill;
    int adaptWidth = 0;
    int adaptHeight = 0;
};

// Drawing arguments shared by every kind: state is the host's paint status (0 normal, 1 hot,
// 2 pressed, 3 disabled); rect is in surface coordinates; colour the host's packed text colour;
// format the host's text-format bits; trans optional path-and-transform information for icons.
class CNodeData : public ICommitTarget {
    UI_DECLARE_RUNTIME_ROOT(CNodeData, RuntimeHierarchy::NodeData)

    CNodeData() = default;
    ~CNodeData() override = default;
    CNodeData(const CNodeData&) = delete;
    CNodeData& operator=(const CNodeData&) = delete;

    // An editor's text commit (COMMIT_TEXT with a text) goes to EditorToNodeData.
    void OnSummitTarget(FourCode code, const char* text) override;

    virtual int ChildCounts();
    virtual std::shared_ptr<CNodeData> GetChildNode(int index);
    virtual void OnDrawNodeData(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                                PathTransInfo* trans);
    virtual void GetPrintText(BasicStringBufferA& out);
    virtual void NodeDataToEditor(TnStringA& out);
    virtual void EditorToNodeData(const TnStringA& text);
    // -1: never equal.
    virtual int Compare(const char* text, int ignoreCase);
    // Fills only the field of the requested type.
    virtual void GetValueData(DataType type, ValuePack& out);
    // Fill/fill changes nothing (an existing record keeps its values).
    virtual void SetElementLayout(int width, int height, SizeMode widthMode, SizeMode heightMode);
    virtual void GetElementLayout(ElementLayout& out);
    virtual unsigned int GetNodeAdaptWidth(const GFont* font);
    virtual unsigned int GetNodeAdaptHeight(const GFont* font);
    virtual void OnSaveConfigSetting(XMLItemA* node);
    virtual void OnParseNodeData(XMLItemA* item, CControlUI* host);
    // Names compared ignoring case; the base handles "layout" only.
    virtual void ShellNodeDataAttribute(const TnStringA& name, const TnStringA& value);
    virtual void SetClipRect(RECT& clip);
    virtual void OnTranslateLanguage();
    virtual CControlUI* HitTestCellControl(POINT pt);
    virtual CControlUI* FindCellControl(const char* name);
    // Not a container: the child is released and 0 returned.
    virtual int AddChildNodeData(std::shared_ptr<CNodeData> child);
    virtual int InsertChildNodeData(int index, std::shared_ptr<CNodeData> child);
    virtual int RemoveChildNodeData(int index);

    // Written by the list's layout passes; nothing happens without a record.
    void StorageNodeAdaptWidth(unsigned int width);
    void StorageNodeAdaptHeight(unsigned int height);

    // For kinds that draw one text: measured, placed by format in rect narrowed by 2 on both
    // sides, drawn unclipped. A negative length means zero-terminated.
    static void DrawNodeTextA(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                              const char* text, int length);
    static void DrawNodeTextW(ISurface* surface, int state, RECT rect, unsigned long colour, unsigned int format,
                              const char16_t* text, int length);

    // Reads a "layout" value ("adapt, 30", "50%;adapt 4") into width and height entries. Returns
    // the entries completed (at most two: further entries are not read); with fewer than two the
    // outputs are unusable.
    static int ScanLayoutValue(const char* text, ElementLayout& out);

protected:
    // GetValueData of a node data that holds one integer: the integer, the number, or the
    // editor's text.
    void PackIntegerValue(int64_t value, DataType type, ValuePack& out);

private:
    std::unique_ptr<ElementLayout> m_layout;
};

// Creates a node data by class name (ignoring case); only className is read. An unknown name,
// or a class that is not node data, logs one line and gives null without constructing anything.
// The caller owns the result.
CNodeData* CreateNodeData(const char* first, const char* second, const char* className);

}  // namespace TNC
