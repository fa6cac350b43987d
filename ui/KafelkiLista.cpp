/*
 * A scrolling grid of tiles, optionally under collapsible group headers, that computes every
 * rectangle itself and leaves the drawing of each tile to a callback (mRysowanie). Each change to
 * tiles, groups, grouping or width goes through przelicz. It stores each tile's rectangle in
 * content coordinates (mPozycje), the header rectangles (mNaglowki) and the scroll range.
 * Painting, hit tests and key moves read those rectangles shifted up by the scroll bar's value.
 * The mouse and keys select through Zaznacz, which scrolls the tile into view and emits
 * zaznaczenieZmienione; a double click or Enter emits aktywowany, and a right click on a header
 * emits menuNaglowka.
 */
#include "ui/KafelkiLista.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

KafelkiLista::KafelkiLista(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tracking delivers moves with no button held, which the hover highlight (mWskazany) needs.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    // Lays out the empty list, so the scroll range and column count are set before anything is
    // added.
    przelicz();
}

int KafelkiLista::SzerokoscDla(int szerokoscListy, int* kolumny)
{
    const int w = szerokoscListy - 25;
    const int n = std::max(1, w / 204);
    if (kolumny)
        *kolumny = n;
    // The spare width is shared equally among the columns. Example: a list 645 wide gives w 620, 3
    // columns and (620 - 612) / 3 + 200 = 202. Below 229 there is one column, whose width can fall
    // under 200: 125 gives w 100 and -104 + 200 = 96.
    return (w - n * 204) / n + 200;
}

void KafelkiLista::Wyczysc()
{
    mGrupy.clear();
    mKafelki.clear();
    // Selection and hover are reset without emitting zaznaczenieZmienione.
    mZaznaczony = -1;
    mWskazany = -1;
    przelicz();
}

void KafelkiLista::UstawGrupowanie(bool wlaczone)
{
    mGrupowanie = wlaczone;
    przelicz();
}

void KafelkiLista::DodajGrupe(int id, const QString& naglowek, bool zwinieta)
{
    // Ids are not checked for duplicates; every lookup by id takes the first group with it.
    mGrupy.append(Grupa { id, naglowek, zwinieta });
    przelicz();
}

int KafelkiLista::DodajKafelek(const QString& tekst, const QVariant& dane, int grupaId)
{
    mKafelki.append(Kafelek { tekst, dane, grupaId });
    przelicz();
    // Each call lays out the whole list again. The returned index is the one Zaznacz,
    // ProstokatKafelka and the drawing callback use; with grouping on, a tile whose group id
    // matches no group is skipped by the layout.
    return int(mKafelki.size()) - 1;
}

bool KafelkiLista::GrupaZwinieta(int id) const
{
    for (const Grupa& g : mGrupy)
        if (g.Id == id)
            return g.Zwinieta;
    // An unknown id reads as expanded.
    return false;
}

void KafelkiLista::ZwinGrupy(int id, bool zwin)
{
    for (Grupa& g : mGrupy)
        if (id == -1 || g.Id == id)
            g.Zwinieta = zwin;
    przelicz();
}

void KafelkiLista::Zaznacz(int indeks)
{
    // Any index out of range turns into -1, which clears the selection.
    if (indeks < -1 || indeks >= int(mKafelki.size()))
        indeks = -1;
    // No signal and no scrolling when the selection stays the same.
    if (indeks == mZaznaczony)
        return;
    mZaznaczony = indeks;
    if (indeks >= 0) {
        const QRect r = ProstokatKafelka(indeks);
        // A tile in a collapsed group has an empty rectangle, so it is selected without scrolling.
        if (!r.isEmpty()) {
            // Scrolls just enough to bring the tile's top edge to 0, or its bottom edge to the
            // viewport's bottom. Example: a tile spanning 300 to 494 in a viewport 400 high
            // scrolls by 94.
            if (r.top() < 0)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top());
            else if (r.bottom() > viewport()->height())
                verticalScrollBar()->setValue(
                    verticalScrollBar()->value() + r.bottom() - viewport()->height());
        }
    }
    viewport()->update();
    emit zaznaczenieZmienione(indeks);
}

QRect KafelkiLista::ProstokatKafelka(int indeks) const
{
    if (indeks < 0 || indeks >= int(mPozycje.size()) || !mPozycje[indeks].widoczny)
        return {};
    // Content coordinates minus the scroll value give viewport coordinates.
    return mPozycje[indeks].prostokat.translated(0, -verticalScrollBar()->value());
}

QRect KafelkiLista::ProstokatNaglowka(int grupaId) const
{
    if (!mGrupowanie)
        return {};
    // mNaglowki is indexed in parallel with mGrupy; DodajGrupe lays out again at once, so every
    // group has an entry.
    for (int i = 0; i < int(mGrupy.size()); ++i)
        if (mGrupy[i].Id == grupaId)
            return mNaglowki[i].translated(0, -verticalScrollBar()->value());
    return {};
}

