#include "framework/CLayoutNodeData.h"

namespace TNC {

// Wraps the node as the target and marks the item's type as node data.
CLayoutNodeData::CLayoutNodeData(INodeData* node) : LayoutTargetItem<INodeData>(node) { m_layoutType = LayoutType_NodeData; }

}  // namespace TNC
