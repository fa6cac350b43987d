#pragma once
// The wizard's expansion of a template just opened as the current project: role placeholders replaced
// by the chosen person's relatives (kinds "01", "02", "03"), numbered placeholders by the chosen persons
// (kind "05"), or the ancestor fan built on an empty page (kind "04").

#include "model/GfDaneItem.h"
#include "ui/Dialogi.h"
#include "ui/Wachlarz.h"

#include <QList>
#include <QString>

class QWidget;
class GF_Dane;
class GF_WachlarzProjekt;

/// Everything the template chooser collects for the expansion.
struct WyborKreatora {
    QString NazwaSzablonu; ///< "ll_kk_title"; empty: no template chosen
    int Proband = -1; ///< the chosen person, -1 none
    QList<int> WybraneOsoby; ///< the persons chosen for kind "05", in order (at most 20 are used)
    ParametryWachlarza Wachlarz; ///< the ancestor page's values (kind "04")

    bool operator==(const WyborKreatora&) const = default;
};

/// The template kind: characters 4 and 5 of the name (counting from 1); shorter names give what is there.
QString RodzajSzablonu(const QString& nazwa);

/// A copy of the first person item whose description is exactly the text (its loaded picture left out);
/// a cleared item (id -1, position and size 0) when there is none.
GF_DaneItem ZnajdzElementSzablonu(const GF_Dane& lista, const QString& tekst);

/// The end of the larger variants' names: "…, duży format".
inline const QString DuzyFormat = QStringLiteral(", duży format");

/// Whether the template (the project opened from it) holds the wizard's choice of persons or the chosen
/// person's family, tried without pictures: empty when it does; otherwise the message for the user,
/// naming the template, how many it holds and the larger template in `folder` that holds the choice.
QString SzablonNieMiesci(
    const GF_WachlarzProjekt& szablon, const WyborKreatora& wybor, const QString& folder);
/// The same for the template file of the choice's name in `folder` (empty when it cannot be read).
QString SzablonNieMiesci(const WyborKreatora& wybor, const QString& folder);

/// Expands the template for the wizard's choice in the current project. Returns 0 when nothing could be
/// expanded for want of a chosen person, or when the template cannot hold the choice (then a message says
/// so and the project stays as opened); 1 otherwise. Leaves the undo stack empty; does not mark the
/// project modified (the caller repaints when the result is nonzero). parent: for the limit messages.
int RozwinSzablon(QWidget* parent, const WyborKreatora& wybor);

/// The genealogy entries of the main window's dialog interface served by placement, photo retrieval
/// and the expansion. The expansion takes the chooser's full choice from Wybor (name and person are
/// those the main window passes).
class DialogiWstawiania : public Dialogi {
public:
    WyborKreatora Wybor; ///< the chooser's last choice (its persons list and fan values)

    int RozwinSzablon(TFormManager& manager, const QString& nazwaSzablonu, int proband) override;
    bool WczytajDaneWT(TFormManager& manager, const QString& plik) override;
    bool WstawOsobeWT(TFormManager& manager, int id, int x, int y, double& width, double& height) override;
    bool WstawRodzicow(TFormManager& manager, int genoId, int x, int y) override;
    bool WstawRodzineOsoby(TFormManager& manager, int genoId, int x, int y) override;
    QString PobierzZdjecie(QWidget* parent, const QString& url) override;
};
