#include "dll/modules/figure_items.h"

#include "dll/engine/conv_registry.h"

namespace {
const ConvRegistrar registerEllipse{TableConvEntry<CEllipseConv>("CEllipseConv")};
const ConvRegistrar registerLine{TableConvEntry<CLineConv>("CLineConv")};
const ConvRegistrar registerPoint{TableConvEntry<CPointConv>("CPointConv")};
const ConvRegistrar registerPolygon{TableConvEntry<CPolygonConv>("CPolygonConv")};
const ConvRegistrar registerRect{TableConvEntry<CRectConv>("CRectConv")};
const ConvRegistrar registerShortRotateRect{TableConvEntry<CShortRotateRectConv>("CShortRotateRectConv")};
const ConvRegistrar registerEdgeEllipse{TableConvEntry<CEdgeEllipseConv>("CEdgeEllipseConv")};
} // namespace
