#pragma once
// The person picker "Wybierz osobę": lists the persons of the genealogical store that match the search
// words and filters (at most 200 unless the cap is lifted), sorts by a clicked column through the store,
// previews the selected person's photo and summary, and returns the ids of the chosen persons.

#include "genealogy/WtBaza.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

/// The platform's file-mask match: "*" any text, "?" one character, "[...]" a set (ranges "a-z", a leading
/// "!" negates). An opening bracket without its closing one stands for itself. Case-sensitive.
bool PasujeDoMaski(const QString& tekst, const QString& maska);

class TFormListaOsobPW : public QDialog {
    Q_OBJECT
public:
    explicit TFormListaOsobPW(QWidget* parent = nullptr);

    bool JedenWybor = false; ///< single choice; set before Przygotuj
    QList<int> WybraneId; ///< the chosen ids (the result)
    bool Rosnaco = true; ///< sort direction handed to the store
    bool OdswiezPrzyPokazaniu = true;
    bool Przygotowany = false;
    bool WczytajPonownie = false;
    bool OdswiezPoAktywacji = false;
    QString PlikDoWczytania;
    QString BiezacyPlik; ///< the data file this picker last loaded successfully
    QString FolderZdjec;
    QImage Podglad; ///< the preview picture
    const QString KomunikatBledu
        = QStringLiteral("Wystąpił błąd podczas wczytywania danych. Proszę wybrać inny plik z danymi!");
    const QString FormatLicznika = QStringLiteral("Liczba osób spełniających kryteria: %1 z %2");
    const QString PrefiksRodowe = QStringLiteral("z d.");
    /// How long a data-file load runs before its progress window shows, in ms.
    int OpoznieniePostepu = 500;

    /// Prepares the next showing: the data file, refill on activation, download folder for photos.
    void Przygotuj(const QString& plik, bool odswiez, const QString& folderZdjec);
    /// Sets the sex filters, puts the deceased filter into its grey state and asks for a refill on show.
    /// The preset holds for the showing that follows, also when a data file is loaded on activation.
    void UstawFiltrPlci(bool kobiety, bool mezczyzni);
    /// Refills the list from the store.
    void WypelnijListe();

    // Handlers (public so that the tests drive them like the controls do).
    void FormShow();
    void FormActivate();
    void ZnajdzDane() { WypelnijListe(); }
    void wyczyscfiltr();
    void wybierzOsobe();
    void ListViewOsobyColumnClick(int kolumna);
    void ListViewOsobySelectItem();
    void TimerPokazZdjecieTimer();

    /// The person shown by a row (null outside the list).
    const WT_Osoba* OsobaWiersza(int wiersz) const;
    /// The sort image of a column: 13 ascending, 12 descending, -1 none.
    int ObrazKolumny(int kolumna) const;

    QLineEdit* EditSzukaj = nullptr;
    QCheckBox* CheckBoxKobiety = nullptr;
    QCheckBox* CheckBoxMezczyzni = nullptr;
    QCheckBox* CheckBoxZyjace = nullptr;
    QCheckBox* CheckBoxZmarle = nullptr;
    QCheckBox* AdvOfficeCheckBoxZdjecieDomyslne = nullptr;
    QCheckBox* AdvOfficeCheckBoxShowOnyl200 = nullptr;
    QLabel* LabelIlosc = nullptr;
    QTreeWidget* ListViewOsoby = nullptr;
    QLabel* PaintBoxZdjecie = nullptr;
    QLabel* HTMLStaticText1 = nullptr;
    QTimer* TimerPokazZdjecie = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ustawObrazKolumny(int kolumna, int obraz);
    bool FormShortCut(int klawisz);

    std::vector<WT_Osoba> mOsobyWierszy; ///< each row's own copy of its person
    bool mWypelnianie = false;
    bool mAktywacjaWToku = false;
    std::optional<std::pair<bool, bool>> mFiltrPlci; ///< the sexes UstawFiltrPlci preset for this showing
};

/// The one picker of the program (created on first use).
TFormListaOsobPW* FormListaOsobPW(QWidget* parent = nullptr);
