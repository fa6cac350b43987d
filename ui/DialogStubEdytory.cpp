// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

bool OtworzEdytorElementu(TFormManager&, GF_DaneItem&, bool) { return false; }
