/*
 * Implements three picture controls. CImageViewUI turns its own attributes into setters through a
 * table, fits, scales and turns a state icon with one transform, and runs a timer whose ticks step
 * the angle on the UI thread. CImageViewListUI fills a vector of icons and hands the chosen one to
 * the base view. CGIFViewUI joins its GIF's host ring, turns each frame call into a UI task that
 * repaints its rectangle only while the view is visible through every ancestor, and paints the
 * current frame centred.
 */
#include "uicontrol/CImageViewUI.h"

#include "foundation/AttributeTable.h"
#include "foundation/UtilsRect.h"
#include "foundation/UtilsStringNumeric.h"
#include "foundation/UtilsStringSplit.h"
#include "framework/IManageHandler.h"
#include "framework/UIMessage.h"
#include "graphics/CResourceGraphics.h"
#include "graphics/GImageIconInfo.h"
#include "graphics/GPathStorage.h"
#include "graphics/ISurface.h"
#include "uicontrol/ControlLinks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TNC {

UI_IMPLEMENT_RUNTIME_CLASS(CImageViewUI)
UI_IMPLEMENT_RUNTIME_CLASS(CImageViewListUI)
UI_IMPLEMENT_RUNTIME_CLASS(CGIFViewUI)

namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kAnimDelayMs = 100;

// Null when there is no resource registry, and also whenever the registry itself returns null for
// the name.
GImageIconInfo* IconNamed(const char* name)
{
    return ResourceGraphics() ? ResourceGraphics()->GetSGImageIconInfo(TnStringA(name)) : nullptr;
}

// Lowercases only the text, so a match ignores case only when the word is written in lowercase.
bool Contains(const TnStringA& text, const char* word)
{
    TnStringA lower = text;
    lower.make_lower();
    return std::strstr(lower.c_str(), word) != nullptr;
}

// Words of "ratio", tested as substrings in this order; anything else is the natural size.
const WordValue<ImageViewRatio> kRatioWords[] = {
    {"meet", ImageViewRatio_Meet},
    {"slice", ImageViewRatio_Slice},
};

// Substring test: "Meet" and "meetx" both give Meet, and a value holding both words gives Meet
// because it is tested first.
ImageViewRatio RatioOf(const TnStringA& value)
{
    for (const auto& entry : kRatioWords)
        if (Contains(value, entry.word))
            return entry.value;
    return ImageViewRatio_Natural;
}

const AttributeRow<CImageViewUI, const TnStringA&> kImageViewAttributes[] = {
    {"icon", [](CImageViewUI& v, const TnStringA& t) { v.SetImage(IconNamed(t.c_str())); }},
    {"ratio", [](CImageViewUI& v, const TnStringA& t) { v.SetRatioStyle(RatioOf(t)); }},
    {"delay-time", [](CImageViewUI& v, const TnStringA& t) { v.SetAnimDelayTime(t.toInt(true)); }},
    {"anim-angle", [](CImageViewUI& v, const TnStringA& t) { v.SetAnimAngleStep(t.toInt(false)); }},
};

}  // namespace

// [SECTION] CImageViewUI

CImageViewUI::CImageViewUI()
{
    ModifyControlFlags(StaticState, 0);
    SetBkShowTiming(ShowModel_Never);
}

