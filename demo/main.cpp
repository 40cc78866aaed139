// The demo: shows what the toolkit does so far.
#include "LayoutGallery.h"
#include "tarnic.h"
#include "testing/TarnicTesting.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TNC;

// Wraps the path in a PathTransInfo that sets only the path and the conversion, then fills it with
// the given colour. The remaining fields keep their defaults, so the shape is drawn at the
// coordinates built into the path itself.
static void FillShape(GSurface& surface, GPathStorage& path, const GColor& colour, int conv = PathConvNone)
{
    PathTransInfo info;
    info.path = &path;
    info.conv = conv;
    surface.FillPath(info, colour, 0);
}

// Path shapes in a row from top: pie, rings, tab, flower, star and an arrowed spline.
static void DrawPathShapes(GSurface& surface, int top)
{
    // Sets the vertical centre of the 50-pixel row, so top 320 gives cy 345. The first three
    // shapes sit 65 pixels apart, at x 45, 110 and 175.
    const int cy = top + 25;
    GPathStorage pie, ring, roundRing, tab, petal, spline;
    pie.PathPie(45, cy, 25, 25, 0.3, 5.5);
    FillShape(surface, pie, GColor(220, 60, 50, 255));
    ring.PathRing(110, cy, 25, 25, 0, 4.5, 9);
    FillShape(surface, ring, GColor(40, 120, 220, 255));
    roundRing.PathRingRound(175, cy, 25, 25, 0.4, 5.8, 10, 0.25);
    FillShape(surface, roundRing, GColor(60, 170, 90, 255));
    // The tab fills an 80 x 40 box from top + 5 to top + 45. It is the only shape in this row
    // filled with PathConvCurveDiv rather than PathConvNone.
    tab.CreateWebTabPath(RECT{210, top + 5, 290, top + 45}, 66, 0, 6, 1);
    FillShape(surface, tab, GColor(240, 180, 30, 255), PathConvCurveDiv);
    // The petal is generated without a position, so its placement comes only from offsetX and
    // offsetY below, which put it at (320, cy).
    petal.generate_petal5(26);
    PathTransInfo petalInfo;
    petalInfo.path = &petal;
    petalInfo.offsetX = 320;
    petalInfo.offsetY = cy;
    surface.FillPath(petalInfo, GColor(150, 80, 200, 255), 0);
    GPathBufferStorage star(nullptr, 0);
    star.generate_five_pointed_star(375, cy, 24, 0);
    FillShape(surface, star, GColor(220, 60, 50, 255));
    // The four control points span x 405 to 465 and stay inside the row's 50 pixels. The
    // arrowheads below are built from this same spline, so they follow its ends.
    POINT points[4] = {{405, top + 45}, {420, top + 5}, {445, top + 45}, {465, top + 8}};
    spline.PathBSpline(points, 4);
    PathTransInfo splineInfo;
    splineInfo.path = &spline;
    surface.DrawPath(splineInfo, GColor(30, 30, 40, 255), 2, nullptr);
    GPathBufferStorage arrows(nullptr, 0);
    // The arrowhead path is filled with the spline's own ink, so the heads match the stroke.
    arrows.generate_arrowhead_path(spline, PathConvNone, nullptr, nullptr);
    FillShape(surface, arrows, GColor(30, 30, 40, 255));
}

