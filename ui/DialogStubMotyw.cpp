// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

QString PokazWyborMotywu(QWidget*, const QString&) { return QString(); }
