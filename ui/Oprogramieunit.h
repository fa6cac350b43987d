#pragma once
// The about box "O programie": the program's picture, a short description and a link to its web page.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormOProgramie : public QDialog {
    Q_OBJECT

public:
    explicit TFormOProgramie(QWidget* parent = nullptr);

    QLabel* Image2 = nullptr; ///< the program's picture
    QLabel* HTMLabel1 = nullptr; ///< the description
    QPushButton* AdvGlowButton1 = nullptr; ///< "Zamknij" (default button)

    /// The description (rich text).
    static QString Opis();
    /// Address of the program's web page.
    static QString StronaProgramu();
};

/// The about box (created at start-up; null before).
extern TFormOProgramie* FormOProgramie;