// Boolean combinations of a square and a circle, then every mark shape.
static void DrawCombinationsAndMarks(GSurface& surface, int top)
{
    // flags and colours are read together by index, and each has three entries to match the loop.
    const GPathStorage::CombinationPathFlag flags[] = {GPathStorage::CombinationFirstMinusSecond,
                                                       GPathStorage::CombinationUnion, GPathStorage::CombinationXor};
    const GColor colours[] = {GColor(40, 120, 220, 255), GColor(60, 170, 90, 255), GColor(240, 180, 30, 255)};
    for (int i = 0; i < 3; ++i) {
        // left is 20, 90 and 160. Each square is 40 wide, and each circle is centred on that
        // square's right edge with radius 18, so the two shapes overlap and each flag gives a
        // different outline.
        int left = 20 + i * 70;
        GPathStorage square, circle, combined;
        square.PathRect(left, top + 5, 40, 40, 0, 0, 0, 0, 0, 0, 0, 0);
        circle.PathEllipse(left + 40, top + 25, 18, 18);
        GPathStorage::combination_path(&combined, &square, &circle, flags[i]);
        FillShape(surface, combined, colours[i]);
    }
    // The whole row, 480 wide and 50 high, is passed to both mark painters as their area argument.
    const RECT area{0, top, 480, top + 50};
    // x moves 27 pixels for each style. Each style is painted twice: filled at top + 15 and as an
    // outline at top + 38.
    for (int style = MarkShapeTriangle; style <= MarkShapeStar; ++style) {
        int x = 240 + (style - 1) * 27;
        GStyleMarkShape::PaintMarkShape(&surface, x, top + 15, TypeMarkShape(style), 8, 0x3B9214, area, nullptr);
        GStyleMarkShape::PaintMarkShapeBorder(&surface, x, top + 38, TypeMarkShape(style), 8, 2, 0x0073F8, area,
                                              nullptr);
    }
}

// Soft and inset shadows, a blurred area and a grey-filtered area, in a band from `top` down.
static void DrawShadowRow(GSurface& surface, int top)
{
    RoundRectRadius radius;
    set_round_rect_radius(&radius, 10, 10);
    const GColor card(255, 255, 255, 255);
    ShadowInfo soft;
    soft.offsetX = soft.offsetY = 4;
    soft.blurX = soft.blurY = 8;
    soft.colour = GColor(0, 0, 0, 160);
    // The card is filled once between BeginShadow and EndShadow to cast its shadow, then filled
    // again afterwards. That second fill puts the card over its own shadow; without it, only the
    // shadow would show.
    surface.BeginShadow(&soft);
    surface.FillRoundRect(RECT{20, top + 10, 110, top + 80}, radius, card);
    surface.EndShadow(nullptr);
    surface.FillRoundRect(RECT{20, top + 10, 110, top + 80}, radius, card);

    GPathStorage panel;
    // All eight corner arguments are 10 here, which rounds the panel. Elsewhere, PathRect with
    // zeros gives square corners.
    panel.PathRect(140, top + 10, 90, 70, 10, 10, 10, 10, 10, 10, 10, 10);
    PathTransInfo panelInfo;
    panelInfo.path = &panel;
    surface.FillPath(panelInfo, GColor(230, 235, 245, 255), 0);
    ShadowInfo inset;
    inset.inset = 1;
    inset.offsetX = inset.offsetY = 4;
    inset.blurX = inset.blurY = 6;
    inset.colour = GColor(20, 40, 90, 200);
    // The inset shadow is laid over the panel's path after the panel has been filled, so it
    // darkens the panel's own edges.
    surface.FillShadow(&inset, panelInfo);

    // Stripes, then blurred on the right half; colours, then grey on the right half.
    for (int x = 260; x < 360; x += 8)
        surface.FillRect(RECT{x, top + 10, x + 4, top + 80}, GColor(40, 120, 220, 255));
    // The stripes run from x 260 to 356, each 4 wide with an 8-pixel step. The blur covers x 310
    // to 360, the right half of that band.
    surface.Blur(310, top + 10, 50, 70, 6);
    surface.FillRect(RECT{380, top + 10, 420, top + 80}, GColor(220, 60, 50, 255));
    surface.FillRect(RECT{420, top + 10, 460, top + 80}, GColor(60, 170, 90, 255));
    // The grey area, x 420 to 460, covers only the green block and leaves the red one in colour.
    surface.Gray(420, top + 10, 40, 70, 0);
}