CImageViewUI::~CImageViewUI()
{
    m_animTask.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CImageViewUI::SetScale(double scale)
{
    if (!(scale > 0) || scale == m_scale)
        return;
    m_scale = scale;
    Refresh(0);
}

void CImageViewUI::SetRoateAngle(double radians)
{
    // Rejects changes within double epsilon and also NaN, because the negated comparison is true
    // for NaN.
    if (!(std::fabs(radians - m_angle) > 2.220446049250313e-16))
        return;
    m_angle = radians;
    Refresh(0);
}

void CImageViewUI::SetAnimAngleStep(int degrees) { m_angleStep = degrees * kPi / 180; }

void CImageViewUI::SetAnimDelayTime(int ms)
{
    // Stops the old timer and drops queued ticks before any restart, so a changed interval never
    // overlaps the previous one.
    m_animTask.KillTimer();
    if (m_manager)
        m_manager->CancelUITasks(this);
    if (ms <= 0)
        return;
    // The timer callback runs on the timer thread, so it only posts AnimTick to the UI thread. An
    // interval of 5 becomes 20.
    m_animTask.SetTimer([this] { PostTickFromTimer(m_manager, this, &m_animTask, [this] { AnimTick(); }); },
                        uint32_t(std::max(ms, kMinAnimIntervalMs)), kAnimDelayMs, 0);
}

void CImageViewUI::AnimTick()
{
    // fmod keeps the angle within one turn: 6.27 plus π/180 gives 6.2875, which wraps to about
    // 0.0043.
    if (IsVisible())
        SetRoateAngle(std::fmod(m_angle + m_angleStep, 2 * kPi));
}

Transform2d CImageViewUI::ImageTransform(SIZE size, double pixelRatio) const
{
    const double w = size.cx, h = size.cy;
    const double width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
    // Example with a 200x100 rectangle and a 50x50 picture: Meet gives min(4,2)=2 and Slice gives
    // max(4,2)=4. Natural undoes the surface's pixel ratio, so a ratio of 2 gives 0.5. The result
    // is then multiplied by m_scale.
    double f = 1.0;
    if (m_ratio == ImageViewRatio_Meet)
        f = std::min(width / w, height / h);
    else if (m_ratio == ImageViewRatio_Slice)
        f = std::max(width / w, height / h);
    else
        f = pixelRatio > 0 ? 1.0 / pixelRatio : 1.0;
    f *= m_scale;
    Transform2d t;
    // The order matters: centre the picture on the origin, scale, rotate about that centre, then
    // move it to the rectangle's centre, truncated to whole pixels.
    t.translate(-w * 0.5, -h * 0.5);
    t.scale(f, f);
    t.rotate(m_angle);
    t.translate(std::trunc((m_rect.right + m_rect.left) * 0.5), std::trunc((m_rect.bottom + m_rect.top) * 0.5));
    return t;
}

int CImageViewUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface || !m_image)
        return 1;
    // Rectangles: the clip outline and the picture's size; then the transform; then draw.
    const unsigned state = unsigned(GetPaintStatus(true));
    GPathInlineStorage<128> clip;
    RoundRectRadius radius;
    GetRoundRadiusWithRect(m_rect, radius);
    GPathStorage::build_radius_border_path(&clip, m_rect, radius, (m_flags & RoundRadiusDrawLine) ? 1 : 0,
                                           (m_flags & RoundRadiusParl) ? 1 : 0);
    SIZE size{0, 0};
    m_image->ExtentSize(state, size, 0);
    // A zero extent would make the Meet and Slice divisions infinite, so nothing is drawn.
    if (size.cx <= 0 || size.cy <= 0)
        return 1;
    Transform2d transform = ImageTransform(size, surface->GetPixelRatio());
    m_image->DoPaintImage(surface, state, 0, 0, &clip, PathConvNone, &transform, GrayConvNone);
    return 1;
}

void CImageViewUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (!ApplyAttribute(kImageViewAttributes, *this, name.c_str(), value))
        CControlUI::ShellAttribute(name, value);
}

void CImageViewUI::CloneAttribute(CControlUI* source)
{
    CImageViewUI* other = dynamic_cast<CImageViewUI*>(source);
    // A source of another type copies nothing, not even the base attributes.
    if (!other)
        return;
    m_image = other->m_image;
    m_scale = other->m_scale;
    m_angle = other->m_angle;
    m_ratio = other->m_ratio;
    CControlUI::CloneAttribute(source);
}

// [SECTION] CImageViewListUI

int CImageViewListUI::AddImage(GImageIconInfo* image)
{
    if (!image)
        return -1;
    m_images.push_back(image);
    return int(m_images.size()) - 1;
}

void CImageViewListUI::Clear(int refresh)
{
    m_images.clear();
    // With a null image, the inherited DoPaint returns before drawing.
    SetImage(nullptr);
    if (refresh)
        Refresh(0);
}

