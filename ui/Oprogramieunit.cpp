/*
 * Builds the about box: a picture loaded from logo.png in the program folder beside a rich-text
 * description, and a default "Zamknij" button below them. Opis assembles the description from
 * fixed Polish text, inserts the application title twice and ends with a link whose target comes
 * from StronaProgramu. The label does not open links itself: each activation goes to
 * OtworzWPowloce, with this dialog as the parent.
 */
#include "ui/Oprogramieunit.h"

#include "model/Globalneunit.h"
#include "ui/Hooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Stays null until some other code assigns it; the constructor does not set it.
TFormOProgramie* FormOProgramie = nullptr;

QString TFormOProgramie::StronaProgramu()
{
    // Returned as a fixed string; Opis escapes it before placing it inside the href attribute.
    return QStringLiteral("https://www.google.com/search?q=Tarnika+drzewo+genealogiczne");
}

QString TFormOProgramie::Opis()
{
    // Escaped once and used in both places, so characters such as < or & in the title show as text
    // rather than as markup.
    const QString tytul = gTytulAplikacji.toHtmlEscaped();
    return QStringLiteral("<div style=\"font-family:Verdana; font-size:11px\">")
        + QStringLiteral("<span style=\"font-size:12pt\"><b>") + tytul
        + QStringLiteral("</b></span><br/><br/>")
        + QStringLiteral(
            "to intuicyjny i prosty w obsłudze polski program komputerowy, za pomocą którego, szybko "
            "przygotujesz do wydruku graficzny obraz (ze zdjęciami) drzewa genealogicznego najbliższej "
            "rodziny.<br/><br/>")
        + QStringLiteral(
            "Utworzone drzewo można zapisać w formacie PDF wzbogacając jego prezentację o stylowe "
            "narożniki, tło, tytuł oraz ciekawy motyw graficzny Program ")
        + QStringLiteral("<b>") + tytul + QStringLiteral("</b>")
        + QStringLiteral(" oferuje szeroki zakres dostosowania jego wyglądu do indywidualnych preferencji "
                         "Użytkownika.<br/><br/>")
        + QStringLiteral(
            "Aplikacja umożliwia ręczne wprowadzanie danych, a także wczytywanie danych z plików *.wt "
            "(format zapisu danych programu Wertika).<br/><br/>")
        + QStringLiteral("<a href=\"%1\">Strona programu</a>").arg(StronaProgramu().toHtmlEscaped())
        + QStringLiteral("</div>");
}

TFormOProgramie::TFormOProgramie(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOProgramie"));
    setWindowTitle(QStringLiteral("O programie"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // A missing or unreadable file gives a null pixmap, so the label is simply empty and
    // construction does not fail.
    Image2->setPixmap(QPixmap(gPathProgram + QStringLiteral("/logo.png")));
    Image2->setAlignment(Qt::AlignTop);
    row->addWidget(Image2);
    HTMLabel1 = new QLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setMinimumWidth(360);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(11);
    HTMLabel1->setFont(verdana);
    HTMLabel1->setText(Opis());
    // External opening is turned off so that a click reaches the lambda below, which opens the
    // link through the program's shell hook.
    HTMLabel1->setOpenExternalLinks(false);
    connect(HTMLabel1, &QLabel::linkActivated, this,
        [this](const QString& link) { OtworzWPowloce(this, QUrl(link)); });
    row->addWidget(HTMLabel1, 1);
    layout->addLayout(row, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    AdvGlowButton1 = new QPushButton(QStringLiteral("Zamknij"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setDefault(true);
    // The button only accepts the dialog, which closes it with the Accepted result.
    connect(AdvGlowButton1, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(AdvGlowButton1);
    layout->addLayout(bottom);
}
