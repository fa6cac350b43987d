#pragma once
// Shared set-up of the placement and wizard tests: a project of their own as the exporter's current
// project, a private working and download folder, a fresh genealogical store, a fixed clock and date
// format, and every prompt and download faked and recorded.

#include "genealogy/Unitdata.h"
#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Hooks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace placementtest {

/// A person of the store: sex 0 woman, 1 man; birth on 15 March of the year (0: no birth date).
inline WT_Osoba osoba(
    int id, const QString& imiona, const QString& nazwisko, int plec, int rokUrodzenia, int zdjecie = -1)
{
    WT_Osoba o;
    o.Id = id;
    o.Imiona = imiona;
    o.Nazwisko = nazwisko;
    o.Plec = plec;
    o.IdZdjecieDomyslne = zdjecie;
    if (rokUrodzenia > 0) {
        o.DataUrodzenia.Punkt1.Dzien = 15;
        o.DataUrodzenia.Punkt1.Miesiac = 3;
        o.DataUrodzenia.Punkt1.Rok = rokUrodzenia;
        o.DataUrodzenia.Punkt1.Data = TDateTimeZDaty(QDate(rokUrodzenia, 3, 15));
    }
    return o;
}

/// A family; the partners' family lists must name it too (see Fixture::rodzina).
inline WT_Rodzina rodzina(int id, int maz, int zona, std::vector<int> dzieci)
{
    WT_Rodzina r;
    r.Id = id;
    r.Maz = maz;
    r.Zona = zona;
    r.IdDzieci = std::move(dzieci);
    return r;
}

struct Fixture : ::testing::Test {
    QTemporaryDir tmp;
    GF_WachlarzProjekt projekt;
    std::unique_ptr<ScopedHooks> scoped;
    QStringList komunikaty; ///< texts of every message box shown
    QStringList pytania; ///< contents of every download question
    int odpowiedz = 0; ///< index of the button the download question answers with
    std::vector<QString> pobrania; ///< URLs asked from the download hook
    std::function<DownloadResult(const QUrl&, const QString&)> pobierz; ///< the fake download

    GF_WachlarzProjekt* savedProject = nullptr;
    QString savedMedia, savedDownload, savedPlikWT;
    double savedDefaultWidth = 0;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        savedProject = gWachlarzDraw.Project;
        savedMedia = gWachlarzDraw.MediaFolder;
        savedDownload = gPathDownload;
        savedPlikWT = gPlikWT;
        savedDefaultWidth = DefaultPictureWidth;

        projekt.Width = 29.7;
        projekt.Height = 21.0;
        projekt.PhotoAspect = 0.75;
        gWachlarzDraw.Project = &projekt;
        gWachlarzDraw.MediaFolder = tmp.filePath(QStringLiteral("Temp"));
        gPathDownload = tmp.filePath(QStringLiteral("Download")) + QLatin1Char('/');
        DefaultPictureWidth = 3.0;
        UstawFormatDaty(QStringLiteral("dd-MM-yyyy"), false);

        gBazaWT = WT_Baza();
        gBazaWT.FolderPobierania = gPathDownload;
        gBazaWT.PlikDanych = QStringLiteral("/dane/rodzina.wt");

        pobierz = [](const QUrl&, const QString& path) {
            QImage obraz(40, 80, QImage::Format_RGB32);
            obraz.fill(Qt::green);
            return DownloadResult { obraz.save(path, "PNG"), QString() };
        };
        Hooks h;
        const auto zapisz = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.information = zapisz;
        h.warning = zapisz;
        h.error = zapisz;
        h.taskDialog = [this](QWidget*, const QString&, const QString& tresc, const QStringList&) {
            pytania << tresc;
            return odpowiedz;
        };
        h.download = [this](const DownloadRequest& r) {
            pobrania.push_back(r.url.toString());
            return pobierz(r.url, r.path);
        };
        h.now = [] { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); };
        scoped = std::make_unique<ScopedHooks>(h);
    }

    void TearDown() override
    {
        scoped.reset();
        gBazaWT = WT_Baza();
        gWachlarzDraw.Project = savedProject;
        gWachlarzDraw.MediaFolder = savedMedia;
        gPathDownload = savedDownload;
        gPlikWT = savedPlikWT;
        DefaultPictureWidth = savedDefaultWidth;
    }

    /// A PNG photo of w × h pixels in the temporary folder.
    QString zdjecie(const QString& nazwa, int w, int h)
    {
        QImage obraz(w, h, QImage::Format_RGB32);
        obraz.fill(Qt::red);
        const QString path = tmp.filePath(nazwa);
        EXPECT_TRUE(obraz.save(path, "PNG"));
        return path;
    }

    /// Adds a family and lists it with its partners.
    void dodajRodzine(const WT_Rodzina& r)
    {
        gBazaWT.DodajRodzine(r);
        for (WT_Osoba& o : gBazaWT.Osoby)
            if (o.Id == r.Maz || o.Id == r.Zona)
                o.DodajRodzine(r.Id);
    }

    /// Live items of a kind, in list order.
    std::vector<GF_DaneItem> elementy(int typ) const
    {
        std::vector<GF_DaneItem> wynik;
        for (const GF_DaneItem& e : projekt.Dane.Elementy)
            if (e.TypeItem == typ)
                wynik.push_back(e);
        return wynik;
    }

    /// The live person item placed for a store id (fails the test when there is none).
    GF_DaneItem osobaNaStronie(int genoId) const
    {
        for (const GF_DaneItem& e : projekt.Dane.Elementy)
            if (e.TypeItem == GF_TypOsoba && e.GenoID == genoId)
                return e;
        ADD_FAILURE() << "no item for person " << genoId;
        return {};
    }

    static double szerokoscDomyslna() { return GF_WachlarzDraw::DefaultPhotoWidth(); }
    static double wysokoscDomyslna() { return gWachlarzDraw.DefaultPhotoHeight(); }
};

} // namespace placementtest
