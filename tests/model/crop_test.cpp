// Committing drags to items and the photo crop: pans, limits, the first fit, the wheel zoom, crops stored
// for a picture of another size and crops that frame nothing.
#include <gtest/gtest.h>

#include "model/Gfprojektunit.h"

#include <cmath>

namespace {

// A selected person in crop mode with a fitted crop of a 400 x 300 picture.
GF_DaneItem osobaWKadrowaniu()
{
    GF_DaneItem item;
    item.TypeItem = GF_TypOsoba;
    item.Selected = true;
    item.CropMode = true;
    item.HitPart = 1;
    GF_KadrZdjecia& c = item.Crop;
    c.PI_ImgW = 400;
    c.PI_ImgH = 300;
    c.PI_Scale = 3;
    c.PI_X1 = 50;
    c.PI_Y1 = 0;
    c.PI_X2 = 350;
    c.PI_Y2 = 300;
    item.CropStart = c;
    return item;
}

} // namespace

// In crop mode the only selected item pans its photo; with two selected the items move instead.
TEST(Crop, DragPansPhotoOrMovesItem)
{
    GF_DaneItem item = osobaWKadrowaniu();
    item.Crop.PI_X1 = 10;
    PrzesunElement(item, 10, 0, false, 1);
    EXPECT_EQ(item.Crop.PI_X1, 80);
    EXPECT_EQ(item.Crop.PI_X2, 380);
    EXPECT_EQ(item.X, 0);

    GF_DaneItem moved = osobaWKadrowaniu();
    PrzesunElement(moved, 10, 0, true, 2);
    EXPECT_EQ(moved.X, 10);
    EXPECT_EQ(moved.Crop.PI_X1, 50);
}

// A pan past the left edge stops at 0 and keeps the crop's width; past the right edge likewise.
TEST(Crop, PanIsLimitedToPicture)
{
    GF_DaneItem item = osobaWKadrowaniu();
    PrzesunElement(item, -30, 0, false, 1);
    EXPECT_EQ(item.Crop.PI_X1, 0);
    EXPECT_EQ(item.Crop.PI_X2, 300);
    PrzesunElement(item, 30, 0, false, 1);
    EXPECT_EQ(item.Crop.PI_X2, 400);
    EXPECT_EQ(item.Crop.PI_X1, 100);
}

// Lines: the start, the end or both move, as the hit part says.
TEST(Crop, LinePartsMove)
{
    struct Case {
        int hitPart;
        double x, xto;
    };
    for (const Case c : { Case { 1, 15, 100 }, Case { 2, 10, 105 }, Case { 3, 15, 105 } }) {
        GF_DaneItem line;
        line.TypeItem = GF_TypLinia;
        line.X = 10;
        line.XTO = 100;
        line.HitPart = c.hitPart;
        PrzesunElement(line, 5, 0, false, 1);
        EXPECT_EQ(line.X, c.x) << c.hitPart;
        EXPECT_EQ(line.XTO, c.xto) << c.hitPart;
    }
}

// The first fit takes the largest centred rectangle; a fitted crop stays, whatever the box does.
TEST(Crop, FirstFitAndKeep)
{
    GF_KadrZdjecia c;
    UstawPare(c.PI_ImgW, c.PI_ImgH, 400, 300);
    EXPECT_TRUE(DopasujKadr(c, 100, 100));
    EXPECT_EQ(c.PI_Scale, 3);
    EXPECT_EQ(c.PI_X1, 50);
    EXPECT_EQ(c.PI_Y1, 0);
    EXPECT_EQ(c.PI_X2, 350);
    EXPECT_EQ(c.PI_Y2, 300);
    const GF_KadrZdjecia fitted = c;
    EXPECT_FALSE(DopasujKadr(c, 100.5, 100.5));
    EXPECT_TRUE(DopasujKadr(c, 105, 105));
    EXPECT_EQ(c, fitted);

    // No picture, or a box without size: nothing is fitted and nothing becomes infinite.
    GF_KadrZdjecia none;
    EXPECT_FALSE(DopasujKadr(none, 100, 100));
    GF_KadrZdjecia flat;
    UstawPare(flat.PI_ImgW, flat.PI_ImgH, 400, 300);
    EXPECT_FALSE(DopasujKadr(flat, 0, 100));
    EXPECT_TRUE(std::isfinite(flat.PI_X2));
}

