// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

WynikKreatora PokazWyborSzablonu(TFormManager&, WyborKreatora&) { return {}; }
