// Placeholder until the person editor exists: it answers "nothing applied".
#include "ui/Edytory.h"

bool EdytujOsobe(TFormManager&, GF_DaneItem&, bool)
{
    return false;
}
