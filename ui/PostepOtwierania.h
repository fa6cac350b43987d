#pragma once
// The progress window of opening a project: one window for every stage of the open (the file read,
// the pictures of the items, the first paint of the page). It shows once the open has taken half a
// second, keeps the input away from the rest of the program while it is up (application-modal), and
// reads "Anuluj", Esc and its close button whenever the open reports its progress, which every stage
// does a few times a second. Before the window shows, no event is handled.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

/// The stages of an open, in order.
enum class EtapOtwierania {
    Odczyt, ///< the file is read into a new project
    Zdjecia, ///< the items' pictures are read or made
    Rysowanie, ///< the page is painted for the first time
};

class PostepOtwierania {
public:
    explicit PostepOtwierania(QWidget* parent);
    ~PostepOtwierania();
    PostepOtwierania(const PostepOtwierania&) = delete;
    PostepOtwierania& operator=(const PostepOtwierania&) = delete;

    /// The open has come to `czesc` (0 to 1) of a stage. Shows the window when its time has come and,
    /// while it is up, lets the pending events run (a click on "Anuluj" among them): every 15 ms at
    /// most, and at the end of each stage. False once the user has cancelled.
    bool Krok(EtapOtwierania etap, double czesc);
    /// The user has cancelled.
    bool Anulowano() const { return Anulowane; }
    /// Cancels as "Anuluj" does.
    void Anuluj();
    /// The stage last reported.
    EtapOtwierania Etap() const { return BiezacyEtap; }
    /// The window, once it has been made (it is made when it first shows), else null.
    QProgressDialog* Okno() const;

    /// Milliseconds from the start of an open to the showing of the window.
    static int OpoznienieOkna;
    /// Tests: called at every report with the open's progress and its stage, before anything else.
    static std::function<void(PostepOtwierania& postep, EtapOtwierania etap, double czesc)> Obserwator;

private:
    void Pokaz();

    QWidget* Rodzic;
    QPointer<QProgressDialog> Dialog;
    QElapsedTimer Zegar;
    qint64 OstatnieZdarzenia = -1; ///< Zegar's time when the events last ran
    EtapOtwierania BiezacyEtap = EtapOtwierania::Odczyt;
    int Procent = -1;
    bool Anulowane = false;
};
