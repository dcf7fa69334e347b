#pragma once

#include <QString>
#include <optional>

// Saving and checking what the settings window holds. The window hands over
// the values of its controls; these procedures raise vb::Error on an
// unexpected failure and the window reports it under its own routine name.
namespace maintenance {

// Every setting the window edits, as its controls show it.
struct Settings {
    bool noLogin = false;                 // NO_LOGIN
    bool visScadenzario = false;          // VIS_SCADENZARIO
    std::optional<QString> periodo;       // PERIODO_SCADENZARIO; none selected: kept as it is
    QString iva;                          // IVA, the description of a VAT rate
    bool modpagCliente = false;           // MODPAG_CLIENTE
    bool scontoCliente = false;           // SCONTO_CLIENTE
    bool stmTestoLogo = false;            // STM_TESTO_LOGO
    QString paese, regione, provincia, comune;
    bool trovaDatiComune = false;         // TROVA_DATI_COMUNE
    bool apriGestComuni = false;          // APRI_GEST_COMUNI
    QString stmComune;                    // STM_COMUNE, the place of issue
    bool ctrPiva = false;                 // CTR_PIVA
    bool ctrCodFisc = false;              // CTR_COD_FISC
    QString dirFileAllegati;              // INI [File allegati] dir
    QString dirFileOrig;                  // INI [File allegati] orig
    bool salvaImpoForm = false;           // SALVA_IMPO_FORM
};

// Copies the settings into the ModGlobali globals, the settings row of
// IMPOSTAZIONI and the INI section "File allegati". The row's backup fields
// and DIR_FILE_ALLEGATI are left as they are. The two folders are checked
// first (checkFolders: a folder refused stores nothing) and stored as the
// cleaned full paths of the folders. The globals and the INI file
// take the settings only once the row is committed (core::afterCommit): when
// the write or the commit of the transaction it runs in fails, they keep what
// they held. Refused (false, nothing written) to a user who may not change
// data (maintenance::maintenanceAllowed), and with its message when the
// schedule's period of days is no whole number of days its rule takes
// (core::schedulePeriodRule); a period it takes is stored as plain digits.
bool saveSettings(const Settings& settings);

// The default place of new registry entries.
struct Place {
    QString paese, regione, provincia, comune;
};

// True when the place is empty or exists in the place tables; otherwise asks
// whether to add it and, asking for the missing names and the postal code,
// inserts the missing rows by the places' own rules (core/placerules.h): a
// place refused by them is told and nothing is added. A place abroad may
// leave its region, or its region and its province, empty: the town is
// stored with them empty (core::Sopra::Estero). False when the user
// refuses, leaves an answer empty or a rule refuses: then no row is added,
// nor any row added before in the transaction the check runs in.
bool checkPlace(const Place& place);

// The two attachment folders: each must be empty or the full path of a
// folder that exists (core::storedFolder). Shows the message of the first one
// that fails, the origin folder first.
bool checkFolders(const QString& dirFileOrig, const QString& dirFileAllegati);

} // namespace maintenance