// Zooming out is refused once the crop would reach beyond the zoomed picture.
TEST(Crop, WheelZoom)
{
    GF_KadrZdjecia c = osobaWKadrowaniu().Crop;
    c.PI_X1 = 100;
    c.PI_X2 = 400;
    EXPECT_FALSE(PowiekszZdjecieWRamce(c, false));
    EXPECT_EQ(c.PI_ScaleInner, 1.0);
    EXPECT_TRUE(PowiekszZdjecieWRamce(c, true));
    EXPECT_DOUBLE_EQ(c.PI_ScaleInner, 1.05);
}

// A resized sign ends with its outline's extents times the new scales; a text takes its drag size;
// a photo takes the box the view gives.
TEST(Crop, CommitResize)
{
    GF_DaneItem sign;
    sign.TypeItem = GF_TypZnak;
    sign.GlyphShape.MaxX = 600;
    sign.GlyphShape.MaxY = 700;
    sign.CharScalaX = sign.CharScalaY = 0.1;
    sign.DragCharScalaX = 0.2;
    sign.DragCharScalaY = 0.3;
    ZatwierdzZmianeRozmiaru(sign, 0, 0);
    EXPECT_DOUBLE_EQ(sign.Width, 120);
    EXPECT_DOUBLE_EQ(sign.Height, 210);

    GF_DaneItem text;
    text.TypeItem = GF_TypTekst;
    text.DragTextSize = 40;
    ZatwierdzZmianeRozmiaru(text, 0, 0);
    EXPECT_EQ(text.TextSize, 40);

    GF_DaneItem photo;
    photo.TypeItem = GF_TypObraz;
    photo.X = 10;
    photo.Width = 100;
    photo.Height = 50;
    ViewServices view;
    view.OrigToDraw = [](double v) { return v * 2; };
    view.DrawToOrig = [](double v) { return v / 2; };
    view.AdjustPhotoCrop = [](GF_DaneItem&, double& x, double&, double& w, double& h) {
        x += 20;
        w += 40;
        h = w / 2;
    };
    ZatwierdzZmianeRozmiaru(photo, 0, 0, view);
    EXPECT_EQ(photo.X, 20);
    EXPECT_EQ(photo.Width, 120);
    EXPECT_EQ(photo.Height, 60);
}

