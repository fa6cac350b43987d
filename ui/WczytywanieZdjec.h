#pragma once
// Pictures of many items loaded together: while a command places or resizes several persons (the
// wizard, a family, the photo sizes, the pictures of an opened project), the page view only collects
// what must be loaded; at the command's end the working copies are made in parallel on worker threads.
// When that takes longer than about half a second, a progress dialog "Wczytywanie zdjęć…" with a count
// and Cancel shows, with the wait cursor. Cancel stops making further copies: the items placed so far
// stay with their placeholders, and the page stays editable.

#include "render/Gfviewunit.h"

#include <vector>

class QWidget;

class WczytywanieZdjec {
public:
    /// Starts collecting the picture loads of gView; the dialog (when one shows) belongs to parent.
    explicit WczytywanieZdjec(QWidget* parent = nullptr);
    /// Ends the collection (see Zakoncz) when that has not been done. A failure then (no memory for a
    /// picture) is not thrown but reported as the application reports a failed handler.
    ~WczytywanieZdjec();
    WczytywanieZdjec(const WczytywanieZdjec&) = delete;
    WczytywanieZdjec& operator=(const WczytywanieZdjec&) = delete;

    /// Makes the collected pictures and gives them to the items; an inner collection leaves that to the
    /// outermost one.
    void Zakoncz();

    /// Runs the jobs on worker threads, with the wait cursor, and after `OpoznienieOkna` milliseconds the
    /// progress dialog. Returns false when cancelled (the jobs not started stay undone).
    static bool Uruchom(std::vector<GFView::PictureJob>& zadania, QWidget* parent);

    /// Milliseconds before the progress dialog shows.
    static int OpoznienieOkna;

private:
    QWidget* Rodzic;
    bool Zakonczone = false;
};
