// Drags on the page view: the release commits a move or resize to every selected item with its undo
// snapshots, and undo takes it back.
#include <gtest/gtest.h>

#include "model/GfKadrowanie.h"
#include "view_support.h"

#include <QImage>
#include <QPainter>

using viewtest::ViewFixture;

namespace {

// Presses at (px, py), drags by (dx, dy) view pixels and releases.
void drag(GFView& v, int mode, double px, double py, double dx, double dy)
{
    v.SetDragMode(mode, true);
    v.SetMouseDownPos(px, py);
    v.SetMousePos(px + dx, py + dy);
    v.UpdateDragDelta();
    v.SetDragMode(GFDragNone, false);
}

// The only selected item of a view at zoom 2: a person of 100 x 120 page units at (100, 100) showing a
// red 300 x 400 picture, hit on its body, with the grip given.
GF_DaneItem& selectedPhoto(ViewFixture& f, bool cropMode, int grip)
{
    f.view->Zoom = 2;
    GF_DaneItem& p = f.add(GF_TypOsoba, 100, 100, 100, 120);
    auto picture = std::make_shared<QImage>(300, 400, QImage::Format_RGB32);
    picture->fill(Qt::red);
    p.Image = picture;
    p.Selected = true;
    p.CropMode = cropMode;
    p.HitPart = 1;
    p.GripCode = grip;
    return p;
}

} // namespace

// A move of 0.8 page units moves the item but pushes no snapshot; a longer move of two items pushes one
// stand-alone snapshot each, and undo restores one item per step.
TEST(ViewDrag, MoveCommitsAndUndoes)
{
    ViewFixture f;
    f.view->Zoom = 2;
    GF_DaneItem& a = f.add(GF_TypObraz, 100, 100, 50, 50);
    a.Selected = true;
    a.HitPart = 1;
    drag(*f.view, GFDragMove, 10, 10, 1.6, 0);
    EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].X, 100.8);
    EXPECT_TRUE(BrakCofniec(f.project.Dane));
    EXPECT_TRUE(f.view->DragModeChanged);
    EXPECT_EQ(f.view->DragDeltaX, 0);

    GF_DaneItem& b = f.add(GF_TypTekst, 300, 100, 50, 20);
    b.Selected = true;
    drag(*f.view, GFDragMove, 10, 10, 20, -40);
    auto& items = f.project.Dane.Elementy;
    EXPECT_DOUBLE_EQ(items[0].X, 110.8);
    EXPECT_DOUBLE_EQ(items[0].Y, 80);
    EXPECT_DOUBLE_EQ(items[1].X, 310);
    EXPECT_EQ(f.project.Dane.Cofania.size(), 2u);
    Cofnij(f.project.Dane, ViewServices {});
    EXPECT_DOUBLE_EQ(items[1].X, 300);
    EXPECT_DOUBLE_EQ(items[0].X, 110.8);
    Cofnij(f.project.Dane, ViewServices {});
    EXPECT_DOUBLE_EQ(items[0].X, 100.8);
}

// A line dragged by its end square moves only its end; with two items selected it moves whole.
TEST(ViewDrag, LineEndsFollowTheHitPart)
{
    ViewFixture f;
    GF_DaneItem& line = f.add(GF_TypLinia, 100, 100, 0, 0);
    line.XTO = 200;
    line.YTO = 200;
    ASSERT_EQ(f.view->HitTestItems(201, 199, false, true, false, false), 0);
    drag(*f.view, GFDragMove, 201, 199, 30, 0);
    const GF_DaneItem& l = f.project.Dane.Elementy[0];
    EXPECT_DOUBLE_EQ(l.X, 100);
    EXPECT_DOUBLE_EQ(l.XTO, 230);

    f.add(GF_TypTekst, 400, 100, 10, 10).Selected = true;
    drag(*f.view, GFDragMove, 0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].X, 110);
    EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].XTO, 240);
}

// A resize of any size pushes one snapshot per selected item; a picture's box follows its right edge and
// the crop's fitted box takes the new size; undo restores the size.
TEST(ViewDrag, ResizeCommitsWithSnapshot)
{
    ViewFixture f;
    GF_DaneItem& p = f.add(GF_TypObraz, 100, 100, 100, 100);
    p.Selected = true;
    p.GripCode = 2;
    p.Crop.PI_ImgW = 800; // fitted crop: scale 4, x 200 .. 600
    p.Crop.PI_ImgH = 400;
    ASSERT_TRUE(DopasujKadr(p.Crop, 100, 100));
    p.CropStart = p.Crop;
    drag(*f.view, GFDragResize, 199, 150, 0.5, 0);
    auto& items = f.project.Dane.Elementy;
    EXPECT_EQ(f.project.Dane.Cofania.size(), 1u);
    EXPECT_DOUBLE_EQ(items[0].Width, 100.5);
    EXPECT_DOUBLE_EQ(items[0].Crop.PI_FrameW, 100.5);

    items[0].CropStart = items[0].Crop;
    drag(*f.view, GFDragResize, 199, 150, -30, 0);
    EXPECT_NEAR(items[0].Width, 70.5, 1e-9);
    EXPECT_EQ(f.project.Dane.Cofania.size(), 2u);
    Cofnij(f.project.Dane, ViewServices {});
    EXPECT_DOUBLE_EQ(items[0].Width, 100.5);
}

