// A node-data item: host cell content seen through INodeData, placed like a control. It neither
// forwards visibility messages nor searches below itself for names. No part of the library
// creates one: a host supplies the content and builds the item.
#pragma once

#include "framework/IControlUI.h"
#include "framework/LayoutTargetItem.h"

namespace TNC {

class CLayoutNodeData : public LayoutTargetItem<INodeData> {
public:
    explicit CLayoutNodeData(INodeData* node);

    INodeData* GetNodeData() const { return m_target; }
};

}  // namespace TNC
