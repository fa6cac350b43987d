// Reading the item lines of project files.
#include "model/GfElementyPliku.h"

#include "model/BezpiecznyPlik.h"
#include "model/DlugoscTekstu.h"
#include "model/GfDane.h"
#include "model/GfKadrowanie.h"
#include "model/GfOperacje.h"
#include "model/Globalneunit.h"
#include "model/Pp_settings.h"

#include <QHash>
#include <QSet>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Line break written in place of the newline code of a stored text.
const QString kCrLf = QStringLiteral("\r\n");

// Every occurrence of code in the stored text becomes CR LF; text is taken by value so the
// replacement works on its own copy.
QString odkodujNoweLinie(QString text, const QString& code)
{
    return text.replace(code, kCrLf);
}

// Codes of the known keys. They must stay distinct and non-negative, because -1 marks an empty
// slot in the lookup table of znajdzKlucz.
enum Klucz {
    kImgFileName,
    kImgFileNameMD5,
    kCharFont,
    kCharLitera,
    kCharScalaX,
    kCharScalaY,
    kPersonGroup,
    kPersonSex,
    kPersonInfo,
    kPersonForename,
    kPersonSurename,
    kPersonFamilyname,
    kPersonBirthDate,
    kPersonDeathDate,
    kGenoID,
    kWidth,
    kHeight,
    kTypeItem,
    kClipItemID,
    kClipID,
    kTextR,
    kTextD,
    kTextFont,
    kTextColor,
    kTextSize,
    kTextShadowColor,
    kTextShadow,
    kTextAlign,
    kPI_X1,
    kPI_Y1,
    kPI_X2,
    kPI_Y2,
    kPI_Scale,
    kPI_ScaleInner,
    kPI_ImgW,
    kPI_ImgH,
    kFrameText,
    kFramePerson,
    kFrameSize,
    kFrame,
    kFrameBorderOut,
    kFrameBorderIn,
    kFrameBorderOutShow,
    kFrameColor,
    kFrameColorBack1,
    kFrameColorTransparent,
    kFrameColorBack2,
    kFrameColorTloType,
    kFrameLineCurve,
    kFrameLineDown,
    kSignatureFrameTransparancy,
    kSignatureFrameType,
    kSignatureFrameFill,
    kSignatureFrameAlign,
    kSignatureFrameBorder,
    kSignatureFrameFontColor,
    kSignatureFrameFontSize,
    kSignatureFrameFontName,
    kAlign,
    kCenterV,
    kCenterVMargin,
    kCenterH,
    kCenterHMargin,
    kX,
    kY,
    kXTO,
    kYTO,
    kLineColor,
    kLineStyle,
    kLineWidth,
    kLineTransparancy,
    kLineBrushFrom,
    kLineBrushTo,
    kLineBrushStyle,
    kLineBegin,
    kLineEnd,
    kText,
};