// A person without a picture can still be resized (its box follows the drag, at least 25 units wide).
TEST(ViewDrag, ResizeWithoutPicture)
{
    ViewFixture f;
    GF_DaneItem& p = f.add(GF_TypOsoba, 100, 100, 100, 100);
    p.Selected = true;
    p.GripCode = 8;
    drag(*f.view, GFDragResize, 199, 199, 20, -90);
    const GF_DaneItem& r = f.project.Dane.Elementy[0];
    EXPECT_DOUBLE_EQ(r.Width, 120);
    EXPECT_DOUBLE_EQ(r.Height, 25);
    EXPECT_DOUBLE_EQ(r.X, 100);
}

// The paints of a drag change the live crop as the pointer goes; undo of the drag gives back the crop from
// before it: after a resize, after a crop pan, and after a crop pan shorter than one page unit (which moves
// nothing else and so would push no snapshot).
TEST(ViewDrag, UndoGivesBackTheCropBeforeThePaintedDrag)
{
    const struct {
        int mode;
        bool cropMode;
        int grip;
        double dx, dy; // view pixels at zoom 2
    } cases[] = {
        { GFDragResize, false, 8, -30, -24 },
        { GFDragResize, false, 5, 16, 10 },
        { GFDragMove, true, 0, 40, -20 },
        { GFDragMove, true, 0, 1.2, 0.6 },
    };
    for (const auto& c : cases) {
        ViewFixture f;
        GF_DaneItem& p = selectedPhoto(f, c.cropMode, c.grip);
        p.PersonForename = QStringLiteral("Jan");
        QImage canvas(500, 600, QImage::Format_ARGB32_Premultiplied);
        const auto paint = [&] {
            QPainter painter(&canvas);
            f.view->DrawPersonItem(painter, f.project.Dane.Elementy[0]);
        };
        paint(); // the first fit
        GF_KadrZdjecia& crop = f.project.Dane.Elementy[0].Crop;
        ASSERT_TRUE(PowiekszZdjecieWRamce(crop, true));
        crop.PI_X1 += 10;
        crop.PI_X2 += 10;
        const GF_KadrZdjecia before = crop;

        f.view->SetDragMode(c.mode, true);
        f.view->SetMouseDownPos(150, 150);
        for (int step = 1; step <= 3; ++step) {
            f.view->SetMousePos(150 + c.dx * step / 3, 150 + c.dy * step / 3);
            f.view->UpdateDragDelta();
            paint();
        }
        EXPECT_NE(f.project.Dane.Elementy[0].Crop, before) << c.mode << " " << c.dx;
        f.view->SetDragMode(GFDragNone, false);
        ASSERT_EQ(f.project.Dane.Cofania.size(), 1u) << c.mode << " " << c.dx;
        Cofnij(f.project.Dane, ViewServices {});
        EXPECT_EQ(f.project.Dane.Elementy[0].Crop, before) << c.mode << " " << c.dx;
        EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].Width, 100);
        EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].X, 100);
    }
}

// A drag works from the crop the screen shows: one that frames nothing (here reversed) is the photo fitted
// in its frame when the button goes down, and a pan starts from there. A crop a resize shrinks past its
// least extent at the picture's edge keeps within the picture: a thin strip at the top, its top edge
// dragged down, ends at the picture's top, still framing part of it, after every paint of the drag.
TEST(ViewDrag, CropDragsFrameThePicture)
{
    const struct {
        const char* name;
        int mode, grip;
        double x1, y1, x2, y2;
    } cases[] = {
        { "a pan of a reversed crop", GFDragMove, 0, 250, 100, 50, 300 },
        { "the top edge of a thin strip", GFDragResize, 3, 0, 0, 300, 20 },
        { "the left edge of a thin strip", GFDragResize, 1, 0, 0, 20, 400 },
    };
    for (const auto& c : cases) {
        ViewFixture f;
        GF_DaneItem& p = selectedPhoto(f, true, c.grip);
        GF_KadrZdjecia fitted;
        UstawPare(fitted.PI_ImgW, fitted.PI_ImgH, 300, 400);
        ASSERT_TRUE(DopasujKadr(fitted, 100, 120));
        p.Crop = fitted;
        UstawPare(p.Crop.PI_X1, p.Crop.PI_Y1, c.x1, c.y1);
        UstawPare(p.Crop.PI_X2, p.Crop.PI_Y2, c.x2, c.y2);
        QImage canvas(500, 600, QImage::Format_ARGB32_Premultiplied);
        GF_DaneItem& live = f.project.Dane.Elementy[0];
        f.view->SetDragMode(c.mode, true);
        if (c.mode == GFDragMove) {
            EXPECT_EQ(live.CropStart, fitted) << c.name;
        }
        f.view->SetMouseDownPos(150, 150);
        for (int step = 1; step <= 3; ++step) {
            f.view->SetMousePos(150 + 20 * step, 150 + 20 * step);
            f.view->UpdateDragDelta();
            QPainter painter(&canvas);
            f.view->DrawPersonItem(painter, live);
            EXPECT_FALSE(KadrBezUzytku(live.Crop)) << c.name << ", step " << step;
            EXPECT_GE(live.Crop.PI_X1, 0) << c.name;
            EXPECT_GE(live.Crop.PI_Y1, 0) << c.name;
        }
        f.view->SetDragMode(GFDragNone, false);
        EXPECT_FALSE(KadrBezUzytku(live.Crop)) << c.name;
        if (c.mode == GFDragMove) {
            // Down and to the right by 20 page units at the fitted crop's scale, as far as the picture goes.
            EXPECT_DOUBLE_EQ(live.Crop.PI_Y2 - live.Crop.PI_Y1, fitted.PI_Y2 - fitted.PI_Y1) << c.name;
            EXPECT_GT(live.Crop.PI_Y1, fitted.PI_Y1) << c.name;
        }
    }
}
