// The line editor: values written to the line, the two "Zastosuj do wszystkich" scopes, the default
// for new lines.
#include "editor_open_support.h"

#include "ui/Liniaedycjaobiektu.h"

namespace editortest {
namespace {

    using LineTest = EditorTest;

    // Typed numbers are read leniently and taken into their bounds; a checked fill stores a solid line.
    TEST_F(LineTest, ZapiszWritesBoundedValues)
    {
        // Holds the current default locale. It is set back only at the end of the test, which
        // every case reaches because all checks are EXPECTs.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        struct Case {
            QString width, visibility;
            bool fill;
            int style;
            double storedWidth;
            int storedVisibility, storedStyle;
            QString shownVisibility;
        } cases[] = {
            { QStringLiteral("0,1"), QStringLiteral("5"), false, 2, 0.2, 10, 2, QStringLiteral("10") },
            { QStringLiteral("abc"), QStringLiteral("250"), false, 1, 0.5, 100, 1, QStringLiteral("100") },
            { QStringLiteral("3.25"), QStringLiteral("55"), true, 0, 3.25, 55, 0, QStringLiteral("55") },
        { QStringLiteral("1e300"), QStringLiteral("100"), false, 0, 9999, 100, 0, QStringLiteral("100") },
        };
        // Worked cases: width "0,1" is stored as 0.2 and visibility 5 as 10. "abc" is stored as
        // 0.5 and 250 as 100. "3.25" with a dot is still read under the Polish locale. "1e300" is
        // stored as 9999. A checked fill stores brush style 1.
        for (const Case& c : cases) {
            // Each case edits a new line, so the values of one case never carry into the next.
            const int id = add(GF_TypLinia, 100, 100, 0, 0);
            item(id).LineParams.LineStyle = c.style;
            // Brush style 0 leaves the fill box unchecked, so the click in a fill case checks it.
            item(id).LineParams.LineBrushStyle = 0;
            QString shown;
            bool styleEnabled = true;
            runEditor(id, [&](QDialog& d) {
                if (c.fill)
                    d.findChild<QCheckBox*>(QStringLiteral("CheckBoxWypelnienie"))->click();
                // Read after the fill click: the expectation below ties an enabled style box to an
                // unchecked fill.
                styleEnabled = combo(d, QStringLiteral("AdvComboBoxLineStyle"))->isEnabled();
                edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(c.width);
                edit(d, QStringLiteral("AdvEditTransparancy"))->setText(c.visibility);
                save(d);
                // Read after saving: the save writes the bounded visibility back into the edit, so
                // "250" shows as "100".
                shown = edit(d, QStringLiteral("AdvEditTransparancy"))->text();
            });
            const GF_ParametryLinii& s = item(id).LineParams;
            EXPECT_DOUBLE_EQ(s.LineWidth, c.storedWidth) << c.width.toStdString();
            EXPECT_EQ(s.LineTransparancy, c.storedVisibility);
            EXPECT_EQ(s.LineStyle, c.storedStyle);
            EXPECT_EQ(s.LineBrushStyle, c.fill ? 1 : 0);
            EXPECT_EQ(styleEnabled, !c.fill);
            EXPECT_EQ(shown, c.shownVisibility);
        }
        QLocale::setDefault(saved);
    }

