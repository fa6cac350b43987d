// Person and picture frames on screen: a heart and a scalloped photo, caption boxes of every shape.
#include <gtest/gtest.h>

#include "model/Globalneunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "view_support.h"

#include <memory>

namespace {

const QColor kPhoto(200, 0, 0);

bool IsPhoto(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 150 && c.green() < 60 && c.blue() < 60;
}

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

// A person with a plain red photo, one thin frame line, no caption.
GF_DaneItem& AddPhotoPerson(viewtest::ViewFixture& f, int framePerson, double x, double y, double w, double h)
{
    GF_DaneItem& item = f.add(GF_TypOsoba, x, y, w, h);
    auto picture = std::make_shared<QImage>(300, 400, QImage::Format_ARGB32_Premultiplied);
    picture->fill(kPhoto);
    item.Image = picture;
    item.Style.FramePerson = framePerson;
    item.Style.FrameBorderOutShow = false;
    return item;
}

} // namespace

// A heart-framed photo: red inside the heart, white in the box's corners and in the dip of its top edge.
TEST(FramesOnScreen, HeartClipsThePhoto)
{
    viewtest::ViewFixture f;
    f.project.ShowCaptions = false;
    GF_DaneItem& item = AddPhotoPerson(f, 3, 20, 20, 150, 200);
    item.Style.FrameBorderIn = 0xFF0000; // blue
    QImage canvas = PainterRules::NewCanvas(300, 300);
    {
        QPainter painter(&canvas);
        PainterRules::ApplyRenderHints(painter);
        f.view->DrawPersonItem(painter, item);
    }
    EXPECT_TRUE(IsPhoto(canvas, 95, 120)); // middle
    EXPECT_TRUE(IsPhoto(canvas, 55, 45)); // left lobe
    EXPECT_TRUE(IsWhite(canvas, 23, 23)); // top-left corner of the box
    EXPECT_TRUE(IsWhite(canvas, 23, 215)); // bottom-left corner
    EXPECT_TRUE(IsWhite(canvas, 95, 21)); // the dip between the lobes
    EXPECT_TRUE(IsPhoto(canvas, 95, 212)); // just above the tip
    EXPECT_TRUE(IsWhite(canvas, 95, 224)); // below the tip
    // The frame line runs along the outline, over the photo's edge: at the right lobe's outermost point.
    const QColor edge = canvas.pixelColor(169, 70);
    EXPECT_GT(edge.blue(), 100) << edge.name().toStdString();
    EXPECT_EQ(item.Style.FramePerson, 3);
}

// A scalloped photo at zoom 2: the photo shows in the bulge of each scallop, 1 mm beyond the box, and
// not where two scallops meet on the box's edge.
TEST(FramesOnScreen, ScallopsShowThePhotoInTheirBulges)
{
    viewtest::ViewFixture f;
    f.project.ShowCaptions = false;
    f.view->Zoom = 2;
    const double mm = FrameMillimetre(2);
    // 40 mm by 20 mm at (10, 10) page points: 10 by 5 scallops.
    const double w = GF_WachlarzDraw::MmToPt(40), h = GF_WachlarzDraw::MmToPt(20);
    GF_DaneItem& item = AddPhotoPerson(f, 8, 10, 10, w, h);
    QImage canvas = PainterRules::NewCanvas(400, 250);
    {
        QPainter painter(&canvas);
        PainterRules::ApplyRenderHints(painter);
        f.view->DrawPersonItem(painter, item);
    }
    const double x0 = 20, y0 = 20, step = 2 * w / 10;
    EXPECT_EQ(f.view->ScallopCountX, 10);
    EXPECT_EQ(f.view->ScallopCountY, 5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(IsPhoto(canvas, int(x0 + (i + 0.5) * step), int(y0 - 0.7 * mm))) << i; // bulge
        if (i > 0) {
            EXPECT_TRUE(IsWhite(canvas, int(x0 + i * step), int(y0 - 0.8 * mm))) << i; // join
        }
        EXPECT_TRUE(IsPhoto(canvas, int(x0 + (i + 0.5) * step), int(y0 + 2 * h + 0.7 * mm))) << i;
    }
    EXPECT_TRUE(IsPhoto(canvas, int(x0 + w), int(y0 + h)));
}

