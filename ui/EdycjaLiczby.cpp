#include "ui/EdycjaLiczby.h"

#include "model/Globalneunit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// 1-based position of the decimal mark: "." first, else ",", else the text length.
int PozycjaZnacznika(const QString& text)
{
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
    if (MozePrzyjacFokus(edit) && !edit->hasFocus())
        edit->setFocus(Qt::OtherFocusReason);
}

} // namespace

double TekstNaDoubleDo(const QString& text, double def, double max)
{
    return std::min(TekstNaDouble(text, def, true), max);
}

void ZmienWartoscRzeczywista(QLineEdit* edit, bool up, double min, double max)
{
    if (!edit)
        return;
    const QString before = edit->text();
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

    const QString after = DoubleNaTekst(value, 2);
    edit->setText(after);
    const int newMark = PozycjaZnacznika(after);
    PrzyjmijFokus(edit);
    if (step == 1.0)
        edit->setSelection(0, std::max(0, newMark - 1));
    else
        edit->setSelection(newMark, std::max(0, int(after.size()) - newMark));
}

void ZmienWartoscCalkowita(QLineEdit* edit, bool up, int min, int max)
{
    if (!edit)
        return;
    int value = std::clamp(TekstNaInt(edit->text(), 0), min, max);
    if (up)
        value = value >= max ? max : value + 1;
    else
        value = value <= min ? min : value - 1;
    edit->setText(QString::number(value));
    PrzyjmijFokus(edit);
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
    unit_->hide();
    row->addWidget(unit_);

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
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        spin->addWidget(b);
    }
    row->addWidget(upDown_);

    connect(up_, &QToolButton::clicked, this, [this] { Krok(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Krok(false); });
    connect(edit_, &QLineEdit::textChanged, this, &EdycjaLiczby::textChanged);
    connect(edit_, &QLineEdit::editingFinished, this, &EdycjaLiczby::editingFinished);
}

void EdycjaLiczby::UstawSufiks(const QString& sufiks)
{
    unit_->setText(sufiks.trimmed());
    unit_->setVisible(!sufiks.trimmed().isEmpty());
}

QString EdycjaLiczby::Sufiks() const
{
    return unit_->text().isEmpty() ? QString() : QStringLiteral(" ") + unit_->text();
}

void EdycjaLiczby::UstawTylkoCyfry(bool tylkoCyfry)
{
    if (tylkoCyfry)
        edit_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    else
        edit_->setValidator(nullptr);
}

void EdycjaLiczby::UstawZakres(double min, double max)
{
    min_ = min;
    max_ = max;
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
    if (!isEnabled())
        return;
    if (rodzaj_ == Rzeczywista)
        ZmienWartoscRzeczywista(edit_, up, min_, max_);
    else
        ZmienWartoscCalkowita(edit_, up, int(std::floor(min_)), int(std::floor(max_)));
    emit Krokowano(up);
}
