// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

QList<int> PokazWyborOsob(TFormManager&, const QString&, bool) { return {}; }
