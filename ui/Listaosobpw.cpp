/*
 * Runs the person picker over the genealogy store gBazaWT: a filterable, sortable list, a photo
 * and data preview of the selected person, and the ids chosen. PokazWyborOsob reuses one form,
 * calls Przygotuj to note which file it needs, and runs it modally. showEvent runs FormShow and,
 * on the next event-loop turn, FormActivate, which loads the file when needed and refills through
 * wyczyscfiltr. WypelnijListe filters gBazaWT.Osoby by name masks and check boxes and keeps a copy
 * of each listed person in mOsobyWierszy, in row order, so a row index finds its person. A
 * selection change restarts a 250 ms timer whose tick draws the preview; a column click sorts the
 * store and refills.
 */
#include "ui/Listaosobpw.h"

#include "genealogy/Osobatekst.h"
#include "model/Globalneunit.h"
#include "render/Rotate.h"
#include "ui/DialogiProgramu.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/Pobieranie.h"
#include "ui/TWaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Row limit used while "Pokaż tylko 200 wyników" is ticked.
constexpr int kMaksWierszy = 200;
// Sort-arrow codes kept in the header item's data: 13 draws an up arrow, 12 a down arrow, and -1
// means no arrow.
constexpr int kObrazRosnaco = 13;
constexpr int kObrazMalejaco = 12;
// Custom data roles on the header item: one holds the column's arrow code, the other its sort key.
constexpr int kRolaObrazu = Qt::UserRole + 1;
constexpr int kRolaKlucza = Qt::UserRole + 2;

// One list column: title, sort key, starting width, text alignment and whether it starts hidden.
struct Kolumna {
    const char* tytul;
    int klucz; ///< sort key; 0 for a column without one
    int szerokosc;
    Qt::Alignment wyrownanie;
    bool ukryta;
};

// Column order is fixed here and is used by index elsewhere: 2 is the name column that gets the
// first arrow. Keys 0 and 1 never sort, because a column click sorts only keys above 1.
const Kolumna kKolumny[] = {
    { "", 1, 0, Qt::AlignLeft, true },
    { "LP", 1, 40, Qt::AlignRight, false },
    { "Nazwisko i imię", 2, 150, Qt::AlignLeft, false },
    { "Rodowe", 20, 0, Qt::AlignLeft, true },
    { "Płeć", 6, 40, Qt::AlignHCenter, false },
    { "ID", 5, 70, Qt::AlignRight, false },
    { "Data ur.", 3, 100, Qt::AlignRight, false },
    { "Miejsce ur.", 10, 80, Qt::AlignLeft, false },
    { "Data zg.", 4, 100, Qt::AlignRight, false },
    { "Miejsce zg.", 11, 100, Qt::AlignLeft, false },
    { "Plik", 0, 200, Qt::AlignLeft, false },
};
constexpr int kLiczbaKolumn = int(std::size(kKolumny));

// Matches text from position t against mask from position m.
bool pasuje(const QString& tekst, qsizetype t, const QString& maska, qsizetype m)
{
    while (m < maska.size()) {
        const QChar c = maska[m];
        if (c == QLatin1Char('*')) {
            // Consecutive stars act as one; a star that ends the mask matches the rest of the
            // text.
            while (m < maska.size() && maska[m] == QLatin1Char('*'))
                ++m;
            if (m == maska.size())
                return true;
            // Tries every split, up to the end of the text, so the star can take all that is left
            // and the rest of the mask must then match the empty tail.
            for (qsizetype k = t; k <= tekst.size(); ++k)
                if (pasuje(tekst, k, maska, m))
                    return true;
            return false;
        }
        // Any mask character other than a star needs one more character of text.
        if (t >= tekst.size())
            return false;
        if (c == QLatin1Char('?')) {
            ++t;
            ++m;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // With no closing bracket, indexOf gives -1, which is not greater than m, so the '['
            // falls through to the literal comparison.
            const qsizetype koniec = maska.indexOf(QLatin1Char(']'), m + 1);
            if (koniec > m) {
                qsizetype i = m + 1;
                bool negacja = false;
                if (i < koniec && maska[i] == QLatin1Char('!')) {
                    negacja = true;
                    ++i;
                }
                bool trafienie = false;
                for (; i < koniec; ++i) {
                    // A range needs both ends before the ']': in "[A-C]" a 'B' is a hit, while in
                    // "[A-]" the '-' is an ordinary member.
                    if (i + 2 < koniec && maska[i + 1] == QLatin1Char('-')) {
                        if (tekst[t] >= maska[i] && tekst[t] <= maska[i + 2])
                            trafienie = true;
                        i += 2;
                    } else if (tekst[t] == maska[i]) {
                        trafienie = true;
                    }
                }
                // A plain set fails without a hit, and a negated set fails with one.
                if (trafienie == negacja)
                    return false;
                ++t;
                m = koniec + 1;
                continue;
            }
            // An opening bracket without its closing one stands for itself.
        }
        if (tekst[t] != c)
            return false;
        ++t;
        ++m;
    }
    // The match succeeds only when the whole text has been used.
    return t == tekst.size();
}