// Linear, radial and conic gradient fills, a scaled and rotated image and a pattern stroke.
static void DrawGradientImageRow(GSurface& surface, int top)
{
    // The ramp holds 256 entries and three stops. BuildLutColorBuffer comes only after the last
    // AddColor, so the lookup table includes every stop.
    GradientStopsColors ramp;
    ramp.SetColorsSize(256);
    ramp.AddColor(0, GColor(40, 120, 220, 255));
    ramp.AddColor(0.5, GColor(250, 250, 245, 255));
    ramp.AddColor(1, GColor(220, 60, 50, 255));
    ramp.BuildLutColorBuffer();
    // The brushes are built with fractions between 0 and 1. The loop then fits each one to its own
    // box with ApplyBrushRect before filling.
    GBrushGradientLinear linear(0, 0, 1, 1);
    GBrushGradientRadial radial(0.5, 0.5, 0.5, 0.5, 0.5, 0);
    GBrushGradientConic conic(0.5, 0.5, 0);
    GBrushGradient* brushes[] = {&linear, &radial, &conic};
    for (int i = 0; i < 3; ++i) {
        // The boxes span x 20–90, 100–170 and 180–250, and each is filled with a 70 x 70 rectangle
        // with corners of 8. All three brushes share the same ramp.
        RECT box{20 + i * 80, top + 10, 90 + i * 80, top + 80};
        GPathStorage shape;
        shape.PathRect(box.left, box.top, 70, 70, 8, 8, 8, 8, 8, 8, 8, 8);
        PathTransInfo info;
        info.path = &shape;
        brushes[i]->SetGradientColors(&ramp);
        brushes[i]->ApplyBrushRect(box);
        surface.FillPathGradient(info, brushes[i]);
    }

    // A 12 x 12 checker, drawn three times larger and turned by 0.4 radians about its centre.
    std::vector<unsigned char> checker(12 * 12 * 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Each pixel is four bytes in RGBA order. It is dark when (x / 3 + y / 3) is odd,
            // which makes 3 x 3 squares alternate; for example, x 4, y 1 gives 1 + 0, so that
            // pixel is dark.
            unsigned char* p = &checker[size_t(y * 12 + x) * 4];
            bool dark = ((x / 3) + (y / 3)) % 2;
            p[0] = dark ? 150 : 240, p[1] = dark ? 80 : 180, p[2] = dark ? 200 : 30, p[3] = 255;
        }
    GImage image;
    // The stride is 48 bytes, which is 12 pixels times 4 bytes.
    image.AttachOtherMemImage(checker.data(), 12, 12, 48, PixelFormatRGBA32);
    GPathStorage frame;
    frame.PathRect(260, top + 5, 80, 80, 0, 0, 0, 0, 0, 0, 0, 0);
    PathTransInfo frameInfo;
    frameInfo.path = &frame;
    ImageStyle style;
    // The transform moves the image's centre to the origin with (-6, -6), enlarges it to 36 x 36,
    // turns it, and then moves it to (300, top + 45). That is the centre of the 80 x 80 frame at x
    // 260–340.
    style.imageTransform.translate(-6, -6).scale(3).rotate(0.4).translate(300, top + 45);
    surface.DrawImage(frameInfo, &image, nullptr, &style);

    // A wave stroked with a striped band.
    std::vector<unsigned char> stripes(16 * 8 * 4);
    // The picture is 16 x 8. i % 16 < 8 gives the left 8 columns of each row the green colour and
    // the right 8 the other colour. The stride is 16 x 4 = 64 bytes.
    for (int i = 0; i < 16 * 8; ++i) {
        bool first = i % 16 < 8;
        unsigned char* p = &stripes[size_t(i) * 4];
        p[0] = first ? 60 : 240, p[1] = first ? 170 : 180, p[2] = first ? 90 : 30, p[3] = 255;
    }
    GImage band;
    band.AttachOtherMemImage(stripes.data(), 16, 8, 64, PixelFormatRGBA32);
    GPathStorage wave;
    // The points run from x 360 to 460 in steps of 4. With a period of 100 pixels, the span holds
    // one full wave; for example, x 385 gives sin(π / 2) = 1, so y is top + 70.
    for (int x = 360; x <= 460; x += 4)
        wave.PathLineTo(x, top + 45 + 25 * std::sin((x - 360) * M_PI / 50));
    PathTransInfo waveInfo;
    waveInfo.path = &wave;
    surface.DrawPathPattern(waveInfo, &band, 8, 255, 1.0);
}

