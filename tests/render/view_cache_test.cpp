// The kept page ground, item tiles and text caches of the view: a view that has painted before shows, after
// any change of what the ground or an item is painted from, exactly the page a fresh view paints.
#include <gtest/gtest.h>

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "shape_support.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>

#include <functional>
#include <memory>

namespace {

using shapetest::square;

GFTloSVG shape(const QString& name, double leafSide)
{
    GFTloSVG s;
    s.IsVector = true;
    s.Name = name;
    s.MaxX = s.MaxY = 100;
    s.Paths = { square(40, 50, 20, 0) };
    for (int i = 0; i < 12; ++i)
        s.Paths.append(square(10 + (i % 4) * 20, 5 + (i / 4) * 15, leafSide, 1 + i % 3));
    return s;
}

// A small poster: gradient, snow, a vector theme, corners, a person, a text; on a 400 x 300 surface.
struct Scene {
    GF_WachlarzProjekt project;
    std::unique_ptr<GFView> view = std::make_unique<GFView>();
    QImage canvas { 400, 300, QImage::Format_ARGB32_Premultiplied };

    Scene()
    {
        canvas.fill(Qt::white);
        view->Project = &project;
        view->ThemeCatalog.AddTheme(shape(QStringLiteral("T_a"), 8));
        view->ThemeCatalog.AddTheme(shape(QStringLiteral("T_b"), 14));
        project.Width = 20;
        project.Height = 28;
        GF_Tlo& bg = project.Tlo;
        bg.Type = 1;
        bg.GradientType = 9;
        bg.ColorFrom = 0xE0F0FF;
        bg.ColorTo = 0x80A0C0;
        bg.Snow = 2;
        bg.SnowColor = 0xFFFFFF;
        bg.ThemeShow = true;
        bg.Theme = QStringLiteral("T_a");
        project.Narozniki.Type = 1;
        project.Narozniki.Char = QStringLiteral("X");
        project.Narozniki.CornersFont = QStringLiteral("DejaVu Sans");
        project.Narozniki.Width = 2;
        project.Narozniki.TopLeftVisible = project.Narozniki.BottomRightVisible = true;
        GF_DaneItem person;
        person.TypeItem = GF_TypOsoba;
        DomyslneParametryGrupy(&project, person.Style, 0);
        person.Style.FramePerson = 4;
        person.PersonForename = QStringLiteral("Anna");
        person.X = 150;
        person.Y = 200;
        person.Width = 80;
        person.Height = 100;
        project.Dane.Dodaj(person);
        GF_DaneItem text;
        text.TypeItem = GF_TypTekst;
        text.TextD = QStringLiteral("<b>Ród</b> Nowaków");
        text.TextSize = 30;
        text.Style.FrameText = 3;
        text.X = 60;
        text.Y = 60;
        project.Dane.Dodaj(text);
        view->SetPageSize(project.Width, project.Height);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
    }
};

// The page bitmap a fresh view paints for the scene's project, view state and snow.
QImage freshPage(Scene& scene)
{
    GFView fresh;
    fresh.Project = &scene.project;
    for (const QString& name : { QStringLiteral("T_a"), QStringLiteral("T_b") })
        fresh.ThemeCatalog.AddTheme(*scene.view->ThemeCatalog.FindTheme(name));
    QImage canvas(scene.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    fresh.SetPageSize(scene.project.Width, scene.project.Height);
    fresh.SetCanvas(true, &canvas, canvas.width(), canvas.height());
    const GFView& v = *scene.view;
    fresh.RestoreViewState(v.Zoom, v.AnchorViewX, v.AnchorViewY, v.AnchorPageX, v.AnchorPageY);
    fresh.ScrollX = v.ScrollX;
    fresh.ScrollY = v.ScrollY;
    fresh.AnchorViewX = -1;
    fresh.SnowItems = v.SnowItems;
    fresh.ButtonDown = v.ButtonDown;
    fresh.DragMode = v.DragMode;
    fresh.DragDeltaX = v.DragDeltaX;
    fresh.DragDeltaY = v.DragDeltaY;
    fresh.PaintView();
    return fresh.PageBitmap.copy();
}

} // namespace

// Each change of what the ground shows is painted at once, the same as by a view that never painted.
TEST(ViewCache, GroundFollowsEveryChange)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        { "background colour", [](Scene& s) { s.project.Tlo.ColorFrom = 0x2040FF; } },
        { "gradient pattern", [](Scene& s) { s.project.Tlo.GradientType = 1; } },
        { "one colour", [](Scene& s) { s.project.Tlo.Type = 0; } },
        { "snow colour", [](Scene& s) { s.project.Tlo.SnowColor = 0x0000FF; } },
        { "snow moved", [](Scene& s) { s.view->SnowItems[0].X += 30; } },
        { "leaf colour", [](Scene& s) { s.project.Tlo.ThemeColorLeafGroup_2 = 0xFF00FF; } },
        { "theme hidden", [](Scene& s) { s.project.Tlo.ThemeShow = false; } },
        { "other theme", [](Scene& s) { s.project.Tlo.Theme = QStringLiteral("T_b"); } },
        { "theme edited in the catalog",
            [](Scene& s) {
                s.view->ThemeCatalog.FindTheme(QStringLiteral("T_a"))->Paths[0] = square(0, 0, 90, 0);
            } },
        { "theme margins", [](Scene& s) { s.project.Tlo.ThemeMarginTop = 4; } },
        { "corners", [](Scene& s) { s.project.Narozniki.Color = 0x00FF00; } },
        { "zoom", [](Scene& s) { s.view->RestoreViewState(1.2, 100, 100, 200, 300); } },
        { "scroll",
            [](Scene& s) {
                s.view->RestoreViewState(1.2, 100, 100, 200, 300);
                s.view->PaintView();
                s.view->RestoreViewState(1.2, 100, 100, 260, 420);
            } },
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.view->PaintView();
        scene.view->PaintView(); // the second paint reuses the kept ground
        ASSERT_TRUE(scene.view->GroundCache.Valid);
        c.change(scene);
        scene.view->PaintView();
        const QImage expected = freshPage(scene);
        ASSERT_EQ(scene.view->PageBitmap.size(), expected.size()) << c.name;
        EXPECT_TRUE(scene.view->PageBitmap == expected) << c.name;
    }
}

