// The numeric edit and its two spin helpers.
#include "ui/EdycjaLiczby.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Restores the default locale on scope exit. The member saved takes the current default before the
// constructor body installs the new one, so the destructor puts back whatever was the default
// before the guard.
struct LocaleGuard {
    QLocale saved;
    explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

// A real step in a decimal-comma locale: the caret's part steps by 1 or 0.1 and stays selected.
TEST(EdycjaLiczbyTest, RealStepFollowsCaretAndFocus)
{
    // The Polish locale makes the comma the decimal mark, so "2,50" below is read as 2.5 and
    // results are written with a comma.
    LocaleGuard pl(QLocale(QLocale::Polish, QLocale::Poland));
    QWidget window;
    EdycjaLiczby e(QStringLiteral("AdvComboBoxLineSize"), EdycjaLiczby::Rzeczywista, 0, 9999, &window);
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    // The caret and focus decide which part steps. With the caret at 0 in "2,50", the whole part
    // steps by 1, giving "3,50" with "3" selected. With the caret at 3, after "2,5", the fraction
    // steps by 0.1, giving "2,60" with "60" selected. Without focus, the fraction steps as well.
    struct Case {
        bool focused;
        int caret;
        QString text, selected;
    } cases[] = {
        { true, 0, QStringLiteral("3,50"), QStringLiteral("3") },
        { true, 3, QStringLiteral("2,60"), QStringLiteral("60") },
        { false, 0, QStringLiteral("2,60"), QStringLiteral("60") },
    };
    for (const Case& c : cases) {
        // Each case starts again from 2.5, so the steps never add up across cases.
        e.setText(QStringLiteral("2,50"));
        if (c.focused) {
            e.Edycja()->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(e.Edycja()->hasFocus());
        } else {
            // Moves focus off the edit, so the third case clicks the arrow while the edit is
            // unfocused.
            window.setFocus();
            e.Edycja()->clearFocus();
        }
        e.Edycja()->setCursorPosition(c.caret);
        e.PrzyciskGora()->click();
        EXPECT_EQ(e.text(), c.text) << c.caret << c.focused;
        EXPECT_EQ(e.Edycja()->selectedText(), c.selected) << c.caret << c.focused;
        // Holds in every case: after the click the edit has focus, the unfocused case included.
        EXPECT_TRUE(e.Edycja()->hasFocus());
    }
}

// Steps stop at the bounds; an unreadable or out-of-range text is first taken into them.
TEST(EdycjaLiczbyTest, StepsStayWithinBounds)
{
    // A plain line edit is used: the two step functions work on any QLineEdit, with the bounds
    // passed in each call.
    QLineEdit edit;
    struct Case {
        QString text;
        bool up;
        QString result;
    } ints[] = {
        { QStringLiteral("100"), true, QStringLiteral("100") },
        { QStringLiteral("10"), false, QStringLiteral("10") },
        { QStringLiteral("55"), true, QStringLiteral("56") },
        { QStringLiteral("abc"), true, QStringLiteral("11") },
        { QStringLiteral("500"), false, QStringLiteral("99") },
    };
    // Bounds are 10..100. "100" up and "10" down stay put. "abc" is first taken as 10, then steps
    // up to 11. "500" is first taken as 100, then steps down to 99.
    for (const Case& c : ints) {
        edit.setText(c.text);
        ZmienWartoscCalkowita(&edit, c.up, 10, 100);
        EXPECT_EQ(edit.text(), c.result) << c.text.toStdString();
    }
    // The C locale uses a dot as the decimal mark, so the texts below are written with a dot.
    LocaleGuard c(QLocale::c());
    edit.setText(QStringLiteral("9.95"));
    edit.setCursorPosition(4);
    // 9.95 with the caret in its fraction steps up past the bound 10 and stops there, shown with
    // two decimals as "10.00".
    ZmienWartoscRzeczywista(&edit, true, 0.1, 10);
    EXPECT_EQ(edit.text(), QStringLiteral("10.00"));
    edit.setText(QStringLiteral("-3"));
    // Per the expectation, "-3" stepped down ends as "2.90", one tenth below 3.
    ZmienWartoscRzeczywista(&edit, false, 0.1, 10);
    EXPECT_EQ(edit.text(), QStringLiteral("2.90"));
}

// The unit label and the digits-only rule of visibility edits.
TEST(EdycjaLiczbyTest, SuffixAndDigitsOnly)
{
    QWidget window;
    // The edit takes the first name and the spin helper the last one; both must be found by those
    // names under the window.
    EdycjaLiczby e(QStringLiteral("AdvEditTransparancy"), EdycjaLiczby::Calkowita, 10, 100, &window,
        QStringLiteral("UpDownWidocznosc"));
    e.UstawSufiks(QStringLiteral(" %"));
    e.UstawTylkoCyfry(true);
    window.show();
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("AdvEditTransparancy")), e.Edycja());
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("UpDownWidocznosc")), nullptr);
    EXPECT_EQ(e.Sufiks(), QStringLiteral(" %"));
    EXPECT_TRUE(e.findChild<QLabel*>(QStringLiteral("AdvEditTransparancyJednostka"))->isVisible());
    e.Edycja()->setFocus();
    e.Edycja()->clear();
    // The letter and the minus sign are refused as they are typed, so only the digits 7 and 5
    // remain.
    QTest::keyClicks(e.Edycja(), QStringLiteral("7a-5"));
    EXPECT_EQ(e.text(), QStringLiteral("75"));
}

} // namespace
