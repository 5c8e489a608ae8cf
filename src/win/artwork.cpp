// The support picture of the picture panel, drawn with GDI in the colours
// and places of the Qt program's picture.
#include <windows.h>

#include "desktop/desktop_texts.h"
#include "win/desktop_frame.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {

constexpr COLORREF kLeafGreen = RGB(46, 139, 87);
constexpr COLORREF kPaleGreen = RGB(232, 245, 233);
constexpr COLORREF kMidGreen = RGB(165, 214, 167);
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 233;

// Moves each channel linearly from a to b: step 0 gives a and step == steps gives b. For example,
// red 232 to 165 at step 1 of 2 gives 232 + (-67) / 2 = 199. steps must not be zero.
COLORREF blend(COLORREF a, COLORREF b, int step, int steps) {
    auto mix = [&](int x, int y) { return x + (y - x) * step / steps; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

HFONT make_font(int pixels, bool bold) {
    LOGFONTW lf{};
    // A negative height asks for the character height in pixels rather than the cell height.
    lf.lfHeight = -pixels;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // The face is the system message font, so the picture's text matches the rest of the
    // interface. The caller owns the returned font.
    wcscpy(lf.lfFaceName, metrics.lfMessageFont.lfFaceName);
    return CreateFontIndirectW(&lf);
}

void draw_text(HDC dc, std::string_view utf8, RECT r, UINT format, HFONT font, COLORREF colour) {
    // The previous font is selected back before returning, so the caller can delete its font
    // afterwards.
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    const std::wstring text = widen(utf8);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE);
    SelectObject(dc, old);
}

}  // namespace

void DesktopFrame::draw_picture_panel(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT area = item.rcItem;
    // Drawn at the picture's own size and scaled to the panel, as the Qt
    // label scales its picture.
    const int saved = SaveDC(dc);
    // MM_ANISOTROPIC maps the 320 by 233 logical picture onto the item rectangle, stretching each
    // axis separately. SaveDC and RestoreDC undo this mapping and the text settings for whatever
    // draws next.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kPictureWidth, kPictureHeight, nullptr);
    SetViewportExtEx(dc, area.right - area.left, area.bottom - area.top, nullptr);
    SetViewportOrgEx(dc, area.left, area.top, nullptr);

    // Steps are kBands - 1, so band 0 is exactly kPaleGreen and band 63 exactly kMidGreen. Edges
    // come from integer division, so the bands abut without gaps: band 1 spans 233 * 1 / 64 = 3 to
    // 233 * 2 / 64 = 7.
    constexpr int kBands = 64;
    for (int i = 0; i < kBands; ++i) {
        RECT band{0, kPictureHeight * i / kBands, kPictureWidth, kPictureHeight * (i + 1) / kBands};
        HBRUSH b = CreateSolidBrush(blend(kPaleGreen, kMidGreen, i, kBands - 1));
        FillRect(dc, &band, b);
        DeleteObject(b);
    }
    HBRUSH green = CreateSolidBrush(kLeafGreen);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // With the null pen the shapes below are filled only, with no outline.
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, green);
    RoundRect(dc, 12, 12, 308, 221, 32, 32);
    SelectObject(dc, white);
    // A white circle with a slightly smaller green rounded square over it leaves a white rim. The
    // icon character is drawn into that same square below.
    Ellipse(dc, 26, 30, 86, 90);
    SelectObject(dc, green);
    RoundRect(dc, 30, 34, 82, 86, 20, 20);
    // Pen and brush are put back before the brushes are deleted, because a brush still selected
    // into the DC must not be deleted.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(green);
    DeleteObject(white);

    // Transparent mode lets the card and the gradient show through around the letters.
    SetBkMode(dc, TRANSPARENT);
    HFONT icon_font = make_font(38, true);
    HFONT title = make_font(30, true);
    HFONT body = make_font(16, false);
    HFONT hint = make_font(13, false);
    draw_text(dc, desktop::kIconCharacter, RECT{30, 34, 82, 86}, DT_CENTER | DT_VCENTER, icon_font,
              RGB(255, 255, 255));
    draw_text(dc, desktop::kPictureTitle, RECT{96, 30, 306, 90}, DT_LEFT | DT_VCENTER, title,
              RGB(255, 255, 255));
    draw_text(dc, desktop::kPictureLine1, RECT{24, 104, 296, 130}, DT_CENTER | DT_VCENTER, body,
              RGB(255, 255, 255));
    draw_text(dc, desktop::kPictureLine2, RECT{24, 132, 296, 158}, DT_CENTER | DT_VCENTER, body,
              RGB(255, 255, 255));
    draw_text(dc, desktop::kPictureHint, RECT{24, 176, 296, 200}, DT_CENTER | DT_VCENTER, hint,
              kPaleGreen);
    // The fonts are made on every paint and deleted here; draw_text has already deselected each
    // one.
    for (HFONT f : {icon_font, title, body, hint}) DeleteObject(f);
    RestoreDC(dc, saved);
}

}  // namespace qinghe::win
