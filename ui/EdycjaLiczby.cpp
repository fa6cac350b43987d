/*
 * Backs the numeric edit with three pieces: a QValidator that lets in only numbers of the edit's
 * kind (or numbers still being typed), two free stepping functions, and a composite widget made of
 * a line edit, spin buttons and a unit label. UstawWalidatorLiczby is how a validator reaches an
 * edit: it builds one from the kind, the sign of the minimum and the unit, and for real numbers
 * also hooks editingFinished to rewrite the decimal mark. EdycjaLiczby keeps its kind, bounds and
 * digits-only flag, and rebuilds its validator whenever one of them or the unit changes. Its spin
 * buttons go through Krok to the stepping functions, which read, clamp, step and rewrite the text,
 * then select the part that was stepped.
 */
#include "ui/EdycjaLiczby.h"

#include "model/Globalneunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 1-based position of the decimal mark: "." first, else ",", else the text length.
int PozycjaZnacznika(const QString& text)
{
    // Example: "12,50" has its comma at index 2, so 3 is returned, and a caret at 0 to 2 lies in
    // the integer part. With no mark, "12" gives 2, so only a caret at the very end counts as
    // being in the decimals.
    int i = text.indexOf(QLatin1Char('.'));
    if (i < 0)
        i = text.indexOf(QLatin1Char(','));
    return i < 0 ? int(text.size()) : i + 1;
}

bool MozePrzyjacFokus(const QLineEdit* edit)
{
    return edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus;
}

void PrzyjmijFokus(QLineEdit* edit)
{
    // Focus is requested only when it can be taken and isn't already held, so the selection set
    // right after it is the one the user sees.
    if (MozePrzyjacFokus(edit) && !edit->hasFocus())
        edit->setFocus(Qt::OtherFocusReason);
}

// The unit without its leading blank: "cm", "mm", "%".
QString bezOdstepu(const QString& sufiks)
{
    return sufiks.trimmed();
}

// Nine digits reach at most 999,999,999, below the largest 32-bit int, so an accepted integer
// never overflows when it is read.
constexpr int kNajwiecejCyfrCalkowitych = 9; // every such number fits an int
// Longer text is refused outright, before any parsing.
constexpr int kNajdluzszaLiczba = 24;

} // namespace

WalidatorLiczby::WalidatorLiczby(bool calkowita, double min, QObject* parent)
    : QValidator(parent)
    , calkowita_(calkowita)
    , ujemne_(min < 0)
{
}

void WalidatorLiczby::UstawSufiks(const QString& sufiks)
{
    jednostka_ = bezOdstepu(sufiks);
}

QValidator::State WalidatorLiczby::stanLiczby(const QString& liczba) const
{
    const QString t = liczba.trimmed();
    if (t.isEmpty())
        return Acceptable;
    if (t.size() > kNajdluzszaLiczba)
        return Invalid;
    const QString grupa = QLocale().groupSeparator(); // as DoubleNaTekst writes
    int cyfry = 0;
    // Each character is checked. Digits are counted. A minus passes only as the first character
    // and only with a negative minimum. An integer edit refuses anything else. A real edit also
    // takes '.', ',', the locale's group separator, and a plain space when that separator is one
    // of the two no-break spaces.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++cyfry;
        else if (c == u'-' && i == 0 && ujemne_)
            continue;
        else if (calkowita_)
            return Invalid;
        else if (c != u'.' && c != u',' && !grupa.contains(c)
            && !(c == u' ' && (grupa == QStringLiteral("\u00a0") || grupa == QStringLiteral("\u202f"))))
            return Invalid;
    }
    // Example: "-12" has 2 digits and is Acceptable; "-" alone has none and is Intermediate;
    // "1234567890" has 10 and is Invalid.
    if (calkowita_) {
        if (cyfry > kNajwiecejCyfrCalkowitych)
            return Invalid;
        return cyfry > 0 ? Acceptable : Intermediate;
    }
    if (cyfry == 0)
        return Intermediate; // "-", "," on the way to a number
    const double brak = std::numeric_limits<double>::quiet_NaN();
    // NaN as the default tells an unreadable text apart from any real value.
    if (!std::isnan(TekstNaDouble(t, brak)))
        return Acceptable;
    // A number still being typed: a decimal mark waiting for its digits.
    if (!std::isnan(TekstNaDouble(t + QLatin1Char('0'), brak)))
        return Intermediate;
    return Invalid;
}

