// Reading and writing a generated project of 2,000 items (persons, texts, pictures, lines).
#include <benchmark/benchmark.h>

#include "model/Gfprojektunit.h"

#include <QBuffer>

namespace {

GF_WachlarzProjekt projektTestowy(int count)
{
    GF_WachlarzProjekt p;
    p.Width = 84.1;
    p.Height = 59.4;
    const int kinds[] = { GF_TypOsoba, GF_TypTekst, GF_TypObraz, GF_TypLinia };
    for (int i = 0; i < count; ++i) {
        GF_DaneItem item;
        item.TypeItem = kinds[i % 4];
        item.X = 10.5 * (i % 50);
        item.Y = 7.25 * (i / 50);
        item.Width = 120;
        item.Height = 160;
        item.XTO = item.X + 30;
        item.YTO = item.Y + 40;
        item.PersonForename = QStringLiteral("Jan %1").arg(i);
        item.PersonSurename = QString::fromUtf8("Kowalski-Wiśniewski");
        item.PersonInfo = QStringLiteral("opis\r\nosoby %1").arg(i);
        item.PersonBirthDate = QStringLiteral("01-sty-1900");
        item.ImgFileName = QStringLiteral("/home/u/Obrazy/zdjecie_%1.jpg").arg(i);
        item.ImgFileNameMD5 = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}.jpg");
        item.TextR = QStringLiteral("{\\rtf1 Tekst %1\\par\r\n}").arg(i);
        item.TextD = QStringLiteral("<p>Tekst %1</p>").arg(i);
        item.Crop.PI_Scale = 2.5;
        item.Crop.PI_X1 = 10;
        item.Crop.PI_X2 = 300;
        p.Dane.Dodaj(item);
    }
    return p;
}

QByteArray zapisz(GF_WachlarzProjekt& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ZapiszProjekt(p, buffer, false);
    return buffer.data();
}

// read 0: writes the project into a buffer; read 1: reads that buffer into a fresh project.
void BM_ProjectReadWrite(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool reading = state.range(1) != 0;
    GF_WachlarzProjekt source = projektTestowy(count);
    const QByteArray data = zapisz(source);
    for (auto _ : state) {
        if (reading) {
            GF_WachlarzProjekt p;
            QBuffer buffer;
            buffer.setData(data);
            buffer.open(QIODevice::ReadOnly);
            if (!WczytajProjekt(p, buffer, QStringLiteral("bench.tnk")) || p.Dane.LiczbaElementow() != count)
                state.SkipWithError("project read failed");
            benchmark::DoNotOptimize(p.Dane.Elementy.data());
        } else {
            const QByteArray written = zapisz(source);
            benchmark::DoNotOptimize(written.constData());
        }
    }
    state.counters["bytes"] = double(data.size());
}

} // namespace

BENCHMARK(BM_ProjectReadWrite)
    ->ArgsProduct({ { 2000 }, { 0, 1 } })
    ->ArgNames({ "items", "read" })
    ->Unit(benchmark::kMillisecond);
