// The picture editor: preview, file change and crop, the 20 cm bound, placement and frame controls.
#include "editor_open_support.h"

#include "model/GfKadrowanie.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Pictureedycjaobiektu.h"

#include <QGroupBox>

namespace editortest {
namespace {

    class PictureEditorTest : public EditorTest {
    protected:
        int addPicture(const QString& file, double widthCm, double heightCm)
        {
            const int id = add(
                GF_TypObraz, 100, 100, GF_WachlarzDraw::CmToPt(widthCm), GF_WachlarzDraw::CmToPt(heightCm));
            GF_DaneItem& it = item(id);
            it.ImgFileName = file;
            it.Style.Frame = 1;
            gView.LoadItemImage(it, gWachlarzDraw.MediaFolder, true);
            return id;
        }
        static QColor centre(const QImage& image)
        {
            return image.pixelColor(image.width() / 2, image.height() / 2);
        }
    };

    // The preview draws the picture from the working copy at a reduced scale named in the group caption.
    TEST_F(PictureEditorTest, PreviewShowsThePicture)
    {
        const QString red = png(QStringLiteral("red.png"), 60, 80, Qt::red);
        const QString blue = png(QStringLiteral("blue.png"), 60, 80, Qt::blue);
        const int id = addPicture(red, 15, 20);
        QImage first, second;
        QString caption;
        runEditor(id, [&](QDialog& d) {
            auto* box = d.findChild<PodgladObrazu*>(QStringLiteral("PaintBoxPicture"));
            first = box->Obraz();
            caption = d.findChild<QGroupBox*>(QStringLiteral("GroupBoxPodglad"))->title();
            screenshot(d, QStringLiteral("editor_picture"));
            d.findChild<PoleNazwyPliku*>(QStringLiteral("AdvFileNameEditFileRamka"))->setText(blue);
            second = box->Obraz();
        });
        const QColor c1 = centre(first), c2 = centre(second);
        EXPECT_GT(c1.red(), 200);
        EXPECT_LT(c1.blue(), 60);
        EXPECT_GT(c2.blue(), 200);
        EXPECT_LT(c2.red(), 60);
        EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::white));
        // 15 x 20 cm is 425 x 567 points; the 240 x 300 box leaves 290 pixels: round(290 / 567 * 100).
        EXPECT_EQ(caption, QStringLiteral("Skala: 51%"));
        // Closed without "Zapisz": the item keeps its file.
        EXPECT_EQ(item(id).ImgFileName, red);
    }

    // A new file resets the crop and bounds both sides to 20 cm; keeping the file keeps a large size.
    TEST_F(PictureEditorTest, FileChangeResetsCropAndBoundsSize)
    {
        const QString red = png(QStringLiteral("red.png"));
        const QString blue = png(QStringLiteral("blue.png"), 60, 80, Qt::blue);
        const int id = addPicture(red, 25, 30);
        DopasujKadr(item(id).Crop, item(id).Width, item(id).Height);
        item(id).Crop.PI_ScaleInner = 2.0;

        runEditor(id, [&](QDialog& d) { save(d); });
        EXPECT_NEAR(GF_WachlarzDraw::PtToCm(item(id).Width), 25.0, 0.005);
        EXPECT_NEAR(GF_WachlarzDraw::PtToCm(item(id).Height), 30.0, 0.005);
        EXPECT_DOUBLE_EQ(item(id).Crop.PI_ScaleInner, 2.0);

        rec.openFileResult = blue;
        runEditor(id, [&](QDialog& d) {
            d.findChild<QToolButton*>(QStringLiteral("AdvFileNameEditFilePrzycisk"))->click();
            save(d);
        });
        ASSERT_FALSE(rec.openDialogs.isEmpty());
        EXPECT_EQ(rec.openDialogs.last().start, red);
        EXPECT_EQ(item(id).ImgFileName, blue);
        EXPECT_NEAR(GF_WachlarzDraw::PtToCm(item(id).Width), 20.0, 0.005);
        EXPECT_NEAR(GF_WachlarzDraw::PtToCm(item(id).Height), 20.0, 0.005);
        EXPECT_DOUBLE_EQ(item(id).Crop.PI_ScaleInner, 1.0);
        EXPECT_EQ(gDokumentyPathMultimedia, QFileInfo(blue).absolutePath());
        ASSERT_TRUE(item(id).Image);
        EXPECT_EQ(item(id).Image->pixelColor(5, 5), QColor(Qt::blue));
        // Two showings with "Zapisz": two undo steps; the second restores the red picture.
        ASSERT_EQ(list().Cofania.size(), 2u);
        Cofnij(list());
        EXPECT_EQ(item(id).ImgFileName, red);
    }

    // A new file that is no readable picture (here a folder) is refused with its reason on "Zapisz":
    // the item keeps its file and its picture.
    TEST_F(PictureEditorTest, UnreadableFileIsRefused)
    {
        const QString red = png(QStringLiteral("red.png"));
        const int id = addPicture(red, 5, 6);
        const QString folder = dir.filePath(QStringLiteral("folder.png"));
        ASSERT_TRUE(QDir().mkpath(folder));
        rec.openFileResult = folder;
        runEditor(id, [&](QDialog& d) {
            d.findChild<QToolButton*>(QStringLiteral("AdvFileNameEditFilePrzycisk"))->click();
            save(d);
        });
        ASSERT_EQ(rec.errors.size(), 1);
        EXPECT_EQ(rec.errors[0],
            QStringLiteral("Nie można wczytać obrazu z pliku [%1]: to jest folder, a nie plik!").arg(folder));
        EXPECT_EQ(item(id).ImgFileName, red);
        ASSERT_TRUE(item(id).Image);
        EXPECT_EQ(item(id).Image->pixelColor(5, 5), QColor(Qt::red));
    }

    // Margins follow the placement lists; the outline box follows the frame, its colours the box.
    TEST_F(PictureEditorTest, PlacementAndFrameControls)
    {
        const int id = addPicture(png(QStringLiteral("red.png")), 5, 6);
        item(id).CenterHMargin = 3.5;
        item(id).Style.FrameBorderOutShow = true;
        runEditor(id, [&](QDialog& d) {
            auto* h = combo(d, QStringLiteral("AdvComboBoxPictureHAlign"));
            auto* marginH = d.findChild<QWidget*>(QStringLiteral("UpDownMarginH"));
            h->setCurrentIndex(3);
            EXPECT_FALSE(marginH->isVisible());
            h->setCurrentIndex(5);
            EXPECT_TRUE(marginH->isVisible());
            combo(d, QStringLiteral("AdvComboBoxPictureVAlign"))->setCurrentIndex(1);
            screenshot(d, QStringLiteral("editor_picture_margins"));
            EXPECT_EQ(
                edit(d, QStringLiteral("AdvComboBoxPictureHAlignMargin"))->text(), QStringLiteral("3.50"));
            combo(d, QStringLiteral("AdvComboBoxZdjecieRamka"))->setCurrentIndex(0);
            EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("AdvOfficeCheckBoxOutShow"))->isVisible());
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("PanelBorderOut"))->isVisible());
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("PanelRamkaFill"))->isVisible());
            edit(d, QStringLiteral("AdvComboBoxPictureHAlignMargin"))->setText(QStringLiteral("-1,25"));
            combo(d, QStringLiteral("AdvComboBoxPictureAlign"))->setCurrentIndex(2);
            save(d);
        });
        EXPECT_EQ(item(id).CenterH, 5);
        EXPECT_DOUBLE_EQ(item(id).CenterHMargin, 1.25);
        EXPECT_EQ(item(id).Align, 2);
        EXPECT_EQ(item(id).Style.Frame, 0);
        EXPECT_TRUE(item(id).Style.FrameBorderOutShow);
    }

    // A hidden margin leaves no empty row: the placement lists sit one row apart, as the first two do,
    // and the margin row opens between them only while it is shown.
    TEST_F(PictureEditorTest, HiddenMarginsLeaveNoEmptyRow)
    {
        const int id = addPicture(png(QStringLiteral("red.png")), 5, 6);
        runEditor(id, [&](QDialog& d) {
            auto* align = combo(d, QStringLiteral("AdvComboBoxPictureAlign"));
            auto* h = combo(d, QStringLiteral("AdvComboBoxPictureHAlign"));
            auto* v = combo(d, QStringLiteral("AdvComboBoxPictureVAlign"));
            h->setCurrentIndex(0);
            v->setCurrentIndex(0);
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the layout pass
            const int row = h->geometry().top() - align->geometry().top();
            EXPECT_EQ(v->geometry().top() - h->geometry().top(), row);
            screenshot(d, QStringLiteral("editor_picture_no_margins"));
            h->setCurrentIndex(5);
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_GT(v->geometry().top() - h->geometry().top(), row);
        });
    }

} // namespace
} // namespace editortest