// A move drag repaints over the kept ground: the frame equals a fresh paint and the ground is not redrawn.
TEST(ViewCache, DragFrameReusesGround)
{
    Scene scene;
    scene.view->PaintView();
    const QImage kept = scene.view->GroundCache.Image;
    scene.project.Dane.Elementy[0].Selected = true;
    scene.view->SetDragMode(GFDragMove, true);
    scene.view->SetMouseDownPos(100, 100);
    scene.view->SetMousePos(140, 130);
    scene.view->UpdateDragDelta();
    scene.view->PaintView();
    EXPECT_EQ(scene.view->GroundCache.Image.cacheKey(), kept.cacheKey());
    GFView& v = *scene.view;
    GFView fresh;
    fresh.Project = &scene.project;
    fresh.ThemeCatalog.AddTheme(*v.ThemeCatalog.FindTheme(QStringLiteral("T_a")));
    QImage canvas(scene.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    fresh.SetPageSize(scene.project.Width, scene.project.Height);
    fresh.SetCanvas(true, &canvas, canvas.width(), canvas.height());
    fresh.SnowItems = v.SnowItems;
    fresh.ButtonDown = true;
    fresh.DragMode = GFDragMove;
    fresh.DragDeltaX = v.DragDeltaX;
    fresh.DragDeltaY = v.DragDeltaY;
    fresh.PaintView();
    EXPECT_TRUE(fresh.PageBitmap == v.PageBitmap);
    // Freeing the theme pictures forgets the kept ground.
    v.FreeThemeBitmaps(-1);
    EXPECT_FALSE(v.GroundCache.Valid);
}

// Unselected items are copied from their tiles only while they and the pixels under them stay: a dragged
// person passing over another, and any change of the other, show as a fresh paint shows them.
TEST(ViewCache, ItemTilesFollowTheDragAndEveryChange)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        { "nothing", [](Scene&) {} },
        { "caption text",
            [](Scene& s) { s.project.Dane.Elementy[1].PersonForename = QStringLiteral("Ewa"); } },
        { "frame kind", [](Scene& s) { s.project.Dane.Elementy[1].Style.FramePerson = 8; } },
        { "captions hidden", [](Scene& s) { s.project.ShowCaptions = !s.project.ShowCaptions; } },
        { "caption lines", [](Scene& s) { s.project.Line1Type = s.project.Line1Type == 3 ? 0 : 3; } },
        { "birth date prefix", [](Scene&) { FormatPrefiksDataUrGlobal = QStringLiteral("ur. "); } },
        { "text changed",
            [](Scene& s) { s.project.Dane.Elementy[2].TextD = QStringLiteral("<i>Inny</i>"); } },
        { "background under the items", [](Scene& s) { s.project.Tlo.ColorTo = 0x202020; } },
    };
    const QString birthPrefix = FormatPrefiksDataUrGlobal;
    const auto prefixBack = qScopeGuard([&] { FormatPrefiksDataUrGlobal = birthPrefix; });
    for (const Case& c : cases) {
        FormatPrefiksDataUrGlobal = QStringLiteral("*");
        Scene scene;
        GF_DaneItem second = scene.project.Dane.Elementy[0];
        second.X = 40;
        second.Y = 300;
        second.PersonForename = QStringLiteral("Jan");
        second.PersonBirthDate = QStringLiteral("1901");
        scene.project.Line2Type = 5; // the birth date, after its prefix
        scene.project.Dane.Elementy.insert(scene.project.Dane.Elementy.begin() + 1, second);
        // A third person away from the drag's path, drawn from its tile while nothing of it changes.
        second.X = 400;
        second.Y = 40;
        second.PersonForename = QStringLiteral("Ola");
        scene.project.Dane.Dodaj(second);
        for (int i = 0; i < 3; ++i)
            scene.view->PaintView(); // the tiles of the unselected items are kept
        scene.project.Dane.Elementy[0].Selected = true;
        scene.view->SetDragMode(GFDragMove, true);
        scene.view->SetMouseDownPos(150, 150);
        // The selected person travels over the second one, frame by frame; the change comes once the
        // frames draw the other items from their tiles.
        for (int step = 0; step <= 6; ++step) {
            if (step == 2)
                c.change(scene);
            scene.view->SetMousePos(150 - step * 15, 150 + step * 10);
            scene.view->UpdateDragDelta();
            scene.view->PaintView();
            const std::vector<GF_DaneItem> left = scene.project.Dane.Elementy;
            const QImage expected = freshPage(scene); // paints the same items again
            EXPECT_TRUE(scene.view->PageBitmap == expected) << c.name << " step " << step;
            // Sizes, caption boxes and crops are left on the items as a fresh paint leaves them.
            EXPECT_TRUE(left == scene.project.Dane.Elementy) << c.name << " step " << step;
        }
    }
}

