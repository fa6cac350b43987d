#pragma once
// The few services of the page view that model operations call. The view fills them in at start-up;
// tests fill in what they need. An empty hook is simply not called.

#include <functional>

struct GF_DaneItem;

/// Hooks into the page view, so the model never depends on it.
struct ViewServices {
    /// Loads (or, with force, reloads) an item's picture from its working copy and sets its Image;
    /// a side of the box that is 0 is given the length that keeps the picture's proportions.
    std::function<void(GF_DaneItem& item, bool force)> LoadItemImage;
    /// Page length to view length at the view's zoom.
    std::function<double(double length)> OrigToDraw;
    /// View length to page length at the view's zoom.
    std::function<double(double length)> DrawToOrig;
    /// Applies the running resize drag of a person or picture to its box given in view pixels.
    std::function<void(GF_DaneItem& item, double& x, double& y, double& w, double& h)> AdjustPhotoCrop;
};

/// The hooks of the program's one page view.
extern ViewServices gViewServices;
