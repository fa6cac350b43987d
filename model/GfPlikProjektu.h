#pragma once
// Project (*.tnk) and template (*.stnk) files: the GF_Project, GF_Background and GF_Corners sections and
// the reader and writer as a whole. Item lines are in GfElementyPliku.h.

#include "model/GfElementyPliku.h"

#include <QString>

class QIODevice;
class PP_Settings;
class GF_WachlarzProjekt;
struct GF_Tlo;
struct GF_Narozniki;

/// Reads a project or template file into project. The file is read into a fresh project that replaces the
/// current one only on success: on failure project, its file name and its undo stack stay as they were,
/// and error receives a message for the user. NazwaPliku becomes path on success. postep (when set) is
/// told how far the read has come; when it answers false the read stops and fails with a message.
bool WczytajPlikProjektu(GF_WachlarzProjekt& project, const QString& path, QString* error = nullptr,
    const PostepOdczytu& postep = {});
/// As WczytajPlikProjektu, from an open device; nazwaPliku becomes the project's NazwaPliku.
bool WczytajProjekt(
    GF_WachlarzProjekt& project, QIODevice& device, const QString& nazwaPliku, QString* error = nullptr);
/// As WczytajPlikProjektu, from decoded lines.
bool WczytajProjektZLinii(GF_WachlarzProjekt& project, const QStringList& lines, const QString& nazwaPliku,
    QString* error = nullptr, const PostepOdczytu& postep = {});

/// Writes project to path (withoutPhotos leaves out every ImgFileName line). The old file is replaced only
/// when the new one is complete. NazwaPliku is not changed; non-line items get XTO and YTO 0. On failure
/// error receives a message naming the file with the reason, powod the Polish reason alone.
bool ZapiszPlikProjektu(GF_WachlarzProjekt& project, const QString& path, bool withoutPhotos,
    QString* error = nullptr, QString* powod = nullptr);
/// As ZapiszPlikProjektu, to an open device.
bool ZapiszProjekt(
    GF_WachlarzProjekt& project, QIODevice& device, bool withoutPhotos, QString* error = nullptr);
/// Fills project.Settings with the file's lines (the writer's steps without the saving).
void ZbudujLinieProjektu(GF_WachlarzProjekt& project, bool withoutPhotos);

/// Section GF_Background in either direction.
void SerializujTlo(GF_Tlo& background, PP_Settings& store, bool reading);
/// Section GF_Corners in either direction.
void SerializujNarozniki(GF_Narozniki& corners, PP_Settings& store, bool reading);
