/*
 * Builds the non-modal quick-start dialog, whose single tab is a scrollable rich-text label of
 * usage hints grouped into headed two-column tables. It ties the "don't show again" box to the
 * PokazOknoStart setting through the dialog's show and hide events. On each showing the box is set
 * from the setting, and on each hiding the setting is set back from the box. Links in the hint
 * text are not opened by the label; they go through OtworzWPowloce.
 */
#include "ui/Startformunit.h"

#include "model/Globalneunit.h"
#include "ui/Hooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

// Stays null until the application creates the window.
TFormStartProgram* FormStartProgram = nullptr;

namespace {

// One row of a hint table, as a topic and its explanation, both UTF-8 literals.
struct Wpis {
    const char* temat;
    const char* tekst;
};

// The heading goes in unescaped, so callers may put markup in it, such as kNowosc. The row texts
// are escaped. An empty list still gives the heading and an empty table.
QString sekcja(const QString& naglowek, std::initializer_list<Wpis> wpisy)
{
    QString html = QStringLiteral("<p style=\"margin:0\"><b>") + naglowek + QStringLiteral("</b></p><br/>")
        + QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const Wpis& w : wpisy)
        html += QStringLiteral("<tr><td width=\"230\">") + QString::fromUtf8(w.temat).toHtmlEscaped()
            + QStringLiteral("</td><td>") + QString::fromUtf8(w.tekst).toHtmlEscaped()
            + QStringLiteral("</td></tr>");
    return html + QStringLiteral("</table><br/>");
}

// A red prefix put before the headings of sections marked as new.
const QString kNowosc = QStringLiteral("<font color=\"#FF0000\">Nowość! </font>");

} // namespace

QString TFormStartProgram::AdresPoradnikaZnakow()
{
    // A fixed search address used only as the target of the link in the sign section of the hint
    // text.
    return QStringLiteral("https://www.youtube.com/results?search_query=Tarnika+znak+obszar+przycinania");
}

QString TFormStartProgram::TekstPodpowiedzi()
{
    QString html = QStringLiteral("<div style=\"font-family:Verdana; font-size:11px\">");
    html += sekcja(QStringLiteral("Ogólne:"),
        { { "Wstawienie osoby, zdjęcia, tekstu",
              "- Menu Wstaw. Po wybraniu funkcji, kliknij w dowolne miejsce na widoku" },
            { "Zaznaczenie", "- Kliknij na dowolny element (dane osoby, zdjęcie, tekst)" },
            { "Edycja", "- Podwójnie kliknij na obiekt lub zaznacz obiekt i z menu Edycja -> Edytuj" },
            { "Wstaw osoby z pliku WT", "- menu Wstaw -> Osobę -> Z pliku WT..." },
            { "Usunięcie obiektu", "- zaznacz obiekt i z menu Edycja -> Usuń lub wciśnij klawisz DELETE" },
            { "Usunięcie wszystkich danych", "- menu Edycja ->Usuń dane z projektu" } });
    // Built by hand instead of with sekcja because it needs a link; the plain sentence is escaped
    // and so is the address placed in href.
    html += QStringLiteral("<p style=\"margin:0\"><b>") + kNowosc
        + QStringLiteral("Znak (obszar przycinania):</b></p><br/>")
        + QStringLiteral(
            "Wszelkie operacje zaznaczania. zmiany rozmiarów  oraz przesuwania należy wykonywać z "
            "wcisniętym klawiszem Shift. ")
              .toHtmlEscaped()
        + QStringLiteral("<a href=\"%1\">kliknij, aby zobaczyć jak skorzystać z tej funkcji</a><br/><br/>")
              .arg(AdresPoradnikaZnakow().toHtmlEscaped());
    html += sekcja(kNowosc + QStringLiteral("Zdjęcia"),
        { { "Zmiana rozmiaru zdjęcia",
              "- zaznacz zdjęcie i użyj rolki myszy aby powiększyć/zmiejszyć zdjęcie" },
            { "Tryb kadrowania",
                "- zaznacz zdjęcie a następnie kliknij na zdjęciu jeszcze raz (wyświetli się pełny obraz)" },
            { "Kadrowanie zdjęcia",
                "- przejdź do trybu kadrowania, wciśnij lewy klawisz myszki i przesuń ramkę na nowy fragment "
                "obrazu" },
            { "Przesuwanie zdjęcia",
                "- zaznacz zdjęcie (bez trybu kadrowania), wciśnij lewy klawisz myszki i przesuń ramkę "
                "zdjęcia" },
            { "Przycinanie rozmiaru",
                "- zaznacz zdjęcie (i/lub włącz tryb kadrowania), wciśnij lewy klawisz myszki (nad "
                "krawędzią) i "
                "przytnij zdjęcie" } });
    html += sekcja(QStringLiteral("Nawigacja:"),
        { { "Powiększenie widoku", "- Menu Nawigacja -> Powiększ, rolka myszki, klawisz CTRL+Strzałka góra" },
            { "Pomiejszenie widoku",
                "- Menu Nawigacja -> Pomniejsz, rolka myszki, klawisz CTRL+Strzałka dół" },
            { "Przesuwanie widoku", "- Strzałki góra, dół, lewo, prawo" },
            { "Przesuwanie widoku",
                "- Za pomocą myszki. Wcisnąć lewy klawisz myszy i przesunąć w wybrane miejsce" } });
    html += sekcja(QStringLiteral("Ustawienia [Menu Ustawienia]:"),
        { { "Układ strony", "- Ustawienie rozmiaru strony A4, A2 itp." },
            { "Motyw graficzny", "- Zmiana motywu graficzngo, ustawienie tła, marginesów " },
            { "Elementy dekoracyjne",
                "- Zmiana narożników (kształt, rozmiar, odstępy od granicy strony)" } });
    // The arrow is written as an entity because sekcja does not escape headings.
    html += sekcja(QStringLiteral("Eksport danych [Menu Plik -&gt; Eksportuj jako]:"),
        { { "PDF | JPEG | PNG",
            "- Wybierz odpowiednią opcję aby zapisać widok do formatu PDF | JPEG | PNG" } });
    return html + QStringLiteral("</div>");
}

