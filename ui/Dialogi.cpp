/*
 * Keeps one process-wide Dialogi in a function-local static, created with the do-nothing defaults
 * on first use. dialogi() hands out a reference to it and UstawDialogi swaps in another one. The
 * default methods answer false, zero or empty, which callers read as "cancelled".
 */
#include "ui/Dialogi.h"

namespace {
std::unique_ptr<Dialogi>& biezace()
{
    static std::unique_ptr<Dialogi> instance = std::make_unique<Dialogi>();
    return instance;
}
} // namespace

Dialogi& dialogi()
{
    return *biezace();
}

// A null argument is replaced by fresh defaults, so the stored pointer is never null and dialogi()
// can dereference it. The caller takes ownership of the previous object, e.g. to put a test's fake
// back later.
std::unique_ptr<Dialogi> UstawDialogi(std::unique_ptr<Dialogi> implementation)
{
    if (!implementation)
        implementation = std::make_unique<Dialogi>();
    std::swap(biezace(), implementation);
    return implementation;
}

bool Dialogi::EdytujElement(TFormManager&, GF_DaneItem&, bool)
{
    return false;
}

WynikUstawien Dialogi::Ustawienia(TFormManager&, int, int)
{
    return {};
}

void Dialogi::DopasujZdjecia(TFormManager&) { }

QString Dialogi::WybierzMotyw(QWidget*, const QString&)
{
    return {};
}

WynikKreatora Dialogi::WybierzSzablon(TFormManager&)
{
    return {};
}

int Dialogi::RozwinSzablon(TFormManager&, const QString&, int)
{
    return 0;
}

bool Dialogi::WczytajDaneWT(TFormManager&, const QString&)
{
    return false;
}

QList<int> Dialogi::WybierzOsoby(TFormManager&, const QString&, bool)
{
    return {};
}

// Both sizes are zeroed even on refusal, so a caller that reads them after a false answer still
// sees defined values.
bool Dialogi::WstawOsobeWT(TFormManager&, int, int, int, double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    return false;
}

bool Dialogi::WstawRodzicow(TFormManager&, int, int, int)
{
    return false;
}

bool Dialogi::WstawRodzineOsoby(TFormManager&, int, int, int)
{
    return false;
}

QString Dialogi::PobierzZdjecie(QWidget*, const QString&)
{
    return {};
}