const std::vector<std::pair<QString, int>>& klucze()
{
    // Built once on first use. Several file names may map to one code: PersonSignature and
    // ImgPodpis are read as PersonInfo.
    static const std::vector<std::pair<QString, int>> map = [] {
        std::vector<std::pair<QString, int>> m = {
            { QStringLiteral("ImgFileName"), kImgFileName },
            { QStringLiteral("ImgFileNameMD5"), kImgFileNameMD5 },
            { QStringLiteral("CharFont"), kCharFont },
            { QStringLiteral("CharLitera"), kCharLitera },
            { QStringLiteral("CharScalaX"), kCharScalaX },
            { QStringLiteral("CharScalaY"), kCharScalaY },
            { QStringLiteral("PersonGroup"), kPersonGroup },
            { QStringLiteral("PersonSex"), kPersonSex },
            { QStringLiteral("PersonInfo"), kPersonInfo },
            { QStringLiteral("PersonSignature"), kPersonInfo },
            { QStringLiteral("ImgPodpis"), kPersonInfo },
            { QStringLiteral("PersonForename"), kPersonForename },
            { QStringLiteral("PersonSurename"), kPersonSurename },
            { QStringLiteral("PersonFamilyname"), kPersonFamilyname },
            { QStringLiteral("PersonBirthDate"), kPersonBirthDate },
            { QStringLiteral("PersonDeathDate"), kPersonDeathDate },
            { QStringLiteral("GenoID"), kGenoID },
            { QStringLiteral("Width"), kWidth },
            { QStringLiteral("Height"), kHeight },
            { QStringLiteral("TypeItem"), kTypeItem },
            { QStringLiteral("ClipItemID"), kClipItemID },
            { QStringLiteral("ClipID"), kClipID },
            { QStringLiteral("TextR"), kTextR },
            { QStringLiteral("TextD"), kTextD },
            { QStringLiteral("TextFont"), kTextFont },
            { QStringLiteral("TextColor"), kTextColor },
            { QStringLiteral("TextSize"), kTextSize },
            { QStringLiteral("TextShadowColor"), kTextShadowColor },
            { QStringLiteral("TextShadow"), kTextShadow },
            { QStringLiteral("TextAlign"), kTextAlign },
            { QStringLiteral("PI_X1"), kPI_X1 },
            { QStringLiteral("PI_Y1"), kPI_Y1 },
            { QStringLiteral("PI_X2"), kPI_X2 },
            { QStringLiteral("PI_Y2"), kPI_Y2 },
            { QStringLiteral("PI_Scale"), kPI_Scale },
            { QStringLiteral("PI_ScaleInner"), kPI_ScaleInner },
            { QStringLiteral("PI_ImgW"), kPI_ImgW },
            { QStringLiteral("PI_ImgH"), kPI_ImgH },
            { QStringLiteral("FrameText"), kFrameText },
            { QStringLiteral("FramePerson"), kFramePerson },
            { QStringLiteral("FrameSize"), kFrameSize },
            { QStringLiteral("Frame"), kFrame },
            { QStringLiteral("FrameBorderOut"), kFrameBorderOut },
            { QStringLiteral("FrameBorderIn"), kFrameBorderIn },
            { QStringLiteral("FrameBorderOutShow"), kFrameBorderOutShow },
            { QStringLiteral("FrameColor"), kFrameColor },
            { QStringLiteral("FrameColorBack1"), kFrameColorBack1 },
            { QStringLiteral("FrameColorTransparent"), kFrameColorTransparent },
            { QStringLiteral("FrameColorBack2"), kFrameColorBack2 },
            { QStringLiteral("FrameColorTloType"), kFrameColorTloType },
            { QStringLiteral("FrameLineCurve"), kFrameLineCurve },
            { QStringLiteral("FrameLineDown"), kFrameLineDown },
            { QStringLiteral("SignatureFrameTransparancy"), kSignatureFrameTransparancy },
            { QStringLiteral("SignatureFrameType"), kSignatureFrameType },
            { QStringLiteral("SignatureFrameFill"), kSignatureFrameFill },
            { QStringLiteral("SignatureFrameAlign"), kSignatureFrameAlign },
            { QStringLiteral("SignatureFrameBorder"), kSignatureFrameBorder },
            { QStringLiteral("SignatureFrameFontColor"), kSignatureFrameFontColor },
            { QStringLiteral("SignatureFrameFontSize"), kSignatureFrameFontSize },
            { QStringLiteral("SignatureFrameFontName"), kSignatureFrameFontName },
            { QStringLiteral("Align"), kAlign },
            { QStringLiteral("CenterV"), kCenterV },
            { QStringLiteral("CenterVMargin"), kCenterVMargin },
            { QStringLiteral("CenterH"), kCenterH },
            { QStringLiteral("CenterHMargin"), kCenterHMargin },
            { QStringLiteral("X"), kX },
            { QStringLiteral("Y"), kY },
            { QStringLiteral("XTO"), kXTO },
            { QStringLiteral("YTO"), kYTO },
            { QStringLiteral("LineColor"), kLineColor },
            { QStringLiteral("LineStyle"), kLineStyle },
            { QStringLiteral("LineWidth"), kLineWidth },
            { QStringLiteral("LineTransparancy"), kLineTransparancy },
            { QStringLiteral("LineBrushFrom"), kLineBrushFrom },
            { QStringLiteral("LineBrushTo"), kLineBrushTo },
            { QStringLiteral("LineBrushStyle"), kLineBrushStyle },
            { QStringLiteral("LineBegin"), kLineBegin },
            { QStringLiteral("LineEnd"), kLineEnd },
            { QStringLiteral("Text"), kText },
        };
        return m;
    }();
    return map;
}

