#pragma once
// The theme chooser "Motywy": every theme of the view's catalog as a tile drawn by the page view's own
// theme drawing, grouped by category; the user picks one, adds a picture of their own as a user theme
// ("CU" + file name, in the user theme folder) or deletes such a theme.

#include <QDialog>
#include <QString>

class KafelkiLista;
class QMenu;
class QPushButton;
class QTabWidget;
class QPainter;
class QAction;

class TFormMotywWybor : public QDialog {
    Q_OBJECT
public:
    explicit TFormMotywWybor(QWidget* parent = nullptr);

    bool Zajety = true; ///< tiles are not drawn while set
    QString WybranyMotyw; ///< the chosen theme's name; empty when closed without a choice
    int ZapamietanaGrupa = -1; ///< id of the group whose header was last right-clicked

    /// Rebuilds groups and tiles from the catalog (nothing selected, "Wybierz motyw" off).
    void WypelnijListe();
    /// Reloads the catalog's themes from disk and rebuilds the list.
    void PrzeladujMotywy();
    /// The group with that id is collapsed (false when there is none).
    bool GrupaZwinieta(int id) const;
    /// Collapses or expands the group (-1: all).
    void ZwinGrupy(int id, bool zwin);

    // Handlers (public so that the tests drive them like the controls do).
    void AdvGlowButton1Click(); ///< "Dodaj motyw z pliku"
    void UsunMotyw(); ///< "Usuń"
    void AdvGlowButtonZastosujClick(); ///< "Wybierz motyw", double click
    void AdvGlowButtonAnulujClick(); ///< "Zamknij"
    void ListViewMotywySelectItem(int indeks);
    /// Right button on a group header: remembers the group and prepares the menu's first entry.
    void PrzygotujMenu(int grupaId);
    void Zwigrup1Click();
    void Rozwiwszystkiegrupy1Click();
    void Zwiwszystkiegrupy1Click();

    KafelkiLista* ListViewMotywy = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Zwigrup1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rysujKafelek(QPainter& painter, const QRect& r, int indeks, bool zaznaczony, bool wskazany);
    QString nazwaKafelka(int indeks) const;

    QPushButton* mDodaj = nullptr;
    QPushButton* mUsun = nullptr;
    QPushButton* mZastosuj = nullptr;
    QPushButton* mAnuluj = nullptr;
};

/// The one chooser of the program (created on first use).
TFormMotywWybor* FormMotywWybor(QWidget* parent = nullptr);
