// Undo gives back every crop: a long run of moves, resizes, crop drags and photo zooms with the mouse on
// a page of persons with cropped photos, all undone, leaves the project file as it was, byte for byte.
#include "commands_support.h"

#include "model/GfKadrowanie.h"
#include "model/GfPlikProjektu.h"

#include <random>

using namespace commandstest;

namespace {

class UndoCropTest : public CommandsTest {
protected:
    std::vector<int> ids;

    void SetUp() override
    {
        CommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        // 28 persons in a 7 × 4 grid, close enough that handles and bodies of neighbours meet; photos of
        // several proportions, each cropped off-centre and zoomed in its frame.
        const QSize sizes[] = { { 300, 400 }, { 400, 300 }, { 240, 240 }, { 300, 390 }, { 180, 420 } };
        for (int i = 0; i < 28; ++i) {
            const QSize s = sizes[i % 5];
            const QColor colour = QColor::fromHsv((i * 37) % 360, 200, 200);
            const QString photo = png(QStringLiteral("osoba%1.png").arg(i), s.width(), s.height(), colour);
            const int id = add(GF_TypOsoba, 30 + (i % 7) * 78, 60 + (i / 7) * 150, 70, 95);
            GF_DaneItem& p = item(id);
            p.PersonForename = QStringLiteral("Osoba %1").arg(i);
            p.ImgFileName = photo;
            gView.LoadItemImage(p, gPathTemp, true);
            ids.push_back(id);
        }
        gView.PaintView(); // every crop fitted
        for (int i = 0; i < 28; ++i) {
            GF_KadrZdjecia& c = item(ids[size_t(i)]).Crop;
            ASSERT_GT(c.PI_Scale, 0);
            for (int k = 0; k < i % 4; ++k)
                PowiekszZdjecieWRamce(c, true);
            const double shift = (i % 3) * 3.5;
            c.PI_X1 += shift;
            c.PI_X2 += shift;
        }
        gView.PaintView();
    }

    QByteArray saved(const QString& name)
    {
        list().OdznaczWszystkie();
        const QString path = dir.filePath(name);
        QString error;
        EXPECT_TRUE(ZapiszPlikProjektu(gProjekt, path, false, &error)) << error.toStdString();
        return testsupport::readAll(path);
    }

    /// Makes the item the only selection, with crop mode on or off, by clicking it as a user would.
    void select(int id, bool cropMode)
    {
        const QPoint c = centre(id);
        for (int tries = 0; tries < 3; ++tries) {
            const GF_DaneItem& i = item(id);
            if (list().LiczbaZaznaczonych() == 1 && i.Selected && TrybKadrowania(i) == cropMode)
                return;
            click(c);
        }
    }

    QPoint centre(int id)
    {
        const GF_DaneItem& i = item(id);
        return client(i.X + i.Width / 2, i.Y + i.Height / 2);
    }

    /// A drag in several steps, painting after every one, as the pointer moves.
    void dragInSteps(QPoint from, QPoint to, int steps)
    {
        press(from);
        for (int s = 1; s <= steps; ++s) {
            const QPoint p = from + (to - from) * s / steps;
            w->PaintBoxDrawMouseMove(Qt::NoModifier, p.x(), p.y());
        }
        release(to);
    }
};

} // namespace

TEST_F(UndoCropTest, RandomEditsUndoneGiveTheSameFile)
{
    const QByteArray before = saved(QStringLiteral("przed.tnk"));
    ASSERT_FALSE(before.isEmpty());
    list().Cofania.clear();

    std::mt19937 random(20261212);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int pushed = 0;
    for (int step = 0; step < 200; ++step) {
        const int id = ids[size_t(pick(0, int(ids.size()) - 1))];
        const QPoint delta(pick(-45, 45), pick(-45, 45));
        const int steps = pick(1, 4);
        const size_t undoBefore = list().Cofania.size();
        switch (pick(0, 3)) {
        case 0: { // move the item
            select(id, false);
            const QPoint from = centre(id);
            dragInSteps(from, from + delta, steps);
            break;
        }
        case 1: { // resize by one of its handles
            select(id, false);
            const GF_DaneItem& i = item(id);
            const QPoint topLeft = client(i.X, i.Y), bottomRight = client(i.X + i.Width, i.Y + i.Height);
            const QPoint mid = (topLeft + bottomRight) / 2;
            const QPoint handles[] = { bottomRight - QPoint(3, 3), topLeft + QPoint(2, 2),
                QPoint(topLeft.x() + 2, mid.y()), QPoint(bottomRight.x() - 3, mid.y()),
                QPoint(mid.x(), topLeft.y() + 2), QPoint(mid.x(), bottomRight.y() - 3) };
            const QPoint from = handles[pick(0, 5)];
            dragInSteps(from, from + delta, steps);
            break;
        }
        case 2: { // pan the photo in its frame
            select(id, true);
            const QPoint from = centre(id);
            dragInSteps(from, from + delta, steps);
            break;
        }
        default: { // zoom the photo in its frame
            select(id, pick(0, 1) == 1);
            const QPoint global = w->PaintBoxDraw->mapToGlobal(centre(id));
            w->FormMouseWheel(Qt::NoModifier, pick(0, 1) ? 120 : -120, global);
            break;
        }
        }
        pushed += int(list().Cofania.size() - undoBefore);
    }
    ASSERT_GT(pushed, 100); // the run really changed the page

    int undone = 0;
    while (!BrakCofniec(list()) && undone < 1000) {
        w->Cofnij1Click();
        ++undone;
    }
    const QByteArray after = saved(QStringLiteral("po.tnk"));
    if (after != before) {
        // Name the first line that differs.
        const QStringList a
            = QString::fromUtf16(reinterpret_cast<const char16_t*>(before.constData()), before.size() / 2)
                  .split(QStringLiteral("\r\n"));
        const QStringList b
            = QString::fromUtf16(reinterpret_cast<const char16_t*>(after.constData()), after.size() / 2)
                  .split(QStringLiteral("\r\n"));
        QStringList diffs;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()) && diffs.size() < 10; ++i)
            if (a[i] != b[i])
                diffs << a[i] + QStringLiteral("  ->  ") + b[i];
        ADD_FAILURE() << diffs.join(u'\n').toStdString();
    }
    EXPECT_TRUE(after == before);
}