// A background in a system colour follows a change of the application palette.
TEST(ViewCache, GroundFollowsThePalette)
{
    const QPalette saved = QGuiApplication::palette();
    Scene scene;
    scene.project.Tlo.Type = 0;
    scene.project.Tlo.ColorFrom = int(0xFF000005); // the window colour
    scene.project.Tlo.Snow = 0;
    scene.project.Tlo.ThemeShow = false;
    scene.view->PaintView();
    scene.view->PaintView();
    QPalette changed = saved;
    changed.setColor(QPalette::Window, QColor(10, 200, 30));
    changed.setColor(QPalette::Base, QColor(10, 200, 30));
    QGuiApplication::setPalette(changed);
    scene.view->PaintView();
    const QImage expected = freshPage(scene);
    QGuiApplication::setPalette(saved);
    EXPECT_TRUE(scene.view->PageBitmap == expected);
    EXPECT_EQ(expected.pixel(3, expected.height() / 2) & 0xFFFFFF, 0x0AC81Eu);
}

// Items outside the visible part of a zoomed page are not drawn but keep the sizes and caption boxes
// that hit testing reads, the same as when they are drawn.
TEST(ViewCache, HiddenItemsKeepTheirGeometry)
{
    Scene scene;
    GF_DaneItem far = scene.project.Dane.Elementy[0];
    far.X = 480;
    far.Y = 650;
    scene.project.Dane.Dodaj(far);
    GF_DaneItem text = scene.project.Dane.Elementy[1];
    text.X = 420;
    text.Y = 720;
    scene.project.Dane.Dodaj(text);
    GFView& v = *scene.view;
    v.RestoreViewState(1.5, 0, 0, 0, 0); // the top-left corner of the page
    v.PaintView();
    for (GF_DaneItem& item : scene.project.Dane.Elementy) {
        item.HasCaptionBox = false;
        item.CaptionBox = QRectF();
        item.Width = item.TypeItem == GF_TypTekst ? 0 : item.Width;
    }
    v.PaintView();
    const std::vector<GF_DaneItem> culled = scene.project.Dane.Elementy;
    ASSERT_TRUE(culled[2].HasCaptionBox);
    EXPECT_FALSE(QRectF(0, 0, v.PageBitmap.width(), v.PageBitmap.height()).intersects(culled[2].CaptionBox));
    EXPECT_GT(culled[3].Width, 0);

    // The whole page drawn on a device that shows every item.
    QImage whole(
        int(v.PageWidth * v.Zoom) + 1, int(v.PageHeight * v.Zoom) + 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&whole);
    painter.translate(v.ScrollX * v.Zoom, v.ScrollY * v.Zoom);
    v.PaintPage(painter);
    painter.end();
    EXPECT_TRUE(culled == scene.project.Dane.Elementy);
}