// Refuses a name that holds a path separator or a colon, or is "." or "..". An empty name passes.
bool nazwaRoboczaPoprawna(QStringView name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') && name != u"."
        && name != u"..";
}

// Every line of an item asks for its key: the names sit in an open table under a hash of their length
// and three letters, so a key costs one or two comparisons of its letters.
constexpr size_t kRozmiarTablicyKluczy = 1024;

size_t skrotKlucza(QStringView key)
{
    const size_t n = size_t(key.size());
    if (n == 0)
        return 0;
    // Example: for "X" (88), 1*131 + 88*31 + 88*7 + 88*3 = 3739, and 3739 mod 1024 = 667. An empty
    // key maps to slot 0.
    return (n * 131 + key[0].unicode() * 31 + key[n - 1].unicode() * 7 + key[n / 2].unicode() * 3)
        % kRozmiarTablicyKluczy;
}

int znajdzKlucz(QStringView key)
{
    // A slot whose code is below 0 is empty.
    struct Wpis {
        QStringView name;
        int code = -1;
    };
    // The views point into the strings of klucze()'s static table, which lives for the whole run,
    // so they stay valid.
    static const std::vector<Wpis> table = [] {
        std::vector<Wpis> t(kRozmiarTablicyKluczy);
        for (const auto& [name, code] : klucze()) {
            size_t h = skrotKlucza(name);
            // Linear probing: a taken slot passes the entry to the next one, wrapping at 1024. The
            // table holds far fewer names than slots, so a free one is always reached.
            while (t[h].code >= 0)
                h = (h + 1) % kRozmiarTablicyKluczy;
            t[h] = { QStringView(name), code };
        }
        return t;
    }();
    // A lookup follows the same probe chain and stops at the first empty slot, so a name that is
    // not in the table costs only the probes up to that gap.
    for (size_t h = skrotKlucza(key); table[h].code >= 0; h = (h + 1) % kRozmiarTablicyKluczy) {
        const QStringView name = table[h].name;
        // Names must match exactly, code unit for code unit, so "width" does not find Width.
        if (name.size() == key.size()
            && std::equal(name.utf16(), name.utf16() + name.size(), key.utf16()))
            return table[h].code;
    }
    return -1;
}

