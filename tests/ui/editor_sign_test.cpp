// The sign editor: caption, shown controls and the values written to the sign's style.
#include "editor_open_support.h"

#include "ui/Signedycjaobiektu.h"

namespace editortest {
namespace {

    using SignTest = EditorTest;

    // Edge "nie" hides colour and thickness but keeps them; odd numbers are read leniently and bounded.
    TEST_F(SignTest, ZapiszWritesStyle)
    {
        // The sign starts with its edge shown (FramePerson 1) at thickness 2.5 and a signature
        // frame with fill and visibility 40. colourAnswer is set before the editor opens, and
        // after the fill panel is clicked the saved fill is checked as 0x314159.
        const int id = add(GF_TypZnak, 100, 100, 80, 80);
        item(id).CharLitera = QStringLiteral("A");
        GF_ParametryGraficzneGrupy& s = item(id).Style;
        s.FramePerson = 1;
        s.FrameColor = 0x0000FF;
        s.FrameSize = 2.5;
        s.SignatureFrameType = 1;
        s.SignatureFrameFill = 0x00FF00;
        s.SignatureFrameTransparancy = 40;
        colourAnswer = 0x314159;

        // The caption is copied out inside the callback and checked only after the dialog has
        // closed.
        QString title;
        runEditor(id, [&](QDialog& d) {
            title = d.windowTitle();
            auto* colour = d.findChild<PanelKoloru*>(QStringLiteral("PanelPersonBorderIn"));
            auto* thickness = d.findChild<QWidget*>(QStringLiteral("UpDownGrubosc"));
            EXPECT_TRUE(colour->isVisible());
            EXPECT_TRUE(thickness->isVisible());
            EXPECT_EQ(edit(d, QStringLiteral("AdvEditGrubosc"))->text(), QStringLiteral("2.50"));
            screenshot(d, QStringLiteral("editor_sign"));
            // Index 0 of the frame type hides both edge controls; saving then writes FramePerson 0
            // but leaves FrameColor and FrameSize as they were.
            combo(d, QStringLiteral("ComboBoxTypRamki"))->setCurrentIndex(0);
            EXPECT_FALSE(colour->isVisible());
            EXPECT_FALSE(thickness->isVisible());
            QTest::mouseClick(
                d.findChild<PanelKoloru*>(QStringLiteral("AdvComboBoxPodpisRamkaFill")), Qt::LeftButton);
            // 150 lies above the visibility range and is stored as 100.
            edit(d, QStringLiteral("AdvEditTransparancy"))->setText(QStringLiteral("150"));
            save(d);
        });
        EXPECT_EQ(title, QStringLiteral("Znak (obszar przycinania) - A"));
        EXPECT_EQ(s.FramePerson, 0);
        EXPECT_EQ(s.FrameColor, 0x0000FF);
        EXPECT_DOUBLE_EQ(s.FrameSize, 2.5);
        EXPECT_EQ(s.SignatureFrameFill, 0x314159);
        EXPECT_EQ(s.SignatureFrameTransparancy, 100);

        // The editor opens again on the saved style, so the thickness control starts hidden
        // because FramePerson is now 0.
        runEditor(id, [&](QDialog& d) {
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("UpDownGrubosc"))->isVisible());
            combo(d, QStringLiteral("ComboBoxTypRamki"))->setCurrentIndex(1);
            // Index 0 of the signature frame writes SignatureFrameType 0 and hides the visibility
            // control.
            combo(d, QStringLiteral("AdvComboBoxPodpisRamka"))->setCurrentIndex(0);
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("UpDownWidocznosc"))->isVisible());
            // A thickness that is no number is stored as 1.0.
            edit(d, QStringLiteral("AdvEditGrubosc"))->setText(QStringLiteral("gruba"));
            save(d);
        });
        EXPECT_EQ(s.FramePerson, 1);
        EXPECT_EQ(s.SignatureFrameType, 0);
        EXPECT_DOUBLE_EQ(s.FrameSize, 1.0);
        // Each of the two saves adds one undo step.
        EXPECT_EQ(list().Cofania.size(), 2u);
    }

    // The spin buttons step the thickness by 0.1 within 0.1..10 and the visibility by 1 within 10..100.
    TEST_F(SignTest, SpinBounds)
    {
        // Stepping 0.15 down by 0.1 would give 0.05, below the lower bound, so the down button
        // shows 0.10. Visibility 100 is already at the top, so up leaves it at 100 and down gives
        // 99.
        const int id = add(GF_TypZnak, 100, 100, 80, 80);
        item(id).Style.FramePerson = 1;
        item(id).Style.SignatureFrameType = 1;
        item(id).Style.FrameSize = 0.15;
        item(id).Style.SignatureFrameTransparancy = 100;
        runEditor(id, [&](QDialog& d) {
            auto* thickness = d.findChild<EdycjaLiczby*>(QStringLiteral("AdvEditGruboscRamka"));
            auto* visibility = d.findChild<EdycjaLiczby*>(QStringLiteral("AdvEditTransparancyRamka"));
            ASSERT_TRUE(thickness && visibility);
            thickness->Edycja()->clearFocus();
            d.setFocus();
            thickness->PrzyciskDol()->click();
            EXPECT_EQ(thickness->text(), QStringLiteral("0.10"));
            visibility->PrzyciskGora()->click();
            EXPECT_EQ(visibility->text(), QStringLiteral("100"));
            visibility->PrzyciskDol()->click();
            EXPECT_EQ(visibility->text(), QStringLiteral("99"));
            EXPECT_EQ(visibility->Sufiks(), QStringLiteral(" %"));
            EXPECT_EQ(thickness->Sufiks(), QStringLiteral(" mm"));
            save(d);
        });
        // The values the spin buttons showed are the ones written to the style.
        EXPECT_DOUBLE_EQ(item(id).Style.FrameSize, 0.1);
        EXPECT_EQ(item(id).Style.SignatureFrameTransparancy, 99);
    }

} // namespace
} // namespace editortest