// A font added to the application forgets the kept ground, tiles and fonts: texts are drawn again.
TEST(ViewCache, NewFontsRedrawTheTexts)
{
    Scene scene;
    scene.view->PaintView();
    scene.view->PaintView();
    const qint64 ground = scene.view->GroundCache.Image.cacheKey();
    const int id
        = QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
    ASSERT_GE(id, 0);
    scene.view->PaintView();
    EXPECT_NE(scene.view->GroundCache.Image.cacheKey(), ground);
    EXPECT_TRUE(scene.view->PageBitmap == freshPage(scene));
    QFontDatabase::removeApplicationFont(id);
}

// Texts measured and parsed by one helper's cache serve the others after Share, with the sizes and runs
// a cache of its own gives, and are not measured again; what a cache measures after that stays its own
// until the next Share.
TEST(ViewCache, SharedTextsServeEveryCache)
{
    const QString family = QStringLiteral("DejaVu Sans");
    const QString line = QString::fromUtf8("Józef Żółkiewski");
    const QString markup = QStringLiteral("<b>Ga&amp;ł</b> ąź\r\n<i>drugi</i>");
    GFTextCache first;
    GFTextCache second;
    GFTextCache alone;
    const QSizeF size = alone.Font(family, 13).Measure(line);
    first.Font(family, 13).Measure(line);
    first.Markup(markup);
    first.Unescaped(QStringLiteral("Ga&amp;ł"));

    GFTextCache::Share({ &first, &second });
    GFCachedFont& font = second.Font(family, 13);
    EXPECT_EQ(font.Measure(line), size);
    EXPECT_FALSE(font.Advances.contains(line)); // read from the shared store, not measured again
    EXPECT_TRUE(second.Markup(markup) == alone.Markup(markup));
    EXPECT_EQ(second.Unescaped(QStringLiteral("Ga&amp;ł")), QStringLiteral("Ga&ł"));
    EXPECT_EQ(first.Font(family, 13).Measure(line), size);

    const QString other = QStringLiteral("Anna");
    EXPECT_EQ(second.Font(family, 13).Measure(other), alone.Font(family, 13).Measure(other));
    EXPECT_TRUE(second.Font(family, 13).Advances.contains(other));
    GFTextCache::Share({ &first, &second });
    EXPECT_FALSE(first.Font(family, 13).Advances.contains(other));
    EXPECT_EQ(first.Font(family, 13).Measure(other), alone.Font(family, 13).Measure(other));
    EXPECT_FALSE(first.Font(family, 13).Advances.contains(other));
    EXPECT_EQ(first.Font(family, 13).Measure(line), size);

    // Many rounds fold their stores into one, which still holds every text.
    for (int i = 0; i < 80; ++i) {
        first.Font(family, 13).Measure(QString::number(i));
        GFTextCache::Share({ &first, &second });
    }
    for (const QString& text : { line, other, QStringLiteral("0"), QStringLiteral("79") }) {
        EXPECT_EQ(second.Font(family, 13).Measure(text), alone.Font(family, 13).Measure(text))
            << text.toStdString();
        EXPECT_FALSE(second.Font(family, 13).Advances.contains(text)) << text.toStdString();
    }
    second.Clear();
    EXPECT_EQ(second.Font(family, 13).Measure(line), size);
    EXPECT_TRUE(second.Font(family, 13).Advances.contains(line));
}