// Sex code 0 shows "K", 1 shows "M", and any other value shows "?".
QString tekstPlci(int plec)
{
    if (plec == 0)
        return QStringLiteral("K");
    if (plec == 1)
        return QStringLiteral("M");
    return QStringLiteral("?");
}

// An unknown code, including -1, gives an empty icon, which removes the arrow.
QIcon ikonaObrazu(const QStyle* styl, int obraz)
{
    if (obraz == kObrazRosnaco)
        return styl->standardIcon(QStyle::SP_ArrowUp);
    if (obraz == kObrazMalejaco)
        return styl->standardIcon(QStyle::SP_ArrowDown);
    return {};
}

// Draws the cells with grid lines.
class SiatkaDelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // After the default cell painting, draws light grey lines along the bottom and right edges so
    // the list looks ruled; the painter state is saved and restored so the pen does not reach
    // later painting.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xD8, 0xD8, 0xD8));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

// Matches the whole text against the whole mask from their starts.
bool PasujeDoMaski(const QString& tekst, const QString& maska)
{
    return pasuje(tekst, 0, maska, 0);
}

TFormListaOsobPW::TFormListaOsobPW(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormListaOsobPW"));
    setWindowTitle(QStringLiteral("Wybierz osobę"));
    resize(980, 600);

    // Filters.
    auto* filtry = new QGroupBox(QStringLiteral("  Pokaż tylko osoby spełniające kryteria  "), this);
    auto* etykietaSzukaj = new QLabel(QStringLiteral("Imię, Nazwisko lub Identyfikator"), filtry);
    EditSzukaj = new QLineEdit(filtry);
    EditSzukaj->setObjectName(QStringLiteral("EditSzukaj"));
    etykietaSzukaj->setBuddy(EditSzukaj);
    auto pole = [&](const char* nazwa, const QString& tekst, bool zaznaczone) {
        auto* c = new QCheckBox(tekst, filtry);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->setChecked(zaznaczone);
        return c;
    };
    CheckBoxKobiety = pole("CheckBoxKobiety", QStringLiteral("Kobiety"), true);
    CheckBoxMezczyzni = pole("CheckBoxMezczyzni", QStringLiteral("Mężczyżni"), true);
    CheckBoxZyjace = pole("CheckBoxZyjace", QStringLiteral("Osoby żyjące"), true);
    CheckBoxZmarle = pole("CheckBoxZmarle", QStringLiteral("Osoby zmarłe"), true);
    AdvOfficeCheckBoxZdjecieDomyslne
        = pole("AdvOfficeCheckBoxZdjecieDomyslne", QStringLiteral("Zdjęcie domyślne"), false);
    AdvOfficeCheckBoxShowOnyl200
        = pole("AdvOfficeCheckBoxShowOnyl200", QStringLiteral("Pokaż tylko 200 wyników"), true);
    QFont pogrubiona = AdvOfficeCheckBoxShowOnyl200->font();
    pogrubiona.setBold(true);
    AdvOfficeCheckBoxShowOnyl200->setFont(pogrubiona);
    auto* wyczysc = new QPushButton(QStringLiteral("Wyczyść (F10)"), filtry);
    wyczysc->setObjectName(QStringLiteral("AdvGlowButtonWyczysc"));
    auto* znajdz = new QPushButton(QStringLiteral("Znajdź (F2)"), filtry);
    znajdz->setObjectName(QStringLiteral("AdvGlowButtonZnajdz"));
    // The button stays hidden; F2 in FormShortCut calls the same search.
    znajdz->hide();
    auto* ukladFiltrow = new QGridLayout(filtry);
    ukladFiltrow->addWidget(etykietaSzukaj, 0, 0, 1, 2);
    ukladFiltrow->addWidget(EditSzukaj, 1, 0, 1, 2);
    ukladFiltrow->addWidget(CheckBoxKobiety, 0, 2);
    ukladFiltrow->addWidget(CheckBoxMezczyzni, 1, 2);
    ukladFiltrow->addWidget(CheckBoxZyjace, 0, 3);
    ukladFiltrow->addWidget(CheckBoxZmarle, 1, 3);
    ukladFiltrow->addWidget(AdvOfficeCheckBoxZdjecieDomyslne, 0, 4);
    ukladFiltrow->addWidget(AdvOfficeCheckBoxShowOnyl200, 1, 4);
    ukladFiltrow->addWidget(wyczysc, 1, 5);
    ukladFiltrow->setColumnStretch(1, 1);
    EditSzukaj->setMinimumWidth(260);

    // List and preview.
    ListViewOsoby = new QTreeWidget(this);
    ListViewOsoby->setObjectName(QStringLiteral("ListViewOsoby"));
    ListViewOsoby->setRootIsDecorated(false);
    ListViewOsoby->setUniformRowHeights(true);
    ListViewOsoby->setAlternatingRowColors(false);
    ListViewOsoby->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewOsoby->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewOsoby->setItemDelegate(new SiatkaDelegat(ListViewOsoby));
    // Selected rows keep the highlight colour while the list has no focus.
    QPalette paletaListy = ListViewOsoby->palette();
    paletaListy.setColor(
        QPalette::Inactive, QPalette::Highlight, paletaListy.color(QPalette::Active, QPalette::Highlight));
    paletaListy.setColor(QPalette::Inactive, QPalette::HighlightedText,
        paletaListy.color(QPalette::Active, QPalette::HighlightedText));
    ListViewOsoby->setPalette(paletaListy);
    ListViewOsoby->setColumnCount(kLiczbaKolumn);
    auto* naglowek = new QTreeWidgetItem;
    for (int c = 0; c < kLiczbaKolumn; ++c) {
        naglowek->setText(c, QString::fromUtf8(kKolumny[c].tytul));
        // Each header cell starts with its column's sort key and no arrow (-1), which ObrazKolumny
        // and ListViewOsobyColumnClick read.
        naglowek->setData(c, kRolaKlucza, kKolumny[c].klucz);
        naglowek->setData(c, kRolaObrazu, -1);
        naglowek->setTextAlignment(c, kKolumny[c].wyrownanie | Qt::AlignVCenter);
    }
    ListViewOsoby->setHeaderItem(naglowek);
    ListViewOsoby->header()->setSectionsClickable(true);
    ListViewOsoby->header()->setStretchLastSection(true);
    for (int c = 0; c < kLiczbaKolumn; ++c) {
        ListViewOsoby->setColumnWidth(c, kKolumny[c].szerokosc);
        ListViewOsoby->setColumnHidden(c, kKolumny[c].ukryta);
    }

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelZdjecie"));
    panel->setAutoFillBackground(true);
    QPalette paleta = panel->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    panel->setPalette(paleta);
    panel->setFixedWidth(195);
    PaintBoxZdjecie = new QLabel(panel);
    PaintBoxZdjecie->setObjectName(QStringLiteral("PaintBoxZdjecie"));
    PaintBoxZdjecie->setFixedSize(175, 188);
    HTMLStaticText1 = new QLabel(panel);
    HTMLStaticText1->setObjectName(QStringLiteral("HTMLStaticText1"));
    HTMLStaticText1->setTextFormat(Qt::RichText);
    HTMLStaticText1->setWordWrap(true);
    HTMLStaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* ukladPanelu = new QVBoxLayout(panel);
    ukladPanelu->addWidget(PaintBoxZdjecie, 0, Qt::AlignHCenter);
    ukladPanelu->addWidget(HTMLStaticText1, 1);

    auto* srodek = new QHBoxLayout;
    srodek->addWidget(ListViewOsoby, 1);
    srodek->addWidget(panel);

    LabelIlosc = new QLabel(this);
    LabelIlosc->setObjectName(QStringLiteral("LabelIlosc"));
    auto* wybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    wybierz->setObjectName(QStringLiteral("AdvGlowButton4"));
    wybierz->setFont(pogrubiona);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("AdvGlowButton3"));
    for (QPushButton* b : { wybierz, zamknij })
        b->setMinimumSize(110, 30);
    auto* dol = new QHBoxLayout;
    dol->addWidget(LabelIlosc, 1);
    dol->addWidget(wybierz);
    dol->addWidget(zamknij);

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(filtry);
    uklad->addLayout(srodek, 1);
    uklad->addLayout(dol);

    // The timer repeats, but each tick stops it, so one preview is drawn each time a selection
    // change restarts it.
    TimerPokazZdjecie = new QTimer(this);
    TimerPokazZdjecie->setObjectName(QStringLiteral("TimerPokazZdjecie"));
    TimerPokazZdjecie->setInterval(250);
    TimerPokazZdjecie->setSingleShot(false);

    // Every change of the search text, typed or set by code, calls ZnajdzDane, except while
    // wyczyscfiltr blocks the edit's signals.
    connect(EditSzukaj, &QLineEdit::textChanged, this, [this] { ZnajdzDane(); });
    for (QCheckBox* c : { CheckBoxKobiety, CheckBoxMezczyzni, CheckBoxZyjace, CheckBoxZmarle,
             AdvOfficeCheckBoxZdjecieDomyslne, AdvOfficeCheckBoxShowOnyl200 })
        connect(c, &QCheckBox::clicked, this, [this] { ZnajdzDane(); });
    // Clearing by the user drops the sex preset first, so every box comes back ticked.
    connect(wyczysc, &QPushButton::clicked, this, [this] {
        mFiltrPlci.reset(); // the user's own clearing ticks everyone
        wyczyscfiltr();
    });
    connect(znajdz, &QPushButton::clicked, this, [this] { ZnajdzDane(); });
    connect(wybierz, &QPushButton::clicked, this, [this] { wybierzOsobe(); });
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListViewOsoby, &QTreeWidget::itemDoubleClicked, this, [this] { wybierzOsobe(); });
    connect(ListViewOsoby, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewOsobySelectItem(); });
    connect(ListViewOsoby->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ListViewOsobyColumnClick(c); });
    // The preview may ask about and download a photo: never for a picker that is no longer shown.
    connect(TimerPokazZdjecie, &QTimer::timeout, this, [this] {
        if (isVisible())
            TimerPokazZdjecieTimer();
        else
            TimerPokazZdjecie->stop();
    });
    // Key presses in the search field and the list pass through FormShortCut before those widgets
    // handle arrows and Enter themselves.
    EditSzukaj->installEventFilter(this);
    ListViewOsoby->installEventFilter(this);
}

