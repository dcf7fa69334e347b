#pragma once

#include "core/placerows.h"

#include <QString>
#include <optional>

// The rules every place is stored by, whoever stores it (the place editor,
// the settings' default place): a place lies only under places that are
// stored, its codes, name and postal code are given and fit their columns,
// and its key is its own (a country's code among the countries, a region's
// within its country, a province's within its region, a town's name and
// postal code in the whole gazetteer). One function tells why a place may
// not be stored, one stores a new one.
namespace core {

// What a place must lie under. The place editor files every place under all
// the levels above it; the settings' default place may lie abroad, straight
// under its country or its region: a region or province code left empty
// then names no place, while a code under an empty one (a province under no
// region) is still refused, and a place's own code is always given.
enum class Sopra {
    TuttiILivelli,
    Estero,
};

// Why the codes of place down to level livello (0 country, 1 region, 2
// province, 3 town) cannot be stored: a code missing or longer than its
// column, for a town its name as well, or a place above it not stored.
// Empty when they may.
QString rifiutoCodiciLuogo(const Comune& place, int livello, Sopra sopra = Sopra::TuttiILivelli);

// Why the place of level livello cannot be stored as given: the codes'
// refusal above, then its name (nome, for a country, region or province) or
// its postal code (place.cap, for a town) missing or too long, then its key
// taken by another place. prima: the place it is written over (a change of
// a stored place, which keeps its own key), none for a new one.
QString rifiutoLuogo(const Comune& place, int livello, const QString& nome,
                     const std::optional<Comune>& prima = std::nullopt, Sopra sopra = Sopra::TuttiILivelli);

// The flags of a town.
struct SegniComune {
    bool capoluogoProvincia = false;
    bool capoluogoRegione = false;
    bool capitale = false;
    bool cittaStato = false;
};

// Adds the place of level livello that rifiutoLuogo passed, in the
// transaction and change the caller runs: its row with its parents' codes,
// its own code and name (nome), a town's name, postal code and flags.
void inserisciLuogo(const Comune& place, int livello, const QString& nome, const SegniComune& segni = {});

} // namespace core
