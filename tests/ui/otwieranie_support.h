#pragma once
// Opening a large project in the tests: the file, and a cancel sent to the open's progress window at a
// chosen stage, the way a user gives it (a click on "Anuluj", Esc, the close button).

#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "ui/PostepOtwierania.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <new>

namespace otwieranie {

/// Writes a project of `count` items on an A1 page: persons (every fifth with the photo), texts with
/// their drawn markup, lines. Returns the path.
inline QString zapiszDuzyProjekt(const QString& path, int count, const QString& photo)
{
    GF_WachlarzProjekt p;
    p.Width = 84.1;
    p.Height = 59.4;
    const int kinds[] = { GF_TypOsoba, GF_TypTekst, GF_TypLinia };
    for (int i = 0; i < count; ++i) {
        GF_DaneItem item;
        item.TypeItem = kinds[i % 3];
        item.X = 4 + 9 * (i % 250);
        item.Y = 4 + 14 * ((i / 250) % 110);
        item.Width = 30;
        item.Height = 40;
        item.XTO = item.X + 20;
        item.YTO = item.Y + 10;
        item.PersonForename = QStringLiteral("Józef %1").arg(i);
        item.PersonSurename = QStringLiteral("Żółkiewski");
        if (item.TypeItem == GF_TypOsoba && i % 5 == 0)
            item.ImgFileName = photo;
        if (item.TypeItem == GF_TypTekst)
            item.TextD = QStringLiteral("<b>Tekst</b> %1").arg(i);
        p.Dane.Dodaj(std::move(item));
    }
    QString error;
    EXPECT_TRUE(ZapiszPlikProjektu(p, path, false, &error)) << error.toStdString();
    return path;
}

/// How the user ends the open.
enum class Sposob { Przycisk, Esc, Zamkniecie, BrakPamieci };

/// Cancels the next open at the first report of `etap` from `czesc` on, as the user does through the
/// progress window (shown at once), or throws std::bad_alloc there.
class Anulowanie {
public:
    Anulowanie(EtapOtwierania etap, double czesc, Sposob sposob)
    {
        opoznienie_ = PostepOtwierania::OpoznienieOkna;
        PostepOtwierania::OpoznienieOkna = 0;
        PostepOtwierania::Obserwator = [=, this](PostepOtwierania& postep, EtapOtwierania e, double c) {
            if (wyslane) {
                if (!zakonczone_)
                    ostatniEtap = e;
                return;
            }
            if (e != etap || c < czesc)
                return;
            wyslane = true;
            ostatniEtap = e;
            QProgressDialog* okno = postep.Okno();
            ASSERT_NE(okno, nullptr);
            ASSERT_TRUE(okno->isVisible());
            // The window goes with the open: what is reported after that belongs to another open.
            QObject::connect(okno, &QObject::destroyed, [this] { zakonczone_ = true; });
            if (sposob == Sposob::BrakPamieci)
                throw std::bad_alloc();
            // The input is queued, as the user's is: the open reads it when it next lets events run.
            QTimer::singleShot(0, okno, [okno, sposob] {
                switch (sposob) {
                case Sposob::Przycisk:
                    QTest::mouseClick(okno->findChild<QPushButton*>(), Qt::LeftButton);
                    break;
                case Sposob::Esc:
                    QTest::keyClick(okno, Qt::Key_Escape);
                    break;
                default:
                    okno->close();
                    break;
                }
            });
        };
    }
    ~Anulowanie()
    {
        PostepOtwierania::Obserwator = nullptr;
        PostepOtwierania::OpoznienieOkna = opoznienie_;
    }
    Anulowanie(const Anulowanie&) = delete;
    Anulowanie& operator=(const Anulowanie&) = delete;

    bool wyslane = false; ///< the cancel was given
    EtapOtwierania ostatniEtap {}; ///< the last stage the cancelled open reported

private:
    int opoznienie_ = 0;
    bool zakonczone_ = false;
};

} // namespace otwieranie