void TFormListaOsobPW::Przygotuj(const QString& plik, bool odswiez, const QString& folderZdjec)
{
    // Arms the next activation; FormActivate does nothing until this has been called, and clears
    // the mark when it is done.
    Przygotowany = true;
    // Loaded again also when the store no longer holds this picker's file (another command loaded
    // another file meanwhile, or the data held were let go to make room for a file that did not fit).
    // Names are compared as the system tells files apart: letter for letter, case included.
    WczytajPonownie = plik != BiezacyPlik || plik != gBazaWT.OstatniPlik;
    OdswiezPoAktywacji = odswiez;
    PlikDoWczytania = plik;
    FolderZdjec = folderZdjec;
}

// Presets the sexes and sets "Osoby zmarłe" to partially checked. WypelnijListe counts only a
// fully checked box, so deceased persons (Zmarla 1) are left out until the filters are cleared.
// The preset takes effect when the picker is next shown.
void TFormListaOsobPW::UstawFiltrPlci(bool kobiety, bool mezczyzni)
{
    CheckBoxKobiety->setChecked(kobiety);
    CheckBoxMezczyzni->setChecked(mezczyzni);
    CheckBoxZmarle->setTristate(true);
    CheckBoxZmarle->setCheckState(Qt::PartiallyChecked);
    OdswiezPrzyPokazaniu = true;
    // Kept for this showing: a data file loaded on activation clears the filters, but not this preset.
    mFiltrPlci = std::pair { kobiety, mezczyzni };
}

