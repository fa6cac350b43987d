#pragma once
// The numeric edit every dialog uses: a line edit with its unit shown behind it (" cm", " mm", " %")
// and two spin buttons, stepped by ZmienWartoscRzeczywista or ZmienWartoscCalkowita within fixed bounds.
// The edit itself carries the control's name (objectName), so callers and tests reach the text through
// Edycja(); the spin pair is named after the up-down control when one is given.

#include <QString>
#include <QValidator>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

/// Steps a decimal edit by 1.0 (caret in the integer part, or an unfocused edit with the property
/// "tag" = 1) or by 0.1 (caret in the decimals, or an unfocused edit), keeping the value within
/// [min, max]; writes two decimals in the user's number format, takes the focus and selects the part
/// that was stepped.
void ZmienWartoscRzeczywista(QLineEdit* edit, bool up, double min, double max);
/// Steps an integer edit by 1 within [min, max], takes the focus and selects the whole text.
void ZmienWartoscCalkowita(QLineEdit* edit, bool up, int min, int max);

/// Highest number a typed length is stored as (what the spin buttons reach): a typed 1e300 would
/// overflow to infinity once drawn at a zoom.
inline constexpr double kNajwiekszaWartosc = 9999.0;
/// TekstNaDouble(text, def, absolute) capped at max.
double TekstNaDoubleDo(const QString& text, double def, double max = kNajwiekszaWartosc);

/// What a numeric edit lets in: only text that is, or is on its way to, a number of its kind as
/// TekstNaDouble or TekstNaInt read it. Digits; for a real number one decimal mark, "," or ".", and the
/// user's digit grouping as DoubleNaTekst writes it; a leading minus only where the minimum is negative;
/// and the unit shown beside the edit typed after the number ("2,5 cm"), which is dropped from the text
/// once it is complete. Letters and other signs are refused. An empty text is accepted (it reads as the
/// field's default). Bounds are not checked here: the dialogs clamp the value when they read it.
class WalidatorLiczby : public QValidator {
    Q_OBJECT
public:
    WalidatorLiczby(bool calkowita, double min, QObject* parent = nullptr);

    /// The unit shown beside the edit (" cm", " mm", " %"); empty: none.
    void UstawSufiks(const QString& sufiks);
    State validate(QString& input, int& pos) const override;
    /// Drops an unfinished unit and a decimal mark with no digits after it.
    void fixup(QString& input) const override;
    /// When the edit is left: a real number typed with another decimal mark ("2.5") is shown with the
    /// user's ("2,5"), its digits as typed.
    void PokazZnakDziesietny(QLineEdit* edit) const;

private:
    State stanLiczby(const QString& liczba) const;

    bool calkowita_;
    bool ujemne_;
    QString jednostka_;
};

/// Gives a numeric edit the validator of its kind (the one way every numeric edit gets it), replacing
/// the one it had.
WalidatorLiczby* UstawWalidatorLiczby(
    QLineEdit* edit, bool calkowita, double min, const QString& sufiks = {});

/// A labelled numeric edit with a unit label and two spin buttons.
class EdycjaLiczby : public QWidget {
    Q_OBJECT
public:
    enum Rodzaj { Rzeczywista, Calkowita };

    /// nazwa: the edit's objectName; nazwaUpDown: the spin pair's objectName (nazwa + "UpDown" when empty).
    EdycjaLiczby(const QString& nazwa, Rodzaj rodzaj, double min, double max, QWidget* parent = nullptr,
        const QString& nazwaUpDown = {});

    QLineEdit* Edycja() const { return edit_; }
    QWidget* UpDown() const { return upDown_; }
    QToolButton* PrzyciskGora() const { return up_; }
    QToolButton* PrzyciskDol() const { return down_; }

    /// The unit shown behind the number (" cm", " mm", " %"); empty hides the label.
    void UstawSufiks(const QString& sufiks);
    QString Sufiks() const;

    /// Accept only whole numbers of digits 0-9 (visibility edits); false: the edit's own kind again.
    void UstawTylkoCyfry(bool tylkoCyfry);
    /// The bounds of the spin buttons.
    void UstawZakres(double min, double max);
    double Minimum() const { return min_; }
    double Maximum() const { return max_; }
    Rodzaj RodzajLiczby() const { return rodzaj_; }

    QString text() const;
    void setText(const QString& text);

    /// One spin step (what the up or down button does).
    void Krok(bool up);

signals:
    /// The text changed (by the user, a spin step or setText).
    void textChanged(const QString& text);
    /// The edit lost the focus or Enter was pressed.
    void editingFinished();
    /// A spin step has been made; the text already shows the new value.
    void Krokowano(bool up);

private:
    QLineEdit* edit_ = nullptr;
    QLabel* unit_ = nullptr;
    QWidget* upDown_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    WalidatorLiczby* walidator_ = nullptr;
    bool tylkoCyfry_ = false;
    Rodzaj rodzaj_;
    double min_;
    double max_;
};