// A crop stored for a picture of another size is taken to the picture's pixels, each side by its own
// ratio, and frames the same part of it; one stored for the picture's own size keeps every value bit for
// bit. A stored size that is not a positive number (from a file) leaves the crop as it stands, and
// nothing becomes infinite or not a number.
TEST(Crop, StoredForAnotherPictureSize)
{
    // The part from 30 to 120 across and 60 to 180 down of a 180 x 240 picture, at zoom 1.5.
    GF_KadrZdjecia own;
    UstawPare(own.PI_ImgW, own.PI_ImgH, 180, 240);
    UstawPare(own.PI_FrameW, own.PI_FrameH, 90, 120);
    own.PI_Scale = 1.5;
    own.PI_ScaleInner = 1.5;
    UstawPare(own.PI_X1, own.PI_Y1, 45, 90);
    UstawPare(own.PI_X2, own.PI_Y2, 180, 270);
    const struct {
        double w, h, scale;
    } stored[] = { { 180, 240, 1.5 }, { 540, 720, 4.5 }, { 60, 80, 0.5 }, { 540, 240, 4.5 } };
    for (const auto& s : stored) {
        const double kx = s.w / 180, ky = s.h / 240;
        GF_KadrZdjecia c = own;
        UstawPare(c.PI_ImgW, c.PI_ImgH, s.w, s.h);
        UstawPare(c.PI_X1, c.PI_Y1, 45 * kx, 90 * ky);
        UstawPare(c.PI_X2, c.PI_Y2, 180 * kx, 270 * ky);
        c.PI_Scale = s.scale;
        EXPECT_EQ(KadrDoObrazu(c, 180, 240, 90, 120), kx != 1 || ky != 1) << s.w << " x " << s.h;
        EXPECT_DOUBLE_EQ(c.PI_X1, 45) << s.w << " x " << s.h;
        EXPECT_DOUBLE_EQ(c.PI_Y1, 90) << s.w << " x " << s.h;
        EXPECT_DOUBLE_EQ(c.PI_X2, 180) << s.w << " x " << s.h;
        EXPECT_DOUBLE_EQ(c.PI_Y2, 270) << s.w << " x " << s.h;
        EXPECT_DOUBLE_EQ(c.PI_Scale, 1.5) << s.w << " x " << s.h;
        EXPECT_EQ(c.PI_ImgW, 180);
        EXPECT_EQ(c.PI_ImgH, 240);
        EXPECT_EQ(c.PI_ScaleInner, 1.5);
        EXPECT_EQ(c.PI_FrameW, 90);
    }
    // Sides of different ratios and no box: the scale by the ratios' mean.
    GF_KadrZdjecia noBox = own;
    noBox.PI_ImgW = 540;
    UstawPare(noBox.PI_X1, noBox.PI_X2, 135, 540);
    noBox.PI_Scale = 4.5;
    EXPECT_TRUE(KadrDoObrazu(noBox, 180, 240, 0, 120));
    EXPECT_DOUBLE_EQ(noBox.PI_Scale, 4.5 / std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(noBox.PI_X2, 180);
    GF_KadrZdjecia same = own;
    EXPECT_FALSE(KadrDoObrazu(same, 180, 240, 90, 120));
    EXPECT_EQ(same, own);

    for (double bad : { 0.0, -1.0, -366.0, std::nan(""), HUGE_VAL, 1e-320 }) {
        GF_KadrZdjecia c = own;
        c.PI_ImgW = bad;
        EXPECT_FALSE(KadrDoObrazu(c, 180, 240, 90, 120)) << bad;
        EXPECT_EQ(c, own) << bad;
        c = own;
        c.PI_ImgH = bad;
        EXPECT_FALSE(KadrDoObrazu(c, 180, 240, 90, 120)) << bad;
        EXPECT_EQ(c, own) << bad;
    }
    // A picture without a usable size changes nothing.
    for (double bad : { 0.0, -1.0, std::nan(""), HUGE_VAL }) {
        GF_KadrZdjecia c = own;
        c.PI_ImgW = 540;
        const GF_KadrZdjecia want = c;
        EXPECT_FALSE(KadrDoObrazu(c, bad, 240, 90, 120));
        EXPECT_FALSE(KadrDoObrazu(c, 180, bad, 90, 120));
        EXPECT_EQ(c, want) << bad;
    }
    // An item without a picture keeps its crop.
    GF_DaneItem item;
    item.Crop = own;
    item.Crop.PI_ImgW = 540;
    EXPECT_FALSE(KadrDoObrazu(item));
    EXPECT_EQ(item.Crop.PI_ImgW, 540);
}

// A crop that frames nothing usable of its picture (180 x 240 pixels) is told apart from every crop the
// program makes, and KadrDoObrazu (which the screen, the export, drags and the wheel zoom use) makes it no
// crop, fitted at once to the box: the photo fitted in its frame.
TEST(Crop, CropThatFramesNothingIsNoCrop)
{
    const auto crop = [](double x1, double y1, double x2, double y2, double inner = 1, double scale = 1.5) {
        GF_KadrZdjecia c;
        UstawPare(c.PI_ImgW, c.PI_ImgH, 180, 240);
        UstawPare(c.PI_FrameW, c.PI_FrameH, 120, 90);
        c.PI_Scale = scale;
        c.PI_ScaleInner = inner;
        UstawPare(c.PI_X1, c.PI_Y1, x1, y1);
        UstawPare(c.PI_X2, c.PI_Y2, x2, y2);
        return c;
    };
    const struct {
        const char* name;
        GF_KadrZdjecia crop;
    } nothing[] = {
        { "reversed across", crop(120, 60, 30, 180) },
        { "reversed down", crop(30, 180, 120, 60) },
        { "empty", crop(90, 60, 90, 180) },
        { "less than a pixel", crop(90, 60, 90.9, 180) },
        { "less than a pixel at zoom 2", crop(90, 60, 91.9, 180, 2) },
        { "wholly outside", crop(400, 60, 500, 180) },
        { "reaching outside on the right", crop(30, 60, 181, 180) },
        { "reaching outside at the bottom", crop(30, 60, 120, 241) },
        { "reaching outside on the left", crop(-1, 60, 120, 180) },
        { "an absurd corner", crop(30, 60, 1e308, 180) },
        { "a corner not a number", crop(30, 60, std::nan(""), 180) },
        { "an infinite corner", crop(30, 60, HUGE_VAL, 180) },
        { "an infinite scale", crop(30, 60, 120, 180, 1, HUGE_VAL) },
        { "a zero zoom", crop(30, 60, 120, 180, 0) },
        { "a negative zoom", crop(30, 60, 120, 180, -1) },
        { "a zoom not a number", crop(30, 60, 120, 180, std::nan("")) },
        { "an absurd zoom", crop(30, 60, 120, 180, 1e308) },
        { "a zero zoom, not fitted", crop(30, 60, 120, 180, 0, 0) },
    };
    GF_KadrZdjecia fitted;
    UstawPare(fitted.PI_ImgW, fitted.PI_ImgH, 180, 240);
    ASSERT_TRUE(DopasujKadr(fitted, 120, 90));
    for (const auto& [name, bad] : nothing) {
        EXPECT_TRUE(KadrBezUzytku(bad)) << name;
        GF_KadrZdjecia c = bad;
        EXPECT_TRUE(KadrDoObrazu(c, 180, 240, 120, 90)) << name;
        EXPECT_EQ(c, fitted) << name;
        // Stored for a picture of another size, it is no crop of this one either.
        c = bad;
        UstawPare(c.PI_ImgW, c.PI_ImgH, 540, 720);
        UstawPare(c.PI_X1, c.PI_Y1, 3 * c.PI_X1, 3 * c.PI_Y1);
        UstawPare(c.PI_X2, c.PI_Y2, 3 * c.PI_X2, 3 * c.PI_Y2);
        KadrDoObrazu(c, 180, 240, 120, 90);
        EXPECT_EQ(c, fitted) << name << ", stored for 540 x 720";
        GF_DaneItem item;
        item.Crop = bad;
        EXPECT_TRUE(OdrzucKadrBezUzytku(item.Crop)) << name;
        EXPECT_EQ(item.Crop, GF_KadrZdjecia()) << name;
    }

    // Crops the program makes: first fits of pictures of many sizes (whose corners may lie a rounding
    // error outside), pans to every edge, wheel zooms, a crop written with its corners to hundredths, and
    // crops not fitted yet, whatever their corners.
    for (const int w : { 1, 2, 3, 7, 99, 180, 333, 1001 })
        for (const int h : { 1, 3, 11, 240, 577 })
            for (const auto& [bw, bh] :
                { std::pair(120.0, 90.0), std::pair(33.3, 77.7), std::pair(0.7, 1e4) }) {
                GF_KadrZdjecia c;
                UstawPare(c.PI_ImgW, c.PI_ImgH, w, h);
                DopasujKadr(c, bw, bh);
                if (c.SzerokoscKadru() >= 1 && c.WysokoscKadru() >= 1) {
                    EXPECT_FALSE(KadrBezUzytku(c)) << w << " x " << h << " in " << bw << " x " << bh;
                }
            }
    GF_DaneItem item = osobaWKadrowaniu();
    for (const auto& [dx, dy] :
        { std::pair(-500.0, 0.0), std::pair(500.0, 0.0), std::pair(0.0, -500.0), std::pair(0.0, 500.0) }) {
        item.Crop = item.CropStart;
        PrzesunElement(item, dx, dy, false, 1);
        EXPECT_FALSE(KadrBezUzytku(item.Crop)) << dx << " " << dy;
    }
    GF_KadrZdjecia zoomed = osobaWKadrowaniu().Crop;
    for (int i = 0; i < 40; ++i) {
        PowiekszZdjecieWRamce(zoomed, i < 20);
        EXPECT_FALSE(KadrBezUzytku(zoomed)) << i;
    }
    EXPECT_FALSE(KadrBezUzytku(crop(0.004, 0, 180.004, 240.004)));
    EXPECT_FALSE(KadrBezUzytku(crop(-0.004, -0.004, 180, 240)));
    EXPECT_FALSE(KadrBezUzytku(crop(1, 1, 1, 1, 1, 0)));
    EXPECT_FALSE(KadrBezUzytku(GF_KadrZdjecia()));
}