bool wczytajKlucz(GF_DaneItem& item, QStringView key, QStringView value, QString* error)
{
    const int code = znajdzKlucz(key);
    if (code < 0)
        return true; // an unknown key is ignored
    GF_ParametryGraficzneGrupy& s = item.Style;
    GF_KadrZdjecia& c = item.Crop;
    GF_ParametryLinii& l = item.LineParams;

    int v = 0;
    // The integer keys read value strictly into v. On failure the lambda writes an error naming
    // the key and the value, and the read fails.
    auto integer = [&]() {
        if (TekstNaIntScisle(value, v))
            return true;
        if (error)
            *error = QStringLiteral("Niepoprawna liczba całkowita w kluczu %1: \"%2\"").arg(key, value);
        return false;
    };
    // Decimal keys go through TekstNaDouble, each with its own def: 2 for scales and margins, 50
    // for width and height, -1 for crop corners.
    auto size = [&](double def) { return TekstNaDouble(value, def, true); };
    static const QString infoCode = QString::fromUtf16(KodNowejLiniiOpisu);
    static const QString textCode = QString::fromUtf16(KodNowejLiniiTekstu);

    switch (code) {
    case kImgFileName:
        item.ImgFileName = value.toString();
        return true;
    case kImgFileNameMD5:
        // The working copy is a bare name in the working folder; a path is not trusted (a new copy is made).
        item.ImgFileNameMD5 = nazwaRoboczaPoprawna(value) ? value.toString() : QString();
        return true;
    case kCharFont:
        item.CharFont = value.toString();
        return true;
    case kCharLitera:
        item.CharLitera = value.toString();
        return true;
    case kCharScalaX:
        item.CharScalaX = size(2);
        return true;
    case kCharScalaY:
        item.CharScalaY = size(2);
        return true;
    // Caption lines are cut at a length a poster can use.
    case kPersonInfo:
        // left() limits the value before it is copied. The info is allowed four times the length
        // of the name fields, and its newline code is decoded before PrzytnijTekst.
        item.PersonInfo = PrzytnijTekst(odkodujNoweLinie(value.left(4 * MaksDlugoscTekstu).toString(), infoCode));
        return true;
    case kPersonForename:
        item.PersonForename = PrzytnijTekst(value.left(MaksDlugoscTekstu + 1).toString());
        return true;
    case kPersonSurename:
        item.PersonSurename = PrzytnijTekst(value.left(MaksDlugoscTekstu + 1).toString());
        return true;
    case kPersonFamilyname:
        item.PersonFamilyname = PrzytnijTekst(value.left(MaksDlugoscTekstu + 1).toString());
        return true;
    case kPersonBirthDate:
        item.PersonBirthDate = PrzytnijTekst(value.left(MaksDlugoscTekstu + 1).toString());
        return true;
    case kPersonDeathDate:
        item.PersonDeathDate = PrzytnijTekst(value.left(MaksDlugoscTekstu + 1).toString());
        return true;
    case kWidth:
        item.Width = size(50);
        return true;
    case kHeight:
        item.Height = size(50);
        return true;
    case kTextR:
        item.TextR = odkodujNoweLinie(value.toString(), textCode);
        return true;
    case kTextD:
        item.TextD = odkodujNoweLinie(value.toString(), textCode);
        return true;
    case kText:
        item.Text = odkodujNoweLinie(value.toString(), textCode);
        return true;
    case kTextFont:
        item.TextFont = value.toString();
        return true;
    case kPI_X1:
        c.PI_X1 = size(-1);
        return true;
    case kPI_Y1:
        c.PI_Y1 = size(-1);
        return true;
    case kPI_X2:
        c.PI_X2 = size(-1);
        return true;
    case kPI_Y2:
        c.PI_Y2 = size(-1);
        return true;
    case kPI_Scale:
        c.PI_Scale = size(1);
        return true;
    case kPI_ScaleInner:
        c.PI_ScaleInner = size(1);
        return true;
    case kPI_ImgW:
        c.PI_ImgW = size(0);
        return true;
    case kPI_ImgH:
        c.PI_ImgH = size(0);
        return true;
    case kFrameSize:
        s.FrameSize = size(1);
        return true;
    case kFrameBorderOutShow:
        // This is not a strict read: a malformed value does not fail the line, and only the value
        // 1 turns the outer lines on.
        s.FrameBorderOutShow = TekstNaInt(value.toString(), 1) == 1;
        return true;
    case kSignatureFrameFontName:
        s.SignatureFrameFontName = value.toString();
        return true;
    case kCenterVMargin:
        item.CenterVMargin = size(2);
        return true;
    case kCenterHMargin:
        item.CenterHMargin = size(2);
        return true;
    case kLineWidth:
        l.LineWidth = size(0.5);
        return true;
    default:
        break;
    }

    // Every other key holds an integer, read strictly.
    if (!integer())
        return false;
    switch (code) {
    case kPersonGroup:
        // A group outside the ten known ones is the undetermined group.
        item.PersonGroup = (v >= 0 && v <= 9) ? v : 9;
        break;
    case kPersonSex:
        item.PersonSex = v;
        break;
    case kGenoID:
        item.GenoID = v;
        break;
    case kTypeItem:
        // An unknown kind is read as a cleared slot, which nothing draws or saves.
        item.TypeItem = CzyZnanyTyp(v) ? v : GF_TypPusty;
        break;
    case kClipItemID:
        // Numbers of 0 or below mean no sign.
        item.ClipItemID = v < 1 ? -1 : v;
        break;
    case kClipID:
        item.ClipID = v < 1 ? -1 : v;
        break;
    case kTextColor:
        item.TextColor = v;
        break;
    case kTextSize:
        // The size is at least 1: 0 or a negative size becomes 1.
        item.TextSize = std::max(v, 1);
        break;
    case kTextShadowColor:
        item.TextShadowColor = v;
        break;
    case kTextShadow:
        item.TextShadow = v;
        break;
    case kTextAlign:
        item.TextAlign = v;
        break;
    case kFrameText:
        s.FrameText = v;
        break;
    case kFramePerson:
        s.FramePerson = v;
        break;
    case kFrame:
        s.Frame = v;
        break;
    case kFrameBorderOut:
        s.FrameBorderOut = v;
        break;
    case kFrameBorderIn:
        s.FrameBorderIn = v;
        break;
    case kFrameColor:
        s.FrameColor = v;
        break;
    case kFrameColorBack1:
        s.FrameColorBack1 = v;
        break;
    case kFrameColorTransparent:
        s.FrameColorTransparent = v;
        break;
    case kFrameColorBack2:
        s.FrameColorBack2 = v;
        break;
    case kFrameColorTloType:
        s.FrameColorTloType = v;
        break;
    case kFrameLineCurve:
        s.FrameLineCurve = v == 1;
        break;
    case kFrameLineDown:
        s.FrameLineDown = v == 1;
        break;
    case kSignatureFrameTransparancy:
        // Example: 150 becomes 100, and -5 becomes 0.
        s.SignatureFrameTransparancy = std::clamp(v, 0, 100);
        break;
    case kSignatureFrameType:
        s.SignatureFrameType = v;
        break;
    case kSignatureFrameFill:
        s.SignatureFrameFill = v;
        break;
    case kSignatureFrameAlign:
        // A value outside 0..2 falls back to 1, centred.
        s.SignatureFrameAlign = (v < 0 || v > 2) ? 1 : v;
        break;
    case kSignatureFrameBorder:
        s.SignatureFrameBorder = v;
        break;
    case kSignatureFrameFontColor:
        s.SignatureFrameFontColor = v;
        break;
    case kSignatureFrameFontSize:
        s.SignatureFrameFontSize = std::max(v, 1);
        break;
    case kAlign:
        item.Align = v;
        break;
    case kCenterV:
        item.CenterV = v;
        break;
    case kCenterH:
        item.CenterH = v;
        break;
    case kX:
        // Positions are read as whole numbers: a value with a fraction fails the strict integer
        // read and stops the load.
        item.X = v;
        break;
    case kY:
        item.Y = v;
        break;
    case kXTO:
        item.XTO = v;
        break;
    case kYTO:
        item.YTO = v;
        break;
    case kLineColor:
        l.LineColor = v;
        break;
    case kLineStyle:
        l.LineStyle = v;
        break;
    case kLineTransparancy:
        // Example: a stored 0 becomes 10, the least visibility a line keeps.
        l.LineTransparancy = std::clamp(v, 10, 100);
        break;
    case kLineBrushFrom:
        l.LineBrushFrom = v;
        break;
    case kLineBrushTo:
        l.LineBrushTo = v;
        break;
    case kLineBrushStyle:
        l.LineBrushStyle = v;
        break;
    case kLineBegin:
        l.LineBegin = v;
        break;
    case kLineEnd:
        l.LineEnd = v;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

// Converts rich text into the text markup. It may be empty; UzupelnijElementy checks it before
// each call.
std::function<QString(const QString& textR)> gZnacznikiZRtf;

// Counts the distinct item numbers among the item lines and stops once the count passes limit.
// Example: lines for items 3, 3, 5 give 2. With limit 1, the loop breaks after 5 is inserted and
// also returns 2.
int LiczbaElementowWLiniach(const QStringList& lines, int limit)
{
    static const QString head = QStringLiteral("GF_Item_");
    QSet<int> numbers;
    int previous = 0;
    bool first = true;
    for (const QString& line : lines) {
        if (!line.startsWith(head))
            continue;
        const qsizetype u = line.indexOf(u'_', head.size());
        int n = 0;
        // A line whose number is not an integer is skipped here, without counting toward any item.
        if (u < 0 || !TekstNaIntScisle(QStringView(line).mid(head.size(), u - head.size()), n))
            continue; // the reader reports such a line
        // The lines of one item follow each other: the set sees each item about once.
        if (first || n != previous) {
            // A number that shows up again after other items is inserted again, which the set
            // ignores.
            numbers.insert(n);
            if (numbers.size() > limit)
                break;
        }
        previous = n;
        first = false;
    }
    return int(numbers.size());
}

bool WczytajKluczElementu(GF_DaneItem& item, const QString& key, const QString& value, QString* error)
{
    // Public form of wczytajKlucz for callers that hold a key and a value as strings.
    return wczytajKlucz(item, key, value, error);
}

namespace {

// The parts of an item line: its item number, and the positions of the "_" after the number and of
// the first "=" (-1 when none). False for a line whose number is not an integer.
struct CzesciWiersza {
    int number = 0;
    qsizetype u = -1;
    qsizetype e = -1;
};

bool podzielWiersz(const QString& line, CzesciWiersza& c)
{
    // The length of the prefix "GF_Item_", which is 8.
    static const qsizetype head = qsizetype(sizeof("GF_Item_") - 1);
    c.u = line.indexOf(u'_', head);
    c.e = line.indexOf(u'=', head);
    // Example: "GF_Item_12_Width=80" gives u 10, e 16 and number 12. A line such as "GF_Item_=3_X"
    // fails, because its "=" comes before the "_".
    return c.u >= 0 && !(c.e >= 0 && c.e < c.u)
        && TekstNaIntScisle(QStringView(line).mid(head, c.u - head), c.number);
}

} // namespace

bool WczytajLinieElementow(GF_Dane& list, const PP_Settings& store, QString* error, const PostepOdczytu& postep,
    BezpiecznyPlik::StraznikPamieci* straznik)
{
    static const QString head = QStringLiteral("GF_Item_");
    const QStringList& lines = store.Lines();

    // A first pass checks every item line and finds the largest number; nothing is kept of it.
    int largest = 0;
    qsizetype rows = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(head))
            continue;
        CzesciWiersza c;
        if (!podzielWiersz(line, c)) {
            if (error)
                *error = QStringLiteral("Niepoprawny numer elementu w wierszu %1: \"%2\"")
                             .arg(store.NumerWiersza(i))
                             .arg(line.left(80));
            return false;
        }
        // A line without "=" is skipped in both passes and is not counted in rows.
        if (c.e < 0)
            continue; // a line without "=" names nothing
        largest = std::max(largest, c.number);
        ++rows;
    }

    // Numbers below 1 are never item numbers: each gets a fresh number above every number of the file.
    if (list.OstatnieID < largest)
        list.OstatnieID = largest;
    // When the list already holds items, a line whose number names an existing slot, cleared ones
    // included, writes into that slot instead of a new one.
    const bool searchList = !list.Elementy.empty();
    // The new items are estimated as the smaller of the largest number and the line count.
    // Example: 300 lines for items 1 to 20 give 20.
    const qsizetype nowe = std::min<qsizetype>(largest, rows);
    if (straznik && !straznik->Zmiesci(qint64(nowe) * qint64(sizeof(GF_DaneItem)))) {
        if (error)
            error->clear();
        return false;
    }
    // Reserving up front lets the loop append up to nowe items without reallocating.
    list.Elementy.reserve(list.Elementy.size() + size_t(nowe));
    // Slots are held by index, not by pointer, because Dodaj may still move the vector when the
    // estimate falls short.
    QHash<int, int> byNumber; // file number -> slot index
    qsizetype done = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(head))
            continue;
        CzesciWiersza r;
        // The result is not checked: the first pass has already accepted every such line.
        podzielWiersz(line, r);
        if (r.e < 0)
            continue;
        if (postep && ++done % 16384 == 0 && !postep(int(done * 100 / rows))) {
            if (error)
                error->clear();
            return false;
        }
        // What the line adds: at most a copy of its value, and a new item.
        if (straznik && !straznik->Dodaj(2 * (line.size() - r.e))) {
            if (error)
                error->clear();
            return false;
        }
        int index;
        const auto found = byNumber.constFind(r.number);
        if (found != byNumber.constEnd()) {
            index = *found;
        } else {
            // Items numbered below 1 never match a slot already in the list. All lines with one
            // such number go to a single new slot, through byNumber.
            GF_DaneItem* existing = searchList && r.number >= 1 ? list.ZnajdzPoID(r.number, false) : nullptr;
            if (existing) {
                index = int(existing - list.Elementy.data());
            } else {
                if (straznik && !straznik->Dodaj(qint64(sizeof(GF_DaneItem)))) {
                    if (error)
                        error->clear();
                    return false;
                }
                GF_DaneItem item;
                // Numbers below 1 become -1, so Dodaj gives the item a fresh number above every
                // number in the file.
                item.ItemID = r.number >= 1 ? r.number : -1;
                list.Dodaj(std::move(item));
                index = list.LiczbaElementow() - 1;
            }
            byNumber.insert(r.number, index);
        }
        // The key lies between the "_" and the first "=", and the value is everything after that
        // "=", so a value may itself contain "=".
        const QStringView key = QStringView(line).mid(r.u + 1, r.e - r.u - 1);
        const QStringView value = QStringView(line).mid(r.e + 1);
        QString why;
        // The reason from wczytajKlucz is reported with the file line number from store.
        if (!wczytajKlucz(list.Elementy[size_t(index)], key, value, &why)) {
            if (error)
                *error = QStringLiteral("Błąd w wierszu %1: %2").arg(store.NumerWiersza(i)).arg(why);
            return false;
        }
    }
    if (postep && !postep(100)) {
        if (error)
            error->clear();
        return false;
    }
    return true;
}