// Text in Latin and Chinese, aligned and rotated, drawn on a memory surface (which draws its text
// with the GDI painter), then copied into rows [top, top + 80) of an RGBA picture.
static void DrawTextDemo(unsigned char* picture, int width, int top)
{
    // The text goes onto its own 80-row surface at the picture's full width. Its pixels are then
    // copied in, rather than drawn on the GSurface.
    const int height = 80;
    GMemorySurface surface(width, height);
    surface.FillRect(RECT{0, 0, width, height}, GColor(250, 250, 245, 255));
    GFont font;
    // The font must be created and selected before any text call, because the paint calls take no
    // font argument.
    font.CreateFontObject("DejaVu Sans", 12, 0);
    surface.SelectFontObject(&font);
    RECT box{20, 10, 180, 70};
    surface.Rect(box, 1, GColor(200, 200, 200, 255), nullptr);
    surface.PaintText(&box, "Hello, 世界", -1, RGB(20, 40, 160), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    surface.PaintTextOut(190, 10, "左对齐 left", -1, RGB(0, 0, 0), 0);
    surface.PaintTextOut(330, 30, "right 右", -1, RGB(160, 30, 30), 0x2);
    surface.PaintTextOut(210, 36, "竖排", -1, RGB(0, 110, 0), 0x800000);
    surface.PaintTextAngle(400, 40, float(-M_PI / 6), "Rotated 旋转", -1, RGB(120, 0, 120), 0x1 | 0x4, nullptr,
                           VecFloat2());
    // The loop swaps bytes 0 and 2 of each pixel, because the memory surface stores red and blue
    // the other way round from the RGBA picture. Alpha is forced to 255. The picture must have at
    // least top + 80 rows; with top 525 and a height of 770, rows 525 to 604 fit.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* from = surface.Buffer() + (size_t(y) * width + x) * 4;
            unsigned char* to = picture + (size_t(y + top) * width + x) * 4;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
}

// A small icon set as SVG text: fills, strokes, dashes, gradients, a symbol reused by "use".
static const char* const kIcons[] = {
    R"~(<svg width="24" height="24"><g fill="#2d6cdf">
        <polygon points="12,3 2,12 5,12 5,21 10,21 10,15 14,15 14,21 19,21 19,12 22,12"/></g></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><g fill="none" stroke="#333" stroke-width="2.5" stroke-linecap="round">
        <circle cx="10" cy="10" r="6"/><line x1="14.5" y1="14.5" x2="20.5" y2="20.5"/></g></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><path fill="#e0413a" d="M12 21 C5 15 2 12 2 8 C2 5 4.5 3 7 3
        C9 3 11 4.5 12 6 C13 4.5 15 3 17 3 C19.5 3 22 5 22 8 C22 12 19 15 12 21"/></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><defs><linearGradient id="g" x2="0" y2="1"><stop offset="0" stop-color="#7be08a"/>
        <stop offset="1" stop-color="#1f8a3a"/></linearGradient></defs><circle cx="12" cy="12" r="10" fill="url(#g)"/>
        <polyline points="7,12.5 10.5,16 17,8.5" stroke="#fff" stroke-width="2.5" stroke-linejoin="round"
        stroke-linecap="round"/></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><defs><radialGradient id="s" fx="0.4" fy="0.35"><stop offset="0" stop-color="#fff7b0"/>
        <stop offset="1" stop-color="#f09a10"/></radialGradient></defs>
        <polygon fill="url(#s)" points="12,2 14.9,8.6 22,9.3 16.6,14 18.2,21 12,17.3 5.8,21 7.4,14 2,9.3 9.1,8.6"/></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="none" stroke="#556" stroke-width="4"
        stroke-dasharray="3 3.28"/><circle cx="12" cy="12" r="6.5" fill="#556"/>
        <circle cx="12" cy="12" r="2.5" fill="#fafaf5"/></svg>)~",
    R"~(<svg viewBox="0 0 24 24"><defs><symbol id="dot" viewBox="0 0 2 2"><circle cx="1" cy="1" r="1"/></symbol></defs>
        <rect x="1" y="5" width="22" height="14" rx="4" fill="#8a5cd0"/><g fill="#fff">
        <use xlink:href="#dot" x="5" y="10" width="4" height="4"/><use xlink:href="#dot" x="10" y="10" width="4" height="4"/>
        <use xlink:href="#dot" x="15" y="10" width="4" height="4"/></g></svg>)~",
};