TFormStartProgram::TFormStartProgram(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStartProgram"));
    // Non-modal, so the main window stays usable while the hints are open.
    setModal(false);
    resize(860, 600);
    auto* layout = new QVBoxLayout(this);

    AdvPageControlTabs = new QTabWidget(this);
    AdvPageControlTabs->setObjectName(QStringLiteral("AdvPageControlTabs"));
    // No parent is given here; addTab below makes the tab widget its owner.
    AdvTabSheetDanePrzodkow = new QWidget;
    AdvTabSheetDanePrzodkow->setObjectName(QStringLiteral("AdvTabSheetDanePrzodkow"));
    auto* page = new QVBoxLayout(AdvTabSheetDanePrzodkow);
    auto* scroll = new QScrollArea(AdvTabSheetDanePrzodkow);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    HTMLabel1 = new QLabel;
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    HTMLabel1->setContentsMargins(8, 8, 8, 8);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(11);
    HTMLabel1->setFont(verdana);
    HTMLabel1->setText(TekstPodpowiedzi());
    // With external opening off, a click only emits linkActivated, and the lambda below opens the
    // address through OtworzWPowloce.
    HTMLabel1->setOpenExternalLinks(false);
    connect(HTMLabel1, &QLabel::linkActivated, this,
        [this](const QString& link) { OtworzWPowloce(this, QUrl(link)); });
    scroll->setWidget(HTMLabel1);
    page->addWidget(scroll);
    AdvPageControlTabs->addTab(AdvTabSheetDanePrzodkow, QStringLiteral("Szybki start"));
    layout->addWidget(AdvPageControlTabs, 1);

    auto* bottom = new QHBoxLayout;
    AdvOfficeCheckBoxPokaz = new QCheckBox(QStringLiteral("Nie pokazuj więcej tego okna"), this);
    AdvOfficeCheckBoxPokaz->setObjectName(QStringLiteral("AdvOfficeCheckBoxPokaz"));
    AdvGlowButtonAnuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    AdvGlowButtonAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    AdvGlowButtonAnuluj->setAutoDefault(false);
    // "Zamknij" rejects, which hides the dialog, and hideEvent then saves the box into the
    // setting.
    connect(AdvGlowButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(AdvOfficeCheckBoxPokaz);
    bottom->addStretch(1);
    bottom->addWidget(AdvGlowButtonAnuluj);
    layout->addLayout(bottom);
    setWindowTitle(gTytulAplikacji);
}

void TFormStartProgram::FormActivate()
{
    setWindowTitle(gTytulAplikacji);
    // The box is the inverse of the setting: with PokazOknoStart true the box starts unchecked.
    AdvOfficeCheckBoxPokaz->setChecked(!PokazOknoStart);
}

void TFormStartProgram::FormClose()
{
    // Runs on every hiding, so the setting follows the box even when the box was never touched.
    PokazOknoStart = !AdvOfficeCheckBoxPokaz->isChecked();
}

void TFormStartProgram::showEvent(QShowEvent* event)
{
    // The box is set from the setting before the window appears, on every showing and not only the
    // first.
    FormActivate();
    QDialog::showEvent(event);
}

void TFormStartProgram::hideEvent(QHideEvent* event)
{
    // Closing by the title-bar button, by "Zamknij" or by Esc all hide the window.
    FormClose();
    QDialog::hideEvent(event);
}