void CImageViewListUI::SetCurrentShow(int index, int refresh)
{
    if (index < 0 || index >= GetImageCount())
        return;
    SetImage(m_images[size_t(index)]);
    if (refresh)
        Refresh(0);
}

void CImageViewListUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("icon") == 0) {
        // Unregistered names are skipped by AddImage, so later names take lower indexes than their
        // place in the text.
        for (const std::string& part : UtilsString::SplitWithTextA(value.c_str(), ","))
            AddImage(IconNamed(part.c_str()));
    } else if (name.compare_no_case("cursel") == 0) {
        SetCurrentShow(UtilsString::ParserToInt(value.c_str(), 10), 1);
    } else {
        CImageViewUI::ShellAttribute(name, value);
    }
}

// [SECTION] CGIFViewUI

CGIFViewUI::~CGIFViewUI()
{
    if (m_gif)
        m_gif->RemoveHost(this);
    // Cleared after leaving the ring. Queued FrameTick tasks are cancelled so none of them runs on
    // the destroyed view.
    m_gif = nullptr;
    if (m_manager)
        m_manager->CancelUITasks(this);
}

void CGIFViewUI::SetGifImage(GImageGIF* gif)
{
    if (!gif)
        return;
    // Leaving waits for a tick of the old GIF that is telling its hosts.
    if (m_gif && next != this)
        m_gif->RemoveHost(this);
    m_gif = gif;
    gif->AddHost(this);
}

void CGIFViewUI::OnUpdataUI()
{
    // Called on the timer thread; FrameTick itself runs later on the UI thread.
    PostTickFromTimer(m_manager, this, &m_gif, [this] { FrameTick(); });
}

void CGIFViewUI::OnFreeObject()
{
    // The GIF is freeing itself: the view forgets it and links the ring to itself alone, so later
    // paints draw nothing and the destructor skips RemoveHost.
    m_gif = nullptr;
    next = prev = this;
}

void CGIFViewUI::FrameTick()
{
    if (!m_manager || !IsVisible())
        return;
    RECT area = m_rect;
    // Intersects the area with each ancestor in turn; a hidden ancestor or an empty overlap means
    // the view shows nowhere, and nothing is refreshed.
    for (CControlUI* up = m_parent; up; up = up->GetParent()) {
        const RECT bounds = up->GetControlRect();
        RECT inside{};
        if (!up->IsVisible() || !UtilsRect::IntersectRectangle(&inside, &area, &bounds))
            return;
        area = inside;
    }
    // The refresh covers the whole own rectangle, not the clipped area.
    RECT own = m_rect;
    m_manager->OnMessageHandler(UIMSG_REFRESH, AsWParam(&own), 0);
}

void CGIFViewUI::ShellAttribute(const TnStringA& name, const TnStringA& value)
{
    if (name.compare_no_case("icon") == 0)
        SetGifImage(ResourceGraphics() ? ResourceGraphics()->GetSGImageGIF(value) : nullptr);
    else
        CControlUI::ShellAttribute(name, value);
}

int CGIFViewUI::DoPaint(ISurface* surface, RECT*)
{
    if (!surface || !m_gif)
        return 1;
    RECT frame{};
    m_gif->GetClientRectInFrames(&frame, 0, m_gif->GetCurPos(), m_gif->LayerCounts());
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // Centres the frame: with a rectangle from 0 to 101 and w 40, x = trunc(61*0.5) = 30.
    const int x = int(std::trunc((m_rect.left + m_rect.right - w) * 0.5));
    const int y = int(std::trunc((m_rect.top + m_rect.bottom - h) * 0.5));
    surface->DrawImageRect(x, y, w, h, nullptr, m_gif, &frame, nullptr);
    return 1;
}

void CGIFViewUI::CloneAttribute(CControlUI* source)
{
    CGIFViewUI* other = dynamic_cast<CGIFViewUI*>(source);
    if (!other)
        return;
    // SetGifImage ignores a null GIF, so a source without one leaves this view's GIF unchanged.
    SetGifImage(other->m_gif);
    CControlUI::CloneAttribute(source);
}

}  // namespace TNC