int KafelkiLista::KafelekW(const QPoint& p) const
{
    // Hidden tiles have empty rectangles and so never match a point.
    for (int i = 0; i < int(mPozycje.size()); ++i)
        if (ProstokatKafelka(i).contains(p))
            return i;
    return -1;
}

int KafelkiLista::NaglowekW(const QPoint& p) const
{
    if (!mGrupowanie)
        return -1;
    for (int i = 0; i < int(mGrupy.size()); ++i)
        if (mNaglowki[i].translated(0, -verticalScrollBar()->value()).contains(p))
            return mGrupy[i].Id;
    return -1;
}

void KafelkiLista::przelicz()
{
    const bool bylZajety = Zajety;
    // Raised during the layout and then set back to its earlier value rather than to false, so a
    // caller that set Zajety keeps the tiles unpainted; paintEvent skips tiles while it is set.
    Zajety = true;
    int kolumny = 1;
    int szerokosc = 0;
    int wysokosc = WysokoscObrazu;
    // With the size callback the tile size depends on the widget's width, and the columns on the
    // viewport's width minus the 2-pixel margins at each side; without it SzerokoscDla decides
    // both, and the default image height WysokoscObrazu is used.
    if (mRozmiar) {
        const QSize r = mRozmiar(width());
        szerokosc = std::max(1, r.width());
        wysokosc = std::max(1, r.height());
        kolumny = std::max(1, (viewport()->width() - 4) / (szerokosc + OdstepPoziomy));
    } else {
        szerokosc = SzerokoscDla(width(), &kolumny);
    }
    // rozmiarZmieniony fires only when the tile width, the column count or the image height
    // changed, not on every layout.
    const bool zmiana = szerokosc != mSzerokosc || kolumny != mKolumny || wysokosc != mWysokoscObrazu;
    mSzerokosc = szerokosc;
    mKolumny = kolumny;
    mWysokoscObrazu = wysokosc;
    const int krokY = mWysokoscObrazu + 25;

    const int krokX = mSzerokosc + OdstepPoziomy;
    // Rebuilt from default entries on each layout, so only the tiles ulozKafelki places get
    // widoczny set.
    mPozycje = QList<Pozycja>(mKafelki.size());
    mNaglowki = QList<QRect>(mGrupy.size());
    int y = 2;
    auto ulozKafelki = [&](auto&& nalezy) {
        int kolumna = 0;
        bool cos = false;
        for (int i = 0; i < int(mKafelki.size()); ++i) {
            if (!nalezy(mKafelki[i]))
                continue;
            // The rectangles span the whole horizontal step, so neighbours in a row touch, while
            // rows are 5 pixels apart.
            mPozycje[i].prostokat = QRect(2 + kolumna * krokX, y, krokX, krokY - 5);
            mPozycje[i].widoczny = true;
            cos = true;
            if (++kolumna == mKolumny) {
                kolumna = 0;
                y += krokY;
            }
        }
        // A partly filled last row still takes a full row height. Example: 7 tiles in 3 columns
        // fill two rows and leave one tile in the third, so y advances three times.
        if (cos && kolumna != 0)
            y += krokY;
    };
    if (mGrupowanie) {
        for (int g = 0; g < int(mGrupy.size()); ++g) {
            // The header spans the viewport's width less the margins, and is never narrower than
            // 10 pixels.
            mNaglowki[g] = QRect(2, y, std::max(10, viewport()->width() - 4), WysokoscNaglowka);
            y += WysokoscNaglowka + 4;
            // A collapsed group contributes only its header; within a group tiles follow their
            // index order, and groups follow the order they were added.
            if (!mGrupy[g].Zwinieta)
                ulozKafelki([&](const Kafelek& k) { return k.GrupaId == mGrupy[g].Id; });
        }
    } else {
        ulozKafelki([](const Kafelek&) { return true; });
    }
    mWysokosc = y + 2;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The maximum is chosen so the last content pixel can be scrolled into view; when everything
    // fits, the range is 0.
    verticalScrollBar()->setRange(0, std::max(0, mWysokosc - viewport()->height()));
    Zajety = bylZajety;
    viewport()->update();
    if (zmiana)
        emit rozmiarZmieniony();
}

int KafelkiLista::wysokoscTresci() const
{
    return mWysokosc;
}

