#pragma once
// Templates for the wizard tests: placeholders and other items written to a template file with the
// model's writer and opened again as the current project, as the main window does before expanding.

#include "placement_support.h"

#include "model/GfPlikProjektu.h"

#include <array>

namespace placementtest {

struct Slot {
    QString rola;
    double x, y, w, h;
};

struct WizardFixture : Fixture {
    /// A placeholder person item; its caption fill tells its style apart.
    static GF_DaneItem placeholder(const Slot& s, int fill)
    {
        GF_DaneItem e;
        e.TypeItem = GF_TypOsoba;
        e.PersonInfo = s.rola;
        e.X = s.x;
        e.Y = s.y;
        e.Width = s.w;
        e.Height = s.h;
        e.PersonGroup = 9;
        e.Style.SignatureFrameFill = fill;
        return e;
    }

    /// Writes a template with the slots, one text and one line, and opens it into the test's project.
    void otworzSzablon(const QString& nazwa, const std::vector<Slot>& sloty)
    {
        GF_WachlarzProjekt szablon;
        szablon.Width = 29.7;
        szablon.Height = 21.0;
        int fill = 0x100000;
        for (const Slot& s : sloty)
            szablon.Dane.Dodaj(placeholder(s, fill++));
        GF_DaneItem tekst;
        tekst.TypeItem = GF_TypTekst;
        tekst.TextD = QStringLiteral("Rodzina");
        tekst.TextR = QStringLiteral("{\\rtf1 Rodzina}");
        tekst.X = 10;
        tekst.Y = 10;
        szablon.Dane.Dodaj(tekst);
        GF_DaneItem linia;
        linia.TypeItem = GF_TypLinia;
        linia.X = 5;
        linia.Y = 5;
        linia.XTO = 50;
        linia.YTO = 50;
        szablon.Dane.Dodaj(linia);
        const QString path = tmp.filePath(nazwa + QStringLiteral(".stnk"));
        QString blad;
        ASSERT_TRUE(ZapiszPlikProjektu(szablon, path, false, &blad)) << blad.toStdString();
        ASSERT_TRUE(WczytajPlikProjektu(projekt, path, &blad)) << blad.toStdString();
        wzorzec = projekt.Dane.Elementy;
        // A snapshot from before the expansion: the expansion leaves the undo stack empty.
        ZapamietajCofniecie(projekt.Dane, -1, GF_CofnijPrzesuniecie, projekt.Dane.Elementy.front());
    }

    /// The style of the template's slot for a role, as it was opened.
    GF_ParametryGraficzneGrupy stylSlotu(const QString& rola) const
    {
        for (const GF_DaneItem& e : wzorzec)
            if (e.PersonInfo == rola)
                return e.Style;
        ADD_FAILURE() << "no slot " << rola.toStdString();
        return {};
    }

    /// Person items in list order as (GenoID, X, Y).
    std::vector<std::array<int, 3>> osoby() const
    {
        std::vector<std::array<int, 3>> wynik;
        for (const GF_DaneItem& e : projekt.Dane.Elementy)
            if (e.TypeItem == GF_TypOsoba)
                wynik.push_back({ e.GenoID, int(e.X), int(e.Y) });
        return wynik;
    }

    std::vector<GF_DaneItem> wzorzec; ///< the template's items as opened
};

} // namespace placementtest