// The icons at 48 x 48 in a row, the heart once more greyed as a disabled button draws it.
static void DrawSvgIcons(GSurface& surface, int top)
{
    // There are seven icons, and the loop runs count + 1 times. The extra pass, i == count, draws
    // icon 2 (the heart) again with GrayConvLightness.
    int count = int(sizeof kIcons / sizeof kIcons[0]);
    for (int i = 0; i <= count; ++i) {
        // The text is copied into a std::string because LoadData takes a writable char pointer,
        // and the array holds constant literals.
        std::string text = kIcons[i < count ? i : 2];
        GPathStorageSVG icon;
        icon.LoadData(&text[0], int(text.size()));
        // Each icon takes a 48 x 48 box, 56 pixels apart. The eighth icon starts at 20 + 7 * 56 =
        // 412 and ends at 460, inside the 480-pixel width.
        VIEW_BOX box{20 + i * 56, top + 10, 48, 48};
        surface.PaintSVG(&icon, &box, i < count ? GrayConvNone : GrayConvLightness);
    }
}

// Filled and stroked shapes, dashes and widgets drawn by the surface, written as a PNG.
static void DrawSurfaceDemo(const char* file)
{
    // The buffer holds 4 bytes per pixel, with a stride of width * 4. The helpers below draw into
    // it through the surface, except the text row, which writes into it directly.
    const int width = 480, height = 770;
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    GSurface surface(pixels.data(), width, height, width * 4, 32, nullptr);
    surface.SetPixelFormat(PixelFormatRGBA32);  // the PNG writer's byte order
    surface.FillRect(RECT{0, 0, width, height}, GColor(250, 250, 245, 255));

    // Row 1: fills, translucent where they overlap.
    RoundRectRadius radius;
    set_round_rect_radius(&radius, 12, 12);
    surface.FillRect(RECT{20, 20, 100, 90}, GColor(220, 60, 50, 255));
    surface.FillRoundRect(RECT{70, 40, 160, 110}, radius, GColor(40, 120, 220, 160));
    surface.FillEllipse(220, 65, 45, 35, GColor(60, 170, 90, 255));
    GPathStorage star;
    // Forty points are spaced π / 20 apart, alternating radius 45 (even i) and 20 (odd i). That
    // gives a 20-pointed star centred at (330, 65), which ClosePath then closes.
    for (int i = 0; i < 40; ++i) {
        double angle = i * M_PI / 20, r = (i % 2) ? 20 : 45;
        star.PathLineTo(330 + r * std::cos(angle), 65 + r * std::sin(angle));
    }
    star.ClosePath();
    PathTransInfo starInfo;
    starInfo.path = &star;
    surface.FillPath(starInfo, GColor(240, 180, 30, 220), 0);
    GPathStorage curve;
    POINT hump[4] = {{390, 100}, {410, 10}, {450, 10}, {460, 100}};
    curve.PathCurve4(hump);
    PathTransInfo curveInfo;
    curveInfo.path = &curve;
    // The cubic hump is filled with PathConvCurveInc as its conversion.
    curveInfo.conv = PathConvCurveInc;
    surface.FillPath(curveInfo, GColor(150, 80, 200, 255), 0);

    // Row 2: outlines.
    const GColor ink(30, 30, 40, 255);
    surface.Rect(RECT{20, 130, 100, 190}, 1, ink, nullptr);
    surface.RoundRect(RECT{120, 130, 200, 190}, radius, 3, GColor(40, 120, 220, 255), nullptr);
    surface.Ellipse(250, 160, 35, 28, 2, GColor(60, 170, 90, 255), nullptr);
    surface.Arc(320, 160, 30, 30, 0, 1.5 * M_PI, 4, GColor(220, 60, 50, 255), nullptr);
    POINT bezier[4] = {{370, 190}, {390, 110}, {430, 210}, {460, 130}};
    LineStyle round{PenSolid, LineCapRound, 1, 0};
    surface.BezierDiv(bezier, 5, GColor(150, 80, 200, 255), &round);

    // Row 3: the pen patterns at widths 1 and 3.
    for (int pen = PenSolid; pen <= PenDashDotDot; ++pen) {
        LineStyle style{PenType(pen), LineCapButt, 1, 0};
        int y = 215 + pen * 12;
        surface.Line(20, y, 220, y, 1, ink, &style);
        surface.Line(240, y, 460, y, 3, GColor(40, 120, 220, 255), &style);
    }

    // Row 4: widgets.
    surface.DrawCheckBox(RECT{20, 280, 40, 300}, ink, 1, 8);
    surface.DrawCheckBox(RECT{50, 280, 70, 300}, ink, 0, 8);
    surface.DrawCheckBox(RECT{80, 280, 100, 300}, ink, 2, 8);
    surface.DrawExpandButton(POINT{130, 290}, 6, true, ink);
    surface.DrawExpandButton(POINT{155, 290}, 6, false, ink);
    surface.DrawExpandTriButton(POINT{185, 290}, 6, true, ink);
    surface.DrawExpandTriButton(POINT{210, 290}, 6, false, ink);
    surface.DrawSpring(RECT{240, 275, 340, 305}, true, true, ink);
    surface.DrawSpring(RECT{350, 275, 460, 305}, true, false, ink);

    // Rows 5 and 6: path shapes, boolean combinations and marks.
    DrawPathShapes(surface, 320);
    // The rows go down the picture in order. The text row at 525 ends at 604, before the gradient
    // row at 610, so no two rows overlap.
    DrawCombinationsAndMarks(surface, 380);
    // Row 7: shadows, blur and grey.
    DrawShadowRow(surface, 440);
    // Row 8: text.
    DrawTextDemo(pixels.data(), width, 525);
    // Row 9: gradients, an image and a pattern stroke.
    DrawGradientImageRow(surface, 610);
    // Row 10: SVG icons.
    DrawSvgIcons(surface, 700);

    // Whether the PNG was written is reported to the console rather than returned.
    bool written = GImage::SaveAsPNG(file, pixels.data(), width, height, PixelFormatRGBA32, width * 4);
    std::printf("surface: %s %dx%d %s\n", file, width, height, written ? "written" : "not written");
}


