/*
 * Cuts a TextHTML to fit a page. The number of lines is capped by the page height over half the
 * font size, and the characters per line by the page width over a tenth of the font size. All
 * characters together are capped by MaksZnakowNaStronie. granica turns a length into such a cap,
 * and dlugoscZnakow turns a character budget into a markup length, so a cut never splits an
 * entity, tag or surrogate pair.
 */
#include "render/TekstNaStronie.h"

#include "render/TextHTML.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// The cap is the length over the per-character size, rounded up and kept within
// 1..MaksZnakowNaStronie: a height of 100 at font size 10 allows ceil(100 / 5) = 20 lines.
qsizetype granica(double dlugosc, double naZnak)
{
    // A page or font without a usable size bounds nothing but the total.
    if (!(dlugosc > 0) || !(naZnak > 0) || !std::isfinite(dlugosc / naZnak))
        return MaksZnakowNaStronie;
    return qsizetype(std::clamp(std::ceil(dlugosc / naZnak), 1.0, double(MaksZnakowNaStronie)));
}

// The length of the first `znaki` characters of a run's markup, an entity or a tag counting as one
// character and never split.
qsizetype dlugoscZnakow(const QString& run, qsizetype znaki)
{
    qsizetype i = 0;
    // Counts characters rather than code units: "&amp;x" asked for two characters gives 6. A '&'
    // or '<' whose closer is not within 12 code units counts alone, and a surrogate pair counts
    // once.
    for (qsizetype n = 0; i < run.size() && n < znaki; ++n) {
        const QChar c = run.at(i);
        const char16_t koniec = c == u'&' ? u';' : c == u'<' ? u'>' : 0;
        qsizetype k = -1;
        if (koniec)
            k = run.indexOf(QChar(koniec), i + 1);
        if (k > i && k - i <= 12)
            i = k + 1;
        else
            i += (c.isHighSurrogate() && i + 1 < run.size()) ? 2 : 1;
    }
    return i;
}

} // namespace

bool PrzytnijDoStrony(TextHTML& text, double pageWidth, double pageHeight, double fontSize)
{
    const qsizetype linie = granica(pageHeight, fontSize * 0.5);
    const qsizetype naLinie = granica(pageWidth, fontSize * 0.1);
    bool przyciety = false;
    if (text.Lines.size() > linie) {
        text.Lines.resize(linie);
        przyciety = true;
    }
    qsizetype zostalo = MaksZnakowNaStronie;
    for (qsizetype l = 0; l < text.Lines.size(); ++l) {
        TextLine& line = text.Lines[l];
        qsizetype wLinii = std::min(naLinie, zostalo);
        for (qsizetype f = 0; f < line.Fragments.size(); ++f) {
            TextFragment& run = line.Fragments[f];
            const qsizetype dlugosc = dlugoscZnakow(run.Text, wLinii);
            // A run that does not fit is cut and every later run of the line is dropped, including
            // this run when nothing of it is left. With the budget already at 0, the run is
            // dropped whole.
            if (dlugosc < run.Text.size() || wLinii == 0) {
                przyciety = true;
                run.Text.truncate(dlugosc);
                line.Fragments.resize(run.Text.isEmpty() ? f : f + 1);
                wLinii = 0;
                break;
            }
            wLinii -= std::min(wLinii, run.Text.size());
        }
        // A cut line uses up its whole allowance, since wLinii is 0 after a cut.
        zostalo -= std::min(naLinie, zostalo) - wLinii;
        // Once the page total is spent, every later line is dropped.
        if (zostalo <= 0 && l + 1 < text.Lines.size()) {
            text.Lines.resize(l + 1);
            przyciety = true;
            break;
        }
    }
    return przyciety;
}

QString ZnakiTekstu(const TextHTML& text)
{
    // Runs are joined as markup, with nothing added between lines.
    QString znaki;
    for (const TextLine& line : text.Lines)
        for (const TextFragment& run : line.Fragments)
            znaki += run.Text;
    return znaki;
}
