// Empty definitions of the main window's handlers that are not written yet. Each is removed from
// here when its real definition lands in its command group's file; none is left.
#include "ui/Managerunit.h"