void KafelkiLista::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int przesuniecie = verticalScrollBar()->value();
    if (mGrupowanie) {
        for (int g = 0; g < int(mGrupy.size()); ++g) {
            const QRect r = mNaglowki[g].translated(0, -przesuniecie);
            if (!r.intersects(viewport()->rect()))
                continue;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // A small triangle: pointing right when collapsed, down when expanded.
            const QPointF c(r.left() + 10, r.center().y() + 0.5);
            QPainterPath strzalka;
            if (mGrupy[g].Zwinieta) {
                strzalka.moveTo(c + QPointF(-3, -5));
                strzalka.lineTo(c + QPointF(3, 0));
                strzalka.lineTo(c + QPointF(-3, 5));
            } else {
                strzalka.moveTo(c + QPointF(-5, -3));
                strzalka.lineTo(c + QPointF(5, -3));
                strzalka.lineTo(c + QPointF(0, 3));
            }
            strzalka.closeSubpath();
            painter.fillPath(strzalka, QColor(0x1E, 0x39, 0x87));
            QFont f = font();
            f.setBold(true);
            painter.setFont(f);
            painter.setPen(QColor(0x1E, 0x39, 0x87));
            const QRect tekst = r.adjusted(22, 0, -4, 0);
            painter.drawText(tekst, Qt::AlignVCenter | Qt::AlignLeft, mGrupy[g].Naglowek);
            // The separator line starts 8 pixels after the header's text and runs to the header's
            // right edge.
            const int koniec = tekst.left() + painter.fontMetrics().horizontalAdvance(mGrupy[g].Naglowek) + 8;
            painter.setPen(QColor(0xB0, 0xC0, 0xE0));
            painter.drawLine(koniec, r.center().y(), r.right(), r.center().y());
            painter.restore();
        }
    }
    // Headers are drawn even while Zajety is set; tiles are drawn only when the list is not busy
    // and a drawing callback exists.
    if (Zajety || !mRysowanie)
        return;
    for (int i = 0; i < int(mPozycje.size()); ++i) {
        if (!mPozycje[i].widoczny)
            continue;
        const QRect r = mPozycje[i].prostokat.translated(0, -przesuniecie);
        if (!r.intersects(viewport()->rect()))
            continue;
        painter.save();
        // save and restore keep one tile's painter settings from reaching the next tile.
        mRysowanie(painter, r, i, i == mZaznaczony, i == mWskazany);
        painter.restore();
    }
}

void KafelkiLista::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The column count and tile width depend on the width, so each resize lays out again.
    przelicz();
}

void KafelkiLista::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        // A right click matters only on a header; elsewhere it is ignored.
        const int grupa = NaglowekW(p);
        if (grupa >= 0)
            emit menuNaglowka(grupa, e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const int grupa = NaglowekW(p);
    // A left click on a header toggles that group; a click on empty space keeps the current
    // selection.
    if (grupa >= 0) {
        ZwinGrupy(grupa, !GrupaZwinieta(grupa));
        return;
    }
    const int i = KafelekW(p);
    if (i >= 0)
        Zaznacz(i);
}

void KafelkiLista::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int i = KafelekW(e->position().toPoint());
    if (i >= 0) {
        // Selected first, so the selection signal comes before aktywowany.
        Zaznacz(i);
        emit aktywowany(i);
    }
}

void KafelkiLista::mouseMoveEvent(QMouseEvent* e)
{
    const int i = KafelekW(e->position().toPoint());
    // Repaints only when the hovered tile changes, not on every move.
    if (i != mWskazany) {
        mWskazany = i;
        viewport()->update();
    }
}

void KafelkiLista::leaveEvent(QEvent*)
{
    if (mWskazany != -1) {
        mWskazany = -1;
        viewport()->update();
    }
}

void KafelkiLista::keyPressEvent(QKeyEvent* e)
{
    // Arrow keys walk the visible tiles in layout order; Enter activates the selected one.
    QList<int> widoczne;
    for (int i = 0; i < int(mPozycje.size()); ++i)
        if (mPozycje[i].widoczny)
            widoczne.append(i);
    // Sorting by top and then left gives reading order across all groups, since the rectangles are
    // in content coordinates.
    std::sort(widoczne.begin(), widoczne.end(), [this](int a, int b) {
        const QRect& ra = mPozycje[a].prostokat;
        const QRect& rb = mPozycje[b].prostokat;
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    const int pozycja = widoczne.indexOf(mZaznaczony);
    int krok = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        krok = -1;
        break;
    case Qt::Key_Right:
        krok = 1;
        break;
    case Qt::Key_Up:
        // Up and Down step by one row's count of tiles in that order. Example: 8 visible tiles in
        // 3 columns, position 6 and Down gives 9, clamped to 7.
        krok = -mKolumny;
        break;
    case Qt::Key_Down:
        krok = mKolumny;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mZaznaczony >= 0)
            emit aktywowany(mZaznaczony);
        return;
    default:
        // Other keys, such as Page Up and Page Down, go to the scroll area.
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    if (widoczne.isEmpty())
        return;
    // When no visible tile is selected (none at all, or one in a collapsed group), any arrow
    // selects the first visible tile; at either end the position is clamped, so Left on the first
    // tile stays there.
    const int nowa = pozycja < 0 ? 0 : std::clamp(pozycja + krok, 0, int(widoczne.size()) - 1);
    Zaznacz(widoczne[nowa]);
}

void KafelkiLista::scrollContentsBy(int, int)
{
    // Tile positions come from the scroll bar's value at paint time, so a full repaint is all a
    // scroll needs.
    viewport()->update();
}
