#pragma once
// Pictures of many items loaded together: while a command places or resizes several persons (the
// wizard, a family, the photo sizes, the pictures of an opened project), the page view only collects
// what must be loaded; at the command's end the working copies are made in parallel on worker threads.
// When that takes longer than about half a second, a progress dialog "Wczytywanie zdjęć…" with a count
// and Cancel shows, with the wait cursor. Cancel stops making further copies: the items placed so far
// stay with their placeholders, and the page stays editable.

#include "render/Gfviewunit.h"

#include <functional>
#include <vector>

class QWidget;

class WczytywanieZdjec {
public:
    /// Progress of a batch told to a caller that shows its own (pictures made, pictures in all), a few
    /// times a second; false stops the batch.
    using Postep = std::function<bool(int gotowe, int wszystkie)>;

    /// Starts collecting the picture loads of gView; the dialog (when one shows) belongs to parent.
    explicit WczytywanieZdjec(QWidget* parent = nullptr);
    /// As above, the progress told to `postep` instead of a dialog of its own. An exception that leaves
    /// the caller's frame ends this collection without making its pictures.
    explicit WczytywanieZdjec(Postep postep);
    /// Ends the collection (see Zakoncz) when that has not been done. A failure then (no memory for a
    /// picture) is not thrown but reported as the application reports a failed handler.
    ~WczytywanieZdjec();
    WczytywanieZdjec(const WczytywanieZdjec&) = delete;
    WczytywanieZdjec& operator=(const WczytywanieZdjec&) = delete;

    /// Makes the collected pictures and gives them to the items; an inner collection leaves that to the
    /// outermost one. False when the making was cancelled.
    bool Zakoncz();
    /// Ends the collection without making its pictures.
    void Porzuc();

    /// Runs the jobs on worker threads, with the wait cursor, and after `OpoznienieOkna` milliseconds the
    /// progress dialog. Returns false when cancelled (the jobs not started stay undone).
    static bool Uruchom(std::vector<GFView::PictureJob>& zadania, QWidget* parent);
    /// As above, the progress told to `postep` instead of a dialog.
    static bool Uruchom(std::vector<GFView::PictureJob>& zadania, const Postep& postep);

    /// Milliseconds before the progress dialog shows.
    static int OpoznienieOkna;

private:
    QWidget* Rodzic = nullptr;
    Postep PostepZewnetrzny;
    int WyjatkiNaStarcie = 0; ///< exceptions in flight when the collection started (with Postep)
    bool Zakonczone = false;
};