// [SECTION] A window: a control tree built in code, run through the real adapter.

// A panel with a colour and an optional centred caption.
class DemoPanel : public CControlUI {
public:
    // The constructor sets the background colour and makes it always shown. The caption colour
    // defaults to white.
    DemoPanel(COLORREF back, COLORREF text = RGB(255, 255, 255)) : m_textColour(text)
    {
        SetBack(back);
        SetBkShowTiming(ShowModel_Always);
    }
    void SetBack(COLORREF colour)
    {
        COLORSTYLE style;
        // The same colour is used for the normal, highlight, selected and disabled states, so the
        // panel looks the same in every state.
        style.normal = style.highlight = style.selected = style.disable = colour;
        SetControlColorsStyle(ColorSceneBack, style);
    }
    int DoPaint(ISurface* surface, RECT* rect) override
    {
        // A caption is painted only when the text is not empty. The control's font is selected for
        // the caption, and the previous font is put back, so later painting finds the surface
        // unchanged.
        if (*Text()) {
            RECT box = GetPosition();
            GFont* previous = surface->SelectFontObject(GetFont());
            surface->PaintText(&box, Text(), -1, m_textColour, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            surface->SelectFontObject(previous);
        }
        // The base class's DoPaint runs after the caption, and its result is the one returned.
        return CControlUI::DoPaint(surface, rect);
    }

private:
    COLORREF m_textColour;
};

// A panel that runs its bound actions when the left button is released over it.
class DemoButton : public DemoPanel {
public:
    using DemoPanel::DemoPanel;
    // The action fires only if the button is released inside the control's half-open rectangle.
    // For the button at {180, 130, 330, 180}, a point with x 330 is outside. The message counts as
    // handled either way.
    int OnLButtonUp(WPARAM, LPARAM lparam) override
    {
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        RECT r = GetPosition();
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            TriggerAction();
        return 1;
    }
};

// The window's root: a file dropped on the window (from a file manager on an X display) shows
// its name in the title bar.
class DemoDropRoot : public DemoPanel {
public:
    // The constructor keeps the address of the title pointer, not its value, because the title
    // panel is created after the root. At that point the pointer is still null.
    DemoDropRoot(COLORREF back, DemoPanel** title) : DemoPanel(back), m_title(title) {}
    int OnMessageHandler(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message != UIMSG_DROP)
            return DemoPanel::OnMessageHandler(message, wparam, lparam);
        // lparam is read as text holding one path per line, and only the first line is used. If
        // there is no newline, find returns npos and the whole text is kept. If there is no '/',
        // npos + 1 is 0, so the whole line is kept; for example, "/tmp/a.png\n/tmp/b" gives
        // "a.png".
        const char* text = reinterpret_cast<const char*>(lparam);
        std::string first = text ? std::string(text).substr(0, std::string(text).find('\n')) : std::string();
        std::string name = first.substr(first.find_last_of('/') + 1);
        (*m_title)->SetControlText(("dropped: " + (name.empty() ? std::string("(nothing)") : name)).c_str(), 1);
        return 1;
    }

private:
    DemoPanel** m_title;
};