QValidator::State WalidatorLiczby::validate(QString& input, int& pos) const
{
    // Example with the unit "cm": "2,5 cm " loses its trailing blank, ends with "cm" and becomes
    // "2,5", which is Acceptable. "2,5 c" matches the prefix "c" in the loop below and stays
    // Intermediate, so typing can go on. A one-character unit such as "%" has no shorter prefix,
    // so that loop does not run.
    if (!jednostka_.isEmpty()) {
        // The unit typed after the number: once whole it is dropped, while being typed it is let through.
        QString t = input;
        while (t.endsWith(u' '))
            t.chop(1);
        if (t.endsWith(jednostka_, Qt::CaseInsensitive)) {
            const QString liczba = t.chopped(jednostka_.size()).trimmed();
            const State stan = stanLiczby(liczba);
            // A unit with no number before it, such as "cm" alone, is refused.
            if (stan == Invalid || liczba.isEmpty())
                return Invalid;
            input = liczba;
            // The caret is kept inside the shortened text.
            pos = std::min(pos, int(input.size()));
            return stan;
        }
        for (qsizetype k = jednostka_.size() - 1; k > 0; --k) {
            if (t.endsWith(jednostka_.left(k), Qt::CaseInsensitive)) {
                const QString liczba = t.chopped(k).trimmed();
                if (!liczba.isEmpty() && stanLiczby(liczba) != Invalid)
                    return Intermediate;
            }
        }
    }
    return stanLiczby(input);
}

void WalidatorLiczby::fixup(QString& input) const
{
    // Example with "2, c" and the unit "cm": the prefix "c" is cut, then the trailing comma,
    // leaving "2", which is Acceptable and replaces the input. Text that still isn't Acceptable is
    // left exactly as it was.
    QString t = input.trimmed();
    // Only proper prefixes of the unit are cut here, because validate already drops a whole unit.
    for (qsizetype k = jednostka_.size() - 1; k > 0; --k)
        if (t.endsWith(jednostka_.left(k), Qt::CaseInsensitive)) {
            t = t.chopped(k).trimmed();
            break;
        }
    while (!t.isEmpty() && (t.endsWith(u'.') || t.endsWith(u',') || t.endsWith(u'-')))
        t.chop(1);
    if (stanLiczby(t) == Acceptable)
        input = t;
}

void WalidatorLiczby::PokazZnakDziesietny(QLineEdit* edit) const
{
    const QString t = edit->text().trimmed();
    // The later of the two marks counts, and the digits after it set how many decimals are
    // written. "2.50" has its mark at index 1 and a size of 4, so 2 decimals are kept, giving
    // "2,50" in a comma locale.
    const qsizetype mark = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    if (calkowita_ || mark < 0)
        return;
    const double value = TekstNaDouble(t, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(value))
        return;
    // The digits typed after the mark stay as they were: only the mark (and the grouping) become the
    // user's own, as in the numbers the program writes.
    const QString shown = QLocale().toString(value, 'f', int(t.size() - mark - 1));
    // The text is replaced only when it changes and the rewritten form reads back as the same
    // value.
    if (shown != edit->text() && TekstNaDouble(shown, value) == value)
        edit->setText(shown);
}

WalidatorLiczby* UstawWalidatorLiczby(QLineEdit* edit, bool calkowita, double min, const QString& sufiks)
{
    if (!edit)
        return nullptr;
    // The new validator is installed before the old one is deleted, and only a validator the edit
    // owns is deleted. Deleting it also drops its editingFinished connection, because that lambda
    // has the old validator as its context object.
    const QValidator* stary = edit->validator();
    auto* walidator = new WalidatorLiczby(calkowita, min, edit);
    walidator->UstawSufiks(sufiks);
    edit->setValidator(walidator);
    if (!calkowita)
        QObject::connect(edit, &QLineEdit::editingFinished, walidator,
            [edit, walidator] { walidator->PokazZnakDziesietny(edit); });
    if (stary && stary->parent() == edit)
        delete stary;
    return walidator;
}

double TekstNaDoubleDo(const QString& text, double def, double max)
{
    // Only the upper bound is applied here.
    return std::min(TekstNaDouble(text, def, true), max);
}

void ZmienWartoscRzeczywista(QLineEdit* edit, bool up, double min, double max)
{
    if (!edit)
        return;
    const QString before = edit->text();
    // Unreadable text counts as 0 and is clamped into range before the step.
    double value = std::clamp(TekstNaDouble(before, 0, true), min, max);

    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int mark = PozycjaZnacznika(before);
    double step = caret < mark ? 1.0 : 0.1;
    if (!edit->hasFocus())
        step = edit->property("tag").toInt() == 1 ? 1.0 : 0.1;

    if (up)
        value = std::min(value + step, max);
    else
        value = std::max(value - step, min);

    // The result is always written with two decimals: a 0.1 step up from 2.5 gives 2.6, written as
    // 2.60 in the user's format.
    const QString after = DoubleNaTekst(value, 2);
    edit->setText(after);
    const int newMark = PozycjaZnacznika(after);
    PrzyjmijFokus(edit);
    // For "12,60", a step of 1 selects "12" (0 to newMark-1), and a step of 0.1 selects "60" (from
    // newMark to the end). The next step without focus change therefore hits the same part.
    if (step == 1.0)
        edit->setSelection(0, std::max(0, newMark - 1));
    else
        edit->setSelection(newMark, std::max(0, int(after.size()) - newMark));
}

