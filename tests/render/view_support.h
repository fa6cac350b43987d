#pragma once
// A page view on its own project, for the view tests.

#include "item_support.h"
#include "model/Gfprojektunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <memory>

namespace viewtest {

/// A view at zoom 1 without scroll on a page of the given size in points, drawing its own project.
struct ViewFixture {
    GF_WachlarzProjekt project;
    std::unique_ptr<GFView> view = std::make_unique<GFView>();

    explicit ViewFixture(double pageW = 842, double pageH = 595)
    {
        view->Project = &project;
        view->PageWidth = pageW;
        view->PageHeight = pageH;
        view->ResetView();
        view->Zoom = 1;
        view->AnchorViewX = -1;
    }

    /// A white page of pageW × pageH points: no theme, no snow.
    void whitePage(double pageW, double pageH)
    {
        project.Width = GF_WachlarzDraw::PtToCm(pageW);
        project.Height = GF_WachlarzDraw::PtToCm(pageH);
        project.Tlo.Type = 0;
        project.Tlo.ColorFrom = 0xFFFFFF;
        project.Tlo.Theme.clear();
        project.Tlo.Snow = 0;
    }

    /// Appends an item and returns its slot (valid until the next append).
    GF_DaneItem& add(int kind, double x, double y, double w, double h)
    {
        return *project.Dane.Dodaj(testsupport::item(kind, x, y, w, h));
    }
};

} // namespace viewtest
