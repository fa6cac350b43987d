#pragma once
// A list of picture tiles in rows, optionally in collapsible groups with a header line each. The tiles
// are drawn by the owner (a drawing function), the list itself only lays them out, tracks the selected
// and the pointed-at tile and reports clicks. Shared by the theme and template choosers.

#include <QAbstractScrollArea>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>

class KafelkiLista : public QAbstractScrollArea {
    Q_OBJECT
public:
    /// Horizontal room of one tile slot beyond the tile width, and the tile picture height.
    static constexpr int OdstepPoziomy = 4;
    static constexpr int WysokoscObrazu = 200;
    static constexpr int OdstepPionowy = WysokoscObrazu + 25;
    static constexpr int WysokoscNaglowka = 26;

    struct Grupa {
        int Id = 0;
        QString Naglowek;
        bool Zwinieta = true;
    };
    struct Kafelek {
        QString Tekst;
        QVariant Dane;
        int GrupaId = -1;
    };
    /// Draws one tile: the painter (on the viewport), the tile's slot rectangle, its index, whether it is
    /// selected and whether the pointer is over it.
    using Rysowanie = std::function<void(QPainter&, const QRect&, int, bool, bool)>;

    explicit KafelkiLista(QWidget* parent = nullptr);

    /// Tile width for a list of the given outer width (w := width - 25, columns := w / 204, at least one,
    /// tile := 200 + (w - columns * 204) / columns); the column count into `kolumny`.
    static int SzerokoscDla(int szerokoscListy, int* kolumny = nullptr);

    void Wyczysc();
    /// Groups on: tiles are shown under their group's header; off: all tiles in one run.
    void UstawGrupowanie(bool wlaczone);
    void DodajGrupe(int id, const QString& naglowek, bool zwinieta = true);
    int DodajKafelek(const QString& tekst, const QVariant& dane, int grupaId = -1);
    int LiczbaKafelkow() const { return int(mKafelki.size()); }
    const Kafelek& KafelekNr(int i) const { return mKafelki.at(i); }
    const QList<Grupa>& Grupy() const { return mGrupy; }

    /// The group with that id is collapsed (false when there is none).
    bool GrupaZwinieta(int id) const;
    /// Collapses or expands the group (-1: every group).
    void ZwinGrupy(int id, bool zwin);

    /// The selected tile, -1 none.
    int Zaznaczony() const { return mZaznaczony; }
    /// Selects a tile (-1: none) and reports the change.
    void Zaznacz(int indeks);
    int Wskazany() const { return mWskazany; }

    /// Current tile width and columns (recomputed on resize).
    int SzerokoscKafelka() const { return mSzerokosc; }
    int Kolumny() const { return mKolumny; }
    /// The slot rectangle of a tile in viewport coordinates; empty when hidden in a collapsed group.
    QRect ProstokatKafelka(int indeks) const;
    /// The header rectangle of a group in viewport coordinates; empty with groups off.
    QRect ProstokatNaglowka(int grupaId) const;
    /// The tile at a viewport point, -1 none.
    int KafelekW(const QPoint& p) const;
    /// The group whose header lies at a viewport point, -1 none (group ids are not negative).
    int NaglowekW(const QPoint& p) const;

    void UstawRysowanie(Rysowanie rysowanie) { mRysowanie = std::move(rysowanie); }
    /// Replaces the tile sizing: the function gives the tile picture size (width, height) for the list's
    /// outer width; slots are then width + 4 wide and height + 25 high, as many per row as fit. Without
    /// one, SzerokoscDla and 200-pixel-high pictures are used.
    void UstawRozmiar(std::function<QSize(int)> rozmiar)
    {
        mRozmiar = std::move(rozmiar);
        przelicz();
    }
    /// Current tile picture height.
    int WysokoscKafelka() const { return mWysokoscObrazu; }
    /// While set, tiles are not drawn.
    bool Zajety = false;

signals:
    void zaznaczenieZmienione(int indeks);
    void aktywowany(int indeks);
    /// The right button went down on a group header (global position for a menu).
    void menuNaglowka(int grupaId, const QPoint& globalnie);
    /// The tile size changed.
    void rozmiarZmieniony();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Pozycja {
        QRect prostokat; ///< content coordinates
        bool widoczny = false;
    };
    void przelicz();
    int wysokoscTresci() const;

    QList<Grupa> mGrupy;
    QList<Kafelek> mKafelki;
    QList<Pozycja> mPozycje; ///< per tile
    QList<QRect> mNaglowki; ///< per group, content coordinates
    bool mGrupowanie = false;
    int mZaznaczony = -1;
    int mWskazany = -1;
    int mSzerokosc = WysokoscObrazu;
    int mKolumny = 1;
    int mWysokoscObrazu = WysokoscObrazu;
    std::function<QSize(int)> mRozmiar;
    int mWysokosc = 0;
    Rysowanie mRysowanie;
};
