#!/usr/bin/python3
"""Writes the program's help file assets/help.pdf (Polish), opened by "Pomoc do programu Tarnika".

The text of the commands with screenshots of the program (tools/help_shots/*.png and *.jpg, made by
tools/help_shots/make_shots.sh; a screenshot that is missing is left out with its caption), and
pictures of the shipped themes, textures, corner ornaments and tool-bar icons made from the program
folder's own assets. Run on demand only (python3-reportlab, python3-pil, librsvg2-bin,
fonts-dejavu-core):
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
SHOTS = os.path.join(HERE, "help_shots")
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


def bullet_paragraphs(items):
    return [P("•&nbsp;&nbsp;" + t) for t in items]


def bullets(items):
    """A bullet list, kept on one page when it fits."""
    return [KeepTogether(bullet_paragraphs(items))]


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
        cells.append((out, "„%s”" % ch))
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


def shot_path(name):
    for ext in (".jpg", ".png"):
        path = os.path.join(SHOTS, name + ext)
        if os.path.exists(path):
            return path
    return None


def shot(name, width, caption, max_height=None):
    """A screenshot with its caption, kept together; nothing when the screenshot has not been made."""
    path = shot_path(name)
    if not path:
        print("no screenshot", name, file=sys.stderr)
        return []
    w, h = Image.open(path).size
    width = min(width, w / 120 * 2.54 * cm)  # never blown up past 120 dpi
    height = width * h / w
    if max_height and height > max_height:
        height = max_height
        width = height * w / h
    image = RLImage(path, width=width, height=height)
    frame = Table([[image]], colWidths=[width + 2], hAlign="CENTER")
    frame.setStyle(TableStyle([("BOX", (0, 0), (-1, -1), 0.5, colors.HexColor("#999999")),
                               ("LEFTPADDING", (0, 0), (-1, -1), 0), ("RIGHTPADDING", (0, 0), (-1, -1), 0),
                               ("TOPPADDING", (0, 0), (-1, -1), 0), ("BOTTOMPADDING", (0, 0), (-1, -1), 0)]))
    return [KeepTogether([Spacer(1, 0.15 * cm), frame, Spacer(1, 0.1 * cm), P(caption, CAP), Spacer(1, 0.25 * cm)])]


def side_by_side(items, total=17 * cm):
    """Screenshots in one row at one common scale, each with its caption under it (name, caption); missing
    ones are left out."""
    found = [(shot_path(n), c) for n, c in items if shot_path(n)]
    if not found:
        return []
    gap = 0.4 * cm
    sizes = [Image.open(p).size for p, _ in found]
    scale = min(2.54 * cm / 120, (total - gap * len(found)) / sum(w for w, _ in sizes))  # length per pixel
    cells = []
    for (path, caption), (w, h) in zip(found, sizes):
        cells.append([RLImage(path, width=w * scale, height=h * scale), Spacer(1, 0.1 * cm), P(caption, CAP)])
    t = Table([cells], colWidths=[w * scale + gap for w, _ in sizes], hAlign="CENTER")
    t.setStyle(TableStyle([("VALIGN", (0, 0), (-1, -1), "TOP"), ("ALIGN", (0, 0), (-1, -1), "CENTER")]))
    return [Spacer(1, 0.15 * cm), t, Spacer(1, 0.25 * cm)]


def beside(name, caption, flowables, width=7.5 * cm):
    """A screenshot with its caption on the left and text on the right; the text alone when the screenshot
    has not been made."""
    path = shot_path(name)
    if not path:
        print("no screenshot", name, file=sys.stderr)
        return flowables
    w, h = Image.open(path).size
    width = min(width, w / 120 * 2.54 * cm)
    image = RLImage(path, width=width, height=width * h / w)
    left = [image, Spacer(1, 0.1 * cm), P(caption, CAP)]
    t = Table([[left, flowables]], colWidths=[width + 0.4 * cm, 17 * cm - width - 0.4 * cm], hAlign="LEFT")
    t.setStyle(TableStyle([("VALIGN", (0, 0), (-1, -1), "TOP"), ("LEFTPADDING", (0, 0), (-1, -1), 0),
                           ("RIGHTPADDING", (0, 0), (-1, -1), 0)]))
    return [Spacer(1, 0.15 * cm), t, Spacer(1, 0.2 * cm)]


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
    # --- title page ---
    s += [RLImage(os.path.join(ASSETS, "logo.png"), width=10 * cm, height=10 * cm * 170 / 520),
          Spacer(1, 0.5 * cm), P("Pomoc do programu", TITLE), Spacer(1, 0.2 * cm),
          P("Plakaty z drzewem genealogicznym rodziny — od pustej strony do wydruku", SUB), Spacer(1, 0.5 * cm),
          P("Tarnika to intuicyjny i prosty w obsłudze polski program, za pomocą którego szybko przygotujesz do "
            "wydruku graficzny obraz (ze zdjęciami) drzewa genealogicznego najbliższej rodziny. Gotowy plakat "
            "zapiszesz w formacie PDF, PNG lub JPEG, wzbogacając go o stylowe narożniki, tło, tytuł oraz motyw "
            "graficzny.")]
    s += shot("export_png", 13 * cm, "Przykładowy plakat wyeksportowany do pliku PNG (zdjęcia osób to sylwetki "
              "zastępcze)")
    s += [P("Spis treści", H2),
          table([["1. Okno programu", "4. Edycja elementów", "7. Motyw graficzny, tło i narożniki"],
                 ["2. Menu programu", "5. Kreator nowego projektu", "8. Eksport i tło pulpitu"],
                 ["3. Wstawianie elementów", "6. Dane genealogiczne", "9. Pomoc, foldery i ustawienia"]],
                [5 * cm, 5.3 * cm, 6.7 * cm], header=False)]
    s += [PageBreak()]

    # --- 1. main window ---
    s += [P("1. Okno programu", H1),
          P("Po uruchomieniu program otwiera ostatnio używany projekt. Przy pierwszym uruchomieniu (albo gdy "
            "ostatniego projektu już nie ma) otwiera się pusty projekt: strona A4 w poziomie z drzewem "
            "„KLAS_dr4”, tłem i narożnikami, a następnie okno wyboru szablonu (kreator, rozdział 5). "
            "Kreatora można zamknąć przyciskiem „Anuluj” i zacząć od pustej strony.")]
    s += shot("main_default", 17 * cm, "Okno programu po pierwszym uruchomieniu: menu, pasek narzędzi i widok "
              "strony z domyślnym motywem")
    s += [P("Projekt to jedna strona plakatu. Na stronie leżą: motyw graficzny (drzewo albo obraz), tło, "
            "narożniki oraz elementy, które wstawiasz: osoby (zdjęcie w ramce z podpisem), teksty, obrazy, "
            "linie i strzałki oraz znaki (obszary przycinania). Okno składa się z menu (<b>Plik</b>, <b>Edycja</b>, "
            "<b>Pokaż/Ukryj</b>, <b>Wstaw</b>, <b>Nawigacja</b>, <b>Ustawienia</b>, <b>Pomoc</b>), paska narzędzi, "
            "widoku strony oraz dolnego paska z odnośnikiem do poradników filmowych."),
          P("Pasek narzędzi", H2)]
    rows = [["", "Przycisk", "Co robi"]]
    for name, title, what in (
            ("otworz", "Otwórz", "otwiera zapisany projekt (*.tnk)"),
            ("zapisz", "Zapisz", "zapisuje projekt"),
            ("eksportuj_pdf", "Eksportuj jako PDF", "zapisuje plakat jako PDF w folderze eksportu i otwiera go"),
            ("pomniejsz", "Pomniejsz", "zmniejsza powiększenie widoku (także rolka myszy, Ctrl+↓)"),
            ("powieksz", "Powiększ", "zwiększa powiększenie widoku (także rolka myszy, Ctrl+↑); etykieta obok "
             "pokazuje bieżące powiększenie"),
            ("dostosuj_do_strony", "Dostosuj do rozmiaru strony", "pokazuje całą stronę w oknie"),
            ("skala_100", "100%", "pokazuje stronę w skali 100%"),
            ("usun", "Usuń zaznaczony element", "usuwa zaznaczone elementy (klawisz Delete)"),
            ("edytuj", "Edytuj zaznaczony element", "otwiera okno edycji elementu (albo dwukrotne kliknięcie)"),
            ("wstaw_osobe", "Wstaw osobę", "menu grup osób; następne kliknięcie na stronie wstawia osobę"),
            ("wstaw_wiele_osob", "Wstaw wiele osób z wybranej grupy (wybierając zdjęcia)",
             "wstawia po jednej osobie na każde wybrane zdjęcie"),
            ("wstaw_tekst", "Wstaw tekst", "kliknij na stronie, aby wstawić tekst"),
            ("wstaw_obraz", "Wstaw obraz", "kliknij na stronie i wybierz plik obrazu"),
            ("wstaw_linie", "Wstaw linię, strzałkę", "wciśnij przycisk myszy na stronie i przeciągnij"),
            ("pokaz_ukryj", "Pokaż/Ukryj elementy na widoku", "pokazuje lub ukrywa osoby, podpisy, obrazy, teksty, "
             "linie"),
            ("uklad_strony", "Ustawienia: Układ strony", "rozmiar i orientacja strony"),
            ("motyw_graficzny", "Ustawienia: Motyw graficzny", "motyw, kolory drzewa, tło, śnieg, marginesy motywu"),
            ("elementy_dekoracyjne", "Ustawienia: Elementy dekoracyjne", "narożniki: kształt, kolor, rozmiar, "
             "odstępy"),
            ("preferencje", "Preferencje", "foldery, plik z danymi, formaty dat i inne ustawienia programu")):
        rows.append([icon(name), "<b>%s</b>" % title, what])
    s += [table(rows, [0.9 * cm, 5.6 * cm, 10.5 * cm])]
    s += [P("Nawigacja", H2)]
    s += bullets([
        "<b>Nawigacja → Powiększ</b>, <b>Pomniejsz</b>, <b>Dostosuj do rozmiaru strony</b> — to samo co przyciski "
        "paska narzędzi; powiększenie zmienia też rolka myszy oraz Ctrl+Strzałka w górę i w dół.",
        "Widok przesuwają klawisze strzałek oraz przeciągnięcie myszą pustego miejsca strony."])

    # --- 2. menus ---
    s += [P("2. Menu programu", H1), P("Plik", H2)]
    s += beside("menu_plik", "Menu „Plik” z otwartym podmenu „Eksportuj jako”", bullet_paragraphs([
        "<b>Nowy</b> — pusty projekt z ustawieniami domyślnymi (A4 w poziomie, drzewo „KLAS_dr4”).",
        "<b>Nowy z kreatora ...</b> — kreator: szablon wypełniony osobami z pliku z danymi (rozdział 5).",
        "<b>Nowy z własnego szablonu ...</b> — projekt z szablonu, który zapisałeś wcześniej poleceniem "
        "<b>Zapisz jako szablon...</b> (szablon to zwykły projekt: strona z tłem, motywem i elementami).",
        "<b>Otwórz...</b>, <b>Zapisz</b>, <b>Zapisz jako...</b> — projekty (*.tnk), domyślnie w folderze "
        "<i>Dokumenty/Tarnika/Projekty</i>. Tytuł okna kończy się gwiazdką „*”, dopóki projekt ma niezapisane "
        "zmiany; przed zamknięciem takiego projektu program pyta o zapis.",
        "<b>Zapisz jako szablon...</b> i <b>Zapisz jako szablon [bez zdjęć] ...</b> — szablony (*.stnk) w "
        "<i>Dokumenty/Tarnika/Szablony</i>; wersja „[bez zdjęć]” nie zapamiętuje plików zdjęć.",
        "<b>Układ strony...</b> — rozmiar i orientacja strony (rozdział 7).",
        "<b>Ustaw jako tło pulpitu</b> i <b>Eksportuj jako</b> — rozdział 8.", "<b>Zakończ</b> — zamyka program."]),
        8 * cm)
    s += [P("Edycja", H2)]
    s += beside("menu_edycja", "Menu „Edycja” z podmenu „Usuń z projektu”", bullet_paragraphs([
        "<b>Cofnij</b> (Ctrl+Z) — cofa przesunięcia, zmiany rozmiaru, edycje i usunięcia.",
        "<b>Edytuj</b> — okno edycji zaznaczonego elementu.", "<b>Usuń</b> — usuwa zaznaczone elementy.",
        "<b>Usuń z projektu</b> — usuwa naraz wszystkie osoby, obrazy, teksty, linie albo znaki (obszary "
        "przycinania)."]), 8.5 * cm)
    s += [P("Wstaw", H2)]
    s += beside("menu_wstaw", "Menu „Wstaw” z listą grup osób",
                [P("Polecenia menu <b>Wstaw</b> opisuje rozdział 3. <b>Osobę</b> wybierasz z listy grup: Kobietę, "
                   "Mężczyznę, Dziewczynkę, Chłopca, Osobę główną, Mamę, Tatę, Babcię, Dziadka albo „Z pliku WT” "
                   "(osoby z pliku z danymi genealogicznymi, rozdział 6).")], 9 * cm)
    s += [P("Pokaż/Ukryj, Ustawienia i Pomoc", H2)]
    s += beside("menu_pokaz", "Menu „Pokaż/Ukryj”", [P("<b>Pokaż/Ukryj</b> włącza i wyłącza widoczność osób, podpisów osób, obrazów, tekstów i linii (to samo "
            "menu otwiera przycisk „Pokaż/Ukryj elementy na widoku”). Ukrywanie dotyczy tylko widoku: eksport zawiera "
            "wszystkie elementy. W "
            "podmenu <b>Wyświetl w linii #1</b>, <b>#2</b> i <b>#3</b> wybierasz, co pokazuje każdy z trzech wierszy "
            "podpisu osoby: „Nic nie wyświetlaj”, „Imię”, „Imię i Nazwisko”, „Imię i Nazwisko rodowe”, „Nazwisko”, "
            "„Nazwisko rodowe”, „Data urodzenia”, „Data zgonu”, „Data urodzenia i Data zgonu” albo „Opis”. "
            "Polecenia menu <b>Ustawienia</b> opisuje rozdział 7, a menu <b>Pomoc</b> — rozdział 9.")], 6 * cm)
    s += shot("menu_ustawienia", 9 * cm, "Menu „Ustawienia”")

    # --- 3. inserting ---
    s += [P("3. Wstawianie elementów", H1)]
    s += shot("main_project", 17 * cm, "Strona z osobami, tytułem, liniami ze strzałkami i znakiem „3” z "
              "wpasowanym obrazem; zaznaczona osoba ma czerwoną przerywaną ramkę")
    s += [P("Osoba", H2),
          P("Wybierz grupę z menu <b>Wstaw → Osobę</b> (albo z menu przycisku <b>Wstaw osobę</b>) i kliknij na "
            "stronie w miejscu, gdzie ma stanąć zdjęcie. Otworzy się okno edycji osoby: wpisz imię, nazwisko, "
            "nazwisko rodowe, daty i opis, wybierz plik zdjęcia i zatwierdź przyciskiem „Zapisz”. Jeśli zamkniesz "
            "okno, nie podając ani podpisu, ani zdjęcia, osoba nie zostanie dodana. Grupa osoby decyduje o jej "
            "wyglądzie (rozdział 4)."),
          P("Wiele osób ze zdjęć", H2),
          P("Przycisk <b>Wstaw wiele osób z wybranej grupy (wybierając zdjęcia)</b> otwiera listę grup (Kobiety, "
            "Mężczyźni, Dziewczynki, Chłopcy, Bez określenia grupy). Po wybraniu grupy kliknij na stronie i wskaż "
            "pliki zdjęć: każde zdjęcie staje się osobną osobą, ułożoną schodkowo od klikniętego miejsca, a nazwa "
            "pliku trafia do jej opisu."),
          P("Tekst, obraz, linia", H2)]
    s += bullets([
        "<b>Wstaw → Tekst</b> — kliknij na stronie; w oknie edycji tekstu wpisz treść i wybierz czcionkę, "
        "rozmiar, kolor i cień. Tekst pozostawiony pusty nie zostaje dodany.",
        "<b>Wstaw → Obraz</b> — kliknij na stronie i wybierz plik obrazu (JPEG, PNG i inne); obraz to zdjęcie bez "
        "podpisu, na przykład herb albo widok domu rodzinnego.",
        "<b>Wstaw → Linię</b> — wciśnij przycisk myszy w miejscu początku linii i przeciągnij do jej końca. W oknie "
        "edycji linii ustawisz kolor, grubość, widoczność oraz groty na końcach (strzałka). Polecenie "
        "<b>Wstaw linię</b> z menu podręcznego wstawia od razu krótką linię w klikniętym miejscu."])
    s += [P("Znak (obszar przycinania)", H2),
          P("<b>Wstaw → Znak (obszar przycinania)...</b> wstawia dużą cyfrę (0–9) w lewej górnej części strony. "
            "Kształt znaku przycina połączone z nim zdjęcia i obrazy: zaznacz obraz, z menu podręcznego wybierz "
            "<b>Połącz z obszarem przycinania</b> i wskaż znak — obraz będzie widoczny tylko wewnątrz cyfry (jak "
            "krajobraz w cyfrze „3” powyżej). <b>Usuń z obszarem przycinania</b> rozłącza obraz ze znakiem. Znaki "
            "zaznacza się, przesuwa i zmienia ich rozmiar z wciśniętym klawiszem Shift. Polecenie "
            "<b>Poradnik filmowy</b> w tym samym podmenu otwiera poradniki filmowe.")]

    # --- 4. editing ---
    s += [P("4. Edycja elementów", H1)]
    s += bullets([
        "<b>Zaznaczenie</b> — kliknij element; z klawiszem Ctrl dodajesz go do zaznaczonych. Kliknięcie w puste "
        "miejsce usuwa zaznaczenie.",
        "<b>Przesuwanie</b> — przeciągnij zaznaczony element.",
        "<b>Zmiana rozmiaru</b> — przeciągnij jeden z uchwytów zaznaczonego elementu.",
        "<b>Edycja</b> — dwukrotnie kliknij element albo wybierz <b>Edycja → Edytuj</b>. Przycisk „Zapisz” w oknie "
        "edycji stosuje zmiany, „Zamknij” zamyka okno.",
        "<b>Cofanie</b> — <b>Edycja → Cofnij</b> (Ctrl+Z).",
        "<b>Usuwanie</b> — klawisz Delete, przycisk <b>Usuń zaznaczony element</b> albo <b>Edycja → Usuń</b>."])
    s += [P("Menu podręczne", H2),
          P("Prawy przycisk myszy na stronie otwiera menu podręczne. Polecenia wstawiania działają w klikniętym "
            "miejscu; pozostałe dotyczą zaznaczonych elementów.")]
    s += beside("menu_podreczne", "Menu podręczne nad zaznaczoną osobą", bullet_paragraphs([
        "<b>Kopiuj</b> i <b>Wklej</b> — kopia zaznaczonego elementu.",
        "<b>Zaznacz wszystkie</b> — wszystkie osoby, teksty, obrazy albo linie; <b>Odznacz wszystko</b>.",
        "<b>Wyrównaj</b> (gdy zaznaczone są co najmniej dwa elementy) — <b>poziomo</b>: do lewej, do środka, do "
        "prawej; <b>pionowo</b>: do góry, do środka, do dołu.",
        "<b>Rozmieść</b> — <b>Przesuń na wierzch</b> albo <b>Przesuń na spód</b>.",
        "<b>Połącz z obszarem przycinania</b> i <b>Usuń z obszarem przycinania</b> — rozdział 3."]), 8 * cm)
    s += [P("Okna edycji", H2),
          P("Każdy rodzaj elementu ma własne okno edycji z podglądem. Przycisk „Zapisz” stosuje zmiany, "
            "„Zamknij” zamyka okno.")]
    s += bullets([
        "<b>Osoba</b> — imię, nazwisko, nazwisko rodowe, opis, daty urodzenia i zgonu, grupa, plik ze zdjęciem "
        "oraz styl: ramka zdjęcia i obwódka, ramka podpisu z widocznością i położeniem, czcionka, rozmiar i kolor "
        "tekstu. Przycisk „Pobierz z WT” wypełnia pola danymi osoby z pliku z danymi genealogicznymi. Pole "
        "„Zastosuj do” decyduje, czy zmiany stylu dotyczą tylko tej osoby, wszystkich osób z tej grupy, czy "
        "wszystkich osób.",
        "<b>Tekst</b> — treść z pogrubieniem, kursywą i wyrównaniem wierszy, ramka, czcionka, rozmiar, kolor i "
        "cień oraz położenie: punkt wstawienia i automatyczne ustawienie w poziomie i w pionie z marginesem.",
        "<b>Linia</b> — kolor, wypełnienie, grubość, styl (ciągła, przerywana, kropkowana), widoczność oraz "
        "początek i zakończenie (brak albo strzałka). „Zastosuj do wszystkich” nadaje ten styl lub te zakończenia "
        "wszystkim liniom, a „Zapisz jako domyślne dla nowych linii” zapamiętuje styl dla kolejnych linii.",
        "<b>Obraz</b> — plik, położenie (względem punktu wstawienia oraz względem strony w poziomie i w "
        "pionie) i ramka z jej kolorami; podgląd pokazuje obraz w skali.",
        "<b>Znak</b> — krawędź (kolor i grubość) oraz wypełnienie (kolor i widoczność)."])
    for name, caption in (("dlg_osoba", "Okno edycji osoby"), ("dlg_tekst", "Okno edycji tekstu"),
                          ("dlg_linia", "Okno edycji linii"), ("dlg_obraz", "Okno edycji obrazu"),
                          ("dlg_znak", "Okno edycji znaku")):
        s += shot(name, 13 * cm, caption, max_height=8.5 * cm)
    s += [P("Zdjęcia osób i obrazy", H2)]
    s += bullets([
        "Zaznacz zdjęcie i użyj rolki myszy, aby je powiększyć lub zmniejszyć w ramce.",
        "Kliknij zaznaczone zdjęcie jeszcze raz, aby włączyć tryb kadrowania (widać cały obraz); przeciągnij "
        "ramkę na nowy fragment obrazu.",
        "Przeciągnięcie krawędzi przycina rozmiar zdjęcia."])
    s += [P("Osoby i grupy", H2),
          P("Każda osoba należy do jednej z dziesięciu grup: Kobieta, Mężczyzna, Dziewczynka, Chłopiec, Osoba główna "
            "[wyróżniona], Mama, Tata, Babcia, Dziadek, Nieokreślona. Grupa ma własny styl: ramkę zdjęcia "
            "(prostokątną, owalną, serduszko, tarcze, znaczek), obwódkę, ramkę podpisu i czcionkę. Domyślne style "
            "grup zmienisz poleceniem <b>Ustawienia → Domyślne wartości...</b> (rozdział 7).")]

    # --- 5. wizard ---
    s += [P("5. Kreator nowego projektu", H1),
          P("<b>Plik → Nowy z kreatora ...</b> (a także pierwsze uruchomienie programu) otwiera okno „Kreator nowego "
            "projektu”. Kreator tworzy projekt z gotowego szablonu i wypełnia go osobami z pliku z danymi "
            "genealogicznymi. „Anuluj” zamyka kreator bez zmian.")]
    s += beside("dlg_kreator", "Lista szablonów", bullet_paragraphs([
        "<b>Dziadkowie i wnuki</b> — wybrana babcia lub dziadek ze współmałżonkiem pośrodku strony, a wokół "
        "nich wszystkie wnuki (do 20 osób).",
        "<b>Rodzina z rodzeństwem</b> — osoba główna na dole strony, obok niej bracia i siostry, nad nią "
        "rodzice, a najwyżej obie pary dziadków (na stronie A4 do 6 rodzeństwa).",
        "<b>Rodzina w rzędzie</b> — jak wyżej, ale rodzeństwo w rzędzie pod osobą główną, a rodzice obok "
        "niej.",
        "<b>Wachlarz przodków</b> — kolejne pokolenia przodków wybranej osoby.",
        "<b>Galeria ośmiu osób</b> — do 8 dowolnie wybranych osób w ponumerowanych miejscach.",
        "<b>… duży format</b> — te same układy na stronie A3 dla większych rodzin, z większymi zdjęciami; "
        "w galerii dwudziestu osób kolejne osoby (po ósmej) w rzędach w dolnej części strony."]), 8 * cm)
    s += [P("Kliknij kafelek szablonu i naciśnij „Dalej &gt;&gt;”. Na stronie „Ustawienia” zobaczysz opis "
            "szablonu. Zaznacz „Wczytaj dane do projektu z pliku WT”, przyciskiem „Zmień ...” wskaż plik z danymi "
            "(*.wt, *.wt8 albo GEDCOM *.ged), a przyciskiem „Wybierz ...” osobę, od której ma się zacząć drzewo "
            "(w galerii: kolejne osoby). „&lt;&lt; Wstecz” wraca do listy, „Zakończ” tworzy projekt.")]
    s += shot("dlg_kreator_rodzina_ustawienia", 12 * cm, "Ustawienia szablonu „Rodzina z rodzeństwem” z wybranym "
              "plikiem i osobą", max_height=8.5 * cm)
    s += shot("main_kreator", 17 * cm, "Gotowy projekt: osoby z pliku GEDCOM w miejscach szablonu „Rodzina z "
              "rodzeństwem”")
    s += [P("Wachlarz przodków", H2),
          P("Szablon „Wachlarz przodków” ma dodatkową stronę ustawień: liczba pokoleń (3–7), wymiary zdjęć, "
            "marginesy strony, odstępy pomiędzy osobami, pokoleniami i związkami (w centymetrach) oraz opcje "
            "„Lustrzane odbicie” (najstarsze pokolenie na górze) i „Ukryj brakujących przodków”. Program układa "
            "przodków wybranej osoby w rzędach, po jednym na pokolenie, łączy dzieci z rodzicami liniami i sam "
            "dobiera rozmiar strony. Bez wybranej osoby powstaje pusty wachlarz do samodzielnego wypełnienia.")]
    s += shot("dlg_kreator_fan_wachlarz", 12 * cm, "Ustawienia wachlarza przodków", max_height=8.5 * cm)
    s += shot("main_wachlarz", 17 * cm, "Wachlarz przodków w czterech pokoleniach, zbudowany z pliku GEDCOM; puste "
              "ramki to brakujący przodkowie")
    s += [P("Kreator pilnuje, by wstawione osoby mieściły się na stronie i nie zasłaniały się nawzajem: podpis, "
            "który nie mieści się między sąsiadami, dostaje mniejszą czcionkę (najmniej 8 pkt), a gdy osób jest "
            "więcej, niż przewiduje układ szablonu, kreator układa je w rzędach w wolnej części strony, w razie "
            "potrzeby ze zmniejszonymi zdjęciami. Po utworzeniu projektu wszystkie elementy można dalej "
            "przesuwać i edytować jak w każdym projekcie.")]

    # --- 6. genealogical data ---
    s += [P("6. Dane genealogiczne", H1),
          P("Program czyta dane genealogiczne z plików programu Wertika (*.wt, *.wt8) oraz z plików GEDCOM "
            "(*.ged), które zapisuje większość programów genealogicznych. Plik z danymi wybierasz w "
            "<b>Ustawienia → Preferencje...</b> albo w kreatorze; program pamięta go między uruchomieniami."),
          P("Osoby z pliku z danymi", H2)]
    s += bullets([
        "<b>Wstaw → Osobę → Z pliku WT</b> (albo <b>Wstaw osobę z pliku WT</b> z menu podręcznego), a następnie "
        "kliknij na stronie: otworzy się lista osób z pliku. Wybierz jedną lub kilka osób; program wstawi je "
        "schodkowo od klikniętego miejsca, z imieniem, nazwiskiem, datami i zdjęciem.",
        "Na liście osób wpisz w pole „Imię, Nazwisko lub Identyfikator” fragment danych, aby zawęzić listę; "
        "pola „Kobiety”, „Mężczyźni”, „Osoby żyjące” i „Osoby zmarłe” wybierają, kogo pokazać, a „Wyczyść "
        "(F10)” usuwa kryteria. Kliknięcie nagłówka kolumny sortuje listę. Przycisk „Wybierz” wstawia "
        "zaznaczone osoby.",
        "Zdjęcia podane w danych jako adresy internetowe program może pobrać — najpierw zapyta o zgodę. Pobrane "
        "zdjęcia trafiają do folderu roboczego i nie są pobierane ponownie."])
    s += shot("dlg_wybor_osob", 15 * cm, "Lista osób z pliku z danymi", max_height=11 * cm)

    # --- 7. theme, background, corners ---
    s += [P("7. Motyw graficzny, tło i narożniki", H1), P("Układ strony", H2),
          P("<b>Ustawienia → Układ strony...</b> (także <b>Plik → Układ strony...</b>) ustala szerokość i wysokość "
            "strony w centymetrach. Przycisk „&lt; Wybierz ...” podaje gotowe rozmiary: A4, A3, A2, A1 oraz formaty "
            "30 × 20, 38 × 25, 40 × 30, 60 × 40 i 90 × 60 cm, a dwa przyciski obok zmieniają orientację na pionową "
            "lub poziomą. Po zmianie rozmiaru lub orientacji elementy przesuwają się proporcjonalnie do nowej "
            "strony; tej operacji nie można cofnąć, więc wcześniej zapisz projekt."),
          P("Okno ustawień zamykają przyciski „OK” (zatwierdza zmiany) i „Zamknij”; „Zastosuj” pokazuje zmiany na "
            "stronie bez zamykania okna.")]
    s += shot("dlg_uklad_strony", 14 * cm, "Ustawienia: układ strony", max_height=8.5 * cm)
    s += [P("Motyw graficzny", H2),
          P("W <b>Ustawienia → Motyw graficzny...</b> przycisk <b>Zmień motyw...</b> otwiera listę motywów "
            "pogrupowanych według kategorii; kliknij nagłówek grupy, aby ją rozwinąć, wybierz motyw i naciśnij "
            "„Wybierz motyw”. Pole „Pokaż motyw” ukrywa motyw bez usuwania go z projektu. Motyw wektorowy (drzewo) "
            "rysowany jest w kolorach pnia („Pień/konar”) i trzech kolorów liści, które wybierasz sam lub z zestawu "
            "(„Wybierz zestaw”); przycisk <b>Generuj inny rozkład kolorów liści</b> losuje nowy układ kolorów. "
            "„Minimalne marginesy motywu od granic strony” określają, ile miejsca drzewo zostawia przy krawędziach "
            "strony. Motyw obrazkowy (zdjęcie) wypełnia całą stronę zamiast tła. Własny obraz JPEG dodasz w oknie "
            "wyboru przyciskiem <b>Dodaj motyw z pliku</b> — trafi do folderu <i>Dokumenty/Tarnika/Motywy</i>.")]
    s += shot("dlg_motyw", 14 * cm, "Ustawienia: motyw graficzny", max_height=8.5 * cm)
    s += shot("dlg_wybor_motywu", 14 * cm, "Wybór motywu", max_height=8.5 * cm)
    s += [theme_sheet(), P("Motywy dostarczane z programem", CAP),
          P("Tło strony", H2),
          P("„Rodzaj wypełnienia” tła to jeden kolor, przejście dwóch kolorów („Gradient”: w poziomie, w pionie, w "
            "skosie, z odbiciem lub promieniste) albo tekstura. Opcja <b>Śnieg</b> rozsypuje po tle płatki w "
            "wybranym kolorze."),
          KeepTogether([texture_sheet(), P("Tekstury 1–23 (24. pole to własny plik obrazu)", CAP)])]
    s += [P("Narożniki", H2),
          P("W <b>Ustawienia → Elementy dekoracyjne...</b> wybierz „z narożnikami”, czcionkę narożników (domyślnie "
            "<b>TarnikaFont</b>), kliknij ozdobnik na liście i ustaw jego „Kolor”. Ozdobnik lewego górnego rogu jest "
            "odbijany do pozostałych rogów; pola „Pokaż narożniki” pokazują lub ukrywają każdy róg. „Szerokość” w "
            "„Rozmiar narożników” ustala wielkość ozdobnika, a „Przesunięcie narożników od krawędzi strony” — jego "
            "odległość od krawędzi."),
          KeepTogether([corner_sheet(), P("Ozdobniki czcionki TarnikaFont (znaki A–L; domyślny „D”)", CAP)])]
    s += shot("dlg_elementy", 14 * cm, "Ustawienia: elementy dekoracyjne", max_height=8.5 * cm)
    s += [P("Domyślne wartości", H2),
          P("<b>Ustawienia → Domyślne wartości...</b> ustala domyślny styl każdej z dziesięciu grup osób projektu: "
            "ramkę zdjęcia, obwódkę, ramkę podpisu i czcionkę podpisu, które dostaje nowo wstawiona osoba z tej "
            "grupy. Podgląd pokazuje przykładową osobę; styl można skopiować do innej grupy albo przywrócić "
            "wartości wbudowane.")]
    s += shot("dlg_domyslne", 14 * cm, "Ustawienia: domyślne wartości", max_height=8.5 * cm)

    # --- 8. export and wallpaper ---
    s += [P("8. Eksport i tło pulpitu", H1)]
    s += bullets([
        "<b>Plik → Eksportuj jako → PDF...</b> — dokument PDF gotowy do druku, w rozmiarze strony projektu. "
        "Przycisk <b>Eksportuj jako PDF</b> na pasku narzędzi zapisuje go bez pytania w folderze "
        "<i>Dokumenty/Tarnika/Eksport/PDF</i> pod nazwą projektu.",
        "<b>PNG...</b> i <b>JPEG...</b> — obraz strony w rozdzielczości 144 dpi; wersje <b>PNG [300 dpi] ...</b> i "
        "<b>JPEG [300 dpi] ...</b> do wydruku wielkoformatowego.",
        "Po zapisaniu program otwiera plik w programie, który system przypisał do tego rodzaju plików. Jeśli zapis się nie uda, program "
        "wyświetli komunikat, a wcześniejszy plik o tej samej nazwie pozostaje nienaruszony.",
        "Eksport zawiera motyw, tło, narożniki i wszystkie elementy, także te ukryte w menu "
        "<b>Pokaż/Ukryj</b>; nie zawiera zaznaczeń ani uchwytów."])
    s += shot("export_png", 15 * cm, "Wynik eksportu do PNG (pomniejszony)")
    s += [P("Tło pulpitu", H2),
          P("<b>Plik → Ustaw jako tło pulpitu</b> po potwierdzeniu zapisuje obraz strony dopasowany do rozmiaru "
            "ekranu (plik <i>Dokumenty/Tarnika/Eksport/JPEG/Tapeta.jpg</i>) i ustawia go jako tapetę w środowiskach "
            "GNOME, Cinnamon, MATE, Xfce i KDE Plasma. W innym środowisku program poda ścieżkę pliku, który można "
            "ustawić jako tło ręcznie.")]

    # --- 9. help, folders ---
    s += [P("9. Pomoc, foldery i ustawienia programu", H1)]
    s += beside("menu_pomoc", "Menu „Pomoc”", bullet_paragraphs([
        "<b>Pomoc do programu Tarnika</b> — ten dokument.",
        "<b>Poradniki filmowe na kanale YouTube</b> — filmy pokazujące pracę z programem.",
        "<b>Szybki start...</b> — okno ze skrótem najważniejszych czynności (pokazywane też przy uruchomieniu, "
        "dopóki nie zaznaczysz „Nie pokazuj więcej tego okna”).",
        "<b>Sprawdź, czy jest nowa wersja programu</b> i <b>Tarnika - informacje</b> (wersja i opis programu)."]),
        8 * cm)
    s += shot("dlg_szybki_start", 13 * cm, "Okno „Szybki start”", max_height=9 * cm)
    s += shot("dlg_oprogramie", 13 * cm, "Okno „Tarnika - informacje”")
    s += [P("Preferencje", H2),
          P("<b>Ustawienia → Preferencje...</b> ustala foldery na projekty, szablony, pliki eksportu i motywy "
            "własne, plik z danymi genealogicznymi, format daty (z końcówką „ r.” przy roku lub bez), znaki "
            "przed datą urodzenia i datą zgonu (domyślnie * i †), domyślną szerokość zdjęć osób i tło pokazywane, gdy osoba nie ma zdjęcia, a "
            "także automatyczne sprawdzanie nowej wersji.")]
    s += shot("dlg_preferencje", 14 * cm, "Ustawienia: preferencje", max_height=8.5 * cm)
    s += [P("Foldery programu", H2),
          KeepTogether(table([["Folder", "Zawartość"],
                 ["Dokumenty/Tarnika/Projekty", "projekty (*.tnk)"],
                 ["Dokumenty/Tarnika/Szablony", "własne szablony (*.stnk)"],
                 ["Dokumenty/Tarnika/Eksport", "pliki PDF, PNG i JPEG (podfoldery PDF, PNG, JPEG)"],
                 ["Dokumenty/Tarnika/Motywy", "własne motywy obrazkowe"],
                 ["Dokumenty/Tarnika/Temp", "kopie robocze zdjęć wstawionych do projektów"]],
                [6.5 * cm, 10 * cm])),
          Spacer(1, 0.4 * cm),
          P("Ustawienia programu zapisywane są w pliku <i>Tarnika.ini</i> w folderze konfiguracji użytkownika "
            "(<i>~/.config/norvena/Tarnika</i>).")]
    return s


def keep_headings(flowables):
    """Each heading kept on one page with what follows it (up to the first flowable that is not a spacer;
    a kept-together block is merged in rather than nested, which the layout handles badly)."""
    def is_heading(f):
        return isinstance(f, Paragraph) and f.style in (H1, H2)

    out = []
    i = 0
    while i < len(flowables):
        if not is_heading(flowables[i]):
            out.append(flowables[i])
            i += 1
            continue
        group = []
        while i < len(flowables) and (is_heading(flowables[i]) or isinstance(flowables[i], Spacer)):
            group.append(flowables[i])
            i += 1
        if i < len(flowables):
            f = flowables[i]
            group += list(f._content) if isinstance(f, KeepTogether) else [f]
            i += 1
        out.append(KeepTogether(group))
    return out


def main():
    out = os.path.join(ASSETS, "help.pdf")
    doc = SimpleDocTemplate(out, pagesize=A4, leftMargin=2 * cm, rightMargin=2 * cm, topMargin=1.8 * cm,
                            bottomMargin=2 * cm, title="Tarnika — pomoc do programu", author="Tarnika",
                            subject="Pomoc", creator="tools/gen_help.py")
    doc.build(keep_headings(story()), onFirstPage=footer, onLaterPages=footer)
    print(out, os.path.getsize(out))


if __name__ == "__main__":
    main()