bool UzupelnijElementy(GF_Dane& list, const PostepOdczytu& postep, BezpiecznyPlik::StraznikPamieci* straznik)
{
    const size_t n = list.Elementy.size();
    for (size_t i = 0; i < n; ++i) {
        // Progress is reported every 1024 items. Example: for 4096 items, i = 1023 reports 24.
        if (postep && i % 1024 == 1023 && !postep(int(i * 100 / n)))
            return false;
        GF_DaneItem& item = list.Elementy[i];
        // A text saved with its rich text alone is drawn from that; the legacy plain text counts
        // only when there is no rich text.
        if (item.TypeItem == GF_TypTekst && item.TextD.isEmpty() && !item.TextR.isEmpty() && gZnacznikiZRtf) {
            item.TextD = gZnacznikiZRtf(item.TextR);
            if (straznik && !straznik->Dodaj(2 * item.TextD.size()))
                return false;
        }
        // If both TextD and the rich text give nothing, the plain Text of older files is used; it
        // may be empty too.
        if (item.TypeItem == GF_TypTekst && item.TextD.isEmpty())
            item.TextD = item.Text;
        if (item.TypeItem == GF_TypZnak)
            ZbudujKsztaltZnaku(item);
        // A crop that frames nothing usable of the picture it was stored for is not kept (nor written
        // again): the photo is fitted in its frame.
        if (item.TypeItem == GF_TypOsoba || item.TypeItem == GF_TypObraz)
            OdrzucKadrBezUzytku(item.Crop);
    }
    // This runs after every item is read, so a sign listed after the items it clips still keeps
    // their links. Only links to signs missing from the list are released.
    ZwolnijNieistniejaceZnaki(list);
    // The final call reports 100, and its answer decides whether the read counts as finished.
    return !postep || postep(100);
}

bool WczytajElementy(GF_Dane& list, const PP_Settings& store, QString* error, const PostepOdczytu& postep)
{
    // The lines take the progress to 90, the fix-ups the rest.
    const PostepOdczytu linie
        = postep ? PostepOdczytu([&postep](int p) { return postep(p * 9 / 10); }) : PostepOdczytu();
    const PostepOdczytu reszta
        = postep ? PostepOdczytu([&postep](int p) { return postep(90 + p / 10); }) : PostepOdczytu();
    if (!WczytajLinieElementow(list, store, error, linie))
        return false;
    if (!UzupelnijElementy(list, reszta)) {
        if (error)
            error->clear();
        return false;
    }
    return true;
}
