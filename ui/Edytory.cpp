/*
 * Opens the editor that matches an item's kind, passing the manager, item and show flag through
 * unchanged and returning that editor's answer.
 */
#include "ui/Edytory.h"

#include "model/GfDaneItem.h"
#include "ui/DialogiProgramu.h"

bool OtworzEdytorElementu(TFormManager& manager, GF_DaneItem& item, bool show)
{
    switch (item.TypeItem) {
    case GF_TypObraz:
        return EdytujObraz(manager, item, show);
    case GF_TypLinia:
        return EdytujLinie(manager, item, show);
    case GF_TypOsoba:
        return EdytujOsobe(manager, item, show);
    case GF_TypZnak:
        return EdytujZnak(manager, item, show);
    case GF_TypTekst:
        return EdytujTekst(manager, item, show);
    // Any unlisted kind gets false, the same answer an editor gives when nothing was applied.
    default:
        // A cleared slot has no editor.
        return false;
    }
}
