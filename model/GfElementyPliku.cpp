/*
 * Writes a project's items into a PP_Settings store as key=value lines, one line per field through
 * DodajLinie, and sends reading on to WczytajElementy. The number helpers format sizes to whole
 * hundredths, glyph and crop scales in their shortest exact form and positions as whole numbers,
 * using the user's decimal mark where there are decimals. Multi-line texts have their line breaks
 * coded; any other string has them turned into blanks. ZapiszElementy walks the list, skips items
 * ElementDoZapisu rejects and numbers each written item by its position + 1, while ZapiszElement
 * picks the keys by item type.
 */
#include "model/GfElementyPliku.h"

#include "model/GfDane.h"
#include "model/GfOperacje.h"
#include "model/Globalneunit.h"
#include "model/Pp_settings.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The mark comes from the default QLocale, so the same value is written with a different mark
// under a different user locale.
QString znakDziesietny()
{
    return QLocale().decimalPoint();
}

QString liczbaNaTekst(double value, int precision, const QString& mark)
{
    // The zero test also catches -0.0, so "-0" is never written; NaN and infinities are written as
    // 0 too.
    if (!std::isfinite(value) || value == 0.0)
        value = 0.0;
    QString text = QString::number(value, 'g', precision);
    // QString::number always uses '.', so it is swapped for the locale's mark afterwards.
    text.replace(u'.', mark);
    return text;
}

// A real that must survive a save and load exactly (glyph scales, crop scale): shortest exact form.
QString dokladnaNaTekst(double value, const QString& mark)
{
    // FloatingPointShortest, passed as the precision, asks for the fewest digits that read back to
    // the same double.
    return liczbaNaTekst(value, QLocale::FloatingPointShortest, mark);
}

QString rozmiarNaTekst(double value, const QString& mark)
{
    if (!std::isfinite(value))
        value = 0;
    // Example: 3.14159 gives 314.159, rounded to 314, written "3" + mark + "14"; 2.5 gives 250,
    // fraction 50, written "2" + mark + "5" with the trailing zero dropped.
    const double hundredths = std::round(value * 100.0);
    // A value too large for whole hundredths (they would not be exact, or not finite) is written as it is.
    if (!(std::fabs(hundredths) < 1e15))
        return dokladnaNaTekst(value, mark);
    // Whole hundredths: the integer part, then the decimals without trailing zeros.
    const qint64 n = qint64(hundredths);
    // Division and remainder work on the magnitude, and the sign is added separately so that -0.3
    // (hundredths -30) still comes out "-0" + mark + "3". The 1e15 bound keeps -n from
    // overflowing.
    const quint64 a = quint64(n < 0 ? -n : n);
    QString text = QString::number(a / 100);
    if (n < 0)
        text.prepend(u'-');
    const int fraction = int(a % 100);
    if (fraction != 0) {
        text += mark;
        // Each decimal digit is built by character arithmetic, so the output is the same under
        // every locale.
        text += QChar(u'0' + fraction / 10);
        if (fraction % 10 != 0)
            text += QChar(u'0' + fraction % 10);
    }
    return text;
}

