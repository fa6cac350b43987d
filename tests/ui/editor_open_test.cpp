// Opening an item editor from the main window: the editor of the item's kind, and the one undo step.
#include "editor_open_support.h"

#include "ui/Liniaedycjaobiektu.h"
#include "ui/Pictureedycjaobiektu.h"
#include "ui/Signedycjaobiektu.h"

namespace editortest {
namespace {

    using OpenTest = EditorTest;

    // Each kind opens its own dialog; a cleared slot opens none.
    TEST_F(OpenTest, KindChoosesTheEditor)
    {
        struct Case {
            int kind;
            const char* dialog;
            const char* title;
        } cases[] = {
            { GF_TypLinia, "FormEdycjaLinii", "Właściwości linii" },
            { GF_TypZnak, "FormEdycjaSign", "Znak (obszar przycinania) - " },
            { GF_TypObraz, "FormEdycjaPicture", "Edycja obrazu" },
        { GF_TypTekst, "FormEdycjaText", "Edytor tekstu" },
            { GF_TypPusty, nullptr, nullptr },
        };
        for (const Case& c : cases) {
            const int id = add(c.kind, 100, 100, 50, 40);
            QString name, title;
            QDialog* d = runEditor(id, [&](QDialog& dlg) {
                name = dlg.objectName();
                title = dlg.windowTitle();
            });
            if (!c.dialog) {
                EXPECT_EQ(d, nullptr);
                continue;
            }
            ASSERT_NE(d, nullptr) << c.kind;
            EXPECT_EQ(name, QString::fromUtf8(c.dialog));
            EXPECT_EQ(title, QString::fromUtf8(c.title));
            EXPECT_FALSE(d->isVisible());
        }
        EXPECT_TRUE(BrakCofniec(list()));
    }

    // "Zapisz" twice in one showing records one undo step holding the item as it was before the dialog;
    // "Zamknij" alone records nothing and leaves the project unmodified.
    TEST_F(OpenTest, OneUndoStepPerShowingWithZapisz)
    {
        const int id = add(GF_TypLinia, 100, 100, 0, 0);
        const GF_DaneItem before = item(id);
        w->UstawModyfikacje(false);

        runEditor(id, [&](QDialog& d) {
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("7"));
        });
        EXPECT_EQ(item(id).LineParams, before.LineParams);
        EXPECT_TRUE(BrakCofniec(list()));
        EXPECT_FALSE(modifiedCaption());

        runEditor(id, [&](QDialog& d) {
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("3"));
            save(d);
            edit(d, QStringLiteral("AdvComboBoxLineSize"))->setText(QStringLiteral("4"));
            save(d);
        });
        EXPECT_DOUBLE_EQ(item(id).LineParams.LineWidth, 4.0);
        EXPECT_TRUE(modifiedCaption());
        ASSERT_EQ(list().Cofania.size(), 1u);
        Cofnij(list());
        EXPECT_EQ(item(id).LineParams, before.LineParams);
        EXPECT_TRUE(BrakCofniec(list()));
    }

    // Prepared without showing: the form holds the live item and a working copy; nothing is recorded.
    TEST_F(OpenTest, PreparedWithoutShowing)
    {
        const int id = add(GF_TypObraz, 100, 100, 200, 150);
        item(id).Selected = true;
        EXPECT_EQ(w->EdytujObiekt(false), 0);
        TFormEdycjaPicture& form = FormEdycjaPicture(*w);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Obiekt, &item(id));
        EXPECT_TRUE(form.PierwszaAktywacja);
        EXPECT_FALSE(form.Kopia.Selected);
        EXPECT_EQ(form.Kopia.ImgFileNameMD5, QStringLiteral("temp_file.png"));
        EXPECT_DOUBLE_EQ(form.Kopia.Width, GF_WachlarzDraw::DefaultPhotoWidth());
        EXPECT_TRUE(BrakCofniec(list()));
        list().OdznaczWszystkie();
        EXPECT_EQ(w->EdytujObiekt(true), 0);
    }

} // namespace
} // namespace editortest
