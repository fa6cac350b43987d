#pragma once
// A main window for the command tests: its own program folder with the empty template, every prompt,
// file dialog, shell call and the wallpaper faked, the dialogs of later work replaced by a recorder.

#include "item_support.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "testsupport.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/PageWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace commandstest {

/// The dialogs and genealogy calls of later work, recording what the commands asked.
struct FakeDialogi : Dialogi {
    std::function<bool(GF_DaneItem&)> edit; ///< the editor: returns whether "Zapisz" was used
    int editCalls = 0;
    QList<int> settingsModes;
    QList<int> chosenPersons; ///< what the person picker returns
    struct Call {
        int id, x, y;
    };
    std::vector<Call> placed, parents, families;

    bool EdytujElement(TFormManager&, GF_DaneItem& item, bool show) override
    {
        ++editCalls;
        return show && edit ? edit(item) : false;
    }
    WynikUstawien Ustawienia(TFormManager&, int tryb, int) override
    {
        settingsModes << tryb;
        return {};
    }
    bool WczytajDaneWT(TFormManager&, const QString&) override { return true; }
    QList<int> WybierzOsoby(TFormManager&, const QString&, bool) override { return chosenPersons; }
    bool WstawOsobeWT(TFormManager&, int id, int x, int y, double& w, double& h) override
    {
        placed.push_back({ id, x, y });
        w = 80;
        h = 100;
        return true;
    }
    bool WstawRodzicow(TFormManager&, int id, int x, int y) override
    {
        parents.push_back({ id, x, y });
        return true;
    }
    bool WstawRodzineOsoby(TFormManager&, int id, int x, int y) override
    {
        families.push_back({ id, x, y });
        return true;
    }
};

/// What the faked hooks saw, and what they answer.
struct Recorder {
    std::deque<Odpowiedz> answers; ///< answers of the questions in order; Tak when empty
    QStringList questions;
    QStringList infos, warnings, errors;
    QString openFileResult;
    QStringList openFilesResult;
    QString saveFileResult;
    struct Dialog {
        QString title, start, filter, ext;
    };
    QList<Dialog> openDialogs, saveDialogs;
    QList<QUrl> opened;
    int beeps = 0;
    bool wallpaperOk = true;
    QString wallpaperError;
    QStringList wallpapers;
};

class CommandsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Recorder rec;
    FakeDialogi* dialogs = nullptr;
    std::unique_ptr<ScopedHooks> scoped;
    std::unique_ptr<TFormManager> w;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every test starts from a fresh project: nothing (the style clipboard, say) carries over.
        gProjekt = GF_WachlarzProjekt();
        const QString program = dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QFile::copy(testsupport::assetPath(QStringLiteral("pl_empty.stnk")),
            program + QStringLiteral("/pl_empty.stnk")));
        TFormManager::FolderProgramu = program;

        Hooks h;
        h.question = [this](QWidget*, const QString& caption, const QString& text) {
            rec.questions << caption + QStringLiteral(": ") + text;
            if (rec.answers.empty())
                return Odpowiedz::Tak;
            const Odpowiedz a = rec.answers.front();
            rec.answers.pop_front();
            return a;
        };
        h.information = [this](QWidget*, const QString&, const QString& t) { rec.infos << t; };
        h.warning = [this](QWidget*, const QString&, const QString& t) { rec.warnings << t; };
        h.error = [this](QWidget*, const QString&, const QString& t) { rec.errors << t; };
        h.openFile = [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
            rec.openDialogs << Recorder::Dialog { title, start, filter, {} };
            return rec.openFileResult;
        };
        h.openFiles = [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
            rec.openDialogs << Recorder::Dialog { title, start, filter, {} };
            return rec.openFilesResult;
        };
        h.saveFile = [this](QWidget*, const QString& title, const QString& start, const QString& filter,
                         const QString& ext) {
            rec.saveDialogs << Recorder::Dialog { title, start, filter, ext };
            return rec.saveFileResult;
        };
        h.openUrl = [this](const QUrl& url) {
            rec.opened << url;
            return true;
        };
        h.beep = [this] { ++rec.beeps; };
        h.setWallpaper = [this](const QString& path, QString* error) {
            rec.wallpapers << path;
            if (!rec.wallpaperOk && error)
                *error = rec.wallpaperError;
            return rec.wallpaperOk;
        };
        scoped = std::make_unique<ScopedHooks>(h);

        auto fake = std::make_unique<FakeDialogi>();
        dialogs = fake.get();
        UstawDialogi(std::move(fake));

        w = std::make_unique<TFormManager>();
        w->PaintBoxDraw->resize(800, 600);
        QString error;
        ASSERT_TRUE(w->OtworzProjekt(TFormManager::PustySzablon(), true, true, &error))
            << error.toStdString();
        ASSERT_GT(gView.Zoom, 0);
    }

    void TearDown() override
    {
        w.reset();
        UstawDialogi(nullptr);
        scoped.reset();
        TFormManager::FolderProgramu.clear();
    }

    GF_Dane& list() { return gProjekt.Dane; }

    /// Appends an item (page units) and returns its id.
    int add(int kind, double x, double y, double width, double height)
    {
        GF_DaneItem item = testsupport::item(kind, x, y, width, height);
        if (kind == GF_TypZnak)
            item.ClipID = gProjekt.NoweClipID();
        return list().Dodaj(item)->ItemID;
    }

    GF_DaneItem& item(int id) { return *list().ZnajdzPoID(id, false); }

    /// Client point of the drawing surface showing a page point.
    QPoint client(double pageX, double pageY) const
    {
        return QPoint(int(gView.Margin + gView.PageOffsetX + (pageX - gView.ScrollX) * gView.Zoom) + 1,
            int(gView.Margin + gView.PageOffsetY + (pageY - gView.ScrollY) * gView.Zoom) + 1);
    }

    /// Page point under a client point, as the window computes it.
    QPointF page(QPoint p) const
    {
        int x = 0, y = 0;
        w->PunktNaStronie(p.x(), p.y(), x, y);
        return { gView.DrawToOrig(x) + gView.ScrollX, gView.DrawToOrig(y) + gView.ScrollY };
    }

    void press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        w->PaintBoxDrawMouseDown(b, m, p.x(), p.y());
    }
    void release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        w->PaintBoxDrawMouseUp(b, m, p.x(), p.y());
    }
    void click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(p, m);
        release(p, m);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, m);
        w->PaintBoxDrawMouseMove(m, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        w->PaintBoxDrawMouseMove(m, to.x(), to.y());
        release(to, m);
    }

    /// A right press at a client point, as opening the context menu there does.
    void rightPress(QPoint p) { press(p, Qt::NoModifier, Qt::RightButton); }

    /// Runs a handler with a sender carrying a Tag.
    template <typename F>
    void withTag(int tag, F handler)
    {
        QAction sender;
        sender.setProperty("Tag", tag);
        (w.get()->*handler)(&sender);
    }

    bool modifiedCaption() const { return w->windowTitle().endsWith(QStringLiteral(" *")); }

    /// A small PNG picture file in the scratch folder.
    QString png(const QString& name, int width = 60, int height = 80, QColor colour = Qt::red)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

} // namespace commandstest
