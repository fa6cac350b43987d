#pragma once
// Opening the item editors by kind (OtworzEdytorElementu of DialogiProgramu.h). The picture, line and
// sign editors live beside this file; the text and person editors are reached through the two
// functions below, defined with their dialogs.

class TFormManager;
struct GF_DaneItem;

/// The text editor: prepares it for the item and, with show, shows it modally. True when "Zapisz" was used.
bool EdytujTekst(TFormManager& manager, GF_DaneItem& item, bool show);
/// The person editor: prepares it for the item and, with show, shows it modally. True when "Zapisz" was used.
bool EdytujOsobe(TFormManager& manager, GF_DaneItem& item, bool show);
/// The picture editor (kind 2).
bool EdytujObraz(TFormManager& manager, GF_DaneItem& item, bool show);
/// The line editor (kind 5).
bool EdytujLinie(TFormManager& manager, GF_DaneItem& item, bool show);
/// The sign editor (kind 6).
bool EdytujZnak(TFormManager& manager, GF_DaneItem& item, bool show);
