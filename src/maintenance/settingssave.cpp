#include "maintenance/settingssave.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/messageboxes.h"
#include "core/placerows.h"
#include "core/placerules.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "maintenance/backup.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ui.h"
#include "platform/vb/variant.h"

namespace maintenance {

namespace {

void copyToGlobals(const Settings& s)
{
    ModGlobali::NO_LOGIN = s.noLogin;
    ModGlobali::VIS_SCADENZARIO = s.visScadenzario;
    if (s.periodo)
        ModGlobali::PERIODO_SCADENZARIO = *s.periodo;
    ModGlobali::IVA = s.iva;
    ModGlobali::MODPAG_CLIENTE = s.modpagCliente;
    ModGlobali::SCONTO_CLIENTE = s.scontoCliente;
    ModGlobali::STM_TESTO_LOGO = s.stmTestoLogo;
    ModGlobali::PAESE = s.paese;
    ModGlobali::REGIONE = s.regione;
    ModGlobali::PROVINCIA = s.provincia;
    ModGlobali::COMUNE = s.comune;
    ModGlobali::TROVA_DATI_COMUNE = s.trovaDatiComune;
    ModGlobali::APRI_GEST_COMUNI = s.apriGestComuni;
    ModGlobali::STM_COMUNE = s.stmComune;
    ModGlobali::CTR_PIVA = s.ctrPiva;
    ModGlobali::CTR_COD_FISC = s.ctrCodFisc;
    ModGlobali::DirFileAllegati = s.dirFileAllegati;
    ModGlobali::DirFileOrig = s.dirFileOrig;
    ModGlobali::SALVA_IMPO_FORM = s.salvaImpoForm;
}

void set(ado::Recordset& rs, const char* field, const vb::Variant& value)
{
    rs.fields(QString::fromLatin1(field)).setValue(value);
}

// The settings row as s holds it; a period not chosen keeps the one in use.
void writeRow(ado::Recordset& rs, const Settings& s)
{
    set(rs, "NO_LOGIN", s.noLogin);
    set(rs, "VIS_SCADENZARIO", s.visScadenzario);
    set(rs, "PERIODO_SCADENZARIO", s.periodo.value_or(ModGlobali::PERIODO_SCADENZARIO));
    set(rs, "IVA", s.iva);
    set(rs, "MODPAG_CLIENTE", s.modpagCliente);
    set(rs, "SCONTO_CLIENTE", s.scontoCliente);
    set(rs, "STM_TESTO_LOGO", s.stmTestoLogo);
    set(rs, "PAESE", s.paese);
    set(rs, "REGIONE", s.regione);
    set(rs, "PROVINCIA", s.provincia);
    set(rs, "COMUNE", s.comune);
    set(rs, "TROVA_DATI_COMUNE", s.trovaDatiComune);
    set(rs, "APRI_GEST_COMUNI", s.apriGestComuni);
    set(rs, "STM_COMUNE", s.stmComune);
    set(rs, "CTR_PIVA", s.ctrPiva);
    set(rs, "CTR_COD_FISC", s.ctrCodFisc);
    set(rs, "SALVA_IMPO_FORM", s.salvaImpoForm);
}

void writeAttachmentFolders()
{
    const QString iniFile = ModIni::NomeFileIni();
    const QString section = QStringLiteral("File allegati");
    IniFileModule::PutNewValueToINIFile(section, QStringLiteral("dir"), ModGlobali::DirFileAllegati, iniFile);
    IniFileModule::PutNewValueToINIFile(section, QStringLiteral("orig"), ModGlobali::DirFileOrig, iniFile);
}

} // namespace

bool saveSettings(const Settings& shown)
{
    if (!maintenance::maintenanceAllowed())
        return false;
    // A period of days is stored as the start reads it back, or refused.
    Settings settings = shown;
    if (settings.periodo && !core::readSchedulePeriod(*settings.periodo)) {
        const std::optional<QString> days = core::storedSchedulePeriod(*settings.periodo);
        if (!days) {
            ModDocumenti::MsgErrore(core::readNumber(core::schedulePeriodRule(), *settings.periodo).refusal);
            return false;
        }
        settings.periodo = *days;
    }
    // The folders are stored as the full paths of folders that exist, or
    // nothing is stored.
    if (!checkFolders(settings.dirFileOrig, settings.dirFileAllegati))
        return false;
    settings.dirFileOrig = *core::storedFolder(settings.dirFileOrig);
    settings.dirFileAllegati = *core::storedFolder(settings.dirFileAllegati);
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Impostazioni"), {QStringLiteral("IMPOSTAZIONI")}));
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT* FROM IMPOSTAZIONI"));
    writeRow(rs, settings);
    rs.update();
    rs.close();
    // The program takes the settings up only once the row is stored: a
    // failed write or a refused commit leaves it working with the settings
    // stored.
    core::afterCommit([settings] {
        copyToGlobals(settings);
        writeAttachmentFolders();
    });
    return true;
}

bool checkPlace(const Place& place)
{
    // The rows added go in together or not at all: a refusal, an empty
    // answer or a failure takes back every row added before it.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Impostazioni"),
        {QStringLiteral("PAESE"), QStringLiteral("REGIONE"), QStringLiteral("PROVINCIA"), QStringLiteral("COMUNE")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    core::Comune luogo{place.paese, place.regione, place.provincia, place.comune, QString()};
    if (luogo.paese.isEmpty() && luogo.regione.isEmpty() && luogo.provincia.isEmpty() && luogo.nome.isEmpty())
        return true;
    bool found = false;
    core::skipFailure([&] {   // a search that fails counts as not found
        found = !core::valueBound(QStringLiteral("SELECT TOP 1 NOME FROM COMUNE WHERE ID_PAESE=? AND ID_REGIONE=? AND "
                                                 "ID_PROVINCIA=? AND NOME=?"),
                                  std::vector<vb::Variant>{luogo.paese, luogo.regione, luogo.provincia, luogo.nome})
                     .isEmpty();
    });
    if (found)
        return true;
    if (ModDocumenti::YesNO(QStringLiteral("Il comune inserito nei valori di default dell'anagrafica")
                            + QStringLiteral(" è inesistente. Inserirlo?"))
        != ui::vbYes)
        return false;
    // Each missing place, top down, by the places' own rules: its codes are
    // checked before its name is asked, then the place with its name. The
    // default place may lie abroad: a region or a province left empty is
    // none to add, and the town lies straight under what is given above it.
    const auto refused = [](const QString& refusal) {
        if (refusal.isEmpty())
            return false;
        ModDocumenti::MsgErrore(refusal);
        return true;
    };
    constexpr core::Sopra abroad = core::Sopra::Estero;
    static const char* const asked[][2] = {{"Inserire il nome del Paese", "Inserisci Paese"},
                                           {"Inserire il nome della Regione", "Inserisci Regione"},
                                           {"Inserire il nome della Provincia", "Inserisci Provincia"}};
    const QString codes[] = {luogo.paese, luogo.regione, luogo.provincia};
    for (int n = 0; n < 3; ++n) {
        if ((n > 0 && codes[n].isEmpty()) || core::luogoPresente(luogo, n))
            continue;
        if (refused(core::rifiutoCodiciLuogo(luogo, n, abroad)))
            return false;
        const QString name = ModDocumenti::MsgInput(QString::fromUtf8(asked[n][0]), QString::fromUtf8(asked[n][1]), QString());
        if (name.isEmpty() || refused(core::rifiutoLuogo(luogo, n, name, std::nullopt, abroad)))
            return false;
        core::inserisciLuogo(luogo, n, name);
    }
    if (refused(core::rifiutoCodiciLuogo(luogo, 3, abroad)))
        return false;
    luogo.cap = ModDocumenti::MsgInput(QStringLiteral("Inserire il cap del Comune"), QStringLiteral("Inserisci Comune"), QString());
    if (luogo.cap.isEmpty() || refused(core::rifiutoLuogo(luogo, 3, QString(), std::nullopt, abroad)))
        return false;
    core::inserisciLuogo(luogo, 3, QString());
    transaction.commit();
    return true;
}

bool checkFolders(const QString& dirFileOrig, const QString& dirFileAllegati)
{
    if (!core::storedFolder(dirFileOrig)) {
        ModDocumenti::MsgErrore(QStringLiteral("Directory di origine dei file allegati non valida."));
        return false;
    }
    if (!core::storedFolder(dirFileAllegati)) {
        ModDocumenti::MsgErrore(QStringLiteral("Directory di salvataggio dei file allegati non valida."));
        return false;
    }
    return true;
}

} // namespace maintenance