// The window's icon: a 32 x 32 picture of the swatch's colours, for the window manager.
static HICON MakeDemoIcon()
{
    const int side = 32;
    BITMAPINFO info{};
    // A negative height makes the rows top-down, so row 0 is the top of the icon.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // dx and dy are doubled offsets from the centre, running from -31 to 31. A pixel is
            // inside when it falls within 16 pixels of the centre. Pixels outside are 0, and the
            // quadrants alternate between two colours.
            const int dx = x * 2 - side + 1, dy = y * 2 - side + 1;
            const bool inside = dx * dx + dy * dy < side * side;
            pixels[y * side + x] = !inside ? 0 : (x < side / 2) != (y < side / 2) ? 0xFF2878DC : 0xFF3CAA5A;
        }
    ICONINFO icon{TRUE, 0, 0, nullptr, bitmap};
    HICON made = CreateIconIndirect(&icon);
    // The bitmap is deleted right after CreateIconIndirect, because Win32 icons keep their own
    // copy of their bitmaps.
    DeleteObject(bitmap);
    return made;
}

class DemoAction : public IActionNotify {
public:
    // The action adapts any callable to IActionNotify. DoAction runs it and always reports 1.
    explicit DemoAction(std::function<void()> run) : m_run(std::move(run)) {}
    int DoAction() override
    {
        m_run();
        return 1;
    }

private:
    std::function<void()> m_run;
};