const WT_Osoba* TFormListaOsobPW::OsobaWiersza(int wiersz) const
{
    // Out-of-range rows, including -1, give no person.
    if (wiersz < 0 || wiersz >= int(mOsobyWierszy.size()))
        return nullptr;
    return &mOsobyWierszy[size_t(wiersz)];
}

int TFormListaOsobPW::ObrazKolumny(int kolumna) const
{
    return ListViewOsoby->headerItem()->data(kolumna, kRolaObrazu).toInt();
}

void TFormListaOsobPW::ustawObrazKolumny(int kolumna, int obraz)
{
    QTreeWidgetItem* naglowek = ListViewOsoby->headerItem();
    naglowek->setData(kolumna, kRolaObrazu, obraz);
    naglowek->setIcon(kolumna, ikonaObrazu(style(), obraz));
}

void TFormListaOsobPW::WypelnijListe()
{
    // Guards against a nested fill while the list is being rebuilt.
    if (mWypelnianie)
        return;
    mWypelnianie = true;
    // With no sort chosen yet, the store is sorted by name, ascending, and the name column shows
    // the up arrow.
    if (OstatniKluczSortowania == -1) {
        gBazaWT.Sortuj(KluczSortowaniaOsob::Nazwa, Rosnaco);
        ustawObrazKolumny(2, kObrazRosnaco);
    }
    // Repaints are held off while rows are cleared and added, and turned back on after the batch
    // insert.
    ListViewOsoby->setUpdatesEnabled(false);
    ListViewOsoby->clear();
    mOsobyWierszy.clear();

    // Each space-separated word becomes an upper-case prefix mask: "jan kow" gives "JAN*" and
    // "KOW*". A person is kept only when every mask matches the surname, the given names or the
    // identifier. Two spaces in a row give an extra "*", which matches everyone.
    const QStringList slowa = EditSzukaj->text().split(QLatin1Char(' '));
    QStringList maski;
    if (!EditSzukaj->text().isEmpty())
        for (const QString& w : slowa)
            maski.append(w.toUpper() + QLatin1Char('*'));
    // Only fully checked boxes count, so a partially checked box filters like an unticked one.
    const bool kobiety = CheckBoxKobiety->checkState() == Qt::Checked;
    const bool mezczyzni = CheckBoxMezczyzni->checkState() == Qt::Checked;
    const bool zyjace = CheckBoxZyjace->checkState() == Qt::Checked;
    const bool zmarle = CheckBoxZmarle->checkState() == Qt::Checked;
    const bool zeZdjeciem = AdvOfficeCheckBoxZdjecieDomyslne->checkState() == Qt::Checked;
    const bool limit = AdvOfficeCheckBoxShowOnyl200->isChecked();

    QList<QTreeWidgetItem*> wiersze;
    for (const WT_Osoba& o : gBazaWT.Osoby) {
        if (!maski.isEmpty()) {
            const QString nazwisko = o.Nazwisko.toUpper();
            const QString imiona = o.Imiona.toUpper();
            const QString identyfikator = o.Identyfikator.toUpper();
            bool wszystkie = true;
            for (const QString& m : maski)
                if (!PasujeDoMaski(nazwisko, m) && !PasujeDoMaski(imiona, m)
                    && !PasujeDoMaski(identyfikator, m)) {
                    wszystkie = false;
                    break;
                }
            if (!wszystkie)
                continue;
        }
        // Zmarla 1 is filtered as deceased and 0 as living; Plec 0 as a woman and 1 as a man.
        // Other values pass these filters. Persons without a default photo (id -1) are dropped
        // only while "Zdjęcie domyślne" is ticked.
        if ((!zmarle && o.Zmarla == 1) || (!zyjace && o.Zmarla == 0)
            || (zeZdjeciem && o.IdZdjecieDomyslne == -1) || (!kobiety && o.Plec == 0)
            || (!mezczyzni && o.Plec == 1))
            continue;
        auto* w = new QTreeWidgetItem;
        // Texts in kKolumny order. LP is the 1-based count of rows listed so far, and a deceased
        // person with no death date shows "+".
        const QString daneWiersza[kLiczbaKolumn] = {
            QString(),
            QString::number(wiersze.size() + 1),
            FormatujNazweOsoby(o, TrybNazwyOsoby::NazwiskoImieRodowe, false),
            o.Rodowe,
            tekstPlci(o.Plec),
            o.Identyfikator,
            o.DataUrodzenia.NaTekst(false, true),
            o.MiejsceUrodzenia,
            o.Zmarla ? (o.DataZgonu.NaTekst(false, true).isEmpty() ? QStringLiteral("+")
                                                                   : o.DataZgonu.NaTekst(false, true))
                     : QString(),
            o.Zmarla ? o.MiejsceZgonu : QString(),
            gBazaWT.PlikZdjecia(o.IdZdjecieDomyslne, false),
        };
        for (int c = 0; c < kLiczbaKolumn; ++c) {
            w->setText(c, daneWiersza[c]);
            w->setTextAlignment(c, kKolumny[c].wyrownanie | Qt::AlignVCenter);
        }
        wiersze.append(w);
        // Each row gets a copy of its person at the same index, which OsobaWiersza relies on.
        mOsobyWierszy.push_back(o);
        // With the limit on, the loop stops at the 200th listed row; the counter still gives the
        // store's total.
        if (limit && wiersze.size() == kMaksWierszy)
            break;
    }
    ListViewOsoby->addTopLevelItems(wiersze);
    ListViewOsoby->setUpdatesEnabled(true);
    LabelIlosc->setText(
        FormatLicznika.arg(QString::number(wiersze.size()), QString::number(gBazaWT.LiczbaOsob())));
    mWypelnianie = false;
    // Restarts the preview timer for the rebuilt list.
    ListViewOsobySelectItem();
}

