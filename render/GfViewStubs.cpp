// Temporary empty bodies of the page view's renderers. Each is removed from here when its real
// implementation lands in its own file.

#include "render/Gfviewunit.h"