// A window of 360 x 220: a title bar with a close box, a swatch and a button that changes the
// swatch's colour and the counter. Headless, a click is injected and the window's pixels are
// written to the file; on an X display the window stays on screen until it is closed.
static void RunWindowDemo(const char* file)
{
    // The UI system is set up first. The window's adapter is then given to the manager before any
    // control is created on it.
    UISystemStartUp record;
    InitializeUISystem(&record);
    UIManager manager;
    WindowPlatform window;
    window.CreatePlatform(nullptr, "Tarnic", WIDGET_FRAME_MAIN | WIDGET_RESIZABLE, RECT{});
    manager.InitPlatformAdapter(window.CreateAapter(&manager, 1));

    const int width = 360, height = 220;
    // title starts as null so the root can be given its address. It gets its real value two lines
    // later.
    DemoPanel* title = nullptr;
    auto* root = new DemoDropRoot(RGB(245, 246, 250), &title);
    root->Create(&manager, "root", "", 0, RECT{0, 0, width, height}, nullptr, 0);
    title = new DemoPanel(RGB(40, 70, 140));
    title->Create(&manager, "title", "Tarnic window", 0, RECT{0, 0, width - 36, 36}, root, 0);
    auto* close = new DemoButton(RGB(200, 60, 60));
    close->Create(&manager, "close", "x", 0, RECT{width - 36, 0, width, 36}, root, 0);
    auto* swatch = new DemoPanel(RGB(60, 170, 90));
    swatch->Create(&manager, "swatch", "", 0, RECT{30, 60, 150, 180}, root, 0);
    auto* counter = new DemoPanel(RGB(230, 232, 240), RGB(30, 30, 40));
    counter->Create(&manager, "counter", "clicks: 0", 0, RECT{180, 60, 330, 100}, root, 0);
    auto* button = new DemoButton(RGB(40, 120, 220));
    button->Create(&manager, "button", "Change colour", 0, RECT{180, 130, 330, 180}, root, 0);

    int clicks = 0;
    const COLORREF colours[] = {RGB(60, 170, 90), RGB(220, 60, 50), RGB(240, 180, 30), RGB(150, 80, 200)};
    // The lambda holds references to clicks, swatch, counter and colours, so it is only valid
    // while this function's frame lives, which includes DoModal. The first click picks colours[1],
    // red; colours[0] is the swatch's starting green, so every fourth click returns to it.
    button->BindAction(std::make_shared<DemoAction>([&] {
        ++clicks;
        swatch->SetBack(colours[clicks % 4]);
        // Refresh follows SetBack so the swatch is repainted with its new colour.
        swatch->Refresh(0);
        counter->SetControlText(("clicks: " + std::to_string(clicks)).c_str(), 1);
    }));
    close->BindAction(std::make_shared<DemoAction>([&] { window.Window().Close(0); }));

    // The size is sent to both the manager and the platform adapter, packed with UIPackSize.
    manager.OnMessageHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(width, height));
    manager.GetAdapterPlatform()->OnPlatformHandler(UIMSG_WINDOW_RESIZE, 0, UIPackSize(width, height));
    // Files dropped on the window reach the root (the focus) as UIMSG_DROP with their paths.
    window.Window().EnableDragDrop(true);
    if (CIDropTarget* target = window.Window().DropTarget()) {
        FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        target->AddSuportedFormat(files);
    }
    manager.SetFocusUI(root);
    HICON icon = MakeDemoIcon();
    // The icon is kept until the end of the function and destroyed only after the window has
    // finished with it.
    SendMessageA(window.GetHWND(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    window.CenterWindow();
    manager.GetAdapterPlatform()->ShowWindow(SW_SHOWNA);
    Win32Test::PumpMessages();

    // The click, as the input system would deliver it.
    RECT placed{};
    GetWindowRect(window.GetHWND(), &placed);
    // The offset (250, 155) lands inside the button's rectangle {180, 130, 330, 180}, as long as
    // the control area starts at the window's corner.
    Win32Test::MouseClick(placed.left + 250, placed.top + 155, VK_LBUTTON);
    Win32Test::PumpMessages();

    Win32Test::WindowImage shown;
    bool written = false;
    // Each read pixel has red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. It is
    // repacked as RGBA with alpha 255. If the read fails, written stays false.
    if (Win32Test::ReadShownImage(window.GetHWND(), &shown)) {
        std::vector<unsigned char> rgba(size_t(shown.width) * shown.height * 4);
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            DWORD p = shown.pixels[i];
            rgba[i * 4] = (p >> 16) & 0xFF, rgba[i * 4 + 1] = (p >> 8) & 0xFF, rgba[i * 4 + 2] = p & 0xFF;
            rgba[i * 4 + 3] = 255;
        }
        written = GImage::SaveAsPNG(file, rgba.data(), shown.width, shown.height, PixelFormatRGBA32, shown.width * 4);
    }
    std::printf("window: %s %dx%d after %d click(s), %s\n", file, int(shown.width), int(shown.height), clicks,
                written ? "written" : "not written");

    // The window stays on screen until it is closed only on the x11 backend. On any other backend
    // the function returns straight away.
    if (std::strcmp(Win32Test::DisplayBackendName(), "x11") == 0) {
        std::printf("window: on the display until closed (the red box or the window manager's close)\n");
        std::fflush(stdout);
        window.DoModal();
    }
    DestroyIcon(icon);
}

int main()
{
    // Seven ASCII characters and two Chinese ones give 7 + 2 + 1 = 10 UTF-16 units and 7 + 4 + 1 =
    // 12 GBK bytes, terminators included. Both fit in the 64-entry buffers.
    const char* text = "Tarnic 中文";
    char16_t wide[64];
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 64);
    char gbk[64];
    int bytes = WideCharToMultiByte(CP_GBK, 0, wide, -1, gbk, sizeof(gbk), nullptr, nullptr);
    std::printf("\"%s\": %d UTF-16 units, %d GBK bytes (terminators counted)\n", text, units, bytes);
    // The demos run in order: the surface picture, then the layout gallery from TNC_DEMO_DIR, then
    // the window.
    DrawSurfaceDemo("tarnic_surface.png");
    WriteLayoutGallery(TNC_DEMO_DIR "/gallery");
    RunWindowDemo("tarnic_window.png");
    return 0;
}
