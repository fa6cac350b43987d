#!/usr/bin/python3
"""Writes the program's help file assets/help.pdf (Polish), opened by "Pomoc do programu Tarnika".

A first edition without screenshots of the program: the text of the commands, pictures of the
shipped themes, textures, corner ornaments and tool-bar icons made from the program folder's own
assets. Run on demand only (python3-reportlab, python3-pil, librsvg2-bin, fonts-dejavu-core):
    tools/gen_help.py
"""
import glob
import os
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont
from reportlab.lib import colors
from reportlab.lib.enums import TA_CENTER
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import cm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.platypus import (Image as RLImage, KeepTogether, PageBreak, Paragraph, SimpleDocTemplate, Spacer, Table,
                                TableStyle)

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
sys.path.insert(0, HERE)
from shape_preview import load_shape, render  # noqa: E402

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
pdfmetrics.registerFont(TTFont("Sans", DEJAVU + "DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("Sans-Bold", DEJAVU + "DejaVuSans-Bold.ttf"))
pdfmetrics.registerFontFamily("Sans", normal="Sans", bold="Sans-Bold", italic="Sans", boldItalic="Sans-Bold")

BROWN = colors.HexColor("#4D382A")
GREEN = colors.HexColor("#3C8744")
BODY = ParagraphStyle("body", fontName="Sans", fontSize=10, leading=14, spaceAfter=5)
H1 = ParagraphStyle("h1", fontName="Sans-Bold", fontSize=17, leading=22, textColor=BROWN, spaceBefore=6, spaceAfter=8)
H2 = ParagraphStyle("h2", fontName="Sans-Bold", fontSize=12.5, leading=16, textColor=GREEN, spaceBefore=8, spaceAfter=4)
CAP = ParagraphStyle("cap", fontName="Sans", fontSize=8, leading=10, alignment=TA_CENTER, textColor=colors.HexColor("#555555"))
CELL = ParagraphStyle("cell", fontName="Sans", fontSize=9, leading=12)
TITLE = ParagraphStyle("title", fontName="Sans-Bold", fontSize=28, leading=34, alignment=TA_CENTER, textColor=BROWN)
SUB = ParagraphStyle("sub", fontName="Sans", fontSize=13, leading=18, alignment=TA_CENTER, textColor=GREEN)

TMP = tempfile.mkdtemp(prefix="tarnika-help-")


def P(text, style=BODY):
    return Paragraph(text, style)


def bullets(items):
    return [P("•&nbsp;&nbsp;" + t) for t in items]


def table(rows, widths, header=True):
    data = [[P(c, CELL) if isinstance(c, str) else c for c in r] for r in rows]
    t = Table(data, colWidths=widths, hAlign="LEFT")
    style = [("VALIGN", (0, 0), (-1, -1), "MIDDLE"), ("GRID", (0, 0), (-1, -1), 0.4, colors.HexColor("#BBBBBB")),
             ("LEFTPADDING", (0, 0), (-1, -1), 4), ("RIGHTPADDING", (0, 0), (-1, -1), 4)]
    if header:
        style.append(("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#EDE6D6")))
    t.setStyle(TableStyle(style))
    return t


def theme_sheet():
    names = sorted(os.path.basename(p)[:-10] for p in glob.glob(os.path.join(ASSETS, "Background", "*.svg_clean")))
    cells = []
    for n in names:
        png = os.path.join(TMP, n + ".png")
        render(load_shape(os.path.join(ASSETS, "Background", n + ".svg_clean")), png, 360, background="#FFFFFF")
        out = os.path.join(TMP, n + ".jpg")
        Image.open(png).convert("RGB").save(out, "JPEG", quality=85)
        cells.append((out, n))
    for p in sorted(glob.glob(os.path.join(ASSETS, "Background", "*.jpg"))):
        n = os.path.basename(p)[:-4]
        out = os.path.join(TMP, n + ".jpg")
        Image.open(p).resize((360, 254)).save(out, "JPEG", quality=85)
        cells.append((out, n))
    return grid(cells, 4, 4.0 * cm, 2.83 * cm)


def texture_sheet():
    cells = []
    for i in range(1, 24):
        out = os.path.join(TMP, "t%d.jpg" % i)
        Image.open(os.path.join(ASSETS, "Texture", "Texture%d.jpg" % i)).resize((160, 160)).save(out, "JPEG", quality=85)
        cells.append((out, str(i)))
    return grid(cells, 8, 1.9 * cm, 1.9 * cm)


def corner_sheet():
    f = ImageFont.truetype(os.path.join(ASSETS, "TarnikaFont.ttf"), 150)
    cells = []
    for ch in "ABCDEFGHIJKL":
        im = Image.new("RGB", (170, 170), "white")
        ImageDraw.Draw(im).text((10, 10), ch, font=f, fill=(94, 94, 0))
        out = os.path.join(TMP, "c%s.png" % ch)
        im.save(out)
        cells.append((out, '„%s"' % ch))
    return grid(cells, 6, 2.4 * cm, 2.4 * cm)


def grid(cells, cols, w, h):
    rows, row = [], []
    for path, caption in cells:
        row.append([RLImage(path, width=w, height=h), P(caption, CAP)])
        if len(row) == cols:
            rows.append(row)
            row = []
    if row:
        row += [""] * (cols - len(row))
        rows.append(row)
    t = Table(rows, colWidths=[w + 0.3 * cm] * cols, hAlign="CENTER")
    t.setStyle(TableStyle([("VALIGN", (0, 0), (-1, -1), "TOP"), ("ALIGN", (0, 0), (-1, -1), "CENTER")]))
    return t


def icon(name):
    return RLImage(os.path.join(ASSETS, "icons", name + ".png"), width=0.6 * cm, height=0.6 * cm)


def footer(canvas, doc):
    canvas.saveState()
    canvas.setFont("Sans", 8)
    canvas.setFillColor(colors.HexColor("#777777"))
    canvas.drawString(2 * cm, 1.2 * cm, "Tarnika 2.0.2.0 — pomoc do programu")
    canvas.drawRightString(A4[0] - 2 * cm, 1.2 * cm, "strona %d" % doc.page)
    canvas.restoreState()


def story():
    s = []
    s += [Spacer(1, 3 * cm), RLImage(os.path.join(ASSETS, "logo.png"), width=13 * cm, height=13 * cm * 170 / 520),
          Spacer(1, 1.2 * cm), P("Pomoc do programu", TITLE), Spacer(1, 0.3 * cm),
          P("Plakaty z drzewem genealogicznym rodziny — od pustej strony do wydruku", SUB), Spacer(1, 2 * cm),
          P("Tarnika to intuicyjny i prosty w obsłudze polski program, za pomocą którego szybko przygotujesz do "
            "wydruku graficzny obraz (ze zdjęciami) drzewa genealogicznego najbliższej rodziny. Gotowy plakat "
            "zapiszesz w formacie PDF, PNG lub JPEG, wzbogacając go o stylowe narożniki, tło, tytuł oraz motyw "
            "graficzny."), PageBreak()]

    s += [P("1. Pierwsze kroki", H1),
          P("Po uruchomieniu program otwiera ostatnio używany projekt. Przy pierwszym uruchomieniu (albo gdy "
            "ostatniego projektu już nie ma) otwiera się pusty projekt: strona A4 w poziomie z drzewem "
            "„KLAS_dr4”, tłem i narożnikami, a następnie okno wyboru szablonu (kreator)."),
          P("Projekt to jedna strona plakatu. Na stronie leżą: motyw graficzny (drzewo albo obraz), tło, "
            "narożniki oraz elementy, które wstawiasz: osoby (zdjęcie w ramce z podpisem), teksty, obrazy, "
            "linie i strzałki oraz znaki (obszary przycinania)."),
          P("Nowy projekt", H2)]
    s += bullets(["<b>Plik → Nowy</b> — pusty projekt z ustawieniami domyślnymi.",
                  "<b>Plik → Nowy z kreatora ...</b> — wybierz szablon i osobę z pliku z danymi (GEDCOM lub plik "
                  "programu Wertika); program rozmieści na stronie tę osobę i jej krewnych albo wachlarz przodków.",
                  "<b>Plik → Nowy z własnego szablonu ...</b> — projekt z szablonu zapisanego wcześniej poleceniem "
                  "<b>Zapisz jako szablon...</b>."])
    s += [P("Zapisywanie", H2),
          P("<b>Zapisz</b> i <b>Zapisz jako...</b> zapisują projekt (plik *.tnk) w folderze "
            "<i>Dokumenty/Tarnika/Projekty</i>. Tytuł okna kończy się gwiazdką „*”, dopóki projekt ma "
            "niezapisane zmiany. Szablony (*.stnk) trafiają do <i>Dokumenty/Tarnika/Szablony</i>; wersja "
            "„[bez zdjęć]” nie zapamiętuje plików zdjęć.")]

    s += [P("2. Pasek narzędzi", H1)]
    rows = [["", "Przycisk", "Co robi"]]
    for name, title, what in (
            ("otworz", "Otwórz", "otwiera zapisany projekt"),
            ("zapisz", "Zapisz", "zapisuje projekt"),
            ("eksportuj_pdf", "Eksportuj jako PDF", "zapisuje plakat jako PDF w folderze eksportu i otwiera go"),
            ("pomniejsz", "Pomniejsz / Powiększ", "zmienia powiększenie widoku (także rolka myszy, Ctrl+↑/↓)"),
            ("dostosuj_do_strony", "Dostosuj do rozmiaru strony", "pokazuje całą stronę"),
            ("usun", "Usuń zaznaczony element", "usuwa zaznaczone elementy (klawisz Delete)"),
            ("edytuj", "Edytuj zaznaczony element", "otwiera okno edycji elementu (albo dwukrotne kliknięcie)"),
            ("wstaw_osobe", "Wstaw osobę", "menu grup osób; kolejne kliknięcie na stronie wstawia osobę"),
            ("wstaw_wiele_osob", "Wstaw wiele osób", "wstawia po jednej osobie na każde wybrane zdjęcie"),
            ("wstaw_tekst", "Wstaw tekst", "kliknij na stronie, aby wstawić tekst"),
            ("wstaw_obraz", "Wstaw obraz", "kliknij na stronie i wybierz plik obrazu"),
            ("wstaw_linie", "Wstaw linię, strzałkę", "wciśnij przycisk myszy na stronie i przeciągnij"),
            ("pokaz_ukryj", "Pokaż/Ukryj elementy na widoku", "pokazuje lub ukrywa osoby, podpisy, obrazy, teksty, linie"),
            ("uklad_strony", "Ustawienia: Układ strony", "rozmiar i orientacja strony (A4 … A1, formaty plakatowe)"),
            ("motyw_graficzny", "Ustawienia: Motyw graficzny", "motyw, kolory drzewa, tło, śnieg, marginesy motywu"),
            ("elementy_dekoracyjne", "Ustawienia: Elementy dekoracyjne", "narożniki: kształt, kolor, rozmiar, odstępy"),
            ("preferencje", "Preferencje", "foldery, plik z danymi, formaty dat i inne ustawienia programu")):
        rows.append([icon(name), "<b>%s</b>" % title, what])
    s += [table(rows, [0.9 * cm, 5.2 * cm, 10.5 * cm])]

    s += [P("3. Praca na stronie", H1)]
    s += bullets([
        "<b>Zaznaczenie</b> — kliknij element; z klawiszem Ctrl dodajesz go do zaznaczonych. Kliknięcie w puste "
        "miejsce usuwa zaznaczenie. Menu podręczne → <b>Zaznacz wszystkie</b> zaznacza osoby, teksty, obrazy lub linie.",
        "<b>Przesuwanie</b> — przeciągnij zaznaczony element; przeciągnięcie pustego miejsca przesuwa widok "
        "(także strzałki na klawiaturze).",
        "<b>Zmiana rozmiaru</b> — przeciągnij jeden z uchwytów zaznaczonego elementu.",
        "<b>Edycja</b> — dwukrotnie kliknij element albo wybierz <b>Edycja → Edytuj</b>. Przycisk „Zapisz” w oknie "
        "edycji stosuje zmiany, „Zamknij” zamyka okno.",
        "<b>Wyrównywanie i kolejność</b> — menu podręczne → <b>Wyrównaj</b> (do lewej, do środka, do prawej, do góry, "
        "do dołu) oraz <b>Rozmieść</b> (na wierzch, na spód).",
        "<b>Kopiowanie</b> — menu podręczne → <b>Kopiuj</b> i <b>Wklej</b>.",
        "<b>Cofanie</b> — <b>Edycja → Cofnij</b> (Ctrl+Z) cofa przesunięcia, zmiany rozmiaru, edycje i usunięcia.",
        "<b>Usuwanie</b> — klawisz Delete albo <b>Edycja → Usuń</b>; <b>Edycja → Usuń z projektu</b> usuwa naraz "
        "wszystkie osoby, obrazy, teksty, linie lub znaki."])
    s += [P("Zdjęcia osób i obrazy", H2)]
    s += bullets([
        "Zaznacz zdjęcie i użyj rolki myszy, aby je powiększyć lub zmniejszyć w ramce.",
        "Kliknij zaznaczone zdjęcie jeszcze raz, aby włączyć tryb kadrowania (widać cały obraz); przeciągnij "
        "ramkę na nowy fragment obrazu.",
        "Przeciągnięcie krawędzi przycina rozmiar zdjęcia."])
    s += [P("Osoby i grupy", H2),
          P("Każda osoba należy do jednej z dziesięciu grup: Kobieta, Mężczyzna, Dziewczynka, Chłopiec, Osoba główna "
            "[wyróżniona], Mama, Tata, Babcia, Dziadek, Nieokreślona. Grupa ma własny styl: ramkę zdjęcia (prostokątną, "
            "owalną, serduszko, tarcze, znaczek), obwódkę, ramkę podpisu i czcionkę. Domyślne style grup zmienisz w "
            "<b>Ustawienia → Domyślne wartości...</b>; w oknie edycji osoby możesz zastosować styl do całej grupy."),
          P("Podpis osoby ma do trzech wierszy. W menu <b>Pokaż/Ukryj → Wyświetl w linii #1 … #3</b> wybierasz, co "
            "pokazuje każdy wiersz: imię, imię i nazwisko, nazwisko rodowe, daty urodzenia i zgonu albo opis."),
          P("Znaki (obszary przycinania)", H2),
          P("<b>Wstaw → Znak (obszar przycinania)...</b> wstawia dużą cyfrę, której kształt przycina połączone z nią "
            "zdjęcia i obrazy (menu podręczne → <b>Połącz z obszarem przycinania</b>). Znaki zaznacza się, przesuwa i "
            "zmienia ich rozmiar z wciśniętym klawiszem Shift."),
          P("Dane genealogiczne", H2),
          P("Osoby można wstawiać z pliku GEDCOM (*.ged) albo z pliku z danymi programu Wertika: <b>Wstaw → Osobę → "
            "Z pliku WT</b>, a potem kliknij na stronie i wybierz osoby z listy. Zdjęcia podane w danych jako adresy "
            "internetowe program może pobrać (zapyta o zgodę).")]

    s += [P("4. Motyw graficzny i tło", H1),
          P("W <b>Ustawienia → Motyw graficzny...</b> przycisk <b>Zmień motyw...</b> otwiera listę motywów. Motyw "
            "wektorowy (drzewo) rysowany jest w kolorach pnia i trzech kolorów liści, które wybierasz sam lub z "
            "zestawu („Domyślny”, „Zestaw 1” … „Zestaw 3”); przycisk <b>Generuj inny rozkład kolorów liści</b> losuje "
            "nowy układ kolorów. Marginesy motywu określają, ile miejsca drzewo zostawia przy krawędziach strony. "
            "Motyw obrazkowy (zdjęcie) wypełnia całą stronę zamiast tła. Własny obraz JPEG dodasz przyciskiem "
            "<b>Dodaj motyw z pliku</b> — trafi do folderu <i>Dokumenty/Tarnika/Motywy</i>."),
          theme_sheet(), P("Motywy dostarczane z programem", CAP),
          P("Tło strony", H2),
          P("Tło może być jednym kolorem, przejściem dwóch kolorów (w poziomie, w pionie, w skosie, z odbiciem lub "
            "promieniste) albo teksturą. Opcja <b>Śnieg</b> rozsypuje po tle płatki w wybranym kolorze."),
          KeepTogether([texture_sheet(), P("Tekstury 1–23 (24. pole to własny plik obrazu)", CAP)]), PageBreak()]

    s += [P("5. Narożniki", H1),
          P("W <b>Ustawienia → Elementy dekoracyjne...</b> wybierz „z narożnikami”, czcionkę narożników (domyślnie "
            "<b>TarnikaFont</b>) i znak, który rysuje ozdobnik. Ozdobnik lewego górnego rogu jest odbijany do pozostałych "
            "rogów; pola wyboru pokazują lub ukrywają każdy róg. Szerokość ustala wielkość ozdobnika, a przesunięcia — "
            "jego odległość od krawędzi strony."),
          corner_sheet(), P("Ozdobniki czcionki TarnikaFont (znaki A–L; domyślny „D”)", CAP),
          P("6. Eksport i wydruk", H1)]
    s += bullets([
        "<b>Plik → Eksportuj jako → PDF...</b> — dokument PDF gotowy do druku (przycisk PDF na pasku zapisuje go bez "
        "pytania w folderze <i>Dokumenty/Tarnika/Eksport/PDF</i>).",
        "<b>PNG...</b> i <b>JPEG...</b> — obraz strony w rozdzielczości 144 dpi; wersje „[300 dpi]” do wydruku "
        "wielkoformatowego.",
        "<b>Plik → Ustaw jako tło pulpitu</b> — ustawia widok projektu jako tapetę pulpitu.",
        "Jeśli plik docelowy jest otwarty w innym programie, zamknij ten program i wykonaj polecenie ponownie."])
    s += [P("7. Foldery programu", H1),
          table([["Folder", "Zawartość"],
                 ["Dokumenty/Tarnika/Projekty", "projekty (*.tnk)"],
                 ["Dokumenty/Tarnika/Szablony", "własne szablony (*.stnk)"],
                 ["Dokumenty/Tarnika/Eksport", "pliki PDF, PNG i JPEG (podfoldery PDF, PNG, JPEG)"],
                 ["Dokumenty/Tarnika/Motywy", "własne motywy obrazkowe"],
                 ["Dokumenty/Tarnika/Temp", "kopie robocze zdjęć wstawionych do projektów"]],
                [6.5 * cm, 10 * cm]),
          Spacer(1, 0.4 * cm),
          P("Ustawienia programu zapisywane są w pliku <i>Tarnika.ini</i> w folderze konfiguracji użytkownika "
            "(<i>~/.config/norvena/Tarnika</i>).")]
    return s


def main():
    out = os.path.join(ASSETS, "help.pdf")
    doc = SimpleDocTemplate(out, pagesize=A4, leftMargin=2 * cm, rightMargin=2 * cm, topMargin=1.8 * cm,
                            bottomMargin=2 * cm, title="Tarnika — pomoc do programu", author="Tarnika",
                            subject="Pomoc", creator="tools/gen_help.py")
    doc.build(story(), onFirstPage=footer, onLaterPages=footer)
    print(out, os.path.getsize(out))


if __name__ == "__main__":
    main()
