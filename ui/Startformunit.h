#pragma once
// The quick-start window: usage hints on one page and the box "Nie pokazuj więcej tego okna", which
// turns the PokazOknoStart setting off when the window is closed (by any means).

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TFormStartProgram : public QDialog {
    Q_OBJECT

public:
    explicit TFormStartProgram(QWidget* parent = nullptr);

    QTabWidget* AdvPageControlTabs = nullptr;
    QWidget* AdvTabSheetDanePrzodkow = nullptr; ///< the page "Szybki start"
    QLabel* HTMLabel1 = nullptr; ///< the hint text
    QCheckBox* AdvOfficeCheckBoxPokaz = nullptr; ///< "Nie pokazuj więcej tego okna"
    QPushButton* AdvGlowButtonAnuluj = nullptr; ///< "Zamknij"

    /// The hint text (rich text).
    static QString TekstPodpowiedzi();
    /// Address of the video tutorial on signs (clip regions).
    static QString AdresPoradnikaZnakow();

    /// Caption and box from the setting (every activation).
    void FormActivate();
    /// The setting from the box (every close).
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

/// The quick-start window (created at start-up; null before).
extern TFormStartProgram* FormStartProgram;
