#pragma once
// Page items made for the tests.

#include "model/GfDaneItem.h"

namespace testsupport {

/// An item of the given kind (GF_TypOsoba, ...) at (x, y) of size w x h in page units; every other
/// field at its default.
inline GF_DaneItem item(int kind, double x, double y, double w, double h)
{
    GF_DaneItem result;
    result.TypeItem = kind;
    result.X = x;
    result.Y = y;
    result.Width = w;
    result.Height = h;
    return result;
}

} // namespace testsupport
