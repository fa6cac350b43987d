// Numeric edits of the dialogs take only what can be a number in their unit: typed letters and signs are
// refused as they are typed, both decimal marks pass, the unit typed after the number is dropped.

#include "settings_dialog_support.h"

#include "model/Globalneunit.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Szablonwybor.h"
#include "ui/Textedycjaobiektu.h"
#include "ui/Wachlarz.h"

#include <QLocale>
#include <QtTest/QTest>

using namespace settingstest;

namespace {

class NumericEdits : public SettingsDialogTest {
protected:
    QLocale saved;

    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
    void TearDown() override
    {
        QLocale::setDefault(saved);
        SettingsDialogTest::TearDown();
    }

    /// Types into an emptied edit key by key, then presses Enter; the text the edit is left with.
    static QString typed(QLineEdit* edit, const QString& keys)
    {
        edit->clear();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit->text();
    }
};

struct Typed {
    const char* keys;
    const char* text;
};

// Real lengths in centimetres; a field that is left shows the user's decimal mark.
const Typed kRzeczywiste[] = {
    { "2,5", "2,5" },
    { "2.5", "2,5" },
    { "1234.25", "1234,25" },
    { "abc", "" },
    { "2,5x", "2,5" },
    { "2,5 cm", "2,5" },
    { "2,5CM", "2,5" },
    { "3 c", "3" }, // an unfinished unit is dropped on Enter
    { "2,", "2" },
    { ",5", "0,5" },
    { "-1", "1" },
    { "1e5", "15" },
    { "1,2,3", "1,23" },
    { "7%", "7" },
};

// Whole numbers (visibility in percent, font size without a unit).
const Typed kCalkowite[] = {
    { "12a", "12" },
    { "1.5", "15" },
    { "-3", "3" },
    { "0x1F", "01" },
    { "1234567890", "123456789" },
};
const Typed kProcenty[] = {
    { "80 %", "80" },
    { "80%", "80" },
    { "8,5", "85" },
};

// The text editor's margins, the settings dialog's page size and corner width, and the fan wizard's
// lengths: each takes the same numbers.
TEST_F(NumericEdits, RealEditsTakeOnlyNumbers)
{
    const int id = add(GF_TypTekst, 100, 100, 0, 0);
    TFormEdycjaText& text = FormEdycjaText(*w);
    text.UstawObiekt(item(id));
    text.show();
    open(TrybMotyw);
    TFormSzablonWybor wizard;
    wizard.show();

    const QList<QLineEdit*> edits = { text.AdvComboBoxTextHAlignMargin->Edycja(), f->AdvEditNaroznikSzerokosc,
        wizard.ParamZdjecieW->Edycja(), wizard.ParamMarginLeft->Edycja() };
    for (QLineEdit* e : edits)
        for (const Typed& t : kRzeczywiste)
            EXPECT_EQ(typed(e, QString::fromUtf8(t.keys)), QString::fromUtf8(t.text))
                << qPrintable(e->objectName()) << " " << t.keys;
    text.close();
    f->AdvGlowButtonAnuluj->click();

    open(TrybUkladStrony);
    for (const Typed& t : kRzeczywiste)
        EXPECT_EQ(typed(f->AdvEditProjektSzerokosc, QString::fromUtf8(t.keys)), QString::fromUtf8(t.text))
            << t.keys;

    // What the edits show in the user's format stays editable: digit grouping included.
    for (QLineEdit* e : { f->AdvEditProjektSzerokosc, wizard.ParamSpaceF->Edycja() }) {
        e->setText(DoubleNaTekst(1234.5, 2));
        EXPECT_TRUE(e->hasAcceptableInput()) << qPrintable(e->text());
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(TekstNaDouble(e->text(), 0), 1234.5);
    }
}

// Typed letters never reach the fan: width "abc" and margin "2,5x" leave an empty width (the fan's own
// fallback of 2 cm) and a margin of 2.5 cm.
TEST_F(NumericEdits, FanTakesWhatWasTyped)
{
    TFormSzablonWybor wizard;
    wizard.show();
    EXPECT_EQ(wizard.ParamZdjecieW->text(), DoubleNaTekst(3, 2)) << "centimetres with two decimals";
    EXPECT_EQ(wizard.ParamSpaceF->text(), QStringLiteral("1,00"));
    typed(wizard.ParamZdjecieW->Edycja(), QStringLiteral("abc"));
    typed(wizard.ParamMarginLeft->Edycja(), QStringLiteral("2,5x"));
    const WymiaryWachlarza expected = OdczytajWymiary([] {
        ParametryWachlarza p;
        p.ZdjecieW = QString();
        p.MarginLeft = QStringLiteral("2,5");
        return p;
    }());
    EXPECT_EQ(OdczytajWymiary(wizard.ParametryFanu()), expected);
}

// Whole-number edits take digits only; a visibility edit also its unit.
TEST_F(NumericEdits, IntegerEditsTakeOnlyDigits)
{
    open(TrybDomyslneWartosci);
    for (const Typed& t : kCalkowite) {
        EXPECT_EQ(typed(f->AdvComboBoxFontSize, QString::fromUtf8(t.keys)), QString::fromUtf8(t.text))
            << t.keys;
        EXPECT_EQ(typed(f->AdvEditTransparancy, QString::fromUtf8(t.keys)), QString::fromUtf8(t.text))
            << t.keys;
    }
    for (const Typed& t : kProcenty)
        EXPECT_EQ(typed(f->AdvEditTransparancy, QString::fromUtf8(t.keys)), QString::fromUtf8(t.text))
            << t.keys;
    // Out of range is still clamped as the page reads it.
    typed(f->AdvEditTransparancy, QStringLiteral("250"));
    EXPECT_EQ(f->Grupy[0].SignatureFrameTransparancy, 100);
}

} // namespace