void ZmienWartoscCalkowita(QLineEdit* edit, bool up, int min, int max)
{
    if (!edit)
        return;
    // Unreadable text counts as 0. The step stops at the bounds instead of adding past max, so
    // value + 1 never overflows.
    int value = std::clamp(TekstNaInt(edit->text(), 0), min, max);
    if (up)
        value = value >= max ? max : value + 1;
    else
        value = value <= min ? min : value - 1;
    edit->setText(QString::number(value));
    PrzyjmijFokus(edit);
    // Selecting everything lets the next typed digit replace the stepped value.
    edit->selectAll();
}

EdycjaLiczby::EdycjaLiczby(
    const QString& nazwa, Rodzaj rodzaj, double min, double max, QWidget* parent, const QString& nazwaUpDown)
    : QWidget(parent)
    , rodzaj_(rodzaj)
    , min_(min)
    , max_(max)
{
    setObjectName(nazwa + QStringLiteral("Ramka"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(nazwa);
    edit_->setMinimumWidth(56);
    row->addWidget(edit_, 1);

    unit_ = new QLabel(this);
    unit_->setObjectName(nazwa + QStringLiteral("Jednostka"));
    unit_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    unit_->hide();
    // This call must come after unit_ exists, because it reads Sufiks() from the label. It is also
    // where walidator_ is first set, which UstawSufiks relies on.
    UstawTylkoCyfry(false);

    upDown_ = new QWidget(this);
    upDown_->setObjectName(nazwaUpDown.isEmpty() ? nazwa + QStringLiteral("UpDown") : nazwaUpDown);
    auto* spin = new QVBoxLayout(upDown_);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    up_ = new QToolButton(upDown_);
    down_ = new QToolButton(upDown_);
    up_->setObjectName(upDown_->objectName() + QStringLiteral("Gora"));
    down_->setObjectName(upDown_->objectName() + QStringLiteral("Dol"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : { up_, down_ }) {
        // The buttons never take the focus: the edit keeps it, so the caret decides the step.
        b->setFocusPolicy(Qt::NoFocus);
        // A held button repeats its clicked signal, and each click makes one Krok.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        spin->addWidget(b);
    }
    // The spin pair sits against the edit, the unit after it; when the edit has a fixed width the spare
    // room goes behind them all, so nothing drifts away from the edit.
    row->addWidget(upDown_);
    row->addWidget(unit_);
    row->addStretch(0);

    connect(up_, &QToolButton::clicked, this, [this] { Krok(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Krok(false); });
    // The edit's own signals are forwarded, so callers can connect to the widget without reaching
    // into the edit.
    connect(edit_, &QLineEdit::textChanged, this, &EdycjaLiczby::textChanged);
    connect(edit_, &QLineEdit::editingFinished, this, &EdycjaLiczby::editingFinished);
}

void EdycjaLiczby::UstawSufiks(const QString& sufiks)
{
    unit_->setText(sufiks.trimmed());
    unit_->setVisible(!sufiks.trimmed().isEmpty());
    // The validator receives the unit untrimmed and trims it itself.
    walidator_->UstawSufiks(sufiks);
}

QString EdycjaLiczby::Sufiks() const
{
    // Restores the leading blank that UstawSufiks trimmed away, so a validator rebuilt from this
    // value gets the same unit.
    return unit_->text().isEmpty() ? QString() : QStringLiteral(" ") + unit_->text();
}

void EdycjaLiczby::UstawTylkoCyfry(bool tylkoCyfry)
{
    tylkoCyfry_ = tylkoCyfry;
    // Digits-only mode builds an integer validator with minimum 0, so a minus is never accepted;
    // otherwise the kind and the stored minimum decide. The current unit is carried into the new
    // validator.
    walidator_
        = UstawWalidatorLiczby(edit_, tylkoCyfry || rodzaj_ == Calkowita, tylkoCyfry ? 0.0 : min_, Sufiks());
}

void EdycjaLiczby::UstawZakres(double min, double max)
{
    min_ = min;
    max_ = max;
    UstawTylkoCyfry(tylkoCyfry_); // a negative minimum lets a minus sign in
}

QString EdycjaLiczby::text() const
{
    return edit_->text();
}

void EdycjaLiczby::setText(const QString& text)
{
    edit_->setText(text);
}

void EdycjaLiczby::Krok(bool up)
{
    // A disabled widget neither steps nor emits Krokowano.
    if (!isEnabled())
        return;
    if (rodzaj_ == Rzeczywista)
        ZmienWartoscRzeczywista(edit_, up, min_, max_);
    else
        ZmienWartoscCalkowita(edit_, up, int(std::floor(min_)), int(std::floor(max_)));
    // Emitted after the text is set, so handlers already read the new value.
    emit Krokowano(up);
}
