// The shared part of the leaf items that stand for one target in a box: a control (through its
// IControlUI face) or host cell content (INodeData). The item measures the target, hands it the
// padded rectangle and answers for its visibility; without a target it answers 0, false or
// nothing. The target is borrowed and never touched when the item goes.
#pragma once

#include <algorithm>

#include "framework/CLayoutBase.h"

namespace TNC {

template <class Target>
class LayoutTargetItem : public CLayoutBase {
public:
    explicit LayoutTargetItem(Target* target) : m_target(target) {}

    bool IsVaild() override { return m_target != nullptr; }
    bool IsVisibleLayout() override { return m_target && m_target->IsVisibleLayout(); }

    // The declared width of an adaptive item is a margin on top of the measured content.
    int GetAdaptWidth(int, int availableHeight) override
    {
        if (!m_target)
            return 0;
        MeasureScope scope;
        m_adaptWidth = static_cast<int>(m_width * m_scale + m_target->LayoutAdaptWidth(availableHeight));
        scope.EndTarget();
        return m_adaptWidth;
    }

    int GetAdaptHeight(int width, int) override
    {
        if (!m_target)
            return 0;
        MeasureScope scope;
        m_adaptHeight = static_cast<int>(m_height * m_scale + m_target->LayoutAdaptHeight(width));
        scope.EndTarget();
        return m_adaptHeight;
    }

    int GetSplitOffsetW() override { return m_target ? m_target->GetSplitControlOffsetW() : 0; }
    int GetSplitOffsetH() override { return m_target ? m_target->GetSplitControlOffsetH() : 0; }

    // Padding larger than the rectangle gives the target an empty size, never a negative one.
    void Layout(int x, int y, int w, int h, unsigned flags) override
    {
        if (!m_target)
            return;
        m_target->Layout(x + m_paddingLeft, y + m_paddingTop, std::max(0, w - m_paddingLeft - m_paddingRight),
                         std::max(0, h - m_paddingTop - m_paddingBottom), flags);
    }

    void GetPosition(RECT& rect) override
    {
        if (m_target)
            rect = m_target->GetPosition();
    }

    // An adaptive item reports its last measured size (-1 before any measuring).
    int Width() override { return m_widthMode == SizeMode_Adapt ? m_adaptWidth : m_width; }
    int Height() override { return m_heightMode == SizeMode_Adapt ? m_adaptHeight : m_height; }

protected:
    Target* m_target;
};

}  // namespace TNC