    // The dialog shows the line's values; colour panels take the colour dialog's answer.
    TEST_F(LineTest, ShowsTheLineAndTakesColours)
    {
        const int id = add(GF_TypLinia, 100, 100, 0, 0);
        GF_ParametryLinii& s = item(id).LineParams;
        s = GF_ParametryLinii { 0x0000FF, 1, 0x00FF00, 0xFF0000, 0, 2.5, 70, 0, 1 };
        // A click on a colour panel receives this value as the colour dialog's answer.
        colourAnswer = 0x123456;
        runEditor(id, [&](QDialog& d) {
            EXPECT_EQ(edit(d, QStringLiteral("AdvComboBoxLineSize"))->text(), QStringLiteral("2.50"));
            EXPECT_EQ(edit(d, QStringLiteral("AdvEditTransparancy"))->text(), QStringLiteral("70"));
            EXPECT_EQ(combo(d, QStringLiteral("AdvComboBoxBegin"))->currentText(), QStringLiteral("brak"));
            EXPECT_EQ(combo(d, QStringLiteral("AdvComboBoxEnd"))->currentText(), QStringLiteral("strzałka"));
            // The brush panel shows first. After the fill click it hides, the style box is
            // enabled, and the saved brush style is 0, while LineBrushFrom keeps 0x00FF00.
            EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("PanelBrushFrom"))->isVisible());
            auto* fill = d.findChild<QCheckBox*>(QStringLiteral("CheckBoxWypelnienie"));
            fill->click();
            EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("PanelBrushFrom"))->isVisible());
            EXPECT_TRUE(combo(d, QStringLiteral("AdvComboBoxLineStyle"))->isEnabled());
            auto* panel = d.findChild<PanelKoloru*>(QStringLiteral("PanelTekstKolor"));
            QTest::mouseClick(panel, Qt::LeftButton);
            EXPECT_EQ(panel->Kolor(), 0x123456);
            // Taken while the dialog still shows the edited values, before the save closes it.
            screenshot(d, QStringLiteral("editor_line"));
            save(d);
        });
        EXPECT_EQ(item(id).LineParams.LineColor, 0x123456);
        EXPECT_EQ(item(id).LineParams.LineBrushStyle, 0);
        EXPECT_EQ(item(id).LineParams.LineBrushFrom, 0x00FF00);
    }

    // Arrow ends to every line, then style to every line: each is one undo group over all three lines.
    TEST_F(LineTest, ApplyToEveryLine)
    {
        // Three lines with colours 0..2, begin 0 and ends 0, 1, 0. A text item is added so the
        // check can show that only lines are changed.
        int ids[3];
        for (int i = 0; i < 3; ++i) {
            ids[i] = add(GF_TypLinia, 100 + 10 * i, 100, 0, 0);
            item(ids[i]).LineParams.LineColor = i;
            item(ids[i]).LineParams.LineBegin = 0;
            item(ids[i]).LineParams.LineEnd = i % 2;
        }
        const int other = add(GF_TypTekst, 10, 10, 30, 20);
        const GF_DaneItem text = item(other);
        GF_ParametryLinii original[3];
        for (int i = 0; i < 3; ++i)
            original[i] = item(ids[i]).LineParams;

        // The ends and a width of 6 are set on the middle line. AdvGlowButton1 gives only the
        // arrow ends to every line: colour and width stay as they were.
        runEditor(ids[1], [&](QDialog& d) {
            combo(d, QStringLiteral("AdvComboBoxBegin"))->setCurrentIndex(1);
            combo(d, QStringLiteral("AdvComboBoxEnd"))->setCurrentIndex(1);
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("6"));
            button(d, QStringLiteral("AdvGlowButton1"))->click();
        });
        for (int i = 0; i < 3; ++i) {
            const GF_ParametryLinii& s = item(ids[i]).LineParams;
            EXPECT_EQ(s.LineBegin, 1);
            EXPECT_EQ(s.LineEnd, 1);
            EXPECT_EQ(s.LineColor, i);
            EXPECT_DOUBLE_EQ(s.LineWidth, original[i].LineWidth);
        }
        // The text item's line parameters are untouched by the apply to every line.
        EXPECT_EQ(item(other).LineParams, text.LineParams);
        // One undo restores all three lines. With no undo left afterwards, the apply was a single
        // undo step.
        Cofnij(list());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item(ids[i]).LineParams, original[i]);
        EXPECT_TRUE(BrakCofniec(list()));

        // The second scope, AdvGlowButtonZastosujAll, gives colour and width to every line but not
        // the end set here: each LineEnd keeps its own value.
        colourAnswer = 0xABCDEF;
        runEditor(ids[0], [&](QDialog& d) {
            QTest::mouseClick(d.findChild<PanelKoloru*>(QStringLiteral("PanelTekstKolor")), Qt::LeftButton);
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("6"));
            combo(d, QStringLiteral("AdvComboBoxEnd"))->setCurrentIndex(1);
            button(d, QStringLiteral("AdvGlowButtonZastosujAll"))->click();
        });
        for (int i = 0; i < 3; ++i) {
            const GF_ParametryLinii& s = item(ids[i]).LineParams;
            EXPECT_EQ(s.LineColor, 0xABCDEF);
            EXPECT_DOUBLE_EQ(s.LineWidth, 6.0);
            EXPECT_EQ(s.LineEnd, original[i].LineEnd);
        }
        EXPECT_TRUE(modifiedCaption());
        // Again a single undo brings back every line, so this apply is one group as well.
        Cofnij(list());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item(ids[i]).LineParams, original[i]);
    }

    // The default button stores the style for new lines and gives it to the edited line, undoably.
    TEST_F(LineTest, DefaultForNewLines)
    {
        const int id = add(GF_TypLinia, 100, 100, 0, 0);
        const GF_ParametryLinii before = item(id).LineParams;
        // AdvGlowButton2 stores the dialog's values as gProjekt.DomyslnaLinia and gives the same
        // values to the edited line, which leaves an undo step.
        runEditor(id, [&](QDialog& d) {
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("4"));
            combo(d, QStringLiteral("AdvComboBoxBegin"))->setCurrentIndex(0);
            button(d, QStringLiteral("AdvGlowButton2"))->click();
        });
        EXPECT_DOUBLE_EQ(gProjekt.DomyslnaLinia.LineWidth, 4.0);
        EXPECT_EQ(gProjekt.DomyslnaLinia.LineBegin, 0);
        EXPECT_EQ(item(id).LineParams, gProjekt.DomyslnaLinia);
        ASSERT_FALSE(BrakCofniec(list()));
        // The undo puts the line back as it was before the editor opened.
        Cofnij(list());
        EXPECT_EQ(item(id).LineParams, before);
    }

} // namespace
} // namespace editortest
