// Temporary empty bodies of the page view's renderers. Each is removed from here when its real
// implementation lands in its own file.

#include "render/Gfviewunit.h"

void GFView::BuildFramePath(
    const GF_ParametryGraficzneGrupy&, bool, QPainterPath&, double, double, double, double, int, bool)
{
}
void GFView::DrawItemFrame(QPainter&, double, double, double, double, const GF_DaneItem&, int) { }
void GFView::FillFrameArea(QPainter&, double, double, double, double, const QPainterPath*, int, int, int, int)
{
}

void GFView::DrawPersonItem(QPainter&, GF_DaneItem&) { }
void GFView::DrawTextItem(QPainter&, GF_DaneItem&, bool) { }
void GFView::DrawLineItem(QPainter&, GF_DaneItem&, bool) { }
void GFView::DrawLineShape(QPainter&, float, float, float, float, float, const GF_ParametryLinii&) { }
void GFView::DrawSignItem(QPainter&, GF_DaneItem&) { }

void BuildFrameOutlineB(double, const GF_ParametryGraficzneGrupy&, int, double, double, double, double,
    SVGSegentList&, bool, int&, int&)
{
}
void BuildFrameOutlineA(
    double, const GF_ParametryGraficzneGrupy&, int, double, double, double, double, SVGSegentList&, bool)
{
}
int AlphaFromTransparency(const GF_ParametryGraficzneGrupy&)
{
    return 255;
}
void DrawCaptionBoxShape(int, QPainter&, double, double, double, double, double, int, int, int) { }
GFArrowGeometry ComputeArrowGeometry(bool, float, float, float, float, float, const GF_ParametryLinii&)
{
    return {};
}
void ComputeArrowPoints(GFView&, bool, float, float, float, float, float, const GF_ParametryLinii&) { }
