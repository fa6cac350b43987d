// Placeholder until the text editor exists: it answers "nothing applied".
#include "ui/Edytory.h"

bool EdytujTekst(TFormManager&, GF_DaneItem&, bool)
{
    return false;
}