// Caption boxes of every shape: where the box is filled and where its shape leaves the corner or side open.
TEST(FramesOnScreen, CaptionBoxShapes)
{
    struct Row {
        int type;
        double fx, dx, fy; // a probe: fx of the box's width plus dx pixels, fy of its height
        bool filled;
    };
    const Row rows[] = {
        { 1, 0, 1, 0.1, true }, // a plain box is filled to its corner
        { 2, 0, 0.5, 0.03, false }, // rounded corner
        { 2, 0.5, 0, 0.05, true }, // rounded box, top edge
        { 3, 1, 0.6, 0.84, true }, // wavy side bulges out on the right low down
        { 3, 1, -1.5, 0.28, false }, // ... and in higher up
        { 4, 1, -1.5, 0.5, false }, // concave sides
        { 4, 0, 2, 0.05, true }, // concave box, top-left
        { 0, 0, 1, 0.1, false }, // no box at all
    };
    for (const Row& r : rows) {
        viewtest::ViewFixture f;
        GF_DaneItem& item = AddPhotoPerson(f, 1, 60, 20, 120, 80);
        item.PersonForename = QStringLiteral("Żaneta");
        item.PersonSurename = QStringLiteral("Wójcik-Nowakowska");
        item.Style.SignatureFrameType = r.type;
        item.Style.SignatureFrameFill = 0x00A000; // green
        item.Style.SignatureFrameBorder = 0x00A000;
        item.Style.SignatureFrameTransparancy = 100;
        item.Style.SignatureFrameFontSize = 12;
        QImage canvas = PainterRules::NewCanvas(300, 200);
        {
            QPainter painter(&canvas);
            PainterRules::ApplyRenderHints(painter);
            f.view->DrawPersonItem(painter, item);
        }
        ASSERT_TRUE(item.HasCaptionBox) << r.type;
        const QRectF box = item.CaptionBox;
        EXPECT_NEAR(box.top(), 100 + GF_WachlarzDraw::CmToPt(0.3), 1e-6);
        EXPECT_NEAR(box.center().x(), 120, 1e-6); // centred under the photo
        const QColor c
            = canvas.pixelColor(int(box.x() + r.fx * box.width()), int(box.y() + r.fy * box.height()));
        const bool green = c.green() > 120 && c.red() < 60 && c.blue() < 60;
        EXPECT_EQ(green, r.filled) << "type " << r.type << " at " << r.fx << "," << r.dx << "," << r.fy << " "
                                   << c.name().toStdString();
    }
}

// A caption box at visibility 5 % is still faintly drawn (alpha 12), never fully transparent.
TEST(FramesOnScreen, FaintCaptionFill)
{
    viewtest::ViewFixture f;
    GF_DaneItem& item = AddPhotoPerson(f, 1, 60, 20, 120, 80);
    item.PersonForename = QStringLiteral("Jan");
    item.Style.SignatureFrameFill = 0x000000;
    item.Style.SignatureFrameTransparancy = 5;
    QImage canvas = PainterRules::NewCanvas(300, 200);
    {
        QPainter painter(&canvas);
        f.view->DrawPersonItem(painter, item);
    }
    const QRectF box = item.CaptionBox;
    EXPECT_EQ(canvas.pixelColor(int(box.x() + 3), int(box.y() + 3)).red(), 255 - 12);
}

// Without a picture the frame is filled with the placeholder colour at its visibility, unless the setting
// is off; a frame code beyond the outlines draws neither photo nor frame.
TEST(FramesOnScreen, PlaceholderAndUnknownFrames)
{
    struct Row {
        bool withPicture;
        bool placeholder;
        int framePerson;
        QColor centre;
    };
    // Pale beige (248, 242, 220) at alpha 127 over white.
    const QColor beige(252, 249, 238);
    const Row rows[] = { { false, true, 1, beige }, { false, false, 1, Qt::white },
        { false, true, 9, Qt::white }, { true, true, 9, Qt::white }, { true, true, 1, kPhoto } };
    const bool saved = PictureTloShow;
    for (const Row& r : rows) {
        PictureTloShow = r.placeholder;
        viewtest::ViewFixture f;
        f.project.ShowCaptions = false;
        GF_DaneItem& item = AddPhotoPerson(f, r.framePerson, 20, 20, 100, 100);
        if (!r.withPicture)
            item.Image.reset();
        QImage canvas = PainterRules::NewCanvas(200, 200);
        {
            QPainter painter(&canvas);
            f.view->DrawPersonItem(painter, item);
        }
        const QColor c = canvas.pixelColor(70, 70);
        EXPECT_LE(std::abs(c.red() - r.centre.red()) + std::abs(c.green() - r.centre.green())
                + std::abs(c.blue() - r.centre.blue()),
            6)
            << r.withPicture << r.placeholder << r.framePerson << " " << c.name().toStdString();
        EXPECT_EQ(canvas.pixelColor(20, 70) == QColor(Qt::white), r.framePerson == 9);
    }
    PictureTloShow = saved;
}
