// Placeholder until the dialog exists: it answers "cancelled".
#include "ui/DialogiProgramu.h"

WynikUstawien PokazUstawienia(TFormManager&, int, int) { return {}; }