// X, Y, XTO, YTO: the whole part, the fraction dropped.
QString pozycjaNaTekst(double value)
{
    if (!std::isfinite(value))
        value = 0;
    // Truncation goes toward zero (-2.7 becomes -2), and the clamp keeps the result inside int
    // range before the integer conversion.
    value = std::clamp(
        std::trunc(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return QString::number(qint64(value));
}

// Every line break (CR LF, CR or LF) becomes code.
QString zakodujNoweLinie(QString text, const QString& code)
{
    // CR LF is replaced first so a Windows break becomes one code rather than two.
    text.replace(kCrLf, code);
    text.replace(u'\r', code);
    text.replace(u'\n', code);
    return text;
}

// Values that take no part in line structure: a stray line break becomes a blank.
QString bezNowychLinii(QString text)
{
    // As above, CR LF goes first so it yields a single blank.
    text.replace(kCrLf, QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

// The public form of rozmiarNaTekst, taking the current locale's decimal mark.
QString RozmiarNaTekst(double value)
{
    return rozmiarNaTekst(value, znakDziesietny());
}

bool ElementDoZapisu(const GF_DaneItem& item)
{
    // Cleared slots are never written.
    if (item.TypeItem == GF_TypPusty)
        return false;
    // A text from an older file may carry only its drawn text: it is written too.
    if (item.TypeItem == GF_TypTekst && item.TextR.isEmpty() && item.TextD.isEmpty())
        return false;
    return true;
}

void ZapiszElement(GF_DaneItem& item, PP_Settings& store, bool withoutPhotos, const QString& prefix)
{
    // With prefix "_3" each line starts "GF_Item_3_", e.g. "GF_Item_3_Width=12.5".
    const QString head = QStringLiteral("GF_Item") + prefix + u'_';
    // put writes the value raw, so only callers that have already coded or stripped line breaks
    // may use it directly; str strips them.
    auto put = [&](QLatin1String key, const QString& value) { store.DodajLinie(head + key + u'=' + value); };
    auto str = [&](QLatin1String key, const QString& value) { put(key, bezNowychLinii(value)); };
    auto num = [&](QLatin1String key, int value) { put(key, QString::number(value)); };
    const QString mark = znakDziesietny();
    auto size = [&](QLatin1String key, double value) { put(key, rozmiarNaTekst(value, mark)); };
    auto exact = [&](QLatin1String key, double value) { put(key, dokladnaNaTekst(value, mark)); };
    auto pos = [&](QLatin1String key, double value) { put(key, pozycjaNaTekst(value)); };
    const QString infoCode = QString::fromUtf16(KodNowejLiniiOpisu);
    const QString textCode = QString::fromUtf16(KodNowejLiniiTekstu);

    const int t = item.TypeItem;
    const GF_ParametryGraficzneGrupy& s = item.Style;
    const GF_KadrZdjecia& c = item.Crop;
    const GF_ParametryLinii& l = item.LineParams;

    // Without photos the file name is left out, but its MD5 line is still written.
    if (!withoutPhotos)
        str(QLatin1String("ImgFileName"), item.ImgFileName);
    str(QLatin1String("ImgFileNameMD5"), item.ImgFileNameMD5);
    if (t == GF_TypZnak) {
        str(QLatin1String("CharFont"), item.CharFont);
        str(QLatin1String("CharLitera"), item.CharLitera);
        exact(QLatin1String("CharScalaX"), item.CharScalaX);
        exact(QLatin1String("CharScalaY"), item.CharScalaY);
    }
    if (t == GF_TypOsoba) {
        num(QLatin1String("PersonGroup"), item.PersonGroup);
        num(QLatin1String("PersonSex"), item.PersonSex);
        // PersonInfo keeps its line structure through its own code, unlike the other person
        // strings, which lose it.
        put(QLatin1String("PersonInfo"), zakodujNoweLinie(item.PersonInfo, infoCode));
        str(QLatin1String("PersonForename"), item.PersonForename);
        str(QLatin1String("PersonSurename"), item.PersonSurename);
        str(QLatin1String("PersonFamilyname"), item.PersonFamilyname);
        str(QLatin1String("PersonBirthDate"), item.PersonBirthDate);
        str(QLatin1String("PersonDeathDate"), item.PersonDeathDate);
        num(QLatin1String("GenoID"), item.GenoID);
    }
    size(QLatin1String("Width"), item.Width);
    size(QLatin1String("Height"), item.Height);
    num(QLatin1String("TypeItem"), item.TypeItem);
    // Clip IDs below 1 produce no line at all.
    if (item.ClipItemID >= 1)
        num(QLatin1String("ClipItemID"), item.ClipItemID);
    if (item.ClipID >= 1)
        num(QLatin1String("ClipID"), item.ClipID);
    if (t == GF_TypTekst) {
        put(QLatin1String("TextR"), zakodujNoweLinie(item.TextR, textCode));
        put(QLatin1String("TextD"), zakodujNoweLinie(item.TextD, textCode));
        str(QLatin1String("TextFont"), item.TextFont);
        num(QLatin1String("TextColor"), item.TextColor);
        num(QLatin1String("TextSize"), item.TextSize);
        num(QLatin1String("TextShadowColor"), item.TextShadowColor);
        num(QLatin1String("TextShadow"), item.TextShadow);
        num(QLatin1String("TextAlign"), item.TextAlign);
    }
    if (t == GF_TypOsoba || t == GF_TypObraz) {
        size(QLatin1String("PI_X1"), c.PI_X1);
        size(QLatin1String("PI_Y1"), c.PI_Y1);
        size(QLatin1String("PI_X2"), c.PI_X2);
        size(QLatin1String("PI_Y2"), c.PI_Y2);
        exact(QLatin1String("PI_Scale"), c.PI_Scale);
        size(QLatin1String("PI_ScaleInner"), c.PI_ScaleInner);
        size(QLatin1String("PI_ImgW"), c.PI_ImgW);
        size(QLatin1String("PI_ImgH"), c.PI_ImgH);
    }
    num(QLatin1String("FrameText"), s.FrameText);
    num(QLatin1String("FramePerson"), s.FramePerson);
    size(QLatin1String("FrameSize"), s.FrameSize);
    num(QLatin1String("Frame"), s.Frame);
    num(QLatin1String("FrameBorderOut"), s.FrameBorderOut);
    num(QLatin1String("FrameBorderIn"), s.FrameBorderIn);
    num(QLatin1String("FrameBorderOutShow"), s.FrameBorderOutShow ? 1 : 0);
    num(QLatin1String("FrameColor"), s.FrameColor);
    num(QLatin1String("FrameColorBack1"), s.FrameColorBack1);
    num(QLatin1String("FrameColorTransparent"), s.FrameColorTransparent);
    num(QLatin1String("FrameColorBack2"), s.FrameColorBack2);
    num(QLatin1String("FrameColorTloType"), s.FrameColorTloType);
    num(QLatin1String("FrameLineCurve"), s.FrameLineCurve ? 1 : 0);
    num(QLatin1String("FrameLineDown"), s.FrameLineDown ? 1 : 0);
    // The caption transparency is clamped once for both branches below (150 is written as 100, -5
    // as 0); the item itself keeps its value.
    const int captionAlpha = std::clamp(s.SignatureFrameTransparancy, 0, 100);
    // Signs get only three caption keys, persons all eight.
    if (t == GF_TypZnak) {
        num(QLatin1String("SignatureFrameTransparancy"), captionAlpha);
        num(QLatin1String("SignatureFrameType"), s.SignatureFrameType);
        num(QLatin1String("SignatureFrameFill"), s.SignatureFrameFill);
    }
    if (t == GF_TypOsoba) {
        num(QLatin1String("SignatureFrameType"), s.SignatureFrameType);
        num(QLatin1String("SignatureFrameFill"), s.SignatureFrameFill);
        num(QLatin1String("SignatureFrameAlign"), s.SignatureFrameAlign);
        num(QLatin1String("SignatureFrameBorder"), s.SignatureFrameBorder);
        num(QLatin1String("SignatureFrameFontColor"), s.SignatureFrameFontColor);
        num(QLatin1String("SignatureFrameTransparancy"), captionAlpha);
        num(QLatin1String("SignatureFrameFontSize"), s.SignatureFrameFontSize);
        str(QLatin1String("SignatureFrameFontName"), s.SignatureFrameFontName);
    }
    if (t == GF_TypTekst || t == GF_TypObraz) {
        num(QLatin1String("Align"), item.Align);
        num(QLatin1String("CenterV"), item.CenterV);
        size(QLatin1String("CenterVMargin"), item.CenterVMargin);
        num(QLatin1String("CenterH"), item.CenterH);
        size(QLatin1String("CenterHMargin"), item.CenterHMargin);
    }
    // Every item writes X and Y; only lines also write their end point.
    pos(QLatin1String("X"), item.X);
    pos(QLatin1String("Y"), item.Y);
    if (t == GF_TypLinia) {
        pos(QLatin1String("XTO"), item.XTO);
        pos(QLatin1String("YTO"), item.YTO);
        num(QLatin1String("LineColor"), l.LineColor);
        num(QLatin1String("LineStyle"), l.LineStyle);
        size(QLatin1String("LineWidth"), l.LineWidth);
        num(QLatin1String("LineTransparancy"), l.LineTransparancy);
        num(QLatin1String("LineBrushFrom"), l.LineBrushFrom);
        num(QLatin1String("LineBrushTo"), l.LineBrushTo);
        num(QLatin1String("LineBrushStyle"), l.LineBrushStyle);
        num(QLatin1String("LineBegin"), l.LineBegin);
        num(QLatin1String("LineEnd"), l.LineEnd);
    }
}

void ZapiszElementy(GF_Dane& list, PP_Settings& store, bool withoutPhotos)
{
    // Numbers follow list positions, so skipped items leave gaps: with slot 1 empty, slots 0 and 2
    // are written as items 1 and 3.
    for (size_t p = 0; p < list.Elementy.size(); ++p) {
        GF_DaneItem& item = list.Elementy[p];
        if (!ElementDoZapisu(item))
            continue;
        // This changes the stored item itself, not just the written lines.
        if (item.TypeItem != GF_TypLinia)
            item.XTO = item.YTO = 0;
        ZapiszElement(item, store, withoutPhotos, u'_' + QString::number(p + 1));
    }
}

bool SerializujElementy(GF_Dane& list, PP_Settings& store, bool reading, bool withoutPhotos, QString* error)
{
    // error is only touched on reading; writing always succeeds.
    if (reading)
        return WczytajElementy(list, store, error);
    ZapiszElementy(list, store, withoutPhotos);
    return true;
}