void TFormListaOsobPW::wyczyscfiltr()
{
    // Blocks the search field's signals so clearing it does not start its own search; the single
    // refill comes at the end.
    const QSignalBlocker blokada(EditSzukaj);
    CheckBoxMezczyzni->setChecked(true);
    CheckBoxKobiety->setChecked(true);
    CheckBoxZmarle->setCheckState(Qt::Checked);
    CheckBoxZmarle->setTristate(false);
    CheckBoxZyjace->setChecked(true);
    AdvOfficeCheckBoxZdjecieDomyslne->setChecked(false);
    EditSzukaj->clear();
    // A sex preset from UstawFiltrPlci survives the clearing, including the partial "zmarłe" state
    // that hides the deceased.
    if (mFiltrPlci) {
        CheckBoxKobiety->setChecked(mFiltrPlci->first);
        CheckBoxMezczyzni->setChecked(mFiltrPlci->second);
        CheckBoxZmarle->setTristate(true);
        CheckBoxZmarle->setCheckState(Qt::PartiallyChecked);
    }
    WypelnijListe();
}

// Refills first when a preset asked for it, clears the last result, and sets single or extended
// selection from JedenWybor.
void TFormListaOsobPW::FormShow()
{
    if (OdswiezPrzyPokazaniu) {
        WypelnijListe();
        OdswiezPrzyPokazaniu = false;
    }
    WybraneId.clear();
    ListViewOsoby->setSelectionMode(
        JedenWybor ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

// Runs once per Przygotuj. mAktywacjaWToku stops a nested run, because the modal progress dialog
// and message boxes can activate the window again while this one is still going.
void TFormListaOsobPW::FormActivate()
{
    if (!Przygotowany || mAktywacjaWToku)
        return;
    mAktywacjaWToku = true;
    if (WczytajPonownie) {
        bool wczytano = false;
        {
            // A load that takes longer than half a second shows how far it has come and can be
            // cancelled; the store is replaced only by a complete load. Messages that arrive on
            // their own meanwhile wait for its end.
            const ZadanieModalne zadanie;
            // The dialog appears only after OpoznieniePostepu, and neither resets nor closes by
            // itself, so it stays until the end of this block.
            QProgressDialog postep(
                QStringLiteral("Wczytywanie danych genealogicznych…"), QStringLiteral("Anuluj"), 0, 100, this);
            postep.setWindowTitle(gTytulAplikacji);
            postep.setWindowModality(Qt::WindowModal);
            postep.setMinimumDuration(OpoznieniePostepu);
            postep.setAutoReset(false);
            postep.setAutoClose(false);
            gBazaWT.OpisBledu.clear();
            // The progress callback returns false once Anuluj is pressed, which asks the load to
            // stop.
            wczytano = gBazaWT.Wczytaj(PlikDoWczytania, true, FolderZdjec, [&postep](int procent) {
                postep.setValue(procent);
                return !postep.wasCanceled();
            });
        }
        if (!wczytano && gBazaWT.WczytywaniePrzerwane) {
            // A cancel is no error.
            hooks().information(this, gTytulAplikacji, gBazaWT.KomunikatWczytania);
        } else if (!wczytano) {
            // A file that gives no person, or a path that is no file, is named with its own reason.
            const QString& powod = gBazaWT.KomunikatWczytania;
            hooks().warning(this, gTytulAplikacji, powod.isEmpty() ? KomunikatBledu : powod);
        } else if (!gBazaWT.OpisBledu.isEmpty()) {
            // A GEDCOM import that skipped records still loads; its summary is shown all the same.
            hooks().warning(this, gTytulAplikacji, gBazaWT.OpisBledu);
        }
        // A load that failed or was cancelled leaves the data held, and the list with its filters, as
        // they were. The list is filled again from the store when the store holds other data than
        // it shows: the new file's, or none when the data held were let go to make room for a file
        // that still did not fit (or when another command loaded another file meanwhile).
        if (wczytano || BiezacyPlik != gBazaWT.OstatniPlik) {
            BiezacyPlik = gBazaWT.OstatniPlik;
            WczytajPonownie = !wczytano;
            // The user's last sort is applied again to the new data; with none, WypelnijListe
            // sorts by name.
            if (OstatniKluczSortowania != -1)
                gBazaWT.Sortuj(OstatniKluczSortowania, OstatnioRosnaco);
            // Resets the filters (keeping a sex preset) and refills from the new data.
            wyczyscfiltr();
        }
    } else if (OdswiezPoAktywacji) {
        WypelnijListe();
    }
    Przygotowany = false;
    mAktywacjaWToku = false;
}

// Collects the ids of all selected rows in list order, then accepts; with no selection the list is
// accepted empty.
void TFormListaOsobPW::wybierzOsobe()
{
    WybraneId.clear();
    for (int i = 0; i < ListViewOsoby->topLevelItemCount(); ++i)
        if (ListViewOsoby->topLevelItem(i)->isSelected())
            if (const WT_Osoba* o = OsobaWiersza(i))
                WybraneId.append(o->Id);
    accept();
}

// A second click on the sorted key reverses the order; a click on another key starts ascending.
// For example, "Data ur." (key 3) sorts ascending on the first click and descending on the next.
// The LP and "Plik" columns (keys 1 and 0) only clear the arrows and refill in the current order.
void TFormListaOsobPW::ListViewOsobyColumnClick(int kolumna)
{
    if (kolumna < 0 || kolumna >= kLiczbaKolumn)
        return;
    const int klucz = kKolumny[kolumna].klucz;
    bool byla = false;
    for (int c = 2; c < kLiczbaKolumn; ++c)
        if (ObrazKolumny(c) != -1 && kKolumny[c].klucz == klucz)
            byla = true;
    for (int c = 2; c < kLiczbaKolumn; ++c)
        ustawObrazKolumny(c, -1);
    Rosnaco = byla ? !Rosnaco : true;
    if (klucz > 1) {
        ustawObrazKolumny(kolumna, Rosnaco ? kObrazRosnaco : kObrazMalejaco);
        TWaitCursor kursor;
        gBazaWT.Sortuj(klucz, Rosnaco);
    }
    WypelnijListe();
}

// Restarting the timer delays the preview until the selection has stayed unchanged for 250 ms.
void TFormListaOsobPW::ListViewOsobySelectItem()
{
    TimerPokazZdjecie->stop();
    TimerPokazZdjecie->start();
}

void TFormListaOsobPW::TimerPokazZdjecieTimer()
{
    TimerPokazZdjecie->stop();
    // The preview image is made once, at the size of the photo box, and reused for every drawing.
    if (Podglad.isNull()) {
        Podglad = QImage(PaintBoxZdjecie->size(), QImage::Format_ARGB32_Premultiplied);
        Podglad.fill(Qt::white);
    }
    HTMLStaticText1->clear();
    const WT_Osoba* osoba = nullptr;
    // The preview uses the first selected row from the top.
    for (int i = 0; i < ListViewOsoby->topLevelItemCount() && !osoba; ++i)
        if (ListViewOsoby->topLevelItem(i)->isSelected())
            osoba = OsobaWiersza(i);
    QPainter painter(&Podglad);
    if (osoba) {
        Podglad.fill(Qt::white);
        QString plik;
        {
            // Nobody asked for a preview: it keeps quiet about a server that cannot be reached,
            // unless the user has just agreed to download this photo.
            PartiaPobierania pobranie(this, false);
            plik = gBazaWT.SciezkaZdjecia(gBazaWT.PlikZdjecia(osoba->IdZdjecieDomyslne, true));
        }
        DrawPhotoInBox(painter, Podglad.rect(), 15, true, plik, 0xFFFFFF, false, nullptr, nullptr, nullptr,
            false, false, false);
        // One line under another; a date does not break at its hyphens.
        const auto data = [](const QString& tekst) -> QString {
            return QStringLiteral("<span style=\"white-space:nowrap\">") + tekst.toHtmlEscaped()
                + QStringLiteral("</span>");
        };
        // Given names, then surname; the maiden name is added only when it is set and differs from
        // the surname. All text is HTML-escaped.
        QStringList linie { osoba->Imiona.toHtmlEscaped(), osoba->Nazwisko.toHtmlEscaped() };
        if (!osoba->Rodowe.isEmpty() && osoba->Rodowe != osoba->Nazwisko)
            linie.append(QString(PrefiksRodowe + QLatin1Char(' ') + osoba->Rodowe).toHtmlEscaped());
        const QString urodzenie
            = FormatujUrodzenie(*osoba, QString(), QString(), QStringLiteral("*"), false, false);
        if (!urodzenie.isEmpty())
            linie.append(data(urodzenie));
        const QString zgon = FormatujZgon(*osoba, QString(), QString(), QStringLiteral("+"), false, true);
        if (!zgon.isEmpty())
            linie.append(data(zgon));
        HTMLStaticText1->setText(QStringLiteral("<p align=\"center\">") + linie.join(QStringLiteral("<br>"))
            + QStringLiteral("</p>"));
    } else {
        painter.setPen(Qt::gray);
        painter.setBrush(Qt::white);
        // With nothing selected, a grey frame is drawn; the rectangle is shrunk by one so its
        // right and bottom edges fall inside the image.
        painter.drawRect(Podglad.rect().adjusted(0, 0, -1, -1));
    }
    painter.end();
    PaintBoxZdjecie->setPixmap(QPixmap::fromImage(Podglad));
}

// Returns true for a key it handled, so the event filter and keyPressEvent stop it there. Up or
// Down in the search field moves focus to a non-empty, enabled list and makes the first row
// current if there is no current row. Enter chooses only while the list has focus and has rows.
bool TFormListaOsobPW::FormShortCut(int klawisz)
{
    switch (klawisz) {
    case Qt::Key_F2:
        ZnajdzDane();
        return true;
    case Qt::Key_F10:
        mFiltrPlci.reset();
        wyczyscfiltr();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (EditSzukaj->hasFocus() && ListViewOsoby->topLevelItemCount() > 0 && ListViewOsoby->isEnabled()) {
            ListViewOsoby->setFocus();
            if (!ListViewOsoby->currentItem())
                ListViewOsoby->setCurrentItem(ListViewOsoby->topLevelItem(0));
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ListViewOsoby->hasFocus() && ListViewOsoby->topLevelItemCount() > 0) {
            wybierzOsobe();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TFormListaOsobPW::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && FormShortCut(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(o, e);
}

// Handles keys that reach the dialog itself, not the filtered child widgets.
void TFormListaOsobPW::keyPressEvent(QKeyEvent* e)
{
    if (FormShortCut(e->key()))
        return;
    QDialog::keyPressEvent(e);
}

void TFormListaOsobPW::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
    // The activation follows the showing (also where no window manager activates the window), unless
    // the picker was closed before: a closed picker loads nothing and shows no message.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            FormActivate();
    });
}

void TFormListaOsobPW::hideEvent(QHideEvent* e)
{
    // However the picker was left (Wybierz, Zamknij, Esc, the close button), a preview that was still
    // pending for the last selection is dropped with it.
    TimerPokazZdjecie->stop();
    mFiltrPlci.reset(); // the sex preset was for this showing only
    QDialog::hideEvent(e);
}

bool TFormListaOsobPW::event(QEvent* e)
{
    // Window activation also calls FormActivate; after the first run it finds Przygotowany cleared
    // and does nothing.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}

// One picker is kept in a static QPointer and made again only after it has been deleted; parent is
// used only when it is made.
TFormListaOsobPW* FormListaOsobPW(QWidget* parent)
{
    static QPointer<TFormListaOsobPW> form;
    if (!form)
        form = new TFormListaOsobPW(parent);
    return form;
}

QList<int> PokazWyborOsob(TFormManager& manager, const QString& plikWT, bool multi)
{
    // The main window serves as parent only when the form is first made.
    TFormListaOsobPW* form = FormListaOsobPW(&manager);
    form->JedenWybor = !multi;
    // The file is loaded when activated if needed, the list is refilled otherwise, and photos are
    // looked for in gPathDownload.
    form->Przygotuj(plikWT, true, gPathDownload);
    UstawFormatDaty(FormatDatyGlobal, FormatDatyAddSuffixR);
    form->exec();
    // Empty when the picker was closed without choosing, because FormShow clears the ids and only
    // wybierzOsobe fills them.
    return form->WybraneId;
}
