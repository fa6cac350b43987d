// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

void PokazDopasowanieZdjec(TFormManager&) { }
